// The envelope codec against protobuf alone: a login-success envelope (small, sent plain) and a
// module-data envelope of about 3 KB (compressed). "Plain" runs only the protobuf work that the
// codec also does (serialise the body and the CMsg; parse the CMsg), without the frame or gzip.
#include <benchmark/benchmark.h>

#include <string>

#include "net/frame_codec.h"
#include "net/login.pb.h"
#include "net/module.pb.h"
#include "net/player.pb.h"

namespace {

// Times encoding and decoding of two messages through FrameCodec, each beside a baseline that does
// only the protobuf work. The four templates take a factory function, build the message once
// before the loop and reuse it, so construction is not timed. The gap between a codec figure and
// its baseline is the cost of framing and, for the larger message, compression.
com::proto::Msg_2002_ LoginSuccess() {
    com::proto::Msg_2002_ m;
    auto* data = m.mutable_logindata();
    auto* p = data->mutable_player();
    p->set_id(123456789012LL);
    p->set_openid("c0ffee00-1234-5678-9abc-def012345678");
    p->set_serverid(7);
    p->set_name("frog");
    p->set_createtime(1700000000000LL);
    p->set_state(1);
    p->set_seriallogin(3);
    p->set_totallogin(42);
    p->set_isinternal(0);
    p->set_channel(2);
    p->set_servertime(1700000123456LL);
    data->set_openservertime(1690000000000LL);
    data->set_advertisement(1);
    return m;
}

// Six modules each hold a JSON object of 40 numbered keys. In module i = 1, key 2 has the value 1
// * 1000 + 2 * 37 = 1074.
com::proto::Msg_4002_ ModuleData() {
    com::proto::Msg_4002_ m;
    for (int i = 0; i < 6; ++i) {
        auto* module = m.add_module();
        module->set_type(i + 1);
        std::string json = "{";
        for (int k = 0; k < 40; ++k) {
            json += "\"key" + std::to_string(k) + "\":" + std::to_string(i * 1000 + k * 37) + ",";
        }
        // Overwrites the last pair's trailing comma. This relies on at least one pair; with none
        // it would replace the opening brace.
        json.back() = '}';
        module->set_moduledata(json);
    }
    return m;
}

// Wraps the message as serialised bytes inside CMsg, so there are two layers of protobuf.
template <class M>
com::proto::CMsg Envelope(int cmd, const M& message) {
    com::proto::CMsg envelope;
    envelope.set_cmd(cmd);
    envelope.set_body(message.SerializeAsString());
    return envelope;
}

// M is deduced from the factory's return type, so the registrations below need no template
// argument.
template <class M>
void Encode(benchmark::State& state, int cmd, M (*make)()) {
    const M message = make();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto frame = FrameCodec::Encode(cmd, message);
        bytes = frame.size();
        benchmark::DoNotOptimize(frame.data());
    }
    // Comparing the two counters shows what the frame adds to the body or what compression saves.
    state.counters["frame_bytes"] = static_cast<double>(bytes);
    state.counters["body_bytes"] = static_cast<double>(message.ByteSizeLong());
}

template <class M>
void PlainSerialise(benchmark::State& state, int cmd, M (*make)()) {
    const M message = make();
    for (auto _ : state) {
        // A new envelope per iteration keeps its allocations in the figure.
        com::proto::CMsg envelope;
        envelope.set_cmd(cmd);
        message.SerializeToString(envelope.mutable_body());
        std::string out = envelope.SerializeAsString();
        benchmark::DoNotOptimize(out.data());
    }
}

template <class M>
void Decode(benchmark::State& state, int cmd, M (*make)()) {
    const M message = make();
    auto frame = FrameCodec::Encode(cmd, message);
    for (auto _ : state) {
        auto envelope = FrameCodec::ReadDataByte(frame);
        // Only the envelope is read; the body stays as bytes and is not parsed into M, which
        // matches PlainParse.
        benchmark::DoNotOptimize(envelope.body().data());
    }
}

template <class M>
void PlainParse(benchmark::State& state, int cmd, M (*make)()) {
    const M message = make();
    std::string bytes = Envelope(cmd, message).SerializeAsString();
    for (auto _ : state) {
        com::proto::CMsg envelope;
        envelope.ParseFromString(bytes);
        benchmark::DoNotOptimize(envelope.body().data());
    }
}

constexpr int kLoginCmd = com::proto::LOGIN_SUCCESS;
constexpr int kModuleCmd = com::proto::MODULE_DATA;

// Each codec run is followed by its protobuf baseline with the same command and factory; keep the
// two in step.
BENCHMARK_CAPTURE(Encode, Msg2002_plain, kLoginCmd, &LoginSuccess);
BENCHMARK_CAPTURE(PlainSerialise, Msg2002_protobuf_only, kLoginCmd, &LoginSuccess);
BENCHMARK_CAPTURE(Decode, Msg2002_plain, kLoginCmd, &LoginSuccess);
BENCHMARK_CAPTURE(PlainParse, Msg2002_protobuf_only, kLoginCmd, &LoginSuccess);
BENCHMARK_CAPTURE(Encode, Msg4002_gzip, kModuleCmd, &ModuleData);
BENCHMARK_CAPTURE(PlainSerialise, Msg4002_protobuf_only, kModuleCmd, &ModuleData);
BENCHMARK_CAPTURE(Decode, Msg4002_gzip, kModuleCmd, &ModuleData);
BENCHMARK_CAPTURE(PlainParse, Msg4002_protobuf_only, kModuleCmd, &ModuleData);

}  // namespace

BENCHMARK_MAIN();
