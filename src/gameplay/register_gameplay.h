#pragma once

namespace engine {
class Engine;
}

// Makes the level pieces nameable in content (GameMgr, FocusMgr, Frog, MassObj, Stump,
// WaterPool, FloorButton, Door, BrokenFloor, FillingStone, Butterfly, Snail, SelfDestroy,
// MassLabel) and the frog's state behaviours in animator controllers (IdleState, JumpState,
// LayState, AdjustState). Installs the animation system for the behaviours and registers the
// physics and animation component types the pieces are built from; the physics world itself
// is installed by the caller (PhysicsWorld::Install), as it reads the project's settings.
void RegisterGameplay(engine::Engine& engine);
