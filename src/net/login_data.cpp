/*
 * Turns the login server's JSON text into a LoginData. ReadLoginData parses the text, then Member
 * copies one named member at a time, sending integers through WholeNumber for a range check. The
 * helpers report bad input by throwing, and ReadLoginData turns those exceptions into an empty
 * result and a message.
 */
#include "net/login_data.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/json_number.h"

namespace {

using Json = nlohmann::json;

// A whole number that fits `T`; a value the type cannot hold is refused rather than converted,
// since converting it is undefined behaviour.
template <class T>
T WholeNumber(const Json& j, const char* name) {
    if (!j.is_number()) {
        throw std::invalid_argument(std::string("\"") + name + "\" is not a number");
    }
    if (auto value = engine::JsonInteger<T>(j)) {
        return *value;
    }
    // Picks the message only: 1.5 is "not a whole number", while 3000000000 for a 32-bit member is
    // "out of range", as is a value that is not finite.
    if (!engine::JsonIsWhole(j) && std::isfinite(j.get<double>())) {
        throw std::out_of_range(std::string("\"") + name + "\" is not a whole number");
    }
    throw std::out_of_range(std::string("\"") + name + "\" is out of range");
}

// An absent or null member leaves `out` as it was, which is how defaults survive. A string member
// of another JSON type makes get() throw.
template <class T>
void Member(const Json& object, const char* name, T& out) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) {
        return;
    }
    if constexpr (std::is_integral_v<T>) {
        out = WholeNumber<T>(*it, name);
    } else {
        out = it->get<T>();
    }
}

void Fill(const Json& j, Data& d) {
    if (!j.is_object()) {
        throw std::invalid_argument("\"data\" is not an object");
    }
    Member(j, "maintainValue", d.maintainValue);
    Member(j, "accountId", d.accountId);
    Member(j, "gateToken", d.gateToken);
    Member(j, "serverId", d.serverId);
    Member(j, "loginPath", d.loginPath);
}

}  // namespace

// `error` may be null, and is written only on refusal.
std::optional<LoginData> ReadLoginData(std::string_view text, std::string* error) {
    auto refuse = [error](std::string why) -> std::optional<LoginData> {
        if (error) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::parse_error&) {
        // The parser's own message quotes the reply, which may hold the gateway token.
        return refuse("the reply is not JSON");
    } catch (const Json::out_of_range&) {
        return refuse("a number in the reply is out of range");
    }
    try {
        if (!j.is_object()) {
            throw std::invalid_argument("the reply is not a JSON object");
        }
        LoginData login;
        Member(j, "code", login.code);
        Member(j, "message", login.message);
        if (auto it = j.find("data"); it != j.end() && !it->is_null()) {
            // emplace() makes a default Data to fill in place, so "data": {} gives a Data with
            // defaults while a null or absent one leaves the optional empty.
            Fill(*it, login.data.emplace());
        }
        return login;
    } catch (const std::exception& e) {
        return refuse(e.what());
    }
}
