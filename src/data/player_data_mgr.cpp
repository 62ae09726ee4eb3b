/*
 * Loads, keeps and writes back the player's progress, settings, first-run flag and daily energy
 * count. Construction fixes the two file paths and runs Initialize, which reads the preferences
 * and both files, unlocks level 1 and sets the volumes. Progress changes go through SaveData,
 * which writes the file and then runs Update for the preferences and listeners; energy and
 * first-run changes need Update alone, and settings go straight to Write. Load and Write share
 * each RecordFile's writable flag, so a damaged file that could not be moved is left alone.
 */
#include "data/player_data_mgr.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>

#include "data/data_mgr.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "frame/music_mgr.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFirstEnterGameKey = "FirstEnterGame";
constexpr const char* kFatigueKey = "Fatigue";

// Sums are made in 64 bits and clamped here, so adding 1 to 2147483647 stays at 2147483647 instead
// of overflowing.
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

fs::path LastGoodPath(const fs::path& file) {
    fs::path copy = file;
    // Appending with += extends the file name itself, giving "SaveData.json.last-good"; the /
    // operator would make a path below the file.
    copy += PlayerDataMgr::kLastGoodSuffix;
    return copy;
}

// Keeps `text` as the last good copy of its file, unless the copy already holds it.
void KeepLastGood(const fs::path& file, const std::string& text) {
    fs::path copy = LastGoodPath(file);
    // Comparing first spares a rewrite of the copy on each start when the record has not changed
    // since.
    if (engine::FileRead kept = engine::ReadRegularFile(copy, kMaxRecordBytes);
        kept.read() && kept.text == text) {
        return;
    }
    std::string error;
    if (!engine::WriteFileAtomic(copy, text, &error)) {
        engine::Debug::LogWarning("last good copy of " + file.string() + " not kept: " + error);
    }
}

}  // namespace

PlayerDataMgr::PlayerDataMgr() {
    const fs::path& folder = engine::Engine::Current().app().persistentDataDir;
    saveFile_ = {folder / Save_Data_FILE_NAME, "progress"};
    settingsFile_ = {folder / Settings_DATA_FILE_NAME, "settings"};
    // Must come after the paths are set, because loading and unlocking level 1 may already write
    // files.
    Initialize();
}

std::string PlayerDataMgr::FatigueKey() {
    // The date is part of the key, so on a new day nothing is stored under it yet and Initialize
    // falls back to the full kMaxFatigue.
    return kFatigueKey + engine::Engine::Current().clock().LocalDate();
}

void PlayerDataMgr::Initialize() {
    engine::Prefs& prefs = engine::Engine::Current().prefs();
    // Both are written as ints; another kind is a file the game did not write.
    for (const std::string& key : {std::string(kFirstEnterGameKey), FatigueKey()}) {
        if (prefs.HoldsOtherThanInt(key)) {
            prefs.SetAside("\"" + key + "\" holds no integer");
            // One bad key is enough: the loop ends here so that the preferences are set aside at
            // most once.
            break;
        }
    }
    // Both values are read before UnlockLevel below, which may save and so run Update; that would
    // otherwise store the member defaults over the player's values.
    firstEnterGame = prefs.GetInt(kFirstEnterGameKey, 1) == 1;
    dailyFatigue = prefs.GetInt(FatigueKey(), kMaxFatigue);
    LoadSaveData();
    LoadSettingData();
    // Needs the loaded progress record. A new record has no unlocked levels, so this adds level 1
    // and saves; on later runs it finds the id and writes nothing.
    UnlockLevel(1);
    MusicMgr& music = MusicMgr::Instance();
    music.ChangeBKValue(setttings.musicIsOn ? 1.0F : 0.0F);
    music.ChangeSoundValue(setttings.sfxIsOn ? 1.0F : 0.0F);
}

// Returns a usable record in every case: the parsed file, else the last good copy, else a default
// record. `parse` must accept a null error pointer, as the copy is parsed without asking for a
// reason. The problems met on the way are gathered into one log line.
template <class Record, class Parse>
Record PlayerDataMgr::Load(RecordFile& file, Parse parse) {
    // Only nothing at all is a first run: a link that leads nowhere or a file that cannot be
    // looked at may still be the player's, and is treated as damaged.
    engine::FileRead read = engine::ReadRegularFile(file.path, kMaxRecordBytes);
    if (read.absent()) {
        Record record;
        Write(file, ToJsonText(record));
        return record;
    }
    std::string error;
    if (read.read()) {
        if (std::optional<Record> record = parse(read.text, &error)) {
            KeepLastGood(file.path, read.text);
            return *record;
        }
    }
    std::string line = std::string(file.what) + " file " + file.path.string() +
                       (read.read() ? " cannot be parsed (" + error + ")"
                                    : " cannot be read (" + read.error + ")");
    fs::path aside = engine::MoveAside(file.path, read.read() ? "corrupt" : "unreadable");
    if (aside.empty()) {
        // Writing over it would destroy what may be the player's only copy.
        file.writable = false;
        line += "; it could not be moved aside, so it stays as it is and is not written this run";
    } else {
        line += "; kept as " + aside.string();
    }
    Record record;
    fs::path copy = LastGoodPath(file.path);
    engine::FileRead good = engine::ReadRegularFile(copy, kMaxRecordBytes);
    std::optional<Record> recovered = good.read() ? parse(good.text, nullptr) : std::nullopt;
    if (recovered) {
        record = *recovered;
        line += ", starting from the last good copy " + copy.string();
    } else {
        line += ", starting from a new record";
        // The new record becomes the next last good copy: keep what stands there now.
        if (!good.absent()) {
            fs::path keptCopy = engine::MoveAside(copy, "unusable");
            line += "; the last good copy is unusable too" +
                    (keptCopy.empty() ? std::string() : ", kept as " + keptCopy.string());
        }
    }
    engine::Debug::LogError(line);
    // Puts the recovered or new record in the place just vacated; does nothing when the damaged
    // file could not be moved and writable is false.
    Write(file, ToJsonText(record));
    return record;
}

// A failure is not thrown: the record in memory stays ahead of the disk until a later write
// succeeds.
void PlayerDataMgr::Write(RecordFile& file, const std::string& text) {
    if (!file.writable) {
        return;
    }
    std::string error;
    int errorNumber = 0;
    if (!engine::WriteFileAtomic(file.path, text, &error, &errorNumber)) {
        engine::Debug::LogError(std::string(file.what) + " not saved: " + error);
        WriteFailed(errorNumber);
    }
}

// Keeps only the first failure of the run. Load can fail to write during construction, before a
// handler is set, so the reason is stored for SetWriteFailed to pass on.
void PlayerDataMgr::WriteFailed(int errorNumber) {
    if (firstWriteFailure_) {
        return;
    }
    firstWriteFailure_ = errorNumber == ENOSPC || errorNumber == EDQUOT ? WriteFailure::OutOfSpace
                                                                        : WriteFailure::Other;
    if (writeFailed_) {
        writeFailureTold_ = true;
        writeFailed_(*firstWriteFailure_);
    }
}

void PlayerDataMgr::SetWriteFailed(WriteFailedHandler handler) {
    writeFailed_ = std::move(handler);
    if (writeFailed_ && firstWriteFailure_ && !writeFailureTold_) {
        // Marked before the call, so a handler that itself calls SetWriteFailed is not told a
        // second time.
        writeFailureTold_ = true;
        writeFailed_(*firstWriteFailure_);
    }
}

void PlayerDataMgr::LoadSaveData() {
    // The leading :: is needed because the member function SaveData hides the class of that name
    // here.
    saveData = Load<::SaveData>(saveFile_, [](std::string_view text, std::string* error) {
        return ParseSaveData(text, error);
    });
}

void PlayerDataMgr::LoadSettingData() {
    setttings = Load<Setttings>(settingsFile_, [](std::string_view text, std::string* error) {
        return ParseSettings(text, error);
    });
}

void PlayerDataMgr::SaveData() {
    Write(saveFile_, ToJsonText(saveData));
    Update();
}

// Preferences are stored before the listeners run. A listener that calls SaveData or Update starts
// another full round inside this one, so it must not do so unconditionally.
void PlayerDataMgr::Update() {
    engine::Prefs& prefs = engine::Engine::Current().prefs();
    prefs.SetInt(kFirstEnterGameKey, firstEnterGame ? 1 : 0);
    prefs.SetInt(FatigueKey(), dailyFatigue);
    // A listener may add or remove listeners; this call keeps the list it began with.
    auto listeners = updateAction;
    for (const auto& listener : listeners) {
        if (listener) {
            listener();
        }
    }
}

void PlayerDataMgr::SetPlayingLevel(std::int32_t id) {
    saveData.playingLevelID = id;
    SaveData();
}

void PlayerDataMgr::AddLevelID() {
    // Ids run from 1 to N, so the record count is also the last id: with 10 levels, 9 becomes 10,
    // and 10 stays without a write.
    if (saveData.playingLevelID < DataMgr::Instance().LevelConfig().GetDataNum()) {
        ++saveData.playingLevelID;
        SaveData();
    }
}

void PlayerDataMgr::UnlockLevel(std::int32_t id) {
    // An id already unlocked or not in the level table changes nothing and causes no write, which
    // keeps the list free of repeats.
    if (!IsUnlockLevel(id) && DataMgr::Instance().LevelConfig().HasID(id)) {
        saveData.unlockedLevels.push_back(id);
        SaveData();
    }
}

bool PlayerDataMgr::IsUnlockLevel(std::int32_t id) const {
    const auto& levels = saveData.unlockedLevels;
    return std::find(levels.begin(), levels.end(), id) != levels.end();
}

void PlayerDataMgr::AddStar(std::int32_t value) {
    saveData.starAmount = Saturate(std::int64_t{saveData.starAmount} + value);
    SaveData();
}

void PlayerDataMgr::RecordWin(std::int32_t id) {
    saveData.completeTuto = true;
    auto& won = saveData.completeLevels;
    if (std::find(won.begin(), won.end(), id) == won.end()) {
        // The star must be counted before the id joins completeLevels, since StarEarnedBy looks
        // there. A first win of level 3 with 4 stars gives 5 and unlocks level 4; a second win
        // adds no star.
        saveData.starAmount += StarEarnedBy(id);
        won.push_back(id);
    }
    std::int32_t next = id + 1;
    if (!IsUnlockLevel(next) && DataMgr::Instance().LevelConfig().HasID(next)) {
        // Added directly rather than through UnlockLevel, which would save on its own and split
        // the win into two writes.
        saveData.unlockedLevels.push_back(next);
    }
    SaveData();
}

std::int32_t PlayerDataMgr::StarEarnedBy(std::int32_t id) const {
    const auto& won = saveData.completeLevels;
    bool first = std::find(won.begin(), won.end(), id) == won.end();
    // Returning 0 at the 32-bit maximum is what lets RecordWin add the result without clamping.
    return first && saveData.starAmount < std::numeric_limits<std::int32_t>::max() ? 1 : 0;
}

void PlayerDataMgr::SaveFirstEnterGame(bool b) {
    firstEnterGame = b;
    Update();
}

// Only records the choices; the volumes in MusicMgr are not changed here.
void PlayerDataMgr::SaveSettingData(bool musicOn, bool sfxOn, bool vibrationOn) {
    setttings.musicIsOn = musicOn;
    setttings.sfxIsOn = sfxOn;
    setttings.vibrationIsOn = vibrationOn;
    Write(settingsFile_, ToJsonText(setttings));
}

void PlayerDataMgr::ObtainFP(std::int32_t value) {
    if (dailyFatigue == kMaxFatigue) {
        return;
    }
    // The sum is held between 0 and kMaxFatigue: 4 plus 3 gives 5, not 7.
    dailyFatigue = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{dailyFatigue} + value, 0, kMaxFatigue));
    Update();
}

// Takes the cost without looking at the balance, which FpIsEnough answers beforehand.
void PlayerDataMgr::CostFP(std::int32_t value) {
    dailyFatigue = Saturate(std::int64_t{dailyFatigue} - value);
    Update();
}

void PlayerDataMgr::DeleteSaveData() {
    fs::path file = engine::Engine::Current().app().persistentDataDir / Save_Data_FILE_NAME;
    std::error_code ec;
    // A file that does not exist is no error for remove, so deleting twice logs nothing.
    fs::remove(file, ec);
    if (ec) {
        engine::Debug::LogWarning("progress file " + file.string() +
                                  " not deleted: " + ec.message());
    }
}

void PlayerDataMgr::AddUpdateListener(engine::Action action) {
    updateAction.push_back(std::move(action));
}

void PlayerDataMgr::RemoveUpDateListener(const engine::Action& action) {
    // Searches from the back and stops at the first match, so an action registered twice stays
    // registered once.
    for (auto i = updateAction.size(); i-- > 0;) {
        if (updateAction[i] == action) {
            updateAction.erase(updateAction.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}
