#pragma once

#include "engine/core/log.h"
#include "support/sandbox.h"

namespace bench_support {

// A headless engine on fresh folders, at 60 frames a second, whose log stays out of the
// benchmark table.
class BenchEngine : public testing_support::Sandbox {
  public:
    BenchEngine() : Sandbox(1.0 / 60) { engine::Debug::SetConsoleEnabled(false); }
    engine::Engine& Start() { return engine(); }
};

}  // namespace bench_support
