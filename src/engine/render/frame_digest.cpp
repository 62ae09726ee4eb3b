/*
 * Folds painter calls into one running 64-bit hash instead of drawing them; order counts, since
 * each byte is mixed into the result of those before it.
 */
#include "engine/render/frame_digest.h"

#include "engine/render/texture_impl.h"

namespace engine {

void FrameDigest::Add(const void* data, std::size_t size) {
    // FNV-1a: a frame's few thousand bytes, hashed in microseconds.
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        // Relies on unsigned overflow wrapping modulo 2^64.
        hash_ = (hash_ ^ bytes[i]) * 1099511628211ULL;
    }
}

void FrameDigest::PutTexture(const Texture& texture) {
    Put(texture.impl().serial);
    // Bands arrive over several frames, so their count changes the digest as the texture fills in.
    Put(texture.impl().bands.size());
}

void DigestPainter::Draw(const Texture& texture, const RectF& dst, const Color& tint, bool flipX,
                         float rotationDegrees, const RectF* uv) {
    digest_.Put('D');
    digest_.PutTexture(texture);
    digest_.Put(dst);
    digest_.Put(tint);
    digest_.Put(flipX);
    digest_.Put(rotationDegrees);
    // Null hashes as a rectangle outside the 0 to 1 range, distinct from a real part.
    digest_.Put(uv ? *uv : RectF{-1, -1, -1, -1});
}

void DigestPainter::Fill(const RectF& dst, const Color& color) {
    digest_.Put('F');
    digest_.Put(dst);
    digest_.Put(color);
}

void DigestPainter::PushClip(const RectF& rect) {
    digest_.Put('C');
    digest_.Put(rect);
}

void DigestPainter::PopClip() {
    // Where a clip ends affects what later calls show, so pops count too.
    digest_.Put('P');
}

}  // namespace engine
