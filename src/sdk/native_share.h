#pragma once

#include <string>

#include "engine/core/engine.h"

// Receives share results from the Android side, which addresses it by its object's name.
class NativeShare : public engine::Component {
  public:
    static constexpr const char* kObjectName = "NativeShare";

    static NativeShare& Instance();

    void DoNativeShare(const std::string& desc);
    void OnShareSuccess(const std::string& result);
    void OnShareCancel(const std::string& result);

  private:
    static inline engine::Ref<NativeShare> _instance;
};
