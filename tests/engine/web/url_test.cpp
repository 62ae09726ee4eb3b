/*
 * Checks engine::ParseUrl with two tables: addresses with the parts they must yield, and bad
 * addresses with the exact error text they must give.
 */
#include <gmock/gmock.h>

#include "engine/web/url.h"

namespace {

TEST(Url, AddressesTakenApart) {
    struct Case {
        std::string text, scheme, host, port, target, hostHeader;
        bool tls, ip;
    };
    // The table covers derived values too: port 80 for http, 443 for wss, and "/" for a missing
    // path. "?x=1#frag" becomes "/?x=1", without the fragment. In the last case the space turns
    // into %20 and byte 1 into %01, while "+", "/" and "=" stay.
    for (const Case& c : {
             Case{"http://example.test/a/b?c=d", "http", "example.test", "80", "/a/b?c=d",
                  "example.test", false, false},
             Case{"HTTPS://Example.Test:8443", "https", "example.test", "8443", "/",
                  "example.test:8443", true, false},
             Case{"ws://127.0.0.1:9000?x=1#frag", "ws", "127.0.0.1", "9000", "/?x=1",
                  "127.0.0.1:9000", false, true},
             Case{"wss://[::1]/ws", "wss", "::1", "443", "/ws", "[::1]", true, true},
             Case{"http://h/login?m=Pixel 7\x01&t=a+b/c=", "http", "h", "80",
                  "/login?m=Pixel%207%01&t=a+b/c=", "h", false, false},
         }) {
        auto parsed = engine::ParseUrl(c.text);
        // Fatal, because the next line dereferences the result.
        ASSERT_TRUE(parsed.url) << c.text << ": " << parsed.error;
        const auto& u = *parsed.url;
        EXPECT_EQ(u.scheme, c.scheme) << c.text;
        EXPECT_EQ(u.host, c.host) << c.text;
        EXPECT_EQ(u.port, c.port) << c.text;
        EXPECT_EQ(u.target, c.target) << c.text;
        // The header leaves out a default port and puts the brackets back around an IPv6 host.
        EXPECT_EQ(u.HostHeader(), c.hostHeader) << c.text;
        EXPECT_EQ(u.tls, c.tls) << c.text;
        EXPECT_EQ(u.hostIsIp, c.ip) << c.text;
    }
}

TEST(Url, BadAddressesSayWhy) {
    struct Case {
        std::string text, error;
    };
    // "8o" ends in a letter, so a port with leading digits is still refused.
    for (const Case& c : {
             Case{"example.test/x", "not an absolute address: example.test/x"},
             Case{"gopher://h/", "unsupported scheme: gopher"},
             Case{"http:///x", "no host in http:///x"},
             Case{"http://user@h/", "user names in addresses are not supported"},
             Case{"http://h:0/", "bad port: 0"},
             Case{"http://h:8o/", "bad port: 8o"},
             Case{"http://[::1/", "unclosed IPv6 literal"},
         }) {
        auto parsed = engine::ParseUrl(c.text);
        EXPECT_FALSE(parsed.url) << c.text;
        EXPECT_EQ(parsed.error, c.error) << c.text;
    }
}

}  // namespace
