/*
 * Turns drags into input script steps and text, and counts the drags in a script. Steps decides
 * the order and the waits, and ScriptText only formats what it returns, so a written file holds
 * the same steps that were checked.
 */
#include "moves.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

namespace solver {

namespace {

// Two decimals, as a person would write a point.
double Round(float v) {
    // Rounds as a double: 1.2345 gives 1.23, while a widened float would print a long tail of
    // digits.
    return std::round(static_cast<double>(v) * 100) / 100;
}

engine::Json Pointer(const char* what, engine::Vec2 p) {
    return {{"pointer", what}, {"world", {Round(p.x), Round(p.y)}}};
}

engine::Json Wait(double seconds) {
    return {{"wait", seconds}};
}

}  // namespace

// Six steps a drag, with the full hold and settle times.
std::vector<engine::Json> Steps(const std::vector<Move>& moves, const MoveTiming& timing) {
    std::vector<engine::Json> steps;
    for (const Move& m : moves) {
        steps.push_back(Pointer("down", m.from));
        steps.push_back(Wait(timing.press));
        steps.push_back(Pointer("move", m.to));
        steps.push_back(Wait(timing.hold));
        steps.push_back(Pointer("up", m.to));
        steps.push_back(Wait(timing.settle));
    }
    return steps;
}

std::string ScriptText(const std::vector<Move>& moves, const MoveTiming& timing) {
    // Spaced as the hand-written files are.
    std::string text;
    // Each step is either a wait or a pointer step, so one test tells them apart.
    for (const engine::Json& step : Steps(moves, timing)) {
        if (step.contains("wait")) {
            text += "{\"wait\": " + step.at("wait").dump() + "}\n";
        } else {
            const engine::Json& at = step.at("world");
            text += "{\"pointer\": " + step.at("pointer").dump() + ", \"world\": [" +
                    at.at(0).dump() + ", " + at.at(1).dump() + "]}\n";
        }
    }
    return text;
}

int CountDrags(const std::string& script) {
    std::istringstream lines(script);
    std::string line;
    int drags = 0;
    while (std::getline(lines, line)) {
        auto step = engine::Json::parse(line, nullptr, false);
        // Blank or malformed lines are no objects and count for nothing.
        if (step.is_object() && step.value("pointer", "") == "down") {
            ++drags;
        }
    }
    return drags;
}

}  // namespace solver
