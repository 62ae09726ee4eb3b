/*
 * Builds and reads length-prefixed frames that carry CMsg envelopes. Encode wraps a message, then
 * either compresses the envelope and hands it to ToEncode or serialises it directly into the
 * frame; both ways share the header writer and the length limit. ReadDataByte reverses this,
 * checking the header before it touches the payload.
 */
#include "net/frame_codec.h"

#include <cstring>
#include <limits>
#include <string>

#include "net/gzip_helper.h"
#include "net/protobuf_helper.h"

namespace {

void WriteHeader(std::uint8_t* out, std::size_t length, bool isZip) {
    auto n = static_cast<std::uint32_t>(length);
    // Shifting gives big-endian order on any host: a length of 1000 (0x3E8) becomes 00 00 03 E8.
    out[0] = static_cast<std::uint8_t>(n >> 24);
    out[1] = static_cast<std::uint8_t>(n >> 16);
    out[2] = static_cast<std::uint8_t>(n >> 8);
    out[3] = static_cast<std::uint8_t>(n);
    out[4] = isZip ? 1 : 0;
}

void CheckLength(std::size_t length) {
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("frame: a payload of " + std::to_string(length) +
                                " bytes does not fit the length field");
    }
}

}  // namespace

std::vector<std::uint8_t> FrameCodec::ToEncode(std::span<const std::uint8_t> data, bool isZip) {
    CheckLength(data.size());
    std::vector<std::uint8_t> frame(kHeaderSize + data.size());
    WriteHeader(frame.data(), data.size(), isZip);
    // An empty span may have a null data pointer, which memcpy must not get even for zero bytes.
    if (!data.empty()) {
        std::memcpy(frame.data() + kHeaderSize, data.data(), data.size());
    }
    return frame;
}

std::vector<std::uint8_t> FrameCodec::Encode(int cmd,
                                             const google::protobuf::MessageLite& message) {
    com::proto::CMsg envelope;
    envelope.set_cmd(cmd);
    std::string* body = envelope.mutable_body();
    message.SerializeToString(body);
    // The limit applies to the body, not the envelope: 1000 bytes go out plain, 1001 compressed.
    bool zip = body->size() > kZipAbove || cmd == com::proto::LOGIN;
    if (zip) {
        auto plain = ProtobufHelper::ToBytes(envelope);
        return ToEncode(GZipHelper::Compress(plain), true);
    }
    // Plain: the envelope is written straight behind the header, with no copy between.
    std::size_t size = envelope.ByteSizeLong();
    CheckLength(size);
    std::vector<std::uint8_t> frame(kHeaderSize + size);
    WriteHeader(frame.data(), size, false);
    // Uses the sizes cached by ByteSizeLong, so the envelope must not change between the two
    // calls.
    envelope.SerializeWithCachedSizesToArray(frame.data() + kHeaderSize);
    return frame;
}

com::proto::CMsg FrameCodec::ReadDataByte(std::span<const std::uint8_t> result) {
    if (result.size() < kHeaderSize) {
        throw DecodeError("frame: " + std::to_string(result.size()) +
                          " bytes are shorter than the header");
    }
    // The bytes are widened to unsigned first, so shifting the top one by 24 cannot overflow a
    // signed int; a set top bit then shows as a negative length.
    auto length = static_cast<std::int32_t>(
        (std::uint32_t{result[0]} << 24) | (std::uint32_t{result[1]} << 16) |
        (std::uint32_t{result[2]} << 8) | std::uint32_t{result[3]});
    if (length < 0) {
        throw DecodeError("frame: negative length " + std::to_string(length));
    }
    auto n = static_cast<std::size_t>(length);
    // The subtraction cannot wrap, because a result shorter than the header was rejected above.
    if (n > result.size() - kHeaderSize) {
        throw DecodeError("frame: length " + std::to_string(n) + " exceeds the " +
                          std::to_string(result.size() - kHeaderSize) + " bytes received");
    }
    auto payload = result.subspan(kHeaderSize, n);
    // Only 1 means compressed; any other flag is read as plain.
    if (result[4] == 1) {
        auto plain = GZipHelper::Decompress(payload);
        return ProtobufHelper::FromBytes<com::proto::CMsg>(plain, 0, plain.size());
    }
    return ProtobufHelper::FromBytes<com::proto::CMsg>(payload, 0, payload.size());
}
