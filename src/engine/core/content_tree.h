#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"

namespace engine {

class ComponentRegistry;
class Prefab;
class Transform;
class World;
struct ComponentType;

// A field setter and the place in the tree its file's object paths start from.
struct BoundSetter {
    FieldSetter set;
    int scopeBase = 0;
};

struct ContentComponent {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<BoundSetter> fields;
};

struct ContentNode {
    std::string name;
    bool active = true;
    int layer = 0;
    Vec3 position;
    float rotation = 0;
    Vec3 scale{1, 1, 1};
    const ComponentType* transformType = nullptr;
    std::vector<BoundSetter> transformFields;
    std::vector<ContentComponent> components;
    std::vector<ContentNode> children;
    int index = 0;  // position in the tree, parents first; 0 is the file's own root

    // While compiling only: this node is a prefab copy, whose own children come first.
    bool prefabCopy = false;
    std::size_t fileChildStart = 0;
};

// What compiling content needs from the engine.
struct ContentEnv {
    const ComponentRegistry& registry;
    const LayerTable& layers;
    std::function<std::shared_ptr<Asset>(std::string_view path)> loadAsset;
    std::function<std::shared_ptr<const Prefab>(std::string_view path)> loadPrefab;
};

// The objects of one content file (a scene's objects, or a prefab's one root), checked and
// compiled once; each instantiation makes fresh live objects from it.
//
// A node: {"name", "active", "layer", "position", "rotation", "scale", "components": [{"type",
// "enabled", field: value...}], "children": [...]}; or {"prefab": "Path", overrides of name,
// active, layer, position, rotation and scale, "fields": {"Type": {field: value}},
// "components" and "children" added to the copy}. Object references are paths of names
// from the file's root: a scene's top-level objects, or a prefab's root object (".").
class ContentTree {
  public:
    // Throws ContentError naming `file` and the place in it.
    static ContentTree Compile(const Json& nodes, bool isScene, const std::string& file,
                               const ContentEnv& env);

    // Makes the objects, sets their fields, then wakes them. Returns the top-level objects.
    std::vector<GameObject*> Instantiate(World& world, Transform* parent = nullptr) const;

    const std::vector<ContentNode>& roots() const { return roots_; }

  private:
    std::vector<ContentNode> roots_;
    std::size_t count_ = 1;
};

// A template object: instantiating it makes a fresh live copy.
class Prefab : public Asset {
  public:
    explicit Prefab(ContentTree tree) : tree_(std::move(tree)) {}
    GameObject& Instantiate(World& world, Transform* parent = nullptr) const {
        return *tree_.Instantiate(world, parent).front();
    }
    const ContentNode& root() const { return tree_.roots().front(); }

  private:
    ContentTree tree_;
};

}  // namespace engine
