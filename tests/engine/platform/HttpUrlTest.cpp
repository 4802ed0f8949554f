// The parts of an address as the HTTP client reads them, and the escaping of one value.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/HttpClient.h"

using namespace Engine;

namespace {

TEST(HttpUrlTest, AddressesSplitIntoOriginAndPath) {
    struct Case {
        const char* url;
        const char* scheme;
        const char* host;
        int port;
        const char* path;
        bool loopback;
    };
    const Case cases[] = {
        {"https://Sdk.Example.com/api/x?y=1", "https", "sdk.example.com", 443, "/api/x", false},
        {"HTTP://127.0.0.1:8080", "http", "127.0.0.1", 8080, "/", true},
        {"http://localhost:5/a", "http", "localhost", 5, "/a", true},
        {"http://[::1]:9/", "http", "[::1]", 9, "/", true},
        {"http://127.9.8.7/", "http", "127.9.8.7", 80, "/", true},
        // The user part does not make the host.
        {"https://sdk.example.com@evil.example/", "https", "evil.example", 443, "/", false},
        {"http://127.0.0.1.evil.example/", "http", "127.0.0.1.evil.example", 80, "/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::optional<HttpUrl> parts = HttpClient::ParseUrl(c.url);
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->scheme, c.scheme);
        EXPECT_EQ(parts->host, c.host);
        EXPECT_EQ(parts->port, c.port);
        EXPECT_EQ(parts->path, c.path);
        EXPECT_EQ(parts->IsLoopback(), c.loopback);
    }
    EXPECT_FALSE(HttpClient::ParseUrl(""));
    EXPECT_FALSE(HttpClient::ParseUrl("/relative/path"));
    // 99999 is above the highest port, 65535, so the whole address is refused.
    EXPECT_FALSE(HttpClient::ParseUrl("http://host:99999/"));

    const HttpUrl a = *HttpClient::ParseUrl("https://a.example/x");
    // An origin is scheme, host and port. Case is folded, 443 is the https default and the path
    // plays no part, so these two match.
    EXPECT_TRUE(a.SameOrigin(*HttpClient::ParseUrl("https://A.example:443/y")));
    EXPECT_FALSE(a.SameOrigin(*HttpClient::ParseUrl("http://a.example/x")));
    EXPECT_FALSE(a.SameOrigin(*HttpClient::ParseUrl("https://a.example:8443/x")));
}

TEST(HttpUrlTest, EscapingKeepsOneValueOneSegment) {
    EXPECT_EQ(HttpClient::Escape("1.0.0"), "1.0.0");
    EXPECT_EQ(HttpClient::Escape("a/b?c=d#e f"), "a%2Fb%3Fc%3Dd%23e%20f");
    // Escaping works on UTF-8 bytes: this one character has three, hence three escapes.
    EXPECT_EQ(HttpClient::Escape("中"), "%E4%B8%AD");
    EXPECT_EQ(HttpClient::Escape(""), "");
}

}  // namespace
