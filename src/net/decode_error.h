#pragma once

#include <stdexcept>

// A received frame, gzip payload or message that cannot be read. The receive loop treats it
// like a broken connection.
class DecodeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
