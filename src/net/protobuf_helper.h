#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "net/decode_error.h"

// Serialises and parses protocol messages. Stateless; any thread.
class ProtobufHelper {
  public:
    static std::vector<std::uint8_t> ToBytes(const google::protobuf::MessageLite& message);

    // A new T parsed from `count` bytes of `bytes` from `index`. Throws DecodeError when the
    // range lies outside `bytes` or the bytes are not a T.
    template <class T>
    static T FromBytes(std::span<const std::uint8_t> bytes, std::size_t index, std::size_t count) {
        T message;
        ParseFresh(message, bytes, index, count);
        return message;
    }

    // The same bytes merged into `instance`, which is returned.
    static google::protobuf::MessageLite& FromBytes(google::protobuf::MessageLite& instance,
                                                    std::span<const std::uint8_t> bytes,
                                                    std::size_t index, std::size_t count);

  private:
    // Parsing into an empty message is merging into it; protobuf's whole-message parser is
    // the faster way there.
    static void ParseFresh(google::protobuf::MessageLite& message,
                           std::span<const std::uint8_t> bytes, std::size_t index,
                           std::size_t count);
};
