#pragma once

#include <string>

#include "engine/platform/desktop_effects.h"

namespace engine::platform {

// A new tab of the page's browser.
class BrowserUrlOpener final : public UrlOpener {
  public:
    bool Open(const std::string& url) override;
};

// The browser's clipboard (asynchronous; a refusal is logged when it comes).
class BrowserClipboard final : public Clipboard {
  public:
    bool SetText(const std::string& text) override;
};

}  // namespace engine::platform
