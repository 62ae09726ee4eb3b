/*
 * Turns the two player records into JSON text and back. Parsing goes through ParseRecord:
 * ParseObject checks the size, the syntax and the outer type, then the caller's lambda reads the
 * members into a default-built record. A member reader reports a bad value by throwing BadMember,
 * which ParseRecord turns into an empty result, so a half-read record never reaches the caller.
 */
#include "data/save_data.h"

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/core/json_number.h"

namespace {

using OrderedJson = nlohmann::ordered_json;
using Json = nlohmann::json;

// Carries the reason from a member reader up to ParseRecord, which catches it; it does not leave
// this file.
struct BadMember {
    std::string what;
};

void ReadInt(const Json& doc, const char* name, std::int32_t& out) {
    auto it = doc.find(name);
    if (it == doc.end()) {
        return;
    }
    auto value = engine::JsonInteger<std::int32_t>(*it);
    if (!value) {
        throw BadMember{std::string("\"") + name + "\" is not a 32-bit integer"};
    }
    out = *value;
}

void ReadBool(const Json& doc, const char* name, bool& out) {
    auto it = doc.find(name);
    if (it == doc.end()) {
        return;
    }
    if (!it->is_boolean()) {
        throw BadMember{std::string("\"") + name + "\" is not true or false"};
    }
    out = it->get<bool>();
}

void ReadIds(const Json& doc, const char* name, std::vector<std::int32_t>& out) {
    auto it = doc.find(name);
    if (it == doc.end()) {
        return;
    }
    if (!it->is_array()) {
        throw BadMember{std::string("\"") + name + "\" is not a list"};
    }
    // Cleared only once the member is known to be a list, so an absent member leaves `out`
    // untouched.
    out.clear();
    std::unordered_set<std::int32_t> seen;
    for (const Json& item : *it) {
        auto id = engine::JsonInteger<std::int32_t>(item);
        if (!id) {
            // Lists and objects are named, not shown: printing one walks all its depth.
            std::string shown =
                item.is_structured() ? std::string("an ") + item.type_name() : item.dump();
            // Cuts at 40 bytes so that one long string value cannot flood the log.
            if (shown.size() > 40) {
                shown = shown.substr(0, 40) + "...";
            }
            throw BadMember{std::string("\"") + name + "\" holds " + shown + ", not a level id"};
        }
        // The insert succeeds only for an id not met before, so [1, 2, 1, 3] reads as 1, 2, 3 in
        // order of first appearance.
        if (seen.insert(*id).second) {
            out.push_back(*id);
        }
    }
}

// The JSON object in `text`, or nothing with the reason.
std::optional<Json> ParseObject(std::string_view text, std::string* error) {
    // `error` may be null, in which case the reason is dropped and the result is still empty.
    auto fail = [&](std::string why) -> std::optional<Json> {
        if (error) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    // Tested before parsing, so an oversized text costs no parse. The limit is 1048576 bytes, and
    // a text of exactly that size is still accepted.
    if (text.size() > kMaxRecordBytes) {
        return fail("too large (" + std::to_string(text.size()) + " bytes)");
    }
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        std::string why = e.what();
        // The library's own tag says nothing to a reader of the log.
        if (auto close = why.find("] "); why.starts_with("[json.") && close != std::string::npos) {
            // Removes the bracket and the space after it, so "[json.exception.parse_error.101]
            // parse error" becomes "parse error".
            why.erase(0, close + 2);
        }
        return fail(std::move(why));
    }
    if (!doc.is_object()) {
        return fail("not a JSON object");
    }
    return doc;
}

// `Record` has to be named by the caller, since it appears only in the return type; `read` fills
// the members and may throw BadMember.
template <class Record, class Read>
std::optional<Record> ParseRecord(std::string_view text, std::string* error, Read read) {
    auto doc = ParseObject(text, error);
    if (!doc) {
        return std::nullopt;
    }
    Record record;
    try {
        read(*doc, record);
    } catch (const BadMember& bad) {
        if (error) {
            *error = bad.what;
        }
        return std::nullopt;
    }
    return record;
}

}  // namespace

std::string ToJsonText(const SaveData& record) {
    // ordered_json keeps insertion order, whereas the plain json type would sort the members by
    // name.
    OrderedJson doc;
    doc["starAmount"] = record.starAmount;
    doc["completeTuto"] = record.completeTuto;
    doc["playingLevelID"] = record.playingLevelID;
    doc["unlockedLevels"] = record.unlockedLevels;
    doc["completeLevels"] = record.completeLevels;
    return doc.dump(4) + "\n";
}

std::string ToJsonText(const Setttings& record) {
    OrderedJson doc;
    doc["musicIsOn"] = record.musicIsOn;
    doc["sfxIsOn"] = record.sfxIsOn;
    doc["vibrationIsOn"] = record.vibrationIsOn;
    return doc.dump(4) + "\n";
}

std::optional<SaveData> ParseSaveData(std::string_view text, std::string* error) {
    return ParseRecord<SaveData>(text, error, [](const Json& doc, SaveData& r) {
        ReadInt(doc, "starAmount", r.starAmount);
        ReadBool(doc, "completeTuto", r.completeTuto);
        ReadInt(doc, "playingLevelID", r.playingLevelID);
        ReadIds(doc, "unlockedLevels", r.unlockedLevels);
        ReadIds(doc, "completeLevels", r.completeLevels);
    });
}

std::optional<Setttings> ParseSettings(std::string_view text, std::string* error) {
    return ParseRecord<Setttings>(text, error, [](const Json& doc, Setttings& r) {
        ReadBool(doc, "musicIsOn", r.musicIsOn);
        ReadBool(doc, "sfxIsOn", r.sfxIsOn);
        ReadBool(doc, "vibrationIsOn", r.vibrationIsOn);
    });
}
