#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/register_data.h"
#include "engine/core/files.h"
#include "engine/ui/register_ui.h"
#include "support/engine_fixture.h"
#include "support/tables.h"

namespace data_test {

namespace fs = std::filesystem;
using testing_support::HintTable;
using testing_support::LevelTable;

// The shipped tables, as the game reads them.
inline std::string ShippedTable(const std::string& file) {
    auto text = engine::ReadFile(fs::path(PONDHOP_SOURCE_ASSETS) / "Datas" / file);
    return text.value_or("");
}

// A headless engine in an empty scene "A" with the interface and data component types.
class DataFixture : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        Asset("Scenes/A.json", R"({"objects": []})");
        Asset("Scenes/B.json", R"({"objects": []})");
        // A test may have written its own tables first.
        for (const auto& [file, text] :
             {std::pair{"Datas/LevelConfig.txt", LevelTable(3)},
              std::pair{"Datas/LevelHint.txt", HintTable(3)},
              std::pair{"Datas/Language.txt", ShippedTable("Language.txt")}}) {
            if (!fs::exists(assetsDir() / file)) {
                Asset(file, text);
            }
        }
        Start();
    }
    void Start() {
        engine::RegisterUiComponents(engine().components());
        RegisterDataComponents(engine().components());
        ASSERT_TRUE(engine().scenes().LoadNow("A"));
    }
    // Ends the run and starts a new one on the same folders, as the next launch would.
    void Relaunch() {
        Restart();
        Start();
    }
    fs::path DataFile(const std::string& name) const { return dataDir() / name; }
    void WriteData(const std::string& name, const std::string& contents) const {
        std::ofstream(DataFile(name), std::ios::binary) << contents;
    }
    std::string ReadData(const std::string& name) const {
        return engine::ReadFile(DataFile(name)).value_or("<missing>");
    }
    // The files in the data folder whose names begin with `prefix`.
    std::vector<fs::path> DataFilesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dataDir())) {
            if (entry.path().filename().string().starts_with(prefix)) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
};

}  // namespace data_test
