#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/save_data.h"

namespace app {

// Progress only ever grows: a level won stays won, a level unlocked stays unlocked, and the
// progress file, once there, stays readable. Fed the file after each scene load.
class ProgressWatch {
  public:
    // What is wrong with the file now (empty when nothing is); `inMemory` is the store's record.
    std::string Check(const std::filesystem::path& file, const SaveData& inMemory);
    // The player wiped the progress on purpose: what follows starts afresh.
    void Forget() { last_.reset(); }

  private:
    std::optional<SaveData> last_;
};

// Memory after each scene load: the process's peak must stay under a budget and must not
// rise level after level.
class MemoryWatch {
  public:
    static constexpr double kBudgetMb = 120;

    explicit MemoryWatch(double budgetMb = kBudgetMb) : budgetMb_(budgetMb) {}
    // Levels in a row whose loads each raised the peak, and by how much in all, that make a
    // leak rather than the first visits filling caches.
    static constexpr int kRiseLevels = 20;
    static constexpr double kRiseMb = 4;

    struct Sample {
        std::string scene;
        double peakMb = 0;
        double rssMb = 0;
    };

    // The process's peak and present resident size, from /proc; nothing where it cannot be read.
    static std::optional<Sample> Measure(std::string scene);

    // Adds a sample taken after loading `sample.scene`; what is wrong (empty when nothing is).
    // With `budget` off (sanitizer builds, whose shadow memory is no measure) only the rise
    // counts, and not even that.
    std::string Add(Sample sample, bool budget = true);
    double peakMb() const { return peak_; }
    const std::vector<Sample>& samples() const { return samples_; }

  private:
    double budgetMb_;
    std::vector<Sample> samples_;
    std::vector<double> levelPeaks_;
    double peak_ = 0;
};

}  // namespace app
