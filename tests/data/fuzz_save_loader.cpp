// libFuzzer entry point: any bytes given to the progress and settings readers either make a
// record that survives being written and read back unchanged, or are refused with a reason;
// they never crash or throw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/save_data.h"

namespace {

template <class Record, class Parse>
void RoundTrip(std::string_view text, Parse parse) {
    std::string error;
    auto record = parse(text, &error);
    if (!record) {
        if (error.empty()) {
            std::abort();
        }
        return;
    }
    auto again = parse(ToJsonText(*record), nullptr);
    if (!again || !(*again == *record)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip<SaveData>(text,
                        [](std::string_view t, std::string* e) { return ParseSaveData(t, e); });
    RoundTrip<Setttings>(text,
                         [](std::string_view t, std::string* e) { return ParseSettings(t, e); });
    return 0;
}
