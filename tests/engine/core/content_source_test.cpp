// The engine reads its packaged content only through its content source: one that is no
// folder at all, as a phone's package archive is not, serves the resources, the scenes and
// the project settings.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/files.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// Files held in memory under a root that exists nowhere on the disk.
class PackageContent final : public engine::ContentSource {
  public:
    explicit PackageContent(std::map<fs::path, std::string> files) : files_(std::move(files)) {}

    std::optional<std::string> Read(const fs::path& file) const override {
        // Counts misses too. The counter is mutable because Read is const, and atomic so that the
        // count holds should reads come from several threads.
        ++reads;
        auto it = files_.find(file);
        return it == files_.end() ? std::nullopt : std::optional(it->second);
    }
    bool IsFile(const fs::path& file) const override { return files_.contains(file); }
    std::vector<fs::path> List(const fs::path& folder) const override {
        std::vector<fs::path> found;
        for (const auto& [file, text] : files_) {
            // Works on the path text alone, without touching the disk, which matters as this root
            // does not exist. For the folder Resources, "Resources/UI/Panel.json" becomes
            // "UI/Panel.json" and is kept. For Scenes it becomes "../Resources/UI/Panel.json", and
            // the leading ".." rules it out. Files in nested folders are listed too.
            auto inside = file.lexically_relative(folder);
            if (!inside.empty() && *inside.begin() != "..") {
                found.push_back(file);
            }
        }
        return found;
    }

    mutable std::atomic<int> reads = 0;

  private:
    // The map's ordering means List gives its paths sorted.
    std::map<fs::path, std::string> files_;
};

class ContentSource : public testing_support::EngineFixture {};

TEST_F(ContentSource, APackageThatIsNoFolderServesResourcesScenesAndSettings) {
    const fs::path root = "/nowhere/package/assets";
    // Makes sure that whatever is served below cannot have come from the disk.
    ASSERT_FALSE(fs::exists(root));
    auto package = std::make_shared<PackageContent>(std::map<fs::path, std::string>{
        {root / "ProjectSettings/Layers.json", R"({"layers": ["Default", "Frogs"]})"},
        {root / "Resources/Texts/Note.txt", "from the package"},
        {root / "Resources/UI/Panel.json", R"({"name": "Panel"})"},
        {root / "Scenes/Start.json", R"({"objects": [{"name": "Packed"}]})"},
        {root / "Scenes/Levels/Nested.json", R"({"objects": []})"},
    });
    // Both options are set before the first call to engine(), so the engine starts with this
    // source.
    options.assetsDir = root;
    options.content = package;

    EXPECT_EQ(&engine().content(), package.get());
    // Layers are numbered from 0 in the order of the file, so the second name is 1.
    EXPECT_EQ(engine().layers().Find("Frogs"), 1);
    // Resource paths are relative to Resources and lose their extension.
    EXPECT_EQ(engine().resources().Paths(), (std::vector<std::string>{"Texts/Note", "UI/Panel"}));
    auto note = engine().resources().Get<engine::TextAsset>("Texts/Note");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), "from the package");
    EXPECT_TRUE(engine().resources().Get("UI/Panel"));
    // List also returns Levels/Nested.json, yet it is no scene name: just the file directly in
    // Scenes counts.
    EXPECT_EQ(engine().scenes().SceneNames(), std::vector<std::string>{"Start"});
    ASSERT_TRUE(engine().scenes().LoadNow("Start"));
    EXPECT_TRUE(world().Find("Packed"));
    // At least the layers, the note, the panel and the scene were read through the package; more
    // reads are allowed.
    EXPECT_GE(package->reads.load(), 4);
}

}  // namespace
