#include "engine/core/prefs.h"

#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace engine {

using Json = nlohmann::json;

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

void Prefs::Load() {
    auto text = ReadFile(file_);
    if (!text) {
        return;
    }
    try {
        Json doc = Json::parse(*text);
        for (const auto& [key, entry] : doc.at("values").items()) {
            if (entry.contains("int")) {
                values_[key] = entry.at("int").get<int>();
            } else if (entry.contains("float")) {
                values_[key] = entry.at("float").get<float>();
            } else if (entry.contains("string")) {
                values_[key] = entry.at("string").get<std::string>();
            }
        }
    } catch (const std::exception& e) {
        values_.clear();
        auto aside = MoveAside(file_, "corrupt");
        Debug::LogError("preferences file " + file_.string() + " is unreadable (" + e.what() +
                        "); kept as " + aside.string() + ", starting with no preferences");
    }
}

int Prefs::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<int>(it->second)
               ? std::get<int>(it->second)
               : fallback;
}

float Prefs::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<float>(it->second)
               ? std::get<float>(it->second)
               : fallback;
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::string>(it->second)
               ? std::get<std::string>(it->second)
               : std::string(fallback);
}

void Prefs::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) {
        return;
    }
    values_.insert_or_assign(std::string(key), std::move(value));
    dirty_ = true;
}

void Prefs::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void Prefs::DeleteAll() {
    if (!values_.empty()) {
        values_.clear();
        dirty_ = true;
    }
}

void Prefs::Save() {
    if (!dirty_) {
        return;
    }
    Json values = Json::object();
    for (const auto& [key, value] : values_) {
        std::visit(
            [&values, &name = key](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                const char* kind = std::is_same_v<V, int>     ? "int"
                                   : std::is_same_v<V, float> ? "float"
                                                              : "string";
                values[name] = Json{{kind, v}};
            },
            value);
    }
    std::string error;
    // On failure the next change writes the whole file again; retrying every frame would
    // only flood the log.
    dirty_ = false;
    if (!WriteFileAtomic(file_, Json{{"values", values}}.dump(2) + "\n", &error)) {
        Debug::LogError("preferences not saved: " + error);
    }
}

}  // namespace engine
