/*
 * Gives each Object a slot in one shared table on construction and frees it on destruction; freed
 * slots are reused under a new generation.
 */
#include "engine/core/object.h"

namespace engine {

ObjectTable& ObjectTable::Instance() {
    static ObjectTable table;
    return table;
}

// Slot 0 is a placeholder that Add never hands out.
ObjectTable::ObjectTable() : slots_(1) {}

ObjectId ObjectTable::Add(Object* object) {
    std::uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].object = object;
    return {index, slots_[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
    // A stale id stops here, so a slot cannot enter free_ twice.
    if (Find(id) == nullptr) {
        return;
    }
    Slot& slot = slots_[id.index];
    // Slot 5 at generation 1 moves on to 2, so the old id {5, 1} no longer matches.
    slot.object = nullptr;
    // Generation 0 never matches a live id, so skip it on wrap-around.
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    free_.push_back(id.index);
}

Object::Object() : id_(ObjectTable::Instance().Add(this)) {}

Object::~Object() {
    ObjectTable::Instance().Remove(id_);
}

}  // namespace engine
