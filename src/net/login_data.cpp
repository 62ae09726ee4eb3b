#include "net/login_data.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

template <class T>
void Member(const Json& object, const char* name, T& out) {
    auto it = object.find(name);
    if (it != object.end() && !it->is_null()) {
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

std::optional<LoginData> ReadLoginData(std::string_view text, std::string* error) {
    try {
        Json j = Json::parse(text);
        if (!j.is_object()) {
            throw std::invalid_argument("the reply is not a JSON object");
        }
        LoginData login;
        Member(j, "code", login.code);
        Member(j, "message", login.message);
        if (auto it = j.find("data"); it != j.end() && !it->is_null()) {
            Fill(*it, login.data.emplace());
        }
        return login;
    } catch (const std::exception& e) {
        if (error) {
            *error = e.what();
        }
        return std::nullopt;
    }
}
