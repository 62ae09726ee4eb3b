/*
 * Renders the text to a texture and draws it at its own size, shifted back by half its width and
 * height so that its middle falls on the given centre.
 */
#include "engine/platform/overlay_text.h"

#include "engine/render/texture.h"

namespace engine::platform {

void DrawTextCentred(RenderSystem& render, Painter& painter, std::string_view text, int pixelSize,
                     Vec2 centre, const Color& tint) {
    auto texture = render.text().Render(text, pixelSize, 0, TextHAlign::Center);
    if (!texture) {
        return;
    }
    auto w = static_cast<float>(texture->width());
    auto h = static_cast<float>(texture->height());
    painter.Draw(*texture, {centre.x - w / 2, centre.y - h / 2, w, h}, tint);
}

}  // namespace engine::platform
