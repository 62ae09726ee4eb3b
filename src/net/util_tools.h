#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Small helpers of the login and the reports.
class UtilTools {
  public:
    // Now since 1970-01-01 00:00 UTC, in milliseconds when `isMs`, else in seconds. Reads the
    // engine's calendar clock when an engine runs, so that tests can set the moment.
    static std::int64_t GetTimestamp(bool isMs);

    // The MD5 digest of the bytes of `value` as 32 upper-case hex digits; none for an empty
    // value.
    static std::optional<std::string> Md5(std::string_view value);

    // Standard Base64 with padding.
    static std::string Base64(std::string_view bytes);

    // Percent-encodes everything but the unreserved characters (A-Z a-z 0-9 - . _ ~), for a
    // value in a query string.
    static std::string UrlEncode(std::string_view value);
};
