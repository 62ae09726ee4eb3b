// The engine's core in a browser page: the page drives the frames, and the content is the
// files the page preloads into its file system.
#include <emscripten.h>
#include <emscripten/stack.h>

#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/files.h"

namespace engine {

std::shared_ptr<const ContentSource> Engine::PlatformContent() {
    return std::make_shared<FolderContent>();
}

// The page learns that the game has quit (its frames stop; the page stays).
// clang-format off
EM_JS(void, pondhop_page_quit, (int code), {
    if (Module.onQuit) Module.onQuit(code);
});
// Leaving main() for the browser's loop unwinds the stack to above main(), and every later
// call from the page would then reuse the memory of what main() and its callees still hold
// (the engine among them). Once main() has left, the stack starts below all of it.
EM_JS(void, pondhop_keep_stack_below, (std::uintptr_t sp), {
    addOnPostRun(function() { stackRestore(sp); });
});
// Input wakes a resting loop at the next animation frame (the handlers run before SDL's own
// queue is read by the frame).
EM_JS(void, pondhop_wake_on_input, (), {
    ['pointerdown', 'pointermove', 'touchstart', 'touchmove', 'keydown', 'wheel'].forEach(
        function(type) { window.addEventListener(type, function() { _pondhop_wake(); }, true); });
});
// clang-format on

// A resting loop runs every kRestFrames-th animation frame (of a display's usual 60 a second).
constexpr int kRestFrames = 60 / FramePace::kRestingRate;

extern "C" EMSCRIPTEN_KEEPALIVE void pondhop_wake() {
    if (Engine::HasCurrent()) {
        Engine::Current().pace().InputCame();
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    }
}

// The browser drives the frames, one per animation frame; a blocking loop would freeze the
// page. Leaving main() this way keeps the engine alive, and nothing returns from here.
int Engine::Run() {
    pondhop_keep_stack_below(emscripten_stack_get_current());
    pondhop_wake_on_input();
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto& engine = *static_cast<Engine*>(self);
            engine.Step();
            // While the picture stands still, most animation frames pass without a frame.
            bool rest = engine.resting();
            if (rest != engine.paced_) {
                engine.paced_ = rest;
                emscripten_set_main_loop_timing(EM_TIMING_RAF, rest ? kRestFrames : 1);
            }
            bool done =
                engine.options_.frames && engine.time_.frameCount() >= *engine.options_.frames;
            if (engine.quit_ || done) {
                emscripten_cancel_main_loop();
                pondhop_page_quit(engine.quit_.value_or(0));
            }
        },
        this, 0, 1);
    return 0;
}

}  // namespace engine
