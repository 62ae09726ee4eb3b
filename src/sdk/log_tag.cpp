/*
 * Builds the tagged line in one overload that the other three end in, so the switch is tested in a
 * single place.
 */
#include "sdk/log_tag.h"

#include <string>

#include "engine/core/log.h"

void LogTag::Log(std::string_view message) {
    Log(kTag, message);
}

void LogTag::Log(const char* message) {
    Log(kTag, message);
}

void LogTag::Log(std::string_view tag, std::string_view message) {
    if (!logEnabled()) {
        return;
    }
    std::string line = "<color=green>";
    line.append(tag).append("__").append(message).append("</color>");
    engine::Debug::Log(line);
}

void LogTag::Log(std::string_view tag, const char* message) {
    // A string_view must not be built from a null pointer, hence the test before the conversion.
    Log(tag, message ? std::string_view(message) : std::string_view("null"));
}

void LogTag::SetEngineLogEnabled(bool enabled) {
    s_EngineLog.store(enabled);
    engine::Debug::SetDebugLogEnabled(enabled);
}

void LogTag::Reset() {
    s_LogEnabled.store(true);
    SetEngineLogEnabled(true);
}
