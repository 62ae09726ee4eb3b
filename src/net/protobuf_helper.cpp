/*
 * Converts protobuf messages to byte vectors and back. Both parsing routes first pass CheckRange,
 * then hand protobuf a pointer and an int length, and report a failed parse through NotA.
 */
#include "net/protobuf_helper.h"

#include <google/protobuf/io/coded_stream.h>

#include <limits>
#include <string>

std::vector<std::uint8_t> ProtobufHelper::ToBytes(const google::protobuf::MessageLite& message) {
    std::vector<std::uint8_t> out(message.ByteSizeLong());
    // Relies on the sizes ByteSizeLong cached above, so the message must not change between the
    // two calls.
    message.SerializeWithCachedSizesToArray(out.data());
    return out;
}

namespace {

void CheckRange(std::span<const std::uint8_t> bytes, std::size_t index, std::size_t count) {
    // Subtracting avoids the overflow that index + count could have. Of 8 bytes, index 3 allows a
    // count up to 5, and index 8 allows only 0.
    if (index > bytes.size() || count > bytes.size() - index) {
        throw DecodeError("protocol message: bytes " + std::to_string(index) + "+" +
                          std::to_string(count) + " lie outside the " +
                          std::to_string(bytes.size()) + " given");
    }
    // protobuf takes the length as an int, so this makes the callers' casts lossless.
    if (count > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw DecodeError("protocol message: too large");
    }
}

[[noreturn]] void NotA(const google::protobuf::MessageLite& message) {
    throw DecodeError("protocol message: the bytes are not a " + message.GetTypeName());
}

}  // namespace

void ProtobufHelper::ParseFresh(google::protobuf::MessageLite& message,
                                std::span<const std::uint8_t> bytes, std::size_t index,
                                std::size_t count) {
    CheckRange(bytes, index, count);
    if (!message.ParseFromArray(bytes.data() + index, static_cast<int>(count))) {
        NotA(message);
    }
}

// Fields already in `instance` stay unless the bytes set them, and repeated fields are appended
// to. A failed parse can leave it partly merged.
google::protobuf::MessageLite& ProtobufHelper::FromBytes(google::protobuf::MessageLite& instance,
                                                         std::span<const std::uint8_t> bytes,
                                                         std::size_t index, std::size_t count) {
    CheckRange(bytes, index, count);
    google::protobuf::io::CodedInputStream input(bytes.data() + index, static_cast<int>(count));
    // Merging can stop early at an end tag and still return true; the second test refuses such
    // leftovers.
    if (!instance.MergeFromCodedStream(&input) || !input.ConsumedEntireMessage()) {
        NotA(instance);
    }
    return instance;
}
