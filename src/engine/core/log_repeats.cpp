/*
 * Two structures are kept in step: a map from text to its level, first time and repeat count, and
 * a queue of the same texts by first writing. A write first settles expired texts from the front
 * of the queue, then counts or emits its own. No timer runs, so counts come out only with a later
 * write or a flush.
 */
#include "engine/core/log_repeats.h"

#include "engine/core/log.h"

namespace engine {

std::string LogRepeats::CountLine(const std::string& text, std::size_t repeats) {
    return text + " [repeated " + std::to_string(repeats) +
           (repeats == 1 ? " more time within " : " more times within ") +
           std::to_string(static_cast<int>(kWindowSeconds)) + " s]";
}

// Erases from seen_ alone; the caller must drop the text from order_ as well.
void LogRepeats::Settle(const std::string& text, Out& out) {
    auto it = seen_.find(text);
    if (it == seen_.end()) {
        return;
    }
    if (it->second.repeats > 0) {
        out.emplace_back(it->second.level, CountLine(text, it->second.repeats));
    }
    seen_.erase(it);
}

LogRepeats::Out LogRepeats::Write(LogLevel level, const std::string& text, double now) {
    Out out;
    // A clock that went back (a new engine in the same process) settles everything.
    while (!order_.empty()) {
        const Seen& oldest = seen_.at(order_.front());
        double age = now - oldest.first;
        // Age runs from the first writing, not the last repeat: a text written at 0, 3 and 9 s is
        // told as 2 repeats by a write at 12 s.
        if (age >= 0 && age <= kWindowSeconds && order_.size() < kMaxRemembered) {
            break;
        }
        // The argument refers into the queue, so the pop must come after.
        Settle(order_.front(), out);
        order_.pop_front();
    }
    auto it = seen_.find(text);
    if (it != seen_.end() && it->second.level == level) {
        ++it->second.repeats;
        return out;
    }
    if (it != seen_.end()) {
        // The same text at another level is another line.
        Settle(text, out);
        std::erase(order_, text);
    }
    seen_.emplace(text, Seen{level, now, 0});
    order_.push_back(text);
    out.emplace_back(level, text);
    return out;
}

LogRepeats::Out LogRepeats::Flush() {
    Out out;
    for (const auto& text : order_) {
        Settle(text, out);
    }
    order_.clear();
    return out;
}

}  // namespace engine
