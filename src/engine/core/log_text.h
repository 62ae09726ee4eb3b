#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// `text` with the value of every "token" query parameter left out ("...&token=&..."), so that
// no report or login token reaches a log, whoever quotes the address. A value ends where it
// would in an address: at '&', '#', a blank, a quote, '<', '>' or ')'.
std::string WithoutTokens(std::string_view text);

// How much of a server's text the log keeps.
inline constexpr std::size_t kServerTextLimit = 300;

// A text that came from a server, for the log: whole when it is short, else its first few
// hundred bytes (never half a character) and its length. A server may send megabytes.
std::string ServerText(std::string_view text);

}  // namespace engine
