#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace testing_support {

// A folder that is removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    void Write(const std::filesystem::path& relative, const std::string& contents) const;

  private:
    std::filesystem::path path_;
};

// Fresh assets and data folders and a headless engine on them with a fixed frame time,
// for tests and benchmarks. The engine starts on first use.
class Sandbox {
  public:
    explicit Sandbox(double frameTime);
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // Writes a content file; a running engine's resource store sees it at once.
    void Asset(const std::filesystem::path& relative, const std::string& contents);
    // Links the shipped templates, art and project settings of `source` (an assets folder)
    // into the assets folder, for tests that play real content.
    void LinkShipped(const std::filesystem::path& source);
    // Copies the interface's canvas, event system and scene transition from `source` (an
    // assets folder), which every run that switches scenes needs; returns the first file that
    // cannot be read, or nothing.
    std::string CopyTransitionUi(const std::filesystem::path& source);
    engine::Engine& engine();
    bool running() const { return engine_ != nullptr; }
    // Ends the engine (as at the end of a run) and starts a new one on the same folders.
    void Restart();
    void Shutdown() { engine_.reset(); }

    const std::filesystem::path& assetsDir() const { return assets_.path(); }
    const std::filesystem::path& dataDir() const { return data_.path(); }

    engine::EngineOptions options;

  private:
    TempDir assets_;
    TempDir data_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
