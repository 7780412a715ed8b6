/*
 * Checks which addresses count as web addresses, and how AppServices records, refuses or opens
 * them and reports quality changes. A table drives the address check alone. Most AppServices tests
 * use Record mode and look at the kept list and the log. The last one uses Open mode with a script
 * placed first on PATH, so a real child process starts and its arguments can be read back from a
 * file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/services/app_services.h"
#include "engine/services/log.h"

namespace lf {
namespace {

// The address is a std::string rather than a C string so that a row can hold a zero byte.
struct UrlCase {
    std::string url;
    bool accepted;
};

// Each refused row aims to break one rule, such as the scheme, the host, the port (99999 is above
// 65535) or a percent escape without two hex digits. The row with an explicit length of 21 counts
// 19 characters up to the slash, then the zero byte and the x; without the length the string would
// end at the zero.
const UrlCase kUrls[] = {
    {"https://example.org", true},
    {"http://example.org/", true},
    {"HTTPS://example.org/a?b=c", true},
    {"https://play.example.com/store/apps/details?id=org.lanefire.game&hl=en#top", true},
    {"http://127.0.0.1:8080/x", true},
    {"http://[::1]:80/", true},
    {"https://example.org/a%20b", true},
    {"https://sub-domain.example.org/p/q;r=s", true},
    {"javascript:alert(1)", false},
    {"file:///etc/passwd", false},
    {"mailto:someone@example.org", false},
    {"ftp://example.org", false},
    {"http://", false},
    {"https://", false},
    {"https:///path", false},
    {"http:example.org", false},
    {"https://x y", false},
    {"http://a ;rm", false},
    {"http://a/;rm -rf ~", false},
    {"http://example.org/\"quoted\"", false},
    {"http://example.org/it's", false},
    {"http://example.org/back\\slash", false},
    {"http://example.org/`cmd`", false},
    {"http://example.org/$(cmd)", true},  // harmless text: no shell ever sees it
    {"http://example.org/\x01", false},
    {"http://example.org/\n", false},
    {std::string("http://example.org/\0x", 21), false},
    {"http://example.org/caf\xc3\xa9", false},
    {"http://example.org/%zz", false},
    {"http://example.org/%4", false},
    {"http://user@example.org", false},
    {"http://trusted.org@evil.org/", false},
    {"http://example.org:", false},
    {"http://:10/", false},  // a port without a host
    {"https://:", false},
    {"http://[]:80/", false},
    {"http://example.org:99999", false},
    {"http://-bad.example.org", false},
    {"http://exa_mple.org", false},
    {"http://example..org", false},
    {" https://example.org", false},
    {"-https://example.org", false},
    {"https://" + std::string(3000, 'a') + ".org", false},
};

TEST(WebAddress, Validation) {
    for (const auto& c : kUrls) {
        // EXPECT lets the remaining rows run after a mismatch, and the printed address tells which
        // row failed.
        EXPECT_EQ(IsWebAddress(c.url), c.accepted) << "\"" << c.url << "\"";
    }
}

TEST(AppServices, RecordsAcceptedAddressesAndLogsRefusedOnes) {
    MemoryLog log;
    AppServices app(log, AppServices::UrlMode::Record);
    EXPECT_TRUE(app.OpenURL("https://example.org/a"));
    EXPECT_FALSE(app.OpenURL("javascript:alert(1)"));
    EXPECT_FALSE(app.OpenURL("http://a\n;rm"));
    ASSERT_EQ(app.openedUrls().size(), 1u);
    EXPECT_EQ(app.openedUrls()[0], "https://example.org/a");
    EXPECT_TRUE(log.Contains("OpenURL refused \"javascript:alert(1)\"", LogLevel::Warning));
    // Control characters never reach the log as they are.
    EXPECT_TRUE(log.Contains("\"http://a?;rm\""));
}

TEST(AppServices, IdentifierQuitAndQualityLevels) {
    MemoryLog log;
    // The last argument is the starting quality level, read back below as 0.
    AppServices app(log, AppServices::UrlMode::Record, 0);
    EXPECT_EQ(app.identifier(), "org.lanefire.game");
    EXPECT_FALSE(app.quitRequested());
    app.Quit();
    EXPECT_TRUE(app.quitRequested());

    ASSERT_EQ(app.qualityNames().size(), 3u);
    EXPECT_EQ(app.qualityNames()[0], "Low");
    EXPECT_EQ(app.qualityNames()[1], "Medium");
    EXPECT_EQ(app.qualityNames()[2], "High");
    EXPECT_EQ(app.qualityLevel(), 0);

    std::vector<std::pair<int, bool>> heard;
    // The id is the handle for removing the listener later. The lambda refers to the local heard,
    // so it must not be called once that is gone.
    int id = app.AddQualityListener([&](int level, bool now) { heard.emplace_back(level, now); });
    app.SetQualityLevel(1, true);
    // Listeners hear the level after clamping: 7 arrives as 2, and the -2 below as 0.
    app.SetQualityLevel(7, false);  // clamped
    app.SetQualityLevel(-2, true);
    EXPECT_EQ(app.qualityLevel(), 0);
    app.RemoveQualityListener(id);
    // With the listener removed the level still changes, but heard stays at three entries.
    app.SetQualityLevel(2, true);
    EXPECT_EQ(app.qualityLevel(), 2);
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{1, true}, {2, false}, {0, true}}));
}

// A stand-in xdg-open on PATH that writes down the arguments it got.
class FakeOpener : public testing::Test {
  protected:
    // Putting the folder in front of PATH makes a lookup of xdg-open find this script first. The
    // old entries stay behind it because the script itself needs mv.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("lf_opener_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        auto script = dir_ / "xdg-open";
        // Each argument is followed by a bar, so an address split in two would show an extra bar.
        // The script writes args.tmp and then renames it, so args appears only when complete. The
        // temporary stream closes at the end of this statement, before the script can be run.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$@\" > \""
                              << (dir_ / "args.tmp").string() << "\"\nmv \""
                              << (dir_ / "args.tmp").string() << "\" \"" << (dir_ / "args").string()
                              << "\"\necho noise\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        // getenv may return null, which a std::string cannot be built from. The copy also keeps
        // the old value once setenv has replaced it.
        oldPath_ = path ? path : "";
        setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
    }
    // PATH belongs to the whole process, so leaving it changed would affect later tests.
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        std::filesystem::remove_all(dir_);
    }
    // Polls for up to about five seconds (500 waits of 10 ms), since the opener runs on its own.
    // If the file never appears the result is empty, and the caller's comparison fails instead of
    // hanging.
    std::string WaitForArgs() {
        auto file = dir_ / "args";
        for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::filesystem::path dir_;
    std::string oldPath_;
};

TEST_F(FakeOpener, AddressReachesTheOpenerAsOneUntouchedArgument) {
    MemoryLog log;
    AppServices app(log, AppServices::UrlMode::Open);
    // Shell syntax stays text: no shell ever reads the address.
    const std::string url = "https://example.org/$(touch%20pwned);touch+pwned&a=1*";
    ASSERT_TRUE(app.OpenURL(url));
    EXPECT_EQ(WaitForArgs(), url + "|");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    // The args file appears before the script ends, so the child may still be running here.
    // ReapChildren is called until none is left or about five seconds have passed.
    for (int i = 0; i < 500 && app.runningOpeners() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        app.ReapChildren();
    }
    EXPECT_EQ(app.runningOpeners(), 0u);
    EXPECT_EQ(app.openedUrls(), std::vector<std::string>{url});
}

}  // namespace
}  // namespace lf
