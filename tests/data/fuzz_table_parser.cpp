// libFuzzer entry point: any text given to the table parser either becomes a table whose
// index agrees with its records, or stops with a content error; it never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/base_data.h"
#include "engine/core/content_error.h"
#include "engine/core/log.h"

namespace {

// Deriving from BaseData lets Check compare the parsed fields with what the lookup methods return
// for them.
class FuzzTable : public BaseData {
  public:
    explicit FuzzTable(std::string_view text) { ParseText(text, "Datas/Fuzz.txt"); }

    void Check() const {
        if (m_Num != static_cast<std::int32_t>(m_dictData.size())) {
            std::abort();
        }
        // Each id must lead to its name and back. Two ids sharing one name would fail, because
        // GetID(name) can return just one of them.
        for (const auto& [id, name] : m_ID_KEY) {
            if (GetKeyByID(id) != name || GetID(name) != id || !HasID(id)) {
                std::abort();
            }
            // The result is dropped. A content error here ends Check and is accepted by the entry
            // point.
            GetValue(id, "ID");
        }
        for (const auto& [name, section] : m_dictData) {
            for (const auto& entry : section) {
                const std::string& value = entry.second;
                // Splitting has to give at least one element, even for an empty value.
                if (GetStringArray(value).empty()) {
                    std::abort();
                }
                // Each conversion has its own Try, so text that is no number still reaches the
                // next conversion.
                Try([&] { GetIntArray(value); });
                Try([&] { GetFloatArray(value); });
                Try([&] { GetVector(value); });
            }
        }
    }

  private:
    // Other exceptions pass through and end the run as a crash.
    template <class F>
    static void Try(F f) {
        try {
            f();
        } catch (const engine::ContentError&) {
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        FuzzTable table(text);
        table.Check();
    } catch (const engine::ContentError&) {
    }
    return 0;
}
