/*
 * Gathers the processor count, memory size and graphics card of a Linux machine. Processor count
 * and memory come from the system first, with SDL as the fallback; the card is looked up in /sys.
 * A source that is absent or does not parse costs only its own fact, and the rest are still filled
 * in.
 */
#include "engine/platform/device_facts.h"

#include <SDL.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <string>

#include "engine/core/files.h"
#include "engine/core/strings.h"

namespace engine::platform {

namespace {

// Gives a value only when the whole text is a number that fits T; "12a" in base 10 gives nothing.
template <class T>
std::optional<T> Number(std::string_view text, int base = 10) {
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc{} || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<int> MemTotalMB(std::string_view meminfo) {
    std::size_t at = meminfo.find("MemTotal:");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    // 9 is the length of "MemTotal:". A line with "16310040 kB" is cut to "16310040" and divided
    // by 1024, giving 15927.
    std::string_view line = meminfo.substr(at + 9);
    line = line.substr(0, line.find('\n'));
    line = Trim(line);
    if (line.ends_with("kB")) {
        line = Trim(line.substr(0, line.size() - 2));
    }
    auto kb = Number<long long>(line);
    if (!kb || *kb < 0) {
        return std::nullopt;
    }
    return static_cast<int>(*kb / 1024);
}

std::optional<std::uint32_t> ParseVendorId(std::string_view text) {
    text = Trim(text);
    // from_chars does not take a 0x prefix in base 16: it would read the 0 and stop at the x.
    // "0x8086" is therefore parsed as "8086", which is 32902.
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    return Number<std::uint32_t>(text, 16);
}

DeviceFacts ReadDeviceFacts() {
    DeviceFacts facts;
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    int sdlCpus = SDL_GetCPUCount();
    // sysconf gives -1 when it cannot tell; the count is at least 1 either way.
    facts.processorCount = online > 0 ? static_cast<int>(online) : std::max(1, sdlCpus);
    if (auto text = ReadFile("/proc/meminfo"); text && MemTotalMB(*text)) {
        facts.systemMemoryMB = *MemTotalMB(*text);
    } else {
        facts.systemMemoryMB = std::max(0, SDL_GetSystemRAM());
    }
    // The first card with a PCI vendor; its video memory where the driver tells it.
    std::error_code ec;
    // A card without a readable, valid vendor is passed over. The first valid one ends the search
    // even if its video memory is unknown, which then stays 0.
    for (int card = 0; card < 8; ++card) {
        std::filesystem::path device =
            std::filesystem::path("/sys/class/drm") / ("card" + std::to_string(card)) / "device";
        auto vendor = ReadFile(device / "vendor");
        if (!vendor) {
            continue;
        }
        if (auto id = ParseVendorId(*vendor)) {
            facts.graphicsVendorId = *id;
            if (auto vram = ReadFile(device / "mem_info_vram_total")) {
                if (auto bytes = Number<long long>(Trim(*vram)); bytes && *bytes > 0) {
                    facts.graphicsMemoryMB = static_cast<int>(*bytes / (1024 * 1024));
                }
            }
            break;
        }
    }
    return facts;
}

}  // namespace engine::platform
