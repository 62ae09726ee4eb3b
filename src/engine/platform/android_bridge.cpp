/*
 * Unboxes the variant that carries values to and from Android. The readers accept exactly one
 * type, without conversion, and throw a JavaError otherwise. Null has two forms, the empty
 * alternative and an empty object pointer, and the helpers treat them alike.
 */
#include "engine/platform/android_bridge.h"

namespace engine::platform {

namespace {

const char* KindOf(const JavaValue& value) {
    // The cases follow the order of the alternatives in JavaValue; a change there must be repeated
    // here.
    switch (value.index()) {
        case 0:
            return "null";
        case 1:
            return "boolean";
        case 2:
            return "int";
        case 3:
            return "long";
        case 4:
            return "float";
        case 5:
            return "double";
        case 6:
            return "String";
        default:
            return std::get<JavaObject>(value) ? "object" : "null";
    }
}

// Does not return, which lets the readers below end in this call without a return value.
[[noreturn]] void Wrong(const char* wanted, const JavaValue& value) {
    throw JavaError(std::string(wanted) + " was expected, not " + KindOf(value));
}

}  // namespace

std::string AsString(const JavaValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) {
        return *s;
    }
    Wrong("a String", value);
}

// A long is refused even if its value would fit an int.
std::int32_t AsInt(const JavaValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        return *i;
    }
    Wrong("an int", value);
}

bool AsBool(const JavaValue& value) {
    if (const auto* b = std::get_if<bool>(&value)) {
        return *b;
    }
    Wrong("a boolean", value);
}

// Either form of null gives an empty pointer, so the caller must check before using the object.
JavaObject AsObject(const JavaValue& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        return nullptr;
    }
    if (const auto* o = std::get_if<JavaObject>(&value)) {
        return *o;
    }
    Wrong("an object", value);
}

bool IsNull(const JavaValue& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        return true;
    }
    const auto* o = std::get_if<JavaObject>(&value);
    return o && !*o;
}

// Suffixes keep the number types apart: an int 5 gives 5, a long 5L, and a float 1.5 gives
// 1.500000f. Quotes inside strings are not escaped.
std::string Describe(const JavaValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(std::int64_t i) const { return std::to_string(i) + "L"; }
        std::string operator()(float f) const { return std::to_string(f) + "f"; }
        std::string operator()(double d) const { return std::to_string(d); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const JavaObject& o) const {
            return o ? "<" + o->className() + ">" : "null";
        }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace engine::platform
