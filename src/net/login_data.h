#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The login server's reply, by its JSON member names.
struct Data {
    std::int32_t maintainValue = 0;
    std::int64_t accountId = 0;
    std::string gateToken;
    std::int32_t serverId = 0;
    std::string loginPath;
};

struct LoginData {
    std::int32_t code = 0;
    std::optional<Data> data;
    std::string message;
};

// Reads a reply. None, with `error` saying why, when the text is not JSON, not an object, or
// a member has the wrong type; missing members keep their defaults.
std::optional<LoginData> ReadLoginData(std::string_view text, std::string* error = nullptr);
