#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::platform {

// What the device-class estimate reads. Unknown facts keep their defaults.
struct DeviceFacts {
    std::uint32_t graphicsVendorId = 0;  // PCI vendor id of the first graphics device
    int processorCount = 1;
    int graphicsMemoryMB = 0;  // dedicated video memory; 0 when unknown or shared
    int systemMemoryMB = 0;
};

// From /sys/class/drm, SDL, sysconf and /proc/meminfo.
DeviceFacts ReadDeviceFacts();

// "MemTotal:  16310040 kB" in the text of /proc/meminfo, in MB.
std::optional<int> MemTotalMB(std::string_view meminfo);
// "0x8086" as a number.
std::optional<std::uint32_t> ParseVendorId(std::string_view text);

}  // namespace engine::platform
