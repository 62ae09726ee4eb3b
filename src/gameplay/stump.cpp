/*
 * Keeps a list of frogs and lays them out as a vertical pile on the stump. Adding and removing
 * both end in the same rebuild, which drops dead references, sorts by mass, repositions the frogs
 * and announces the new count as an event.
 */
#include "gameplay/stump.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "frame/event_center.h"
#include "gameplay/frog.h"

void Stump::AddFrog(Frog* frog) {
    engine::Ref<Frog> ref(frog);
    if (frog && std::find(frogList.begin(), frogList.end(), ref) == frogList.end()) {
        frog->ChangeState("Lie");
        frogList.push_back(ref);
    }
    UpdateFrogStack();
}

void Stump::RemoveFrog(Frog* frog) {
    auto it = std::find(frogList.begin(), frogList.end(), engine::Ref<Frog>(frog));
    if (frog && it != frogList.end()) {
        frogList.erase(it);
        if (engine::SpriteRenderer* sprite = frog->SpRenderer()) {
            sprite->sortingLayerName = kFloorLayer;
            sprite->sortingOrder = 0;
        }
    }
    UpdateFrogStack();
}

void Stump::UpdateFrogStack() {
    // Has to run before the sort, whose comparison dereferences the entries.
    std::erase_if(frogList, [](const engine::Ref<Frog>& f) { return !f; });
    // Stable, so frogs of equal mass keep their order in the list.
    std::stable_sort(frogList.begin(), frogList.end(),
                     [](const engine::Ref<Frog>& a, const engine::Ref<Frog>& b) {
                         return a->Mass() > b->Mass();
                     });
    engine::Vec3 base = transform().position();
    float h = 0;
    int order = 0;
    for (const engine::Ref<Frog>& frog : frogList) {
        // Added before placing: distances 0.5 and 0.3 put the frogs 0.5 and 0.8 above the stump.
        h += frog->stackDistance;
        frog->transform().SetPosition({base.x, base.y + h, base.z});
        if (engine::SpriteRenderer* sprite = frog->SpRenderer()) {
            sprite->sortingLayerName = kStackLayer;
            sprite->sortingOrder = order;
        }
        ++order;
    }
    EventCenter::Instance().EventTrigger<int>(EventName::FrogUponStump,
                                              static_cast<int>(frogList.size()));
}
