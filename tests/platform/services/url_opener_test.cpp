/*
 * Runs a table of links through the opener and checks which ones it accepts. A link needs an http
 * or https scheme, in upper or lower case, and a host, and it may not contain spaces or line
 * breaks. The accepted links are then compared with the recorded list, unchanged and in order.
 */
#include "platform/services/UrlOpener.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace ct {
namespace {

TEST(UrlOpenerTest, OnlyWellFormedWebLinksAreOpened) {
    struct Case { const char* url; bool opened; } cases[] = {
        {"https://crosstown.example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a?b=c#d", true},
        {"https://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"market://details?id=x", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {" https://example.com", false},
    };
    UrlOpener::SetRecording(true);
    // The log is captured anew for each link, so the count belongs to that link alone.
    for (const Case& c : cases) {
        Log::StartCapture();
        EXPECT_EQ(UrlOpener::OpenUrl(c.url), c.opened) << c.url;
        auto lines = Log::StopCapture();
        EXPECT_EQ(lines.size(), c.opened ? 0u : 1u) << c.url;  // every refusal is logged
    }
    UrlOpener::SetRecording(false);
    EXPECT_EQ(UrlOpener::TakeRecorded(),
              (std::vector<std::string>{"https://crosstown.example.com/privacy", "http://example.com",
                                        "HTTPS://Example.com/a?b=c#d"}));
}

}  // namespace
}  // namespace ct
