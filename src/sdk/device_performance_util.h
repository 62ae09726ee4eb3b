#pragma once

#include <cstdint>

#include "engine/platform/device_facts.h"

enum class DevicePerformanceLevel : std::int32_t { Low = 0, Mid = 1, High = 2 };

// A rough device class from the graphics vendor, processor count and memory sizes.
class DevicePerformanceUtil {
  public:
    // From the facts of the installed platform services, or of this machine.
    static DevicePerformanceLevel GetDevicePerformanceLevel();
    static DevicePerformanceLevel GetDevicePerformanceLevel(
        const engine::platform::DeviceFacts& facts);
};
