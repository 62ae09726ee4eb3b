#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// An index into the object table and the generation of that slot; zero is null.
// The generation changes when the slot is freed, so an id of a destroyed object
// never finds the object that reuses its slot.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    constexpr explicit operator bool() const { return index != 0; }
    constexpr bool operator==(const ObjectId&) const = default;
};

class Object;

// The table behind every ObjectId. Main thread only.
class ObjectTable {
  public:
    static ObjectTable& Instance();

    ObjectId Add(Object* object);
    void Remove(ObjectId id);
    Object* Find(ObjectId id) const {
        if (id.index == 0 || id.index >= slots_.size()) {
            return nullptr;
        }
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

  private:
    ObjectTable();
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

// Base of game objects and components: an identity that goes stale on destruction.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // Whether the object with this id still exists (main thread only).
    static bool Alive(ObjectId id) { return ObjectTable::Instance().Find(id) != nullptr; }

  private:
    ObjectId id_;
};

// A weak reference: reads as empty once its object has been destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}                                       // NOLINT: like a pointer
    Ref(T* object) : id_(object ? object->Id() : ObjectId{}) {}  // NOLINT: like a pointer

    T* get() const { return static_cast<T*>(ObjectTable::Instance().Find(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    void reset() { id_ = {}; }
    ObjectId id() const { return id_; }

  private:
    ObjectId id_;
};

}  // namespace engine
