#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Stored preferences: int, float and string values by key, kept in one JSON file in the data
// folder. Changes are written at the end of the frame (and by Save), atomically.
class Prefs {
  public:
    explicit Prefs(std::filesystem::path file);

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    void SetInt(std::string_view key, int value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    void SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }
    bool HasKey(std::string_view key) const { return values_.contains(key); }
    // Whether `key` holds a value that is not an int (what a reader of ints cannot use).
    bool HoldsOtherThanInt(std::string_view key) const;
    // Treats the file as damaged after all (a value of the wrong kind for its reader): keeps
    // it aside with one line and goes on with no preferences.
    void SetAside(const std::string& why);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file if anything changed; after a failure (logged) the next change writes again.
    void Save();
    bool dirty() const { return dirty_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    using Value = std::variant<int, float, std::string>;
    void Set(std::string_view key, Value value);
    void Load();
    void Read(const std::string& text);
    void Unusable(const std::string& why, std::string_view reason);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    // False while an unusable file that could not be moved aside sits there.
    bool writable_ = true;
};

}  // namespace engine
