#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"

namespace engine::platform {

// Overlay orders above the interface canvases: the banner, then full-screen ads, then
// notices (toasts), which show even over an ad.
inline constexpr int kBannerOverlayOrder = 1 << 20;
inline constexpr int kAdOverlayOrder = kBannerOverlayOrder + 10;
inline constexpr int kNoticeOverlayOrder = kAdOverlayOrder + 10;

// Draws one line centred on `centre`, tinted; nothing when no font is found.
void DrawTextCentred(RenderSystem& render, Painter& painter, std::string_view text, int pixelSize,
                     Vec2 centre, const Color& tint);

}  // namespace engine::platform
