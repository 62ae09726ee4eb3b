#include "engine/platform/browser_effects.h"

#include <emscripten.h>

#include "engine/core/log.h"
#include "engine/platform/device_vibration.h"

// The page's storage reports a failed save of the data folder here, as a failed write.
extern "C" EMSCRIPTEN_KEEPALIVE void pondhop_storage_failed(const char* why) {
    engine::Debug::LogError(why ? why : "the data folder cannot be saved");
}

// clang-format off
EM_JS(int, pondhop_open_tab, (const char* url), {
    var w = window.open(UTF8ToString(url), '_blank', 'noopener');
    return w !== null || true;  // with noopener the browser returns null even when it opened
});
EM_JS(int, pondhop_set_clipboard, (const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) {
        var why = stringToNewUTF8('the clipboard cannot be set: ' + e);
        _pondhop_storage_failed(why);
        _free(why);
    });
    return 1;
});
EM_JS(void, pondhop_vibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});
// clang-format on

namespace engine::platform {

bool BrowserUrlOpener::Open(const std::string& url) {
    return pondhop_open_tab(url.c_str()) != 0;
}

bool BrowserClipboard::SetText(const std::string& text) {
    if (pondhop_set_clipboard(text.c_str()) == 0) {
        Debug::LogWarning("the clipboard cannot be set: this browser has no clipboard access");
        return false;
    }
    return true;
}

void VibrateDevice(int milliseconds) {
    pondhop_vibrate(milliseconds);
}

}  // namespace engine::platform
