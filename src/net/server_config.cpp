/*
 * Turns a JSON settings file into field values on live components. ReadServerConfig loads and
 * parses the file and checks its shape; ApplyServerConfig checks the shape again, since it takes
 * JSON from its caller, then finds the named types, compiles their values into setters and runs
 * those on the targets. Bad settings leave as exceptions, and nothing is kept between calls.
 */
#include "net/server_config.h"

#include <stdexcept>
#include <typeinfo>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/files.h"
#include "engine/core/type_name.h"

namespace {

// Compares the exact runtime class name, so an object of a derived class does not match the name
// of its base.
std::vector<engine::Component*> LiveOfType(engine::World& world, const std::string& type) {
    std::vector<engine::Component*> out;
    for (auto* component : world.FindObjectsOfType<engine::Component>(true)) {
        if (engine::ClassNameOf(typeid(*component)) == type) {
            out.push_back(component);
        }
    }
    return out;
}

}  // namespace

// An empty object passes and sets nothing. Field names and value kinds are not looked at here:
// judging them takes the registered types, which ApplyServerConfig has.
void CheckServerConfig(const engine::Json& config) {
    if (!config.is_object()) {
        throw std::runtime_error("expected a JSON object of components");
    }
    for (const auto& [component, fields] : config.items()) {
        if (!fields.is_object()) {
            throw std::runtime_error("\"" + component + "\" must be an object of fields");
        }
    }
}

engine::Json ReadServerConfig(const std::filesystem::path& file) {
    // A few addresses and a key; anything larger is not such a file.
    engine::FileRead read = engine::ReadRegularFile(file, 1 << 16);
    // Absence is tested before other read failures, so a mistyped path gets its own message.
    if (read.absent()) {
        throw std::runtime_error("--server-config: there is no file " + file.string());
    }
    if (!read.read()) {
        throw std::runtime_error("--server-config: cannot read " + file.string() + " (" +
                                 read.error + ")");
    }
    engine::Json config;
    try {
        config = engine::Json::parse(read.text);
    } catch (const engine::Json::parse_error& e) {
        // The parser's own message quotes the text around the error, which may be the key.
        throw std::runtime_error("--server-config: " + file.string() +
                                 " is not valid JSON (error at byte " + std::to_string(e.byte) +
                                 ")");
    }
    // Rethrown with the option and the file name in front, which CheckServerConfig does not know.
    try {
        CheckServerConfig(config);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("--server-config: " + file.string() + ": " + e.what());
    }
    return config;
}

void ApplyServerConfig(engine::Engine& engine, const engine::Json& config) {
    try {
        CheckServerConfig(config);
    } catch (const std::runtime_error& e) {
        throw engine::ContentError(std::string("server config: ") + e.what());
    }
    // Settings are plain values and refer to nothing else: the object list is empty, a path
    // resolves to -1 and an asset to null.
    const std::vector<engine::GameObject*> none;
    engine::BuildObjects objects{none, 0};
    engine::FieldContext context;
    context.resolvePath = [](std::string_view) { return -1; };
    context.loadAsset = [](std::string_view) { return std::shared_ptr<engine::Asset>(); };
    for (const auto& [name, fields] : config.items()) {
        const engine::ComponentType* type = engine.components().Find(name);
        if (!type) {
            throw engine::ContentError("server config: no component type \"" + name + "\"");
        }
        // The values of one type are compiled before the first is set, so a bad field leaves that
        // type's components untouched. Types handled earlier in the loop keep what they were
        // given.
        std::vector<engine::FieldSetter> setters;
        for (const auto& [fieldName, value] : fields.items()) {
            const auto* field = type->fields.Find(fieldName);
            if (!field) {
                throw engine::ContentError("server config: " + name + " has no field \"" +
                                           fieldName + "\"");
            }
            try {
                setters.push_back(field->compile(value, context));
            } catch (const std::exception&) {
                // Not the value itself: it may be the key.
                throw engine::ContentError("server config: " + name + "." + fieldName +
                                           " has a value of the wrong kind");
            }
        }
        auto targets = LiveOfType(engine.world(), name);
        if (targets.empty()) {
            engine::GameObject& object = engine.world().CreateObject(name);
            targets.push_back(&object.AddComponent(type->create()));
        }
        for (auto* component : targets) {
            for (const auto& set : setters) {
                set(*component, objects);
            }
        }
    }
}
