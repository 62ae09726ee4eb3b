#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// An absolute http, https, ws or wss address, taken apart for a request.
struct Url {
    std::string scheme;  // lower case
    std::string host;    // without the brackets of an IPv6 literal
    std::string port;    // decimal; the scheme's default when the address names none
    std::string target;  // path and query, "/" at least; the fragment is dropped
    bool tls = false;
    bool hostIsIp = false;

    // The Host header: the host (bracketed for IPv6) and the port unless it is the default.
    std::string HostHeader() const;
};

// Parses `text`, or says why it cannot. Characters that a request line does not allow
// (blanks, controls, bytes above 127, `"<>\^{|}`) are percent-encoded in the target;
// everything else, "+", "/", "=" and "%" among them, stays as it stands.
struct UrlParse {
    std::optional<Url> url;
    std::string error;
};
UrlParse ParseUrl(std::string_view text);

}  // namespace engine
