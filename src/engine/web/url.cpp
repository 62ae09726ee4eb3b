/*
 * Turns the text of an address into the parts that a connection and a request line need. ParseUrl
 * cuts it into scheme, authority and the rest, and stops at the first part it cannot accept, so
 * its result holds either a Url or an error. HostHeader later joins host and port again.
 */
#include "engine/web/url.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) {
        // tolower is undefined for negative values, which a plain char above 127 can have.
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    return out;
}

bool NeedsEscape(unsigned char c) {
    if (c <= 0x20 || c >= 0x7f) {
        return true;
    }
    // The percent sign is not listed, so text that is already escaped is not escaped twice: a%20b
    // stays a%20b.
    return std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string EscapeTarget(std::string_view target) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(target.size());
    for (char ch : target) {
        auto c = static_cast<unsigned char>(ch);
        // The digits are the high and low half of the byte: a blank, 0x20, gives 2 and 0, so
        // "%20".
        if (NeedsEscape(c)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

bool IsIpLiteral(const std::string& host) {
    // Sixteen bytes hold an IPv6 address, the larger of the two; only whether the text parses
    // matters here.
    unsigned char buf[16];
    return inet_pton(AF_INET, host.c_str(), buf) == 1 ||
           inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

UrlParse Fail(std::string why) {
    return {std::nullopt, std::move(why)};
}

}  // namespace

std::string Url::HostHeader() const {
    // Only an IPv6 literal should hold a colon. Host "::1" with port "8443" gives "[::1]:8443";
    // "example.com" with TLS and port "443" stays bare.
    std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    std::string_view standard = tls ? "443" : "80";
    if (port != standard) {
        h += ":" + port;
    }
    return h;
}

UrlParse ParseUrl(std::string_view text) {
    auto colon = text.find("://");
    if (colon == std::string_view::npos) {
        return Fail("not an absolute address: " + std::string(text));
    }
    Url url;
    url.scheme = Lower(text.substr(0, colon));
    if (url.scheme == "http" || url.scheme == "ws") {
        url.tls = false;
    } else if (url.scheme == "https" || url.scheme == "wss") {
        url.tls = true;
    } else {
        return Fail("unsupported scheme: " + url.scheme);
    }
    std::string_view rest = text.substr(colon + 3);
    // Without a delimiter the search gives npos, the largest value, so min picks the full length.
    auto end = std::min(rest.find_first_of("/?#"), rest.size());
    std::string_view authority = rest.substr(0, end);
    std::string_view tail = rest.substr(end);
    if (authority.find('@') != std::string_view::npos) {
        return Fail("user names in addresses are not supported");
    }
    std::string_view portText;
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) {
            return Fail("unclosed IPv6 literal");
        }
        url.host = std::string(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return Fail("bad text after the IPv6 literal");
            }
            portText = after.substr(1);
        }
    } else {
        // With no colon c is npos, and substr then takes the whole authority as the host.
        auto c = authority.rfind(':');
        url.host = Lower(authority.substr(0, c));
        if (c != std::string_view::npos) {
            portText = authority.substr(c + 1);
        }
    }
    if (url.host.empty()) {
        return Fail("no host in " + std::string(text));
    }
    if (portText.empty()) {
        url.port = url.tls ? "443" : "80";
    } else {
        int port = 0;
        auto [p, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // from_chars stops at the first character that is no digit, so "80x" fails the end test;
        // "-1" fails the range and a huge number sets ec.
        if (ec != std::errc{} || p != portText.data() + portText.size() || port < 1 ||
            port > 65535) {
            return Fail("bad port: " + std::string(portText));
        }
        // Written anew from the number, so "0443" becomes "443" and HostHeader recognises the
        // default.
        url.port = std::to_string(port);
    }
    tail = tail.substr(0, std::min(tail.find('#'), tail.size()));
    url.target = EscapeTarget(tail);
    if (url.target.empty() || url.target.front() != '/') {
        url.target.insert(0, "/");
    }
    url.hostIsIp = IsIpLiteral(url.host);
    return {std::move(url), {}};
}

}  // namespace engine
