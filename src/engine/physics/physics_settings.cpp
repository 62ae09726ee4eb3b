/*
 * Turns a JSON document into the layer collision matrix and the solver's iteration counts. Load
 * reads the text and hands it to Parse, which starts from the defaults and overwrites what the
 * document names. Small helpers validate each value and throw ContentError, to which Load adds the
 * file's path.
 */
#include "engine/physics/physics_settings.h"

#include "engine/core/content_error.h"
#include "engine/core/files.h"

namespace engine {

// Collides reads just the mask of its first layer, so both masks must change to keep the matrix
// symmetric. Set(2, 5, false) clears bit 5 in mask 2 and bit 2 in mask 5. A layer out of range
// changes nothing.
void CollisionMatrix::Set(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= LayerTable::kCount || b >= LayerTable::kCount) {
        return;
    }
    auto set = [collide](std::uint32_t& mask, int bit) {
        std::uint32_t flag = 1U << static_cast<unsigned>(bit);
        mask = collide ? (mask | flag) : (mask & ~flag);
    };
    set(masks_[static_cast<std::size_t>(a)], b);
    set(masks_[static_cast<std::size_t>(b)], a);
}

namespace {

int LayerNamed(const nlohmann::json& j, const LayerTable& layers) {
    if (!j.is_string()) {
        throw ContentError("a layer must be given by its name, not " + j.dump());
    }
    auto name = j.get<std::string>();
    auto layer = layers.Find(name);
    if (!layer) {
        throw ContentError("unknown layer \"" + name + "\" (not in Layers.json)");
    }
    return *layer;
}

int Iterations(const nlohmann::json& j, const char* member) {
    // The type test comes first, so get is not tried on a string or list. A number written as 8.0
    // counts as floating point and is refused.
    if (!j.is_number_integer() || j.get<int>() < 1 || j.get<int>() > 100) {
        throw ContentError(std::string(member) + " must be a whole number from 1 to 100");
    }
    return j.get<int>();
}

}  // namespace

PhysicsSettings PhysicsSettings::Parse(const nlohmann::json& doc, const LayerTable& layers) {
    PhysicsSettings settings;
    if (!doc.is_object()) {
        throw ContentError("expected an object");
    }
    for (const auto& [key, value] : doc.items()) {
        if (key == "velocityIterations") {
            settings.velocityIterations = Iterations(value, "velocityIterations");
        } else if (key == "positionIterations") {
            settings.positionIterations = Iterations(value, "positionIterations");
        } else if (key == "ignoreLayerCollisions") {
            if (!value.is_array()) {
                throw ContentError("ignoreLayerCollisions must be a list of [layer, layer] pairs");
            }
            for (const auto& pair : value) {
                if (!pair.is_array() || pair.size() != 2) {
                    throw ContentError("ignoreLayerCollisions: expected [layer, layer], got " +
                                       pair.dump());
                }
                // Pairs can only switch collisions off, so their order and repeats make no
                // difference.
                settings.matrix.Set(LayerNamed(pair[0], layers), LayerNamed(pair[1], layers),
                                    false);
            }
        } else if (key != "comment") {
            // Unknown members are errors, so a misspelt setting does not silently leave its
            // default. A "comment" member may hold anything.
            throw ContentError("unknown member \"" + key + "\"");
        }
    }
    return settings;
}

PhysicsSettings PhysicsSettings::Load(const ContentSource& content,
                                      const std::filesystem::path& file, const LayerTable& layers) {
    auto text = content.Read(file);
    if (!text) {
        return {};
    }
    try {
        return Parse(nlohmann::json::parse(*text), layers);
    } catch (const std::exception& e) {
        // JSON syntax errors are caught here too, so callers get the same exception type for bad
        // syntax and bad values.
        throw ContentError(file.string() + ": " + e.what());
    }
}

}  // namespace engine
