#pragma once

#include "engine/platform/platform_options.h"

namespace testing_support {

// Platform services for tests: analytics available at once, the social SDK ready at once,
// and addresses and clipboard texts recorded instead of reaching the desktop.
inline engine::platform::PlatformOptions RecordingPlatformOptions() {
    engine::platform::PlatformOptions options;
    options.analytics = {engine::platform::DependencyStatus::Available, 0, 0, "analytics.jsonl"};
    options.social = {0, false};
    options.recordEffects = true;
    return options;
}

}  // namespace testing_support
