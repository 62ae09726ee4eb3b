/*
 * Registers the gameplay component types with an engine, after the physics and animation
 * components they are used alongside, and then the frog's four state behaviours. Everything goes
 * into registries reached through the engine passed in, so each engine needs its own call. A new
 * component or state needs a line here as well as its header above.
 */
#include "gameplay/register_gameplay.h"

#include "engine/anim/animation_system.h"
#include "engine/anim/register_anim.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/physics/register_physics.h"
#include "gameplay/broken_floor.h"
#include "gameplay/butterfly.h"
#include "gameplay/door.h"
#include "gameplay/filling_stone.h"
#include "gameplay/floor_button.h"
#include "gameplay/focus_mgr.h"
#include "gameplay/frog.h"
#include "gameplay/frog_states.h"
#include "gameplay/game_mgr.h"
#include "gameplay/link_marks.h"
#include "gameplay/mass_label.h"
#include "gameplay/self_destroy.h"
#include "gameplay/snail.h"
#include "gameplay/stump.h"
#include "gameplay/water_pool.h"

void RegisterGameplay(engine::Engine& engine) {
    engine::ComponentRegistry& components = engine.components();
    engine::RegisterPhysicsComponents(components);
    engine::RegisterAnimComponents(components);
    components.Register<GameMgr>();
    components.Register<FocusMgr>();
    components.Register<MassObj>();
    components.Register<Frog>();
    components.Register<Stump>();
    components.Register<WaterPool>();
    components.Register<FloorButton>();
    components.Register<Door>();
    components.Register<BrokenFloor>();
    components.Register<FillingStone>();
    components.Register<Butterfly>();
    components.Register<Snail>();
    components.Register<SelfDestroy>();
    components.Register<MassLabel>();
    components.Register<LinkMarks>();
    // States are StateMachineBehaviour types with a field table of their own, so they go to the
    // animation system's registry and not among the components.
    engine::BehaviourRegistry& behaviours = engine::AnimationSystem::Of(engine).behaviours();
    behaviours.Register<IdleState>();
    behaviours.Register<JumpState>();
    behaviours.Register<LayState>();
    behaviours.Register<AdjustState>();
}
