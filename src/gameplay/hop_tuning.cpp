/*
 * Keeps an optional hop spread scale as an engine service, and reads back 1 when none was
 * provided.
 */
#include "gameplay/hop_tuning.h"

#include <memory>

#include "engine/core/engine.h"

float HopTuning::OffsetScale(engine::Engine& engine) {
    const HopTuning* tuning = engine.services().Find<HopTuning>();
    return tuning ? tuning->offsetScale : 1;
}

void HopTuning::Provide(engine::Engine& engine, HopTuning tuning) {
    engine.services().Provide(std::make_unique<HopTuning>(tuning));
}
