#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// The on-screen log viewer: the most recent log lines over the game, newest at the bottom,
// older ones scrolling off the top. It takes no taps. Lines come from any thread; the label
// is refreshed on the main thread.
class LogViewer : public engine::Component {
  public:
    // The label the lines go to.
    engine::Ref<engine::Text> text;
    // How many lines stay on screen.
    int maxLines = 12;
    // Longer lines are cut, so that one line cannot fill the screen.
    int maxLineLength = 160;

    static void Fields(engine::FieldTable& t);

    std::string Shown() const { return text ? text->text() : std::string(); }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct Lines {
        std::mutex mutex;
        std::deque<std::string> lines;
        bool changed = false;
    };
    std::shared_ptr<Lines> lines_ = std::make_shared<Lines>();
    int sink_ = 0;
};
