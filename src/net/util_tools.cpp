/*
 * Holds the time, digest and text-encoding helpers, which share no state. Md5 and Base64 rest on
 * OpenSSL, while UrlEncode works byte by byte on its own.
 */
#include "net/util_tools.h"

#include <openssl/evp.h>

#include <array>
#include <chrono>
#include <memory>

#include "engine/core/engine.h"

std::int64_t UtilTools::GetTimestamp(bool isMs) {
    auto now = engine::Engine::HasCurrent() ? engine::Engine::Current().clock().Now()
                                            : std::chrono::system_clock::now();
    auto since = now.time_since_epoch();
    if (isMs) {
        // duration_cast drops the remainder: 1999 ms past the epoch is 1 second.
        return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    }
    return std::chrono::duration_cast<std::chrono::seconds>(since).count();
}

std::optional<std::string> UtilTools::Md5(std::string_view value) {
    if (value.empty()) {
        return std::nullopt;
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), value.data(), value.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest.data(), &size) != 1) {
        // A failure inside OpenSSL gives the same empty result as an empty value, so callers
        // cannot tell them apart.
        return std::nullopt;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: byte 0x3F becomes "3F".
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    return out;
}

std::string UtilTools::Base64(std::string_view bytes) {
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock appends. 4 bytes need 8 + 1; the call returns 8, and the resize drops the
    // NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::string UtilTools::UrlEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        // Where char is signed, a byte above 0x7F would shift to a negative index into kHex.
        auto c = static_cast<unsigned char>(ch);
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(ch);
        } else {
            // Works on bytes, not characters: a space becomes %20 and a two-byte UTF-8 letter two
            // escapes. '%' is escaped too, so encoding twice turns %20 into %2520.
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}
