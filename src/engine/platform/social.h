#pragma once

#include <functional>

namespace engine::platform {

// The social network's SDK: initialised once, in the background.
class SocialSdk {
  public:
    virtual ~SocialSdk() = default;
    // `done` runs on the SDK's own thread when initialisation has finished, well or not.
    virtual void Initialize(std::function<void()> done) = 0;
    virtual bool IsInitialized() const = 0;
};

}  // namespace engine::platform
