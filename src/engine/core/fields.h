#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/content_error.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/json_number.h"
#include "engine/core/math.h"

namespace engine {

void from_json(const Json& j, Vec2& v);
void from_json(const Json& j, Vec3& v);
void from_json(const Json& j, Color& c);

// The largest magnitude of a floating-point content number: far beyond any position, size,
// speed or time a scene uses, and small enough that physics and drawing stay exact with it.
inline constexpr double kContentNumberLimit = 1e6;

// A content number as `T`: for a floating-point type a finite number within
// ±kContentNumberLimit, for an integer type a whole number the type holds. Anything else is a
// ContentError, since converting it would be undefined.
template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) T ContentNumber(const Json& j) {
    if (!j.is_number()) {
        throw ContentError(std::string("expected a number, not ") + j.type_name());
    }
    if constexpr (std::is_floating_point_v<T>) {
        double value = j.get<double>();
        if (!std::isfinite(value) || std::abs(value) > kContentNumberLimit) {
            throw ContentError("the number " + j.dump() +
                               " is out of range: content numbers lie within -1e6 to 1e6");
        }
        return static_cast<T>(value);
    } else {
        if (auto value = JsonInteger<T>(j)) {
            return *value;
        }
        if (!JsonIsWhole(j) && std::isfinite(j.get<double>())) {
            throw ContentError("expected a whole number, not " + j.dump());
        }
        throw ContentError("the number " + j.dump() + " is out of range for a whole number of " +
                           std::to_string(sizeof(T) * 8) + " bits");
    }
}

// Objects made by one instantiation, by their position in the content tree (parents first).
// Object references in content are resolved through it.
struct BuildObjects {
    const std::vector<GameObject*>& created;
    int scopeBase;  // where the file (or prefab) the reference was written in begins
    GameObject* At(int offset) const {
        auto i = static_cast<std::size_t>(scopeBase + offset);
        return i < created.size() ? created[i] : nullptr;
    }
};

// What a field needs while content is compiled: finding objects by path within the
// file that is being read, and loading assets.
struct FieldContext {
    // Offset of the object at `path` from the file's root, or -1.
    std::function<int(std::string_view path)> resolvePath;
    std::function<std::shared_ptr<Asset>(std::string_view path)> loadAsset;
};

// Converts a content value into a field's type once, when content is read, and sets it on
// each instance. Plain values use the JSON conversions; references to objects are paths
// within the file; assets are resource paths.
template <class V>
struct FieldCodec {
    static std::function<void(V&, const BuildObjects&)> Compile(const Json& j, FieldContext&) {
        V value = j.get<V>();
        return [value](V& dst, const BuildObjects&) { dst = value; };
    }
};

template <class V>
requires(std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) struct FieldCodec<V> {
    static std::function<void(V&, const BuildObjects&)> Compile(const Json& j, FieldContext&) {
        V value = ContentNumber<V>(j);
        return [value](V& dst, const BuildObjects&) { dst = value; };
    }
};

template <class V>
requires(std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) struct FieldCodec<std::vector<V>> {
    static std::function<void(std::vector<V>&, const BuildObjects&)> Compile(const Json& j,
                                                                             FieldContext&) {
        if (!j.is_array()) {
            throw ContentError("expected a list of numbers");
        }
        std::vector<V> values;
        for (const auto& item : j) {
            values.push_back(ContentNumber<V>(item));
        }
        return [values](std::vector<V>& dst, const BuildObjects&) { dst = values; };
    }
};

namespace detail {
template <class T>
T* Resolve(GameObject* o) {
    if (!o) {
        return nullptr;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
        return o;
    } else {
        return o->GetComponent<T>();
    }
}
inline int PathOffset(const Json& j, FieldContext& ctx) {
    auto path = j.get<std::string>();
    int offset = ctx.resolvePath(path);
    if (offset < 0) {
        throw ContentError("no object at path \"" + path + "\"");
    }
    return offset;
}
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
    static std::function<void(Ref<T>&, const BuildObjects&)> Compile(const Json& j,
                                                                     FieldContext& ctx) {
        if (j.is_null()) {
            return [](Ref<T>& dst, const BuildObjects&) { dst.reset(); };
        }
        int offset = detail::PathOffset(j, ctx);
        return [offset](Ref<T>& dst, const BuildObjects& objects) {
            dst = detail::Resolve<T>(objects.At(offset));
        };
    }
};

template <class T>
struct FieldCodec<std::vector<Ref<T>>> {
    static std::function<void(std::vector<Ref<T>>&, const BuildObjects&)> Compile(
        const Json& j, FieldContext& ctx) {
        std::vector<int> offsets;
        for (const auto& item : j) {
            offsets.push_back(detail::PathOffset(item, ctx));
        }
        return [offsets](std::vector<Ref<T>>& dst, const BuildObjects& objects) {
            dst.clear();
            for (int offset : offsets) {
                dst.emplace_back(detail::Resolve<T>(objects.At(offset)));
            }
        };
    }
};

template <class A>
requires std::is_base_of_v<Asset, A>
struct FieldCodec<std::shared_ptr<A>> {
    static std::function<void(std::shared_ptr<A>&, const BuildObjects&)> Compile(
        const Json& j, FieldContext& ctx) {
        std::shared_ptr<A> asset;
        if (!j.is_null()) {
            auto path = j.get<std::string>();
            asset = std::dynamic_pointer_cast<A>(ctx.loadAsset(path));
            if (!asset) {
                throw ContentError("no such resource: \"" + path + "\"");
            }
        }
        return [asset](std::shared_ptr<A>& dst, const BuildObjects&) { dst = asset; };
    }
};

// The content fields of a component type, by name.
class FieldTable {
  public:
    struct Field {
        std::string name;
        std::function<FieldSetter(const Json&, FieldContext&)> compile;
    };

    // A data member of the component or of one of its bases.
    template <class C, class V>
    requires std::is_base_of_v<Component, C> FieldTable& Add(std::string name, V C::*member) {
        fields_.push_back({std::move(name), [member](const Json& j, FieldContext& ctx) {
                               auto set = FieldCodec<V>::Compile(j, ctx);
                               return FieldSetter(
                                   [member, set](Component& c, const BuildObjects& objects) {
                                       set(static_cast<C&>(c).*member, objects);
                                   });
                           }});
        return *this;
    }

    // A value handed to a setter, for fields whose change must take effect at once.
    template <class C, class V>
    requires std::is_base_of_v<Component, C> FieldTable& Add(std::string name,
                                                             void (C::*setter)(V)) {
        using Value = std::remove_cvref_t<V>;
        fields_.push_back({std::move(name), [setter](const Json& j, FieldContext& ctx) {
                               auto set = FieldCodec<Value>::Compile(j, ctx);
                               return FieldSetter(
                                   [setter, set](Component& c, const BuildObjects& objects) {
                                       Value value{};
                                       set(value, objects);
                                       (static_cast<C&>(c).*setter)(std::move(value));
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

}  // namespace engine
