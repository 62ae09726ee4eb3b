/*
 * Two checks made between scene loads, each answering with a message, or with an empty string when
 * there is nothing to report. ProgressWatch compares the progress file with the last record it
 * accepted and then with the game's record in memory. MemoryWatch reads the process's memory
 * figures and judges them first against a budget, then against the peaks of earlier level loads.
 */
#include "app/monkey_watch.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/files.h"

namespace app {

namespace {

// Only losses count, and the first one found is told: {1, 2, 3} before and {1, 3, 4} now reports
// level 2, while the new level 4 passes.
std::string Missing(const std::vector<std::int32_t>& before, const std::vector<std::int32_t>& now,
                    const char* what) {
    for (std::int32_t id : before) {
        if (std::find(now.begin(), now.end(), id) == now.end()) {
            return "level " + std::to_string(id) + " was " + what + " and is not any more";
        }
    }
    return "";
}

// "VmHWM:     81234 kB" -> megabytes.
std::optional<double> StatusMb(const std::string& status, const std::string& key) {
    auto at = status.find(key + ":");
    if (at == std::string::npos) {
        return std::nullopt;
    }
    // Extraction skips the padding after the colon and stops at the unit, so 81234 kB gives about
    // 79.3.
    std::istringstream in(status.substr(at + key.size() + 1));
    double kb = 0;
    if (!(in >> kb)) {
        return std::nullopt;
    }
    return kb / 1024;
}

}  // namespace

std::string ProgressWatch::Check(const std::filesystem::path& file, const SaveData& inMemory) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        // A missing file is fine until a record has been accepted, as on a first run or after
        // Forget.
        return last_ ? "the progress file " + file.string() + " is gone" : "";
    }
    auto text = engine::ReadFile(file);
    if (!text) {
        return "the progress file " + file.string() + " cannot be read";
    }
    std::string error;
    std::optional<SaveData> now = ParseSaveData(*text, &error);
    if (!now) {
        return "the progress file " + file.string() + " is unreadable: " + error;
    }
    // Compared before last_ is replaced: a loss returns early and keeps the older record, so the
    // next check reports it again unless the level is back.
    if (last_) {
        for (const std::string& lost :
             {Missing(last_->completeLevels, now->completeLevels, "won"),
              Missing(last_->unlockedLevels, now->unlockedLevels, "unlocked")}) {
            if (!lost.empty()) {
                return lost;
            }
        }
    }
    // Taken over even if the comparison with memory below fails, since nothing was lost on disk.
    last_ = now;
    if (*now != inMemory) {
        return "the progress file holds another record than the game: " + ToJsonText(*now) +
               " on disk, " + ToJsonText(inMemory) + " in memory";
    }
    return "";
}

std::optional<MemoryWatch::Sample> MemoryWatch::Measure(std::string scene) {
    std::ifstream in("/proc/self/status");
    if (!in) {
        return std::nullopt;
    }
    // Read once, so that both figures come from the same text.
    std::stringstream status;
    status << in.rdbuf();
    auto peak = StatusMb(status.str(), "VmHWM");
    auto rss = StatusMb(status.str(), "VmRSS");
    if (!peak || !rss) {
        return std::nullopt;
    }
    return Sample{std::move(scene), *peak, *rss};
}

std::string MemoryWatch::Add(Sample sample, bool budget) {
    peak_ = std::max(peak_, sample.peakMb);
    samples_.push_back(sample);
    if (!budget) {
        return "";
    }
    char text[160];
    if (sample.peakMb > budgetMb_) {
        std::snprintf(text, sizeof text, "memory peaked at %.1f MB after loading %s, above %.0f MB",
                      sample.peakMb, sample.scene.c_str(), budgetMb_);
        return text;
    }
    if (!sample.scene.starts_with("Level")) {
        return "";
    }
    // Only level scenes within the budget get here, so other scenes neither extend nor break a run
    // of rises.
    levelPeaks_.push_back(sample.peakMb);
    if (levelPeaks_.size() <= static_cast<std::size_t>(kRiseLevels)) {
        return "";
    }
    // Twenty rises need 21 peaks. adjacent_find looks for a neighbouring pair that did not rise,
    // so one equal pair ends the run. Peaks climbing by 0.25 MB from 60 to 65 are reported;
    // climbing by 0.1 MB they gain only 2 MB and pass.
    auto first = levelPeaks_.end() - kRiseLevels - 1;
    bool rose = std::adjacent_find(first, levelPeaks_.end(),
                                   [](double a, double b) { return b <= a; }) == levelPeaks_.end();
    if (rose && levelPeaks_.back() - *first > kRiseMb) {
        std::snprintf(text, sizeof text,
                      "memory rose at each of the last %d level loads, from %.1f MB to %.1f MB",
                      kRiseLevels, *first, levelPeaks_.back());
        return text;
    }
    return "";
}

}  // namespace app
