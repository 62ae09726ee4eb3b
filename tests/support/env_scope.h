/*
 * Changes one environment variable while the object lives, then puts back what the constructor
 * found.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

// Sets (or, with nothing, unsets) an environment variable for the scope.
class EnvScope {
  public:
    EnvScope(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied, because the setenv below may overwrite the storage getenv points to.
            old_ = old;
        }
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvScope() {
        // Empty means the variable was not set before, which differs from set to an empty text.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the scope.
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace testing_support
