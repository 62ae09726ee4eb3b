// Triggers: the overlapping pairs after each step and their enter, stay and exit.
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_name.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_detail.h"
#include "engine/physics/polygon.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

using namespace physics_detail;  // NOLINT: the module's own helpers

// Tests each trigger's real shape against its neighbours, whether or not their bodies are awake.
// Shapes on one body, two static bodies and ignored layer pairs are left out.
std::vector<std::uint64_t> PhysicsWorld::FindTriggerPairs() const {
    std::vector<std::uint64_t> pairs;
    for (const Collider2D* trigger : colliders_) {
        if (!trigger->fixture_ || !trigger->isTrigger_) {
            continue;
        }
        b2Fixture* ft = trigger->fixture_;
        const b2Body* bt = ft->GetBody();
        Query(*world_, ft->GetAABB(0), [&](b2Fixture* fo) {
            const b2Body* bo = fo->GetBody();
            if (bo == bt) {
                return;
            }
            const Collider2D* other = ColliderOf(fo);
            // Two overlapping triggers find each other. With serials 3 and 7, trigger 3 records
            // the pair and trigger 7 skips it. A solid collider finds nothing itself, so it is
            // accepted whatever its serial.
            if (other->isTrigger_ && other->serial_ < trigger->serial_) {
                return;  // found from the other trigger
            }
            if (bt->GetType() == b2_staticBody && bo->GetType() == b2_staticBody) {
                return;
            }
            if (!settings_.matrix.Collides(trigger->placedLayer_, other->placedLayer_)) {
                return;
            }
            if (b2TestOverlap(ft->GetShape(), 0, fo->GetShape(), 0, bt->GetTransform(),
                              bo->GetTransform())) {
                pairs.push_back(PairKey(trigger->serial_, other->serial_));
            }
        });
    }
    // UpdateTriggers merges this list with contacts_ and relies on ascending keys without
    // duplicates.
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

// Walks the new pairs and contacts_ together, both ascending by key. New keys 5 and 9 against old
// 5 and 7 give a stay for 5, an exit for 7 and an enter for 9. contacts_ is brought fully up to
// date before the first hook runs, since hooks may change it.
void PhysicsWorld::UpdateTriggers() {
    auto bySerial = [this](std::uint32_t serial) -> Collider2D* {
        auto it =
            std::lower_bound(colliders_.begin(), colliders_.end(), serial,
                             [](const Collider2D* x, std::uint32_t s) { return x->serial_ < s; });
        return it != colliders_.end() && (*it)->serial_ == serial ? *it : nullptr;
    };
    std::vector<std::uint64_t> pairs = FindTriggerPairs();
    std::vector<std::uint64_t> enters;
    std::vector<std::uint64_t> stays;
    std::vector<Contact> exits;
    auto it = contacts_.begin();
    std::size_t i = 0;
    while (i < pairs.size() || it != contacts_.end()) {
        if (it == contacts_.end() || (i < pairs.size() && pairs[i] < it->first)) {
            std::uint64_t key = pairs[i++];
            // PairKey puts the lower serial in the upper half, so a is the collider that joined
            // the world first.
            Contact contact{bySerial(static_cast<std::uint32_t>(key >> 32)),
                            bySerial(static_cast<std::uint32_t>(key & 0xFFFFFFFFU))};
            contacts_.emplace_hint(it, key, contact);
            enters.push_back(key);
        } else if (i < pairs.size() && pairs[i] == it->first) {
            stays.push_back(pairs[i++]);
            ++it;
        } else {
            // Copied before the erase, because the exit is delivered after the entry is gone.
            exits.push_back(it->second);
            it = contacts_.erase(it);
        }
    }
    // A hook may switch a collider off, which ends its pairs at once (reporting their exits):
    // each report checks that its pair still stands.
    for (std::uint64_t key : enters) {
        Deliver(Report::Enter, key);
    }
    for (std::uint64_t key : stays) {
        Deliver(Report::Stay, key);
    }
    for (const Contact& contact : exits) {
        DeliverExit(contact);
    }
}

void PhysicsWorld::Deliver(Report report, std::uint64_t key) {
    auto stands = [this, key] { return contacts_.contains(key); };
    for (int side = 0; side < 2; ++side) {
        // Looked up afresh for each side, as a hook called for the first side may have removed the
        // pair.
        auto found = contacts_.find(key);
        if (found == contacts_.end()) {
            return;
        }
        Contact& contact = found->second;
        Collider2D* a = contact.a.get();
        Collider2D* b = contact.b.get();
        if (!a || !b) {
            return;
        }
        if (side == 1) {
            std::swap(a, b);
        }
        bool& entered = side == 0 ? contact.enteredA : contact.enteredB;
        if (report == Report::Enter) {
            // Set before sending, so if the hook itself ends the pair, this side still gets its
            // exit. A side that never got an enter gets neither stay nor exit.
            entered = true;
        } else if (!entered) {
            continue;
        }
        Send(report, *a, a->rigidbody_, *b, stands);
    }
}

// Works on a copy of a pair already out of contacts_. The references are tested again for the
// second side, because the first side's hooks may have destroyed a collider.
void PhysicsWorld::DeliverExit(const Contact& contact) {
    auto always = [] { return true; };
    if (contact.enteredA && contact.a && contact.b) {
        Send(Report::Exit, *contact.a, contact.a->rigidbody_, *contact.b, always);
    }
    if (contact.enteredB && contact.a && contact.b) {
        Send(Report::Exit, *contact.b, contact.b->rigidbody_, *contact.a, always);
    }
}

// Tells the collider's own object first, then the object of its rigidbody if that is another one,
// so a component is not told twice.
void PhysicsWorld::Send(Report report, Collider2D& self, Rigidbody2D* rb, Collider2D& other,
                        const std::function<bool()>& stands) {
    auto sendTo = [&](GameObject& object) {
        const auto& components = object.components();
        const std::size_t count = components.size();
        // The count is taken up front, so components added by a hook do not hear this report; the
        // second bound guards against the list shrinking meanwhile.
        for (std::size_t i = 0; i < count && i < components.size(); ++i) {
            Component& c = *components[i];
            // Tested just before each call, since an earlier hook may have disabled this component
            // or ended the pair.
            if (!c.isActiveAndEnabled()) {
                continue;
            }
            if (!stands()) {
                return;
            }
            switch (report) {
                case Report::Enter:
                    ComponentAccess::TriggerEnter(c, other);
                    break;
                case Report::Stay:
                    ComponentAccess::TriggerStay(c, other);
                    break;
                case Report::Exit:
                    ComponentAccess::TriggerExit(c, other);
                    break;
            }
        }
    };
    // Held as a Ref because hooks on the first object may destroy the body, and then the second
    // round is skipped.
    Ref<Rigidbody2D> body = rb;
    GameObject& object = self.gameObject();
    sendTo(object);
    if (body && &body->gameObject() != &object) {
        sendTo(body->gameObject());
    }
}

}  // namespace engine
