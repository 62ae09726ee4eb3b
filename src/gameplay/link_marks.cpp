/*
 * Gives each button named by a door a mark sprite, and repeats that mark on the doors it drives.
 * Start gathers the buttons from the doors' lists, and a button's place in the gathered list picks
 * its sprite on both sides. AddMark builds the child object and its renderer. Button marks are
 * remembered so that LateUpdate can switch their sorting as weight comes and goes. The links are
 * read once, so later changes to a door's list add no marks.
 */
#include "gameplay/link_marks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "gameplay/door.h"
#include "gameplay/floor_button.h"

void LinkMarks::Fields(engine::FieldTable& t) {
    t.Add("marks", &LinkMarks::marks)
        .Add("markCount", &LinkMarks::markCount)
        .Add("buttonOffset", &LinkMarks::buttonOffset)
        .Add("doorSpacing", &LinkMarks::doorSpacing)
        .Add("markSize", &LinkMarks::markSize)
        .Add("sortingLayerName", &LinkMarks::sortingLayerName)
        .Add("sortingOrder", &LinkMarks::sortingOrder)
        .Add("buttonSortingLayerName", &LinkMarks::buttonSortingLayerName)
        .Add("buttonSortingOrder", &LinkMarks::buttonSortingOrder);
}

void LinkMarks::Start() {
    std::vector<Door*> doors = engine::Engine::Current().world().FindObjectsOfType<Door>(true);
    std::vector<FloorButton*> linked;
    for (Door* door : doors) {
        for (const auto& button : door->buttons) {
            // Empty entries are skipped and a button shared by several doors is taken once, so its
            // first appearance fixes its number.
            if (button && std::find(linked.begin(), linked.end(), button.get()) == linked.end()) {
                linked.push_back(button.get());
            }
        }
    }
    if (static_cast<int>(linked.size()) > markCount) {
        engine::Debug::LogWarning("LinkMarks: " + std::to_string(linked.size()) +
                                  " linked buttons but only " + std::to_string(markCount) +
                                  " marks; some share one");
    }
    for (std::size_t i = 0; i < linked.size(); ++i) {
        engine::Vec3 scale = linked[i]->transform().lossyScale();
        engine::SpriteRenderer* mark =
            AddMark(linked[i]->transform(), static_cast<int>(i),
                    {buttonOffset.x * scale.x, buttonOffset.y * scale.y});
        if (mark) {
            buttonMarks_.emplace_back(linked[i], mark);
        }
    }
    for (Door* door : doors) {
        std::vector<int> own;
        for (const auto& button : door->buttons) {
            if (!button) {
                continue;
            }
            auto index = static_cast<int>(std::find(linked.begin(), linked.end(), button.get()) -
                                          linked.begin());
            // A button listed twice by the same door gets a single place in the row.
            if (std::find(own.begin(), own.end(), index) == own.end()) {
                own.push_back(index);
            }
        }
        bool across = door->gameObject().name().find("Hor") != std::string::npos;
        for (std::size_t k = 0; k < own.size(); ++k) {
            // Centres the row on the door: at a spacing of 0.42, two marks sit at -0.21 and 0.21,
            // three at -0.42, 0 and 0.42. On an upright door the sign is flipped, so the first
            // mark has the highest local y.
            float along =
                doorSpacing * (static_cast<float>(k) - (static_cast<float>(own.size()) - 1) / 2);
            AddMark(door->transform(), own[k],
                    across ? engine::Vec2{along, 0} : engine::Vec2{0, -along});
        }
    }
}

void LinkMarks::LateUpdate() {
    for (auto& [button, mark] : buttonMarks_) {
        // Either object may have been destroyed since Start.
        if (!button || !mark) {
            continue;
        }
        bool stoodOn = button->FrogsTotalMass() > 0;
        mark->sortingLayerName = stoodOn ? buttonSortingLayerName : sortingLayerName;
        mark->sortingOrder = stoodOn ? buttonSortingOrder : sortingOrder;
    }
}

engine::SpriteRenderer* LinkMarks::AddMark(engine::Transform& piece, int index,
                                           engine::Vec2 worldOffset) const {
    engine::Engine& e = engine::Engine::Current();
    // Indices start at 0 and sprite names at 1, wrapping round: with 6 marks, index 6 uses mark 1
    // again. The lower bound of 1 keeps a markCount of 0 from dividing by zero.
    std::string path = marks + std::to_string(index % std::max(1, markCount) + 1);
    auto sprite = e.resources().Get<engine::Sprite>(path);
    if (!sprite) {
        engine::Debug::LogWarning("LinkMarks: no sprite \"" + path + "\"");
        return nullptr;
    }
    engine::GameObject& mark = e.world().CreateObject(kMarkName);
    mark.transform().SetParent(&piece, false);
    engine::Vec3 scale = piece.lossyScale();
    // Cancels the piece's scale, which the child inherits: under a scale of 2 the factor is 0.5. A
    // scale close to zero uses 1, as its inverse would be huge or infinite.
    auto inverse = [](float s) { return std::abs(s) > 1e-4F ? 1 / s : 1.0F; };
    mark.transform().SetLocalPosition(
        {worldOffset.x * inverse(scale.x), worldOffset.y * inverse(scale.y), 0});
    mark.transform().SetLocalScale({markSize * inverse(scale.x), markSize * inverse(scale.y), 1});
    auto& renderer = mark.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.sortingLayerName = sortingLayerName;
    renderer.sortingOrder = sortingOrder;
    return &renderer;
}
