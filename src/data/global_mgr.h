#pragma once

#include <any>
#include <cstdint>

#include "frame/singleton_mono.h"

// A persistent component of the start-up scene: pauses and resumes the background music when
// the SDK layer asks ("PauseAllAudio" with a bool), and forwards vibration requests.
class GlobalMgr : public SingletonMono<GlobalMgr> {
  public:
    // The SDK event a vibration request goes out as, with the duration (int32) as argument.
    static constexpr const char* kVibrateEvent = "Vibrate";

    bool DontDestory() const override { return true; }

    // Asks the SDK layer to vibrate for `duration` (its unit).
    static void Vibrate(std::int32_t duration);

  protected:
    void OnAwake() override;
    void BeforOnDestroy() override;

  private:
    void OnPauseAllAudio(std::any pause);
};
