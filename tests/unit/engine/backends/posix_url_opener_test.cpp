/*
 * Checks which addresses become a command line for the browser program, and what is reported and
 * recorded when that program does or does not start. Building the arguments is a static step,
 * tested without starting anything. Opening an address goes on to launch the program, and the
 * address is recorded once the launch succeeds.
 */
#include "engine/backends/posix/posix_url_opener.h"

#include <gtest/gtest.h>

namespace {

using wick::PosixUrlOpener;

TEST(PosixUrlOpener, WebAddressesBecomeOneArgument) {
    const std::string urls[] = {
        "https://example.org/policy.html", "http://127.0.0.1:8080/app/privacy?lang=zh&v=2",
        "HTTPS://Example.org/a;b$(c)`d`'e'", // shell characters are plain bytes in an argv entry
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        auto argv = PosixUrlOpener::argvFor("xdg-open", url);
        ASSERT_TRUE(argv.has_value());
        EXPECT_EQ(*argv, (std::vector<std::string>{"xdg-open", url}));
    }
}

TEST(PosixUrlOpener, RefusesEverythingElse) {
    const std::string refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "--help",
        "-https://example.org",
        "ftp://example.org/",
        "http://",
        "https:///etc/passwd",
        "https://example.org/a b",
        "https://example.org/\nrm -rf /",
        "example.org",
    };
    PosixUrlOpener opener("/nonexistent/browser");
    for (const auto& url : refused) {
        SCOPED_TRACE(url);
        // This check is what shows the refusal: with this program openUrl returns false for a good
        // address too.
        EXPECT_FALSE(PosixUrlOpener::argvFor("xdg-open", url).has_value());
        EXPECT_FALSE(opener.openUrl(url));
    }
    EXPECT_TRUE(opener.openedUrls().empty());
}

TEST(PosixUrlOpener, ReportsAProgramThatCannotStart) {
    PosixUrlOpener opener("/nonexistent/browser");
    EXPECT_FALSE(opener.openUrl("https://example.org/"));
    EXPECT_TRUE(opener.openedUrls().empty());
}

TEST(PosixUrlOpener, StartsTheProgramWithoutAShell) {
    // `true` stands in for the browser: it exits at once and is reaped by the waiter thread.
    PosixUrlOpener opener("true");
    EXPECT_TRUE(opener.openUrl("https://example.org/?q=$(reboot)"));
    ASSERT_EQ(opener.openedUrls().size(), 1u);
}

} // namespace
