#include "engine/audio/sound_library_log.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "engine/core/log.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define PONDHOP_ROUTE_LIBASOUND 1
#endif

namespace engine {

namespace {

void SdlMessage(void* /*user*/, int /*category*/, SDL_LogPriority priority, const char* text) {
    std::string line = std::string("SDL: ") + (text ? text : "");
    // What SDL itself calls critical may be the cause of a failure the game reports.
    if (priority >= SDL_LOG_PRIORITY_CRITICAL) {
        Debug::LogWarning(line);
    } else {
        Debug::Log(line);
    }
}

#ifdef PONDHOP_ROUTE_LIBASOUND
// libasound's snd_lib_error_handler_t.
using AlsaHandler = void (*)(const char* file, int line, const char* function, int err,
                             const char* fmt, ...);
using SetAlsaHandler = int (*)(AlsaHandler handler);

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void AlsaMessage(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512] = "";
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt ? fmt : "", args);
    va_end(args);
    std::string message = std::string("audio: libasound ") + (file ? file : "?") + ":" +
                          std::to_string(line) + " (" + (function ? function : "?") + "): " + text;
    if (err != 0) {
        message += std::string(" (") + std::strerror(err < 0 ? -err : err) + ")";
    }
    Debug::Log(message);
}
#pragma GCC diagnostic pop

// SDL opens libasound itself, later; the library loaded here is the same one, and stays loaded
// so that the handler is in force whenever SDL uses it. Without libasound there is nothing to
// route.
void RouteLibasound() {
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        return;
    }
    void* symbol = dlsym(library, "snd_lib_error_set_handler");
    if (!symbol) {
        return;
    }
    SetAlsaHandler set = nullptr;
    std::memcpy(&set, &symbol, sizeof set);
    set(&AlsaMessage);
}
#endif

}  // namespace

void RouteSoundLibraryMessages() {
    static std::once_flag once;
    std::call_once(once, [] {
        SDL_LogSetOutputFunction(&SdlMessage, nullptr);
#ifdef PONDHOP_ROUTE_LIBASOUND
        RouteLibasound();
#endif
    });
}

}  // namespace engine
