#pragma once

#include <memory>

#include "engine/core/engine.h"

// A plain singleton: made with its parameterless constructor on first access, alive until
// the end of the run. (A run is one engine's life; tests start several.)
template <class T>
class BaseManager {
  public:
    static T& Instance() {
        if (!instance) {
            instance = std::make_unique<T>();
            if (engine::Engine::HasCurrent()) {
                engine::Engine::Current().AtShutdown([] { instance.reset(); });
            }
        }
        return *instance;
    }
    // Whether it has been made in this run, for onlookers that must not make it.
    static bool Exists() { return instance != nullptr; }

  protected:
    BaseManager() = default;

  private:
    static inline std::unique_ptr<T> instance;
};

// The same mechanism under the name its other users know.
template <class T>
using Singleton = BaseManager<T>;
