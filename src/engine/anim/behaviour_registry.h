#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/state_machine_behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/type_name.h"

namespace engine {

// The content fields of a behaviour type, by name. Values are read as component fields are
// (numbers, flags, texts, points, resources); behaviours live in a shared controller, so they
// cannot refer to scene objects.
class BehaviourFieldTable {
  public:
    struct Field {
        std::string name;
        std::function<BehaviourSetter(const Json&, FieldContext&)> compile;
    };

    template <class B, class V>
    requires std::derived_from<B, StateMachineBehaviour> BehaviourFieldTable& Add(std::string name,
                                                                                  V B::*member) {
        fields_.push_back({std::move(name), [member](const Json& j, FieldContext& ctx) {
                               auto set = FieldCodec<V>::Compile(j, ctx);
                               return BehaviourSetter([member, set](StateMachineBehaviour& b) {
                                   static const std::vector<GameObject*> kNone;
                                   set(static_cast<B&>(b).*member, BuildObjects{kNone, 0});
                               });
                           }});
        return *this;
    }

    const Field* Find(std::string_view name) const {
        for (const auto& f : fields_) {
            if (f.name == name) {
                return &f;
            }
        }
        return nullptr;
    }
    const std::vector<Field>& fields() const { return fields_; }

  private:
    std::vector<Field> fields_;
};

struct BehaviourType {
    std::string name;
    std::function<std::unique_ptr<StateMachineBehaviour>()> create;
    BehaviourFieldTable fields;
};

// The behaviour types controllers may name. A type lists its fields in a static
// `Fields(engine::BehaviourFieldTable&)`, calling its base class's first. Register types
// before the content that names them is loaded.
class BehaviourRegistry {
  public:
    template <std::derived_from<StateMachineBehaviour> T>
    void Register(std::string name = ClassName<T>()) {
        if (types_.contains(name)) {
            return;
        }
        BehaviourType type;
        type.name = name;
        type.create = [] { return std::make_unique<T>(); };
        if constexpr (requires(BehaviourFieldTable & t) { T::Fields(t); }) {
            T::Fields(type.fields);
        }
        types_.emplace(std::move(name), std::move(type));
    }

    const BehaviourType* Find(std::string_view name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : &it->second;
    }

  private:
    std::map<std::string, BehaviourType, std::less<>> types_;
};

}  // namespace engine
