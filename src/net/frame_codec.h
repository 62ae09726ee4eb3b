#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "net/cmsg.pb.h"
#include "net/decode_error.h"

// The frame of every message on the game-server connection: the payload length N as a signed
// 32-bit big-endian integer, a flag byte (1: the payload is gzip data), then the N payload
// bytes, the serialised CMsg. Stateless; any thread.
class FrameCodec {
  public:
    static constexpr std::size_t kHeaderSize = 5;
    // Bodies longer than this go out compressed.
    static constexpr std::size_t kZipAbove = 1000;

    // The frame for the payload `data`, flagged compressed when `isZip` (written as 1 or 0).
    static std::vector<std::uint8_t> ToEncode(std::span<const std::uint8_t> data, bool isZip);

    // The whole send path: `message` becomes the body of a CMsg with `cmd`; the serialised
    // envelope is gzip-compressed when the body is longer than kZipAbove bytes, and always
    // for the login.
    static std::vector<std::uint8_t> Encode(int cmd, const google::protobuf::MessageLite& message);

    // Decodes the frame at the start of `result`; bytes after it are ignored. Throws
    // DecodeError for a negative length, a frame longer than `result`, gzip data that does not
    // inflate, or a payload that is not a CMsg. (The connection's ReadDataByte queues what
    // this returns.)
    static com::proto::CMsg ReadDataByte(std::span<const std::uint8_t> result);
};
