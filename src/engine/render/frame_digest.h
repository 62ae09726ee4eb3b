#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/render/painter.h"

namespace engine {

// A fingerprint of what a frame would draw: when it equals the last drawn frame's, the picture
// would be the same, and the frame need not be drawn again.
class FrameDigest {
  public:
    template <class T>
    void Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Add(&value, sizeof value);
    }
    // A texture by what it holds: its own serial, and how many of its bands are there.
    void PutTexture(const Texture& texture);
    std::uint64_t value() const { return hash_; }

  private:
    void Add(const void* data, std::size_t size);
    std::uint64_t hash_ = 14695981039346656037ULL;
};

// Takes an overlay's drawing into a digest instead of onto the screen.
class DigestPainter : public Painter {
  public:
    DigestPainter(Vec2 size, FrameDigest& digest) : size_(size), digest_(digest) {}

    Vec2 size() const override { return size_; }
    void Draw(const Texture& texture, const RectF& dst, const Color& tint, bool flipX,
              float rotationDegrees, const RectF* uv) override;
    void Fill(const RectF& dst, const Color& color) override;
    void PushClip(const RectF& rect) override;
    void PopClip() override;

  private:
    Vec2 size_;
    FrameDigest& digest_;
};

}  // namespace engine
