/*
 * Turns the JSON of a scene or prefab into a tree of ContentNode and builds live game objects from
 * it. Compile works in passes whose order matters: Build settles names, children and prefab
 * copies, Number gives the objects their indices, and Configure compiles components and fields,
 * resolving object paths through those indices. ClearMarks then resets the marks that only these
 * passes need. Instantiate walks the finished tree twice, first creating the objects into a table
 * by index, then running the compiled setters against that table, so a field can refer to an
 * object that comes later.
 */
#include "engine/core/content_tree.h"

#include <algorithm>
#include <set>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Deep enough for any screen or level; every walk over objects, here and in the engine, recurses
// once per level.
constexpr int kMaxDepth = 64;

// Levels of objects from `node` down, 1 for a node without children.
int Height(const ContentNode& node) {
    int below = 0;
    for (const auto& child : node.children) {
        below = std::max(below, Height(child));
    }
    return below + 1;
}

// Build rejects any other member, so a misspelt key fails instead of being ignored; "comment" is
// accepted and not read.
const std::set<std::string, std::less<>> kNodeKeys = {
    "name",   "active",     "layer",  "position", "rotation", "scale",
    "prefab", "components", "fields", "children", "comment"};

// An error that already names the file and the place.
class PlacedError : public ContentError {
  public:
    using ContentError::ContentError;
};

// Moves the scope base of the setters in this subtree, the index from which their object
// references count.
void ShiftScopes(ContentNode& node, int shift) {
    for (auto& f : node.transformFields) {
        f.scopeBase += shift;
    }
    for (auto& c : node.components) {
        for (auto& f : c.fields) {
            f.scopeBase += shift;
        }
    }
    for (auto& child : node.children) {
        ShiftScopes(child, shift);
    }
}

// Compiles one file. `roots` must point at its top-level nodes before Configure runs, because
// Resolve searches them. The environment and the file name are held by reference and must outlive
// the compiler.
class Compiler {
  public:
    Compiler(const ContentEnv& env, const std::string& file, bool isScene)
        : env_(env), file_(file), isScene_(isScene) {}

    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw PlacedError(file_ + ": " + where + ": " + what);
    }

    // Structure: names, transforms, children and prefab copies. `depth` counts the objects
    // from the file's top level, 1 for a top-level object.
    ContentNode Build(const Json& j, const std::string& where, int depth = 1) {
        if (depth > kMaxDepth) {
            Fail(where, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        if (!j.is_object()) {
            Fail(where, "expected an object");
        }
        for (const auto& [key, value] : j.items()) {
            if (!kNodeKeys.contains(key)) {
                Fail(where, "unknown member " + Quote(key));
            }
        }
        ContentNode node;
        try {
            if (j.contains("prefab")) {
                auto path = j.at("prefab").get<std::string>();
                auto prefab = env_.loadPrefab(path);
                if (!prefab) {
                    Fail(where, "no such prefab " + Quote(path));
                }
                // Works on a copy, so the members below can replace the prefab's name, layer or
                // placement for this object alone; a member left out keeps the prefab's value.
                node = prefab->root();
                // A copy's root at depth 60 with a height of 5 reaches level 59 + 5 = 64 and
                // passes; a height of 6 makes 65 and fails.
                if (depth - 1 + Height(node) > kMaxDepth) {
                    Fail(where, "objects nested deeper than " + std::to_string(kMaxDepth) +
                                    " levels with the prefab's own");
                }
                node.prefabCopy = true;
                // The file's own children go behind the prefab's: with two from the prefab,
                // children[0] of the JSON becomes node.children[2], which is where Configure looks
                // for it.
                node.fileChildStart = node.children.size();
            } else {
                if (j.contains("fields")) {
                    Fail(where, "\"fields\" overrides a prefab's fields and needs \"prefab\"");
                }
                node.name = "GameObject";
            }
            if (j.contains("name")) {
                node.name = j.at("name").get<std::string>();
            }
            if (j.contains("active")) {
                node.active = j.at("active").get<bool>();
            }
            if (j.contains("layer")) {
                node.layer = Layer(j.at("layer"), where);
            }
            if (j.contains("position")) {
                node.position = j.at("position").get<Vec3>();
            }
            if (j.contains("rotation")) {
                node.rotation = ContentNumber<float>(j.at("rotation"));
            }
            if (j.contains("scale")) {
                const Json& s = j.at("scale");
                float uniform = s.is_number() ? ContentNumber<float>(s) : 1.0F;
                // A single number scales x and y but leaves z at 1: 2 gives (2, 2, 1).
                node.scale = s.is_number() ? Vec3{uniform, uniform, 1} : Vec3{1, 1, 1};
                if (!s.is_number()) {
                    Vec3 v = s.get<Vec3>();
                    node.scale = {v.x, v.y, s.is_array() && s.size() < 3 ? 1.0F : v.z};
                }
            }
        } catch (const PlacedError&) {
            // These come from Fail and already carry file and place; the handler below would put
            // both in front a second time.
            throw;
        } catch (const std::exception& e) {
            Fail(where, e.what());
        }
        if (j.contains("children")) {
            const Json& children = j.at("children");
            if (!children.is_array()) {
                Fail(where, "\"children\" must be an array");
            }
            for (std::size_t i = 0; i < children.size(); ++i) {
                node.children.push_back(
                    Build(children[i], ChildWhere(where, "children", i, children[i]), depth + 1));
            }
        }
        return node;
    }

    // Components and fields, once every object of the file has its place.
    void Configure(const Json& j, ContentNode& node, const std::string& where) {
        // New components go behind the prefab's own, and before "fields" is read, so an override
        // can also reach a component added here.
        if (j.contains("components")) {
            const Json& list = j.at("components");
            if (!list.is_array()) {
                Fail(where, "\"components\" must be an array");
            }
            for (std::size_t i = 0; i < list.size(); ++i) {
                AddComponent(list[i], node, where + " > components[" + std::to_string(i) + "]");
            }
        }
        if (j.contains("fields")) {
            Override(j.at("fields"), node, where + " > fields");
        }
        if (j.contains("children")) {
            const Json& children = j.at("children");
            for (std::size_t i = 0; i < children.size(); ++i) {
                Configure(children[i], node.children[node.fileChildStart + i],
                          ChildWhere(where, "children", i, children[i]));
            }
        }
    }

    // Numbers a parent before its children. A prefab's own children precede those the file adds,
    // so the objects of a copy keep their distances from its root: 1 and 3 in the prefab become 5
    // and 7.
    void Number(ContentNode& node, int& next) {
        node.index = next++;
        if (node.prefabCopy) {
            // The copy's own references counted from its root at 1.
            ShiftScopes(node, node.index - 1);
        }
        for (auto& child : node.children) {
            Number(child, next);
        }
    }

    // Must follow Configure, which still needs fileChildStart. The finished tree may be copied
    // into another file, where Number must not take a mark left from this one for a new copy.
    static void ClearMarks(ContentNode& node) {
        node.prefabCopy = false;
        node.fileChildStart = node.children.size();
        for (auto& child : node.children) {
            ClearMarks(child);
        }
    }

    // Names a place for error messages, such as objects[0] > children[2], with the name or prefab
    // path behind it if there is one. The types are checked because this runs before Build has
    // validated the node.
    static std::string ChildWhere(const std::string& where, const char* list, std::size_t i,
                                  const Json& j) {
        std::string s = where.empty() ? "" : where + " > ";
        s += std::string(list) + "[" + std::to_string(i) + "]";
        if (j.is_object() && j.contains("name") && j.at("name").is_string()) {
            s += " " + Quote(j.at("name").get<std::string>());
        } else if (j.is_object() && j.contains("prefab") && j.at("prefab").is_string()) {
            s += " (prefab " + Quote(j.at("prefab").get<std::string>()) + ")";
        }
        return s;
    }

    std::vector<ContentNode>* roots = nullptr;

  private:
    // Takes a number from 0 to LayerTable::kCount - 1 or a layer's name. Other JSON types make get
    // throw, and Build's handler adds the place.
    int Layer(const Json& j, const std::string& where) const {
        if (j.is_number_integer()) {
            int layer = ContentNumber<int>(j);
            if (layer < 0 || layer >= LayerTable::kCount) {
                Fail(where, "layer " + std::to_string(layer) + " is out of range");
            }
            return layer;
        }
        auto name = j.get<std::string>();
        auto layer = env_.layers.Find(name);
        if (!layer) {
            Fail(where, "unknown layer " + Quote(name));
        }
        return *layer;
    }

    // The index that the file's references count from. A prefab's root has index 1 and references
    // are distances from it; a scene has no single root, so its references equal the indices.
    int ScopeRootIndex() const { return isScene_ ? 0 : 1; }

    // Finds an object by names joined with slashes, starting below the root in a prefab and at the
    // top-level objects in a scene. In a prefab with root 1, Body 2 and Eye 3, "Body/Eye" gives 3
    // - 1 = 2. An unknown name gives -1, and among siblings of the same name the first wins.
    int Resolve(std::string_view path) const {
        const std::vector<ContentNode>* level = roots;
        const ContentNode* current = nullptr;
        if (!isScene_) {
            current = &roots->front();
            level = &current->children;
            // Only a prefab gives "." this meaning; in a scene it is looked up like any other
            // name.
            if (path == ".") {
                return 0;
            }
        }
        while (!path.empty()) {
            std::size_t slash = path.find('/');
            std::string_view head = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            const ContentNode* found = nullptr;
            for (const auto& n : *level) {
                if (n.name == head) {
                    found = &n;
                    break;
                }
            }
            if (!found) {
                return -1;
            }
            current = found;
            level = &found->children;
        }
        // An empty path arrives here at once: it gives the root, so 0, in a prefab, but -1 in a
        // scene, where nothing has been selected.
        return current ? current->index - ScopeRootIndex() : -1;
    }

    FieldContext Context() const {
        return {[this](std::string_view path) { return Resolve(path); }, env_.loadAsset};
    }

    // Converts the value while the file is compiled, so a bad one is reported with its place and
    // not during Instantiate. The scope base is stored beside the setter because a copy of the
    // prefab can sit at another index.
    BoundSetter CompileField(const ComponentType& type, const std::string& key, const Json& value,
                             const std::string& where) const {
        const FieldTable::Field* field = type.fields.Find(key);
        if (!field) {
            Fail(where, "unknown field " + Quote(key) + " of " + type.name);
        }
        FieldContext ctx = Context();
        try {
            return {field->compile(value, ctx), ScopeRootIndex()};
        } catch (const std::exception& e) {
            Fail(where + " > " + Quote(key), e.what());
        }
    }

    void AddComponent(const Json& j, ContentNode& node, const std::string& where) {
        if (!j.is_object() || !j.contains("type") || !j.at("type").is_string()) {
            Fail(where, "a component needs \"type\"");
        }
        auto typeName = j.at("type").get<std::string>();
        const ComponentType* type = env_.registry.Find(typeName);
        std::string here = where + " " + Quote(typeName);
        if (!type) {
            Fail(here, "unknown component " + Quote(typeName));
        }
        ContentComponent component{type, true, {}};
        for (const auto& [key, value] : j.items()) {
            if (key == "type") {
                continue;
            }
            if (key == "enabled") {
                if (!value.is_boolean()) {
                    Fail(here, "\"enabled\" must be true or false");
                }
                component.enabled = value.get<bool>();
                continue;
            }
            component.fields.push_back(CompileField(*type, key, value, here));
        }
        // An object has one transform, so this type takes the place of the earlier one, together
        // with its fields, instead of joining the component list.
        if (type->isTransform) {
            node.transformType = type;
            node.transformFields = std::move(component.fields);
        } else {
            node.components.push_back(std::move(component));
        }
    }

    void Override(const Json& j, ContentNode& node, const std::string& where) {
        if (!j.is_object()) {
            Fail(where, "expected an object of component types");
        }
        for (const auto& [typeName, values] : j.items()) {
            std::string here = where + " " + Quote(typeName);
            std::vector<BoundSetter>* target = nullptr;
            const ComponentType* type = nullptr;
            if (node.transformType && node.transformType->name == typeName) {
                target = &node.transformFields;
                type = node.transformType;
            }
            // With several components of one type only the first is reached, and the transform
            // goes before them all.
            for (auto& c : node.components) {
                if (!target && c.type->name == typeName) {
                    target = &c.fields;
                    type = c.type;
                }
            }
            if (!target) {
                Fail(here, "the prefab has no " + Quote(typeName) + " component");
            }
            if (!values.is_object()) {
                Fail(here, "expected an object of fields");
            }
            for (const auto& [key, value] : values.items()) {
                // Appended, not replaced: Instantiate runs the setters in order, so the file's
                // value is applied after the prefab's.
                target->push_back(CompileField(*type, key, value, here));
            }
        }
    }

    const ContentEnv& env_;
    const std::string& file_;
    bool isScene_;
};

// Creates the objects of one subtree, parents first, and runs no field setters yet. Each object
// goes into `created` under its index, where the second walk finds it.
void Create(const ContentNode& node, World& world, Transform* parent,
            std::vector<GameObject*>& created) {
    std::unique_ptr<Transform> transform;
    if (node.transformType) {
        auto made = node.transformType->create();
        // The cast relies on AddComponent setting transformType only for types with isTransform,
        // which the registry gives to Transform and its subclasses.
        transform.reset(static_cast<Transform*>(made.release()));
    }
    GameObject& object = world.CreateObject(node.name, std::move(transform));
    created[static_cast<std::size_t>(node.index)] = &object;
    if (parent) {
        object.transform().SetParent(parent, false);
    }
    object.SetLayer(node.layer);
    object.transform().SetLocalPosition(node.position);
    object.transform().SetLocalRotation(node.rotation);
    object.transform().SetLocalScale(node.scale);
    if (!node.active) {
        object.SetActive(false);
    }
    // Added in content order, since Configure pairs them with the node's list by position.
    for (const auto& c : node.components) {
        Component& component = object.AddComponent(c.type->create());
        if (!c.enabled) {
            component.SetEnabled(false);
        }
    }
    for (const auto& child : node.children) {
        Create(child, world, &object.transform(), created);
    }
}

// Runs once every object of the tree exists, so that a setter may refer to any of them, earlier or
// later.
void Configure(const ContentNode& node, const std::vector<GameObject*>& created) {
    GameObject& object = *created[static_cast<std::size_t>(node.index)];
    for (const auto& f : node.transformFields) {
        f.set(object.transform(), BuildObjects{created, f.scopeBase});
    }
    // Component 0 is the transform; the rest were added in content order.
    for (std::size_t i = 0; i < node.components.size(); ++i) {
        Component& component = *object.components()[i + 1];
        for (const auto& f : node.components[i].fields) {
            f.set(component, BuildObjects{created, f.scopeBase});
        }
    }
    for (const auto& child : node.children) {
        Configure(child, created);
    }
}

// Wakes the new objects when the build ends. Finish() does it where a component's creation
// step may throw; the destructor only closes a build that an error cut short, since a throw
// out of a destructor would end the program.
struct BuildScope {
    World& world;
    std::vector<GameObject*> roots;
    bool finished = false;
    explicit BuildScope(World& w) : world(w) { world.BeginBuild(); }
    void Finish() {
        // Set first, so that a throw out of EndBuild does not make the destructor end the same
        // build again.
        finished = true;
        world.EndBuild(roots);
    }
    ~BuildScope() {
        if (finished) {
            return;
        }
        try {
            world.EndBuild(roots);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("while building content after an error: ") + e.what());
        }
    }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace

ContentTree ContentTree::Compile(const Json& nodes, bool isScene, const std::string& file,
                                 const ContentEnv& env) {
    Compiler compiler(env, file, isScene);
    ContentTree tree;
    compiler.roots = &tree.roots_;
    std::vector<const Json*> sources;
    if (isScene) {
        if (!nodes.is_array()) {
            compiler.Fail("objects", "expected an array of objects");
        }
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            std::string where = Compiler::ChildWhere("", "objects", i, nodes[i]);
            tree.roots_.push_back(compiler.Build(nodes[i], where));
            sources.push_back(&nodes[i]);
        }
    } else {
        tree.roots_.push_back(compiler.Build(nodes, "root"));
        sources.push_back(&nodes);
    }
    // Indices start at 1, so a prefab's root has 1 and slot 0 of the table stays null. Three
    // objects get 1 to 3 and leave `next` at 4, the table size Instantiate needs.
    int next = 1;
    for (auto& root : tree.roots_) {
        compiler.Number(root, next);
    }
    tree.count_ = static_cast<std::size_t>(next);
    // Only with every object of the file numbered can a field name one that comes after its own.
    for (std::size_t i = 0; i < tree.roots_.size(); ++i) {
        std::string where = isScene ? Compiler::ChildWhere("", "objects", i, *sources[i]) : "root";
        compiler.Configure(*sources[i], tree.roots_[i], where);
    }
    for (auto& root : tree.roots_) {
        Compiler::ClearMarks(root);
    }
    return tree;
}

std::vector<GameObject*> ContentTree::Instantiate(World& world, Transform* parent) const {
    std::vector<GameObject*> created(count_, nullptr);
    BuildScope scope(world);
    for (const auto& root : roots_) {
        Create(root, world, parent, created);
        scope.roots.push_back(created[static_cast<std::size_t>(root.index)]);
    }
    for (const auto& root : roots_) {
        Configure(root, created);
    }
    scope.Finish();
    return scope.roots;
}

}  // namespace engine
