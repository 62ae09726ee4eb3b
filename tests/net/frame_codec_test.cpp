/*
 * Pins down the message format on the wire and the helpers beneath it. Encode turns a message into
 * a body, puts it with its command into a CMsg envelope, compresses that if needed, and ToEncode
 * adds a header of a four-byte big-endian length and a flag byte. ReadDataByte goes the other way
 * and throws DecodeError when a step fails. The tests go from exact bytes through broken frames
 * down to the protobuf and gzip helpers, and share no state.
 */
#include <gmock/gmock.h>

#include <random>

#include "net/ad.pb.h"
#include "net/common.pb.h"
#include "net/frame_codec.h"
#include "net/gzip_helper.h"
#include "net/login.pb.h"
#include "net/module.pb.h"
#include "net/player.pb.h"
#include "net/protobuf_helper.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::ElementsAreArray;
using testing::HasSubstr;

// The first argument is taken by value, so the caller's bytes stay unchanged and a temporary can
// be passed.
Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The frame must hold at least the header, or the iterator range would be invalid.
Bytes Payload(const Bytes& frame) {
    return {frame.begin() + FrameCodec::kHeaderSize, frame.end()};
}

// Gives the error text, or a word that contains none of the expected errors, so a frame that
// decodes by mistake fails its case. Other exception types pass through and fail the test.
std::string DecodeFailure(const Bytes& frame) {
    try {
        FrameCodec::ReadDataByte(frame);
    } catch (const DecodeError& e) {
        return e.what();
    }
    return "decoded";
}

TEST(Frame, SmallMessagesGoOutAsTheseExactBytes) {
    com::proto::Msg_4002 modules;
    modules.add_types(1);
    struct Case {
        const char* name;
        int cmd;
        const google::protobuf::MessageLite& message;
        Bytes bytes;
    };
    for (const Case& c : {
             // The heartbeat's length is 5 and its flag 0; 08 EA 07 is the command as a varint,
             // 0x6A + 7 * 128 = 1002, and 12 00 is an empty body that is still written. In the
             // module data A2 1F gives 0x22 + 31 * 128 = 4002, and its body 08 01 is the single
             // type.
             Case{"heartbeat",
                  com::proto::HEART_BEAT,
                  com::proto::Msg_1002{},
                  {0x00, 0x00, 0x00, 0x05, 0x00, 0x08, 0xEA, 0x07, 0x12, 0x00}},
             Case{"server time",
                  com::proto::SERVER_TIME,
                  com::proto::Msg_1004{},
                  {0x00, 0x00, 0x00, 0x05, 0x00, 0x08, 0xEC, 0x07, 0x12, 0x00}},
             Case{"module data",
                  com::proto::MODULE_DATA,
                  modules,
                  {0x00, 0x00, 0x00, 0x07, 0x00, 0x08, 0xA2, 0x1F, 0x12, 0x02, 0x08, 0x01}},
         }) {
        EXPECT_THAT(FrameCodec::Encode(c.cmd, c.message), ElementsAreArray(c.bytes)) << c.name;
    }
}

TEST(Frame, ToEncodeWritesTheLengthBigEndianThenTheFlag) {
    // 0x010203 is 66051 bytes, a length whose bytes all differ, so a swapped byte order cannot go
    // unnoticed.
    Bytes payload(0x010203, 0xAB);
    auto frame = FrameCodec::ToEncode(payload, true);
    ASSERT_EQ(frame.size(), payload.size() + 5);
    EXPECT_THAT(Bytes(frame.begin(), frame.begin() + 5),
                ElementsAreArray({0x00, 0x01, 0x02, 0x03, 0x01}));
    EXPECT_EQ(Bytes(frame.begin() + 5, frame.end()), payload);
    EXPECT_EQ(FrameCodec::ToEncode({}, false), (Bytes{0, 0, 0, 0, 0}));
}

TEST(Frame, BodiesUpTo1000BytesGoPlainAndLongerOnesCompressed) {
    struct Case {
        std::size_t bodySize;
        std::uint8_t flag;
    };
    // The limit applies to the body, not to the envelope: a body of 1000 bytes stays plain
    // although the envelope around it is longer than that.
    for (const Case& c : {Case{999, 0}, Case{1000, 0}, Case{1001, 1}, Case{4000, 1}}) {
        // A string field of n bytes (n >= 128) takes 1 tag byte, 2 length bytes and n.
        com::proto::Msg_1003 message;
        message.set_values(std::string(c.bodySize - 3, 'v'));
        ASSERT_EQ(ProtobufHelper::ToBytes(message).size(), c.bodySize);
        auto frame = FrameCodec::Encode(com::proto::COMMAND, message);
        EXPECT_EQ(frame[4], c.flag) << c.bodySize;
        auto envelope = FrameCodec::ReadDataByte(frame);
        EXPECT_EQ(envelope.cmd(), com::proto::COMMAND);
        EXPECT_EQ(ProtobufHelper::FromBytes<com::proto::Msg_1003>(
                      {reinterpret_cast<const std::uint8_t*>(envelope.body().data()),
                       envelope.body().size()},
                      0, envelope.body().size())
                      .values(),
                  message.values());
        EXPECT_FALSE(envelope.has_servertime());
    }
}

// This body is far below 1000 bytes, so its compression comes from the command and not from the
// size.
TEST(Frame, TheLoginIsAlwaysCompressed) {
    com::proto::Msg_2001 login;
    login.set_accountid(42);
    login.set_gatetoken("gate");
    login.mutable_client()->set_version("0.1.0");
    auto frame = FrameCodec::Encode(com::proto::LOGIN, login);
    EXPECT_EQ(frame[4], 1);
    auto payload = Payload(frame);
    ASSERT_GE(payload.size(), 2U);
    EXPECT_EQ(payload[0], 0x1F);  // the gzip magic
    EXPECT_EQ(payload[1], 0x8B);
    // Unpacking by hand, without ReadDataByte, shows that the payload is ordinary gzip around the
    // envelope; a matching error in the encoder and decoder would otherwise stay hidden.
    auto plain = GZipHelper::Decompress(payload);
    auto envelope = ProtobufHelper::FromBytes<com::proto::CMsg>(plain, 0, plain.size());
    EXPECT_EQ(envelope.cmd(), 2001);
    com::proto::Msg_2001 back;
    ASSERT_TRUE(back.ParseFromString(envelope.body()));
    EXPECT_EQ(back.accountid(), 42);
    EXPECT_EQ(back.gatetoken(), "gate");
}

TEST(Frame, OnlyFlagOneMeansCompressedAndTrailingBytesAreIgnored) {
    auto frame = FrameCodec::Encode(com::proto::SERVER_TIME, com::proto::Msg_1004{});
    for (int flag : {0, 2, 0x7F, 0xFF}) {
        Bytes f = frame;
        f[4] = static_cast<std::uint8_t>(flag);
        EXPECT_EQ(FrameCodec::ReadDataByte(f).cmd(), com::proto::SERVER_TIME) << flag;
    }
    // The login command carries another message type here, only to get a small compressed frame:
    // the command decides, not the type.
    com::proto::Msg_1001_ tip;
    tip.set_tipkey("k");
    auto zipped = FrameCodec::Encode(com::proto::LOGIN, tip);
    // The header's length must cut the payload before it is unpacked, because gzip would take the
    // bytes after it for a further member and fail. The second tail even resembles a header.
    for (const Bytes& tail : {Bytes{0}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x01}, Bytes(3000, 0x55)}) {
        EXPECT_EQ(FrameCodec::ReadDataByte(Cat(frame, tail)).cmd(), com::proto::SERVER_TIME);
        EXPECT_EQ(FrameCodec::ReadDataByte(Cat(zipped, tail)).cmd(), com::proto::LOGIN);
    }
}

TEST(Frame, AnEnvelopeWithoutABodyGivesAnEmptyOne) {
    com::proto::CMsg envelope;
    envelope.set_cmd(3003);
    // The envelope is framed by hand because Encode writes the body field even when it is empty,
    // and here it must be absent.
    auto decoded =
        FrameCodec::ReadDataByte(FrameCodec::ToEncode(ProtobufHelper::ToBytes(envelope), false));
    EXPECT_EQ(decoded.cmd(), 3003);
    EXPECT_FALSE(decoded.has_body());
    EXPECT_TRUE(decoded.body().empty());
    EXPECT_EQ(decoded.servertime(), -1);
}

TEST(Frame, BrokenFramesAreDecodeFailures) {
    auto good = FrameCodec::Encode(com::proto::SERVER_TIME, com::proto::Msg_1004{});
    auto plainEnvelope = Payload(good);
    auto zippedJunk = GZipHelper::Compress(Bytes{0xFF, 0xFF, 0xFF});
    auto zippedEnvelope = GZipHelper::Compress(plainEnvelope);
    // One byte above the limit is enough to be refused, and zeros compress so well that the frame
    // itself stays small.
    auto bomb = GZipHelper::Compress(Bytes(GZipHelper::kMaxDecompressed + 1, 0));
    struct Case {
        const char* name;
        Bytes frame;
        std::string error;
    };
    // The length is a signed 32-bit number, so FF FF FF FE reads as -2. The largest length, 7F FF
    // FF FF, would overflow if the header size were added to it as an int, yet it must be reported
    // as too long. Cutting 6 bytes off the gzip data leaves only 2 of its 8-byte trailer, which
    // counts as cut short although the content is complete. In the cut body, 12 05 announces five
    // bytes and one follows.
    for (const Case& c : {
             Case{"empty", {}, "frame: 0 bytes are shorter than the header"},
             Case{"header cut", {0, 0, 0, 5}, "shorter than the header"},
             Case{"negative length", Cat({0xFF, 0xFF, 0xFF, 0xFE, 0}, plainEnvelope),
                  "frame: negative length -2"},
             Case{"most negative", {0x80, 0, 0, 0, 0}, "negative length -2147483648"},
             Case{"overlong", Cat({0, 0, 0, 6, 0}, plainEnvelope),
                  "frame: length 6 exceeds the 5 bytes received"},
             Case{"largest length", {0x7F, 0xFF, 0xFF, 0xFF, 0, 1, 2}, "exceeds the 2 bytes"},
             Case{"flag 1, not gzip", FrameCodec::ToEncode(plainEnvelope, true), "gzip:"},
             Case{"gzip cut short",
                  FrameCodec::ToEncode(Bytes(zippedEnvelope.begin(), zippedEnvelope.end() - 6),
                                       true),
                  "gzip: the data is cut short"},
             Case{"gzip bomb", FrameCodec::ToEncode(bomb, true), "gzip: the data expands past"},
             Case{"flag 1, empty", FrameCodec::ToEncode({}, true), "gzip: no data"},
             Case{"not a CMsg", FrameCodec::ToEncode(Bytes{0xFF, 0xFF, 0xFF}, false),
                  "protocol message: the bytes are not a com.proto.CMsg"},
             Case{"gzip of not a CMsg", FrameCodec::ToEncode(zippedJunk, true),
                  "not a com.proto.CMsg"},
             Case{"body cut short",
                  FrameCodec::ToEncode(Bytes{0x08, 0x01, 0x12, 0x05, 0x01}, false),
                  "not a com.proto.CMsg"},
             Case{"field number 0", FrameCodec::ToEncode(Bytes{0x00, 0x00}, false),
                  "not a com.proto.CMsg"},
         }) {
        EXPECT_THAT(DecodeFailure(c.frame), HasSubstr(c.error)) << c.name;
    }
}

TEST(ProtobufHelperTest, ParsesARangeAndMergesIntoAnInstance) {
    com::proto::Msg_3004_ token;
    token.set_logtoken("abc");
    Bytes bytes = Cat(Cat({9, 9}, ProtobufHelper::ToBytes(token)), {7});
    // Index 2 skips the two leading nines, and taking 3 off the size leaves out those and the
    // final 7.
    auto parsed = ProtobufHelper::FromBytes<com::proto::Msg_3004_>(bytes, 2, bytes.size() - 3);
    EXPECT_EQ(parsed.logtoken(), "abc");

    com::proto::MPlayer player;
    player.set_name("frog");
    com::proto::MPlayer idOnly;
    idOnly.set_id(1LL << 40);
    auto idBytes = ProtobufHelper::ToBytes(idOnly);
    // The bytes hold only an id, so the name set earlier survives the merge, and the result is the
    // caller's own object. The id 1 << 40 also shows that the field is wider than 32 bits.
    auto& merged = ProtobufHelper::FromBytes(player, idBytes, 0, idBytes.size());
    EXPECT_EQ(&merged, &player);
    EXPECT_EQ(player.name(), "frog");
    EXPECT_EQ(player.id(), 1LL << 40);
    EXPECT_EQ(player.serverid(), -1) << "a field the server leaves out has its schema default";
    EXPECT_EQ(player.createtime(), -1);

    // A start beyond the end is refused even when no bytes are asked for, as in {100, 0}.
    for (auto [index, count] : {std::pair<std::size_t, std::size_t>{0, 100}, {7, 1}, {100, 0}}) {
        EXPECT_THROW(ProtobufHelper::FromBytes<com::proto::Msg_3004_>(bytes, index, count),
                     DecodeError);
    }
}

TEST(Schema, RepeatedIntsAreUnpackedAndUnknownFieldsAreSkipped) {
    com::proto::Msg_4002 types;
    types.add_types(1);
    types.add_types(2);
    // Each value has its own tag; packed encoding would give 0A 02 01 02 instead.
    EXPECT_THAT(ProtobufHelper::ToBytes(types), ElementsAreArray({0x08, 0x01, 0x08, 0x02}));

    // MLoginData with a field 3 that the schema does not define, then player { id: 5 }.
    Bytes bytes{0x18, 0x07, 0x0A, 0x02, 0x08, 0x05};
    // 18 07 is the unknown field 3 with value 7, which is skipped; 0A 02 opens the player with two
    // bytes, and 08 05 is its id.
    auto data = ProtobufHelper::FromBytes<com::proto::MLoginData>(bytes, 0, bytes.size());
    EXPECT_EQ(data.player().id(), 5);
    EXPECT_EQ(data.player().channel(), -1);

    com::proto::Msg_82001 push;
    push.set_token("t");
    auto pushBytes = ProtobufHelper::ToBytes(push);
    auto back = ProtobufHelper::FromBytes<com::proto::Msg_82001>(pushBytes, 0, pushBytes.size());
    EXPECT_EQ(back.token(), "t");
}

TEST(GZip, RoundTripsAnySize) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (std::size_t size : {0U, 1U, 1023U, 1024U, 1025U, 200'000U}) {
        Bytes raw(size);
        for (auto& b : raw) {
            b = static_cast<std::uint8_t>(random() % 7);  // some redundancy, some noise
        }
        auto zipped = GZipHelper::Compress(raw);
        // A gzip header takes 10 bytes and the trailer 8, so even empty input gives at least 18.
        ASSERT_GE(zipped.size(), 18U) << "a gzip header and trailer at least";
        EXPECT_EQ(zipped[0], 0x1F);
        EXPECT_EQ(zipped[1], 0x8B);
        EXPECT_EQ(GZipHelper::Decompress(zipped), raw) << size;
    }
}

TEST(GZip, ReadsConcatenatedMembersAndRejectsTrailingJunk) {
    Bytes a{1, 2, 3};
    Bytes b{4, 5};
    EXPECT_EQ(GZipHelper::Decompress(Cat(GZipHelper::Compress(a), GZipHelper::Compress(b))),
              (Bytes{1, 2, 3, 4, 5}));
    // After a complete member only another member may follow, and these two bytes lack the gzip
    // magic.
    EXPECT_THROW(GZipHelper::Decompress(Cat(GZipHelper::Compress(a), {0x00, 0x01})), DecodeError);
}

// Together with the bomb case this fixes the edge: exactly kMaxDecompressed bytes are unpacked,
// one more is an error.
TEST(GZip, TheLimitIsInclusive) {
    Bytes atLimit(GZipHelper::kMaxDecompressed, 0x20);
    EXPECT_EQ(GZipHelper::Decompress(GZipHelper::Compress(atLimit)).size(),
              GZipHelper::kMaxDecompressed);
}

}  // namespace
