#pragma once

#include <stdexcept>

namespace engine {

// There is no display to open a window on.
class DisplayUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
