#pragma once

#include <string>

namespace engine {

// Anything the resource store hands out: a template, a clip, an image, a text.
class Asset {
  public:
    virtual ~Asset() = default;
    const std::string& resourcePath() const { return path_; }
    void SetResourcePath(std::string path) { path_ = std::move(path); }

  private:
    std::string path_;
};

class TextAsset : public Asset {
  public:
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

}  // namespace engine
