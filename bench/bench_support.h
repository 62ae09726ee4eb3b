#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace bench_support {

// A folder under the system temp dir, removed with the object.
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

// A quiet headless engine on fresh assets and data folders. Content must be written with
// Asset() before Start(), because the resource store indexes its folder when it is made.
class BenchEngine {
  public:
    BenchEngine();
    ~BenchEngine();
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    void Asset(const std::filesystem::path& relative, const std::string& contents) const {
        assets_.Write(relative, contents);
    }
    engine::Engine& Start();
    engine::Engine& engine() { return *engine_; }

  private:
    TempDir assets_;
    TempDir data_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace bench_support
