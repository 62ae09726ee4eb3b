/*
 * Shortens a C++ type's readable name to its last part, falling back to the raw name when
 * demangling fails.
 */
#include "engine/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string ClassNameOf(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string full = status == 0 && demangled ? demangled.get() : type.name();
    // Drop the namespaces of the outermost name, keeping template arguments whole.
    std::size_t depth = 0;
    std::size_t start = 0;
    // Only "::" outside angle brackets moves the start, so game::Pool<game::Foo> becomes
    // Pool<game::Foo>.
    for (std::size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            start = i + 2;
        }
    }
    return full.substr(start);
}

}  // namespace engine
