#pragma once

#include <memory>

namespace engine {

// An image held by the renderer, ready to draw. Made by the render system only.
class Texture {
  public:
    struct Impl;
    explicit Texture(std::unique_ptr<Impl> impl);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const;
    int height() const;
    Impl& impl() const { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
