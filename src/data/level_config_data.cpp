/*
 * Checks the level table as a whole: each record needs an id, the ids must run from 1 to the
 * record count, and each record must name an existing scene. The first breach throws
 * engine::ContentError with the record's name. Records without an id are looked for first, since
 * the range check on the ids relies on every record having one.
 */
#include "data/level_config_data.h"

#include <set>

#include "engine/core/content_error.h"

namespace {

// Where the ids 1 to `count` first miss one, in words; empty when none is missing.
std::string FirstGap(const std::map<std::int32_t, std::string>& ids, std::int32_t count) {
    std::int32_t missing = 1;
    while (missing <= count && ids.contains(missing)) {
        ++missing;
    }
    if (missing > count) {
        return {};
    }
    // With ids 1, 2 and 5 and a count of 3, `missing` stops at 3 and the next id is 5: "ids jump
    // from 2 to 5". Ids 2, 3 and 4 give "ids start at 2".
    auto next = ids.upper_bound(missing);
    if (missing == 1) {
        return next == ids.end() ? "there is no id 1"
                                 : "ids start at " + std::to_string(next->first);
    }
    std::string from = std::to_string(missing - 1);
    return next == ids.end() ? "ids end at " + from
                             : "ids jump from " + from + " to " + std::to_string(next->first);
}

}  // namespace

void LevelConfigData::CheckLevels(
    const std::function<bool(const std::string&)>& sceneExists) const {
    const std::string file = std::string("Datas/") + kFileName;
    auto fail = [&](const std::string& record, const std::string& what) {
        throw engine::ContentError(file + ": record [" + record + "]" + what);
    };
    const std::string range =
        "the level ids must be 1 to " + std::to_string(m_Num) + ", one per record, without gaps";
    // The views point into m_ID_KEY's strings, which stay put during this const check.
    std::set<std::string_view> registered;
    for (const auto& [id, name] : m_ID_KEY) {
        registered.insert(name);
    }
    for (const auto& [name, section] : m_dictData) {
        if (!registered.contains(name)) {
            // No "ID", or one that registers nothing ("ID = 7", say).
            fail(name, ": no ID; " + range);
        }
    }
    // Every record has an id of its own, so N ids within 1 to N are all of them.
    for (const auto& [id, name] : m_ID_KEY) {
        std::string idText = std::to_string(id);
        // Ids come in ascending order, so one below 1 is met first, while one above m_Num is
        // reported only after the scenes of the lower ids have passed.
        if (id < 1 || id > m_Num) {
            std::string gap = FirstGap(m_ID_KEY, m_Num);
            fail(name, ": id " + idText + " is outside 1 to " + std::to_string(m_Num) + "; " +
                           (gap.empty() ? "" : gap + "; ") + range);
        }
        const Section& section = m_dictData.find(name)->second;
        auto scene = section.find("SceneName");
        if (scene == section.end() || scene->second.empty()) {
            fail(name, " (id " + idText + "): no \"SceneName\"");
        }
        if (!sceneExists(scene->second)) {
            fail(name, " (id " + idText + "): no scene \"" + scene->second + "\" (Scenes/" +
                           scene->second + ".json)");
        }
    }
}
