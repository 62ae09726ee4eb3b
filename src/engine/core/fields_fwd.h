#pragma once

// What a header needs to declare content fields and JSON parameters: the full JSON library
// costs about a second per unit, so only the .cpp files that read or write JSON include it
// (through engine/core/fields.h).
#include <functional>
#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::json;

class Component;
class Engine;
class FieldTable;
class GameObject;
struct BuildObjects;

// Sets one content field on a component instance.
using FieldSetter = std::function<void(Component&, const BuildObjects&)>;

}  // namespace engine
