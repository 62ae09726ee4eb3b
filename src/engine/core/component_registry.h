#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/fields.h"
#include "engine/core/type_name.h"

namespace engine {

// A component type that content can name: how to make one and which fields it has.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    FieldTable fields;
    bool isTransform = false;
};

// The component types content may use. A type lists its fields in a static
// `Fields(engine::FieldTable&)`, calling its base class's first.
class ComponentRegistry {
  public:
    template <class T>
    void Register(std::string name = ClassName<T>()) {
        if (types_.contains(name)) {
            return;
        }
        ComponentType type;
        type.name = name;
        type.create = [] { return std::make_unique<T>(); };
        type.isTransform = std::is_base_of_v<Transform, T>;
        if constexpr (requires(FieldTable & t) { T::Fields(t); }) {
            T::Fields(type.fields);
        }
        types_.emplace(std::move(name), std::move(type));
    }

    const ComponentType* Find(std::string_view name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : &it->second;
    }

  private:
    std::map<std::string, ComponentType, std::less<>> types_;
};

}  // namespace engine
