/*
 * Mirrors the engine's log lines into a label. The sink added in Awake runs on whichever thread
 * logs, so it touches only the shared buffer, under its mutex, and raises a flag. Update takes the
 * flag down and rebuilds the label's text from the buffer.
 */
#include "screens/log_viewer.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/log.h"

void LogViewer::Fields(engine::FieldTable& t) {
    t.Add("text", &LogViewer::text)
        .Add("maxLines", &LogViewer::maxLines)
        .Add("maxLineLength", &LogViewer::maxLineLength);
}

void LogViewer::Awake() {
    // The sink holds the buffer, not the component: a line written while the component goes
    // finds the buffer still there.
    std::weak_ptr<Lines> weak = lines_;
    // Both limits are read once here, so changing the fields later has no effect on the sink. The
    // length counts bytes, and the dots come on top of it.
    auto limit = static_cast<std::size_t>(std::max(8, maxLineLength));
    auto keep = static_cast<std::size_t>(std::max(1, maxLines));
    sink_ = engine::Debug::AddSink([weak, limit, keep](const engine::LogLine& line) {
        auto lines = weak.lock();
        if (!lines) {
            return;
        }
        std::string shown = line.text;
        if (shown.size() > limit) {
            // Cut at a character boundary of the UTF-8 text.
            std::size_t cut = limit;
            // With a limit of 8 and a three-byte character at bytes 7 to 9, cut steps back from 8
            // to 7 and the whole character goes.
            while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0U) == 0x80U) {
                --cut;
            }
            shown = shown.substr(0, cut) + "...";
        }
        std::lock_guard lock(lines->mutex);
        lines->lines.push_back(std::move(shown));
        while (lines->lines.size() > keep) {
            lines->lines.pop_front();
        }
        lines->changed = true;
    });
}

void LogViewer::Update() {
    std::string joined;
    {
        std::lock_guard lock(lines_->mutex);
        if (!lines_->changed) {
            return;
        }
        lines_->changed = false;
        for (const auto& line : lines_->lines) {
            if (!joined.empty()) {
                joined += '\n';
            }
            joined += line;
        }
    }
    // The mutex is free again here, so a line logged during SetText could still enter the sink.
    if (text) {
        text->SetText(std::move(joined));
    }
}

void LogViewer::OnDestroy() {
    if (sink_ != 0) {
        engine::Debug::RemoveSink(sink_);
        sink_ = 0;
    }
}
