/*
 * Keeps a sprite renderer's place in the current engine's registry in step with its enabling, and
 * numbers it for drawing order. Without a current engine or a registry both are skipped, and
 * OnEnable asks for the number again.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/render/sprite_registry.h"

namespace engine {

namespace {

SpriteRegistry* Registry() {
    return Engine::HasCurrent() ? SpriteRegistry::Find(Engine::Current()) : nullptr;
}

}  // namespace

SpriteRenderer::SpriteRenderer() {
    if (SpriteRegistry* registry = Registry()) {
        sequence_ = registry->NextSequence();
    }
}

SpriteRenderer::~SpriteRenderer() {
    // The registry holds plain pointers, so a renderer destroyed while still listed must take
    // itself out or leave a dangling one.
    if (listed_) {
        if (SpriteRegistry* registry = Registry()) {
            registry->Remove(*this);
        }
    }
}

void SpriteRenderer::Fields(FieldTable& t) {
    t.Add("sprite", &SpriteRenderer::sprite)
        .Add("color", &SpriteRenderer::color)
        .Add("flipX", &SpriteRenderer::flipX)
        .Add("flipY", &SpriteRenderer::flipY)
        .Add("sortingLayerName", &SpriteRenderer::sortingLayerName)
        .Add("sortingOrder", &SpriteRenderer::sortingOrder);
}

void SpriteRenderer::OnEnable() {
    if (SpriteRegistry* registry = Registry()) {
        // NextSequence counts from 1, so 0 means that no number was given yet.
        if (sequence_ == 0) {
            sequence_ = registry->NextSequence();
        }
        registry->Add(*this);
        listed_ = true;
    }
}

void SpriteRenderer::OnDisable() {
    if (listed_) {
        if (SpriteRegistry* registry = Registry()) {
            registry->Remove(*this);
        }
        listed_ = false;
    }
}

}  // namespace engine
