/*
 * Feeds memory and vendor id texts through the parsers from tables, where text without a usable
 * number must give an empty optional, then reads the real machine, for which only lower bounds can
 * be asserted.
 */
#include <gtest/gtest.h>

#include "engine/platform/device_facts.h"

namespace {

using namespace engine::platform;

TEST(DeviceFacts, MemInfo) {
    struct Case {
        std::string text;
        std::optional<int> mb;
    };
    for (const Case& c : {
             // 16310040 kB / 1024 is 15927.77, so the result is cut to whole megabytes, not
             // rounded up to 15928.
             Case{"MemTotal:       16310040 kB\nMemFree: 1 kB\n", 15927},
             Case{"Foo: 1\nMemTotal: 4096000 kB", 4000},
             Case{"MemTotal: lots", std::nullopt},
             Case{"", std::nullopt},
         }) {
        EXPECT_EQ(MemTotalMB(c.text), c.mb) << c.text;
    }
}

TEST(DeviceFacts, VendorIds) {
    struct Case {
        std::string text;
        std::optional<std::uint32_t> id;
    };
    // The digits are hexadecimal with or without the prefix: "1002" gives 0x1002.
    for (const Case& c : {Case{"0x8086\n", 0x8086U}, Case{"0x10de", 0x10deU}, Case{"1002", 0x1002U},
                          Case{"0x", std::nullopt}, Case{"zz", std::nullopt}}) {
        EXPECT_EQ(ParseVendorId(c.text), c.id) << c.text;
    }
}

TEST(DeviceFacts, ThisMachine) {
    DeviceFacts facts = ReadDeviceFacts();
    EXPECT_GE(facts.processorCount, 1);
    EXPECT_GT(facts.systemMemoryMB, 0);
    EXPECT_GE(facts.graphicsMemoryMB, 0);
}

}  // namespace
