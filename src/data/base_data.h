#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

// One packaged text table, read whole when the table is made: "[name]" lines open records,
// "key=value" lines fill them. Records are found by the integer value of their "ID" key.
// A table never changes once made. Errors in the file, and lookups of ids or columns that
// are not there, throw engine::ContentError naming the file.
class BaseData {
  public:
    // Where the table file `fileName` ships: the packaged "Datas" folder.
    static std::filesystem::path GetDataFilePath(std::string_view fileName);

    // The number of records (section lines) read.
    std::int32_t GetDataNum() const { return m_Num; }
    // The "ID" value of the record `key` (a section name).
    std::int32_t GetID(std::string_view key) const;
    bool HasID(std::int32_t id) const { return m_ID_KEY.contains(id); }
    // One line per registered id, in file order: the id, five spaces, the section name.
    void DebugLog() const;

  protected:
    using Section = std::map<std::string, std::string, std::less<>>;

    BaseData() = default;
    ~BaseData() = default;
    BaseData(const BaseData&) = default;
    BaseData& operator=(const BaseData&) = default;

    // Reads and parses Datas/`fileName`.
    void InitData(std::string_view fileName);
    // Parses `text` as the table `displayName` (the name error messages give).
    void ParseText(std::string_view text, std::string_view displayName);

    // The section name registered for `id`.
    const std::string& GetKeyByID(std::int32_t id) const;
    // The value of `column` in the record with `id`; found without allocating.
    const std::string& GetValue(std::int32_t id, std::string_view column) const;

    // `arg` split at every ',' (empty pieces included), each piece converted.
    static std::vector<std::int32_t> GetIntArray(std::string_view arg);
    static std::vector<float> GetFloatArray(std::string_view arg);
    static std::vector<std::string> GetStringArray(std::string_view arg);
    // The first three pieces as x, y, z; later pieces are ignored.
    static engine::Vec3 GetVector(std::string_view arg);

    std::int32_t m_Num = 0;
    std::map<std::string, Section, std::less<>> m_dictData;
    std::map<std::int32_t, std::string> m_ID_KEY;

  private:
    [[noreturn]] void Fail(int line, const std::string& what, std::string_view text) const;

    // m_ID_KEY's ids in the order the file registered them.
    std::vector<std::int32_t> idOrder_;
    std::string displayName_;
};
