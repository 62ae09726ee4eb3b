#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The player's progress, as kept in "SaveData.json".
class SaveData {
  public:
    std::int32_t starAmount = 0;
    bool completeTuto = false;
    std::int32_t playingLevelID = 1;
    // In the order they were unlocked or first won; no id twice.
    std::vector<std::int32_t> unlockedLevels;
    std::vector<std::int32_t> completeLevels;

    bool operator==(const SaveData&) const = default;
};

// The player's settings, as kept in "SettingsData.json".
class Setttings {
  public:
    bool musicIsOn = true;
    bool sfxIsOn = true;
    bool vibrationIsOn = true;

    bool operator==(const Setttings&) const = default;
};

// A progress or settings file is a few hundred bytes; anything larger is not one.
inline constexpr std::size_t kMaxRecordBytes = 1 << 20;

// Indented JSON with the members in their fixed order.
std::string ToJsonText(const SaveData& record);
std::string ToJsonText(const Setttings& record);

// The record in `text`, or nothing with the reason in `error`. Missing members keep their
// new-record values and unknown members are ignored; a member of the wrong type makes the
// whole text unusable, so that nothing the player had is silently replaced. Repeated ids are
// dropped.
std::optional<SaveData> ParseSaveData(std::string_view text, std::string* error = nullptr);
std::optional<Setttings> ParseSettings(std::string_view text, std::string* error = nullptr);
