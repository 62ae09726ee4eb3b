#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/save_data.h"
#include "engine/core/delegate.h"
#include "frame/base_manager.h"

// Everything the game remembers about the player between runs: the progress record and the
// settings record, each a JSON file in the data folder, and the first-run flag and today's
// energy counter in the stored preferences. Every write is atomic. A file that cannot be
// used is kept aside under a name that says so and the store starts from its last good copy,
// or from a new record; a write that fails is logged and the next change writes again.
class PlayerDataMgr : public BaseManager<PlayerDataMgr> {
  public:
    static constexpr const char* Save_Data_FILE_NAME = "SaveData.json";
    static constexpr const char* Settings_DATA_FILE_NAME = "SettingsData.json";
    // Beside each file: a copy of what it held when it last loaded well.
    static constexpr const char* kLastGoodSuffix = ".last-good";
    static constexpr std::int32_t kMaxFatigue = 5;

    // Why a file could not be written, as far as the player can act on it.
    enum class WriteFailure { OutOfSpace, Other };
    using WriteFailedHandler = std::function<void(WriteFailure)>;

    PlayerDataMgr();

    // Told of the run's first failed write of either file, so that the player hears of it
    // once, not at every change; at once when one has failed before the handler was set.
    void SetWriteFailed(WriteFailedHandler handler);

    void Initialize();
    void LoadSaveData();
    void LoadSettingData();
    // Writes the progress file, then runs Update.
    void SaveData();
    // Stores the preferences, then calls the change listeners.
    void Update();

    void SetPlayingLevel(std::int32_t id);
    void AddLevelID();
    void UnlockLevel(std::int32_t id);
    bool IsUnlockLevel(std::int32_t id) const;
    void AddStar(std::int32_t value);
    // A win of level `id`, in one write: the tutorial done, the level won (a star the first
    // time) and the next level unlocked, so that no stop between writes can leave a won
    // level's successor locked.
    void RecordWin(std::int32_t id);
    // The star a win of `id` would earn now: one for a first win, none when the count can grow
    // no more.
    std::int32_t StarEarnedBy(std::int32_t id) const;
    void SaveFirstEnterGame(bool b);
    // Writes the settings file only: no preferences, no listeners.
    void SaveSettingData(bool musicOn, bool sfxOn, bool vibrationOn);
    void ObtainFP(std::int32_t value);
    void CostFP(std::int32_t value);
    bool FpIsEnough(std::int32_t value) const { return dailyFatigue >= value; }
    // Deletes the progress file; the record in memory stays as it is.
    static void DeleteSaveData();

    void AddUpdateListener(engine::Action action);
    // Removes the most recent registration of `action`.
    void RemoveUpDateListener(const engine::Action& action);

    std::int32_t PlayingLevelID() const { return saveData.playingLevelID; }
    bool FirstEnterGame() const { return firstEnterGame; }
    std::int32_t DailyFatigue() const { return dailyFatigue; }
    std::int32_t StarAmount() const { return saveData.starAmount; }
    const std::vector<std::int32_t>& UnlockedLevels() const { return saveData.unlockedLevels; }

    // The preference key of today's energy counter.
    static std::string FatigueKey();

    Setttings setttings;
    ::SaveData saveData;

  private:
    // One record's file and what the store knows about it.
    struct RecordFile {
        std::filesystem::path path;
        const char* what;  // "progress" or "settings", for the log
        // False while an unusable file sits there that could not be moved aside: it is not
        // overwritten this run.
        bool writable = true;
    };

    template <class Record, class Parse>
    Record Load(RecordFile& file, Parse parse);
    void Write(RecordFile& file, const std::string& text);

    void WriteFailed(int errorNumber);

    WriteFailedHandler writeFailed_;
    std::optional<WriteFailure> firstWriteFailure_;
    bool writeFailureTold_ = false;
    bool firstEnterGame = true;
    std::int32_t dailyFatigue = kMaxFatigue;
    std::vector<engine::Action> updateAction;
    RecordFile saveFile_;
    RecordFile settingsFile_;
};
