// The compiled parts of Asio, its TLS layer and Beast, once for the whole program: every other
// unit that includes them is built with their separate-compilation switches and only
// instantiates the templates it uses.

// Boost 1.74's awaitable.hpp uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio/impl/src.hpp>
#include <boost/asio/ssl/impl/src.hpp>
#include <boost/beast/src.hpp>
