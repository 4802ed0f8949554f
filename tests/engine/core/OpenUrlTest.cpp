// Opening links: only http and https addresses reach the desktop's opener, and only when the
// windowed player installed one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

class OpenUrl : public Testing::WorldTest {
protected:
    // Application keeps the opener beyond the test, and the one set below captures a local vector
    // by reference, so it must be dropped before another test can call it.
    void TearDown() override { Application::SetURLOpener({}); }
};

TEST_F(OpenUrl, OnlyWebAddressesAreHandedToTheOpener) {
    std::vector<std::string> opened;
    Application::SetURLOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // The scheme matches in either case, but it is not enough alone: an address with no host after
    // it, with a space or line break in it, or with 2100 characters after the scheme is refused.
    struct Case {
        std::string url;
        bool opens;
    } cases[] = {
        {"https://example.org/planets", true},
        {"HTTP://example.org", true},
        {"http://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nrm", false},
        {"", false},
        {"https://" + std::string(2100, 'a'), false},
    };
    for (const Case& c : cases) {
        opened.clear();
        EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
        // The address is recorded even when it was refused, so this value does not show that
        // anything opened.
        EXPECT_EQ(Application::lastOpenedURL(), c.url);
    }
    EXPECT_EQ(world.logs().Count("Refusing to open URL (only http and https addresses open): file:///etc/passwd"), 1);
}

TEST_F(OpenUrl, WithoutAnOpenerNothingOpensAndAFailingOpenerIsReported) {
    EXPECT_FALSE(Application::OpenURL("https://example.org"));
    EXPECT_EQ(world.logs().Count("Not opening URL without a window: https://example.org"), 1);
    // OpenURL passes on the opener's false and logs a different line from the one for having no
    // opener.
    Application::SetURLOpener([](const std::string&) { return false; });
    EXPECT_FALSE(Application::OpenURL("https://example.org"));
    EXPECT_EQ(world.logs().Count("Could not open URL: https://example.org"), 1);
}

}  // namespace
