// Any bytes a server may send: the decoder either returns an envelope or throws DecodeError.
#include <cstddef>
#include <cstdint>
#include <span>

#include "net/frame_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto envelope = FrameCodec::ReadDataByte(std::span<const std::uint8_t>(data, size));
        // What a handler reads of it.
        volatile auto cmd = envelope.cmd();
        volatile auto bodySize = envelope.body().size();
        (void)cmd;
        (void)bodySize;
    } catch (const DecodeError&) {
    }
    return 0;
}
