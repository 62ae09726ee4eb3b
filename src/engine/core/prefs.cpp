/*
 * Keeps typed values in a sorted map that is read from a JSON file once, at construction, and
 * written back whole by Save. Setters and deletions touch only the map and raise dirty_ when
 * something really changed, which lets Save be called often at little cost. A file that is too
 * damaged to read, or is rejected later by a reader, goes through one path that empties the map,
 * tries to move the file away and blocks writing if that fails.
 */
#include "engine/core/prefs.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/files.h"
#include "engine/core/json_number.h"
#include "engine/core/log.h"

namespace engine {

using Json = nlohmann::json;

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

namespace {

// A few values a day for years; anything larger is not a preferences file.
constexpr std::size_t kMaxBytes = 1 << 20;

// Derives from std::runtime_error so that the catch in Load takes it like a parse error: one bad
// entry rejects the whole file.
struct BadEntry : std::runtime_error {
    BadEntry(const std::string& key, const Json& value, const char* kind)
        : std::runtime_error("\"" + key + "\" holds " + Shown(value) + ", not " + kind) {}
    // Keeps the log line short: arrays and objects are named by type only, and other values are
    // cut after 40 bytes.
    static std::string Shown(const Json& value) {
        std::string shown =
            value.is_structured() ? std::string("an ") + value.type_name() : value.dump();
        return shown.size() > 40 ? shown.substr(0, 40) + "..." : shown;
    }
};

}  // namespace

// Only the shape Save writes: {"values": {key: {"int"|"float"|"string": value}}}.
void Prefs::Read(const std::string& text) {
    // Throws on malformed JSON. Entries go straight into values_, so a throw further down leaves a
    // partial map, which Unusable clears.
    Json doc = Json::parse(text);
    if (!doc.is_object() || !doc.contains("values") || doc.size() != 1) {
        throw std::runtime_error("not an object of \"values\" alone");
    }
    const Json& values = doc.at("values");
    if (!values.is_object()) {
        throw std::runtime_error(std::string("\"values\" is no object but ") +
                                 (values.is_array() ? "an " : "a ") + values.type_name());
    }
    for (const auto& [key, entry] : values.items()) {
        // Exactly one member, so the kind is never ambiguous: {"int": 3} passes, while {"int": 3,
        // "float": 3} is refused.
        if (!entry.is_object() || entry.size() != 1) {
            throw BadEntry(key, entry, "one typed value");
        }
        if (entry.contains("int")) {
            auto value = JsonInteger<int>(entry.at("int"));
            if (!value) {
                throw BadEntry(key, entry.at("int"), "an integer that fits");
            }
            values_[key] = *value;
        } else if (entry.contains("float")) {
            auto value = JsonFloat(entry.at("float"));
            if (!value) {
                throw BadEntry(key, entry.at("float"), "a number that fits a float");
            }
            values_[key] = *value;
        } else if (entry.contains("string") && entry.at("string").is_string()) {
            values_[key] = entry.at("string").get<std::string>();
        } else {
            throw BadEntry(key, entry, "an int, a float or a string");
        }
    }
}

// An absent file is the normal first run: the map stays empty, nothing is logged and no file is
// created until a change is saved.
void Prefs::Load() {
    FileRead read = ReadRegularFile(file_, kMaxBytes);
    if (read.absent()) {
        return;
    }
    if (!read.read()) {
        Unusable(read.error, "unreadable");
        return;
    }
    try {
        Read(read.text);
    } catch (const std::exception& e) {
        Unusable(e.what(), "corrupt");
    }
}

void Prefs::SetAside(const std::string& why) {
    Unusable(why, "corrupt");
}

// Leaves dirty_ as it was: with no change pending, a file moved aside gets no successor until the
// next Set.
void Prefs::Unusable(const std::string& why, std::string_view reason) {
    values_.clear();
    std::string line = "preferences file " + file_.string() + " is unusable (" + why + ")";
    auto aside = MoveAside(file_, reason);
    // An empty path means the move failed. Nothing here sets writable_ back to true, so Save stays
    // blocked for the life of the object.
    if (aside.empty()) {
        // Writing over it would destroy what may still be the player's.
        writable_ = false;
        line += "; it could not be moved aside, so it stays as it is and is not written this run";
    } else {
        line += "; kept as " + aside.string();
    }
    Debug::LogError(line + ", starting with no preferences");
}

bool Prefs::HoldsOtherThanInt(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && !std::holds_alternative<int>(it->second);
}

// Kinds are not converted, here or in the other getters: a key stored as the float 3 gives the
// fallback, just like a missing key.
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

// The comparison covers the kind too, so replacing the int 1 with the float 1 counts as a change,
// while setting an equal value again causes no write.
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

// With writable_ false, changes still live in the map for this run and dirty_ stays set, but the
// file is not touched.
void Prefs::Save() {
    if (!dirty_ || !writable_) {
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
                // Builds an object of one member named after the kind, the shape Read expects: the
                // int 3 under "level" becomes "level": {"int": 3}.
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
