#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// "Foo" for game::Foo: the class name without namespaces or template arguments' scope.
std::string ClassNameOf(const std::type_info& type);

template <class T>
const std::string& ClassName() {
    static const std::string name = ClassNameOf(typeid(T));
    return name;
}

}  // namespace engine
