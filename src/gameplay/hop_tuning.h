#pragma once

namespace engine {
class Engine;
}

// A wider spread of where a hop lands, for tools and tests that measure how much room a
// solution has; an engine service, absent in the game.
struct HopTuning {
    // Scales the hop's random offset from the pointer (1: as the game plays).
    float offsetScale = 1;

    // The scale in force: 1 when nobody set one.
    static float OffsetScale(engine::Engine& engine);
    static void Provide(engine::Engine& engine, HopTuning tuning);
};
