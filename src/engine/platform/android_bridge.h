#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::platform {

// An object on the Android side, held for as long as the reference lives. Null is an empty
// pointer.
class JavaObjectRef {
  public:
    virtual ~JavaObjectRef() = default;
    virtual const std::string& className() const = 0;
};
using JavaObject = std::shared_ptr<JavaObjectRef>;

// A boxed argument or result: nothing (void or null), a boolean, int, long, float, double,
// string or object.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double,
                               std::string, JavaObject>;

// An exception thrown on the Android side, or a missing class, field or method.
class JavaError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The engine's bridge to Android classes. Main thread only. Errors are thrown as JavaError.
class AndroidBridge {
  public:
    virtual ~AndroidBridge() = default;
    virtual JavaObject Construct(std::string_view className, std::vector<JavaValue> args = {}) = 0;
    virtual JavaValue StaticField(std::string_view className, std::string_view field) = 0;
    virtual JavaValue InvokeStatic(std::string_view className, std::string_view method,
                                   std::vector<JavaValue> args = {}) = 0;
    virtual JavaValue Invoke(const JavaObject& target, std::string_view method,
                             std::vector<JavaValue> args = {}) = 0;
};

// Where the engine publishes the current activity: a static field of its player class.
inline constexpr std::string_view kPlayerClass = "org.pondhop.engine.GameActivity";
inline constexpr std::string_view kCurrentActivityField = "currentActivity";

// Unboxing; a JavaError names what was wanted and what came.
std::string AsString(const JavaValue& value);
std::int32_t AsInt(const JavaValue& value);
bool AsBool(const JavaValue& value);
JavaObject AsObject(const JavaValue& value);
bool IsNull(const JavaValue& value);
// A readable form for logs and tests: "text" for strings, 50, true, null, <Class>.
std::string Describe(const JavaValue& value);

}  // namespace engine::platform
