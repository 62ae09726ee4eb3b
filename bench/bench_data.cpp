// Parsing the interface-text table, and writing the progress file: serialising the record,
// writing it beside the old file and renaming it over (no flush), and the same with the
// flushes the store really makes (disk-bound, so reported apart).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/base_data.h"
#include "data/save_data.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;

// Times a parse of the interface-text table and three stages of saving a record. TextTable parses
// in its constructor, so building one per iteration is one whole parse. Both file benchmarks call
// ToJsonText inside the timed loop, so their figures include the serialising that
// BM_SaveDataToJson measures alone.
class TextTable : public BaseData {
  public:
    explicit TextTable(std::string_view text) { ParseText(text, "Datas/Language.txt"); }
};

std::string ShippedLanguageTable() {
    // Two parent_path calls climb from bench/bench_data.cpp to the project root. If the compiler
    // was given a relative path, this one also depends on the working directory, as the second
    // candidate does.
    fs::path source = fs::path(__FILE__).parent_path().parent_path() / "assets/Datas/Language.txt";
    for (const fs::path& file : {source, fs::path("assets/Datas/Language.txt")}) {
        if (auto text = engine::ReadFile(file)) {
            return *text;
        }
    }
    // Empty text means that neither place had a readable file; the parse benchmark then skips with
    // an error.
    return {};
}

// A record late in the game: every level unlocked and won.
SaveData FullRecord() {
    SaveData record;
    record.starAmount = 30;
    record.completeTuto = true;
    record.playingLevelID = 30;
    for (std::int32_t id = 1; id <= 30; ++id) {
        record.unlockedLevels.push_back(id);
        record.completeLevels.push_back(id);
    }
    return record;
}

// WriteFileAtomic's steps without its two flushes.
bool WriteAndRename(const fs::path& path, const std::string& text) {
    // The temporary file sits in the target's own folder because rename cannot move a file across
    // filesystems.
    fs::path temp = path;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    // A short write counts as failure and is not retried.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close stands on the left of && so that the descriptor is released even when the write
    // failed.
    ok = ::close(fd) == 0 && ok;
    return ok && ::rename(temp.c_str(), path.c_str()) == 0;
}

void BM_ParseLanguageTable(benchmark::State& state) {
    // Keeps console logging out of the timed parse.
    engine::Debug::SetConsoleEnabled(false);
    std::string text = ShippedLanguageTable();
    if (text.empty()) {
        state.SkipWithError("assets/Datas/Language.txt not found");
        return;
    }
    for (auto _ : state) {
        TextTable table(text);
        benchmark::DoNotOptimize(table.GetDataNum());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseLanguageTable)->Unit(benchmark::kMicrosecond);

void BM_SaveDataToJson(benchmark::State& state) {
    SaveData record = FullRecord();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ToJsonText(record));
    }
}
BENCHMARK(BM_SaveDataToJson)->Unit(benchmark::kMicrosecond);

void BM_WriteSaveDataNoFsync(benchmark::State& state) {
    testing_support::TempDir dir;
    fs::path file = dir.path() / "SaveData.json";
    SaveData record = FullRecord();
    // The first iteration creates SaveData.json; the later ones replace it.
    for (auto _ : state) {
        if (!WriteAndRename(file, ToJsonText(record))) {
            state.SkipWithError("cannot write in the temporary folder");
            return;
        }
    }
}
BENCHMARK(BM_WriteSaveDataNoFsync)->Unit(benchmark::kMicrosecond);

void BM_WriteSaveDataWithFsync(benchmark::State& state) {
    testing_support::TempDir dir;
    fs::path file = dir.path() / "SaveData.json";
    SaveData record = FullRecord();
    for (auto _ : state) {
        if (!engine::WriteFileAtomic(file, ToJsonText(record))) {
            state.SkipWithError("cannot write in the temporary folder");
            return;
        }
    }
}
BENCHMARK(BM_WriteSaveDataWithFsync)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
