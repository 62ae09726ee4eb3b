/*
 * Prepares text for the log: cuts out the values of token query parameters, and shortens long
 * server text, stepping back to a UTF-8 boundary.
 */
#include "engine/core/log_text.h"

namespace engine {
namespace {

constexpr std::string_view kToken = "token=";

bool EndsValue(char c) {
    return std::string_view("&# \t\r\n\"'<>)").find(c) != std::string_view::npos;
}

}  // namespace

std::string WithoutTokens(std::string_view text) {
    std::string out;
    std::size_t copied = 0;
    for (std::size_t at = 0; (at = text.find(kToken, at)) != std::string_view::npos;) {
        // "?token=ab&x=1" becomes "?token=&x=1"; "mytoken=ab" stays whole, as the name must start
        // the text or follow & or ?.
        bool parameter = at == 0 || text[at - 1] == '&' || text[at - 1] == '?';
        at += kToken.size();
        if (!parameter) {
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !EndsValue(text[end])) {
            ++end;
        }
        out.append(text.substr(copied, at - copied));
        copied = end;
        at = end;
    }
    out.append(text.substr(copied));
    return out;
}

std::string ServerText(std::string_view text) {
    if (text.size() <= kServerTextLimit) {
        return std::string(text);
    }
    // The text is longer than the limit here, so text[cut] is within it.
    std::size_t cut = kServerTextLimit;
    // Back to the first byte of a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0U) == 0x80U) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace engine
