#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Content that cannot be used: the message names the file and where in it.
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
