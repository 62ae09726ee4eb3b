/*
 * Sorts a device into Low, Mid or High from facts supplied by the platform services or, without
 * them, read from the machine. The tests run in order and the first match decides: vendor,
 * processor count, then both memory sizes together. The log lines stand between the tests, so an
 * early Low leaves the later facts unlogged.
 */
#include "sdk/device_performance_util.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform_services.h"

namespace {

constexpr std::uint32_t kIntegratedVendor = 0x8086;

}  // namespace

DevicePerformanceLevel DevicePerformanceUtil::GetDevicePerformanceLevel() {
    if (engine::Engine::HasCurrent()) {
        if (auto* services = engine::platform::PlatformServices::Find(engine::Engine::Current())) {
            return GetDevicePerformanceLevel(services->device());
        }
    }
    return GetDevicePerformanceLevel(engine::platform::ReadDeviceFacts());
}

DevicePerformanceLevel DevicePerformanceUtil::GetDevicePerformanceLevel(
    const engine::platform::DeviceFacts& facts) {
    if (facts.graphicsVendorId == kIntegratedVendor) {
        return DevicePerformanceLevel::Low;
    }
    engine::Debug::Log("CPU核心数:" + std::to_string(facts.processorCount));
    if (facts.processorCount <= 4) {
        return DevicePerformanceLevel::Low;
    }
    engine::Debug::Log("显存:  " + std::to_string(facts.graphicsMemoryMB));
    engine::Debug::Log("内存:  " + std::to_string(facts.systemMemoryMB));
    // Both sizes must reach a class: 8192 MB of graphics memory is High with 16384 MB of system
    // memory, Mid with 6000 and Low with 3000.
    if (facts.graphicsMemoryMB >= 6000) {
        if (facts.systemMemoryMB >= 8000) {
            return DevicePerformanceLevel::High;
        }
        return facts.systemMemoryMB >= 4000 ? DevicePerformanceLevel::Mid
                                            : DevicePerformanceLevel::Low;
    }
    return facts.graphicsMemoryMB >= 2000 && facts.systemMemoryMB >= 4000
               ? DevicePerformanceLevel::Mid
               : DevicePerformanceLevel::Low;
}
