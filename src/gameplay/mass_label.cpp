/*
 * Draws a string as a row of character sprites, reusing its child renderers from one call to the
 * next. SetText does all the work: it creates the backing and any glyphs still lacking, hides the
 * surplus and lays out the rest. Changes to the font, colour or sorting fields show only at the
 * next SetText.
 */
#include "gameplay/mass_label.h"

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"

void MassLabel::Fields(engine::FieldTable& t) {
    t.Add("font", &MassLabel::font)
        .Add("digitWidth", &MassLabel::digitWidth)
        .Add("color", &MassLabel::color)
        .Add("backing", &MassLabel::backing)
        .Add("sortingLayerName", &MassLabel::sortingLayerName)
        .Add("sortingOrder", &MassLabel::sortingOrder);
}

void MassLabel::SetText(std::string text) {
    text_ = std::move(text);
    engine::Engine& e = engine::Engine::Current();
    if (backing && !backing_) {
        engine::GameObject& back = e.world().CreateObject("Backing");
        back.transform().SetParent(&transform(), false);
        backing_ = &back.AddComponent<engine::SpriteRenderer>();
    }
    if (engine::SpriteRenderer* back = backing_.get()) {
        back->sprite = backing;
        back->sortingLayerName = sortingLayerName;
        back->sortingOrder = sortingOrder - 1;
    }
    // Glyphs are added but not removed: going from "12" to "3" leaves the second one inactive for
    // later use.
    while (glyphs_.size() < text_.size()) {
        engine::GameObject& glyph = e.world().CreateObject("Glyph");
        glyph.transform().SetParent(&transform(), false);
        glyphs_.emplace_back(&glyph.AddComponent<engine::SpriteRenderer>());
    }
    // Centre of the first character: three characters at 0.22 sit at -0.22, 0 and 0.22. Empty text
    // does not use this value, since every glyph is then switched off.
    float left = -digitWidth * static_cast<float>(text_.size() - 1) / 2;
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        engine::SpriteRenderer* glyph = glyphs_[i].get();
        if (!glyph) {
            continue;
        }
        bool used = i < text_.size();
        glyph->gameObject().SetActive(used);
        if (!used) {
            continue;
        }
        std::string path = font + text_[i];
        glyph->sprite = e.resources().Get<engine::Sprite>(path);
        if (!glyph->sprite) {
            engine::Debug::LogWarning("MassLabel: no sprite \"" + path + "\"");
        }
        glyph->color = color;
        glyph->sortingLayerName = sortingLayerName;
        glyph->sortingOrder = sortingOrder;
        glyph->transform().SetLocalPosition({left + digitWidth * static_cast<float>(i), 0, 0});
    }
}
