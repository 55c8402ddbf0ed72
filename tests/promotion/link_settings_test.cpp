// The default settings file: every address and identifier present, of the right form,
// on example domains only.
#include "game/kit/link_settings.h"
#include "game/kit/user_secrets.h"

#include <fstream>
#include <regex>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

bool onExampleDomain(const std::string& url) {
    static const std::regex form(R"(^https://([a-z0-9-]+\.)*example\.(com|net|org)(/.*)?$)");
    return std::regex_match(url, form);
}

TEST(DefaultLinkSettings, HoldEveryValueInItsForm) {
    std::string error;
    // The path starts from the source directory fixed at build time, so the test does not depend
    // on the directory it is run from.
    auto links = game::loadLinkSettings(std::string(BRIMBLE_SOURCE_DIR) + "/config/links.json", &error);
    // Everything below dereferences links, so a failed load has to end the test here, with the
    // loader's own message.
    ASSERT_TRUE(links) << error;
    EXPECT_TRUE(std::regex_match(links->socialAppId, std::regex("[0-9]{15}")));
    EXPECT_TRUE(std::regex_match(links->advertAppId, std::regex("[0-9a-f]{24}")));
    EXPECT_TRUE(std::regex_match(links->advertAppSignature, std::regex("[0-9a-f]{40}")));
    EXPECT_TRUE(std::regex_match(links->storePackageName, std::regex(R"([a-z]+(\.[a-z0-9]+)+)")));
    EXPECT_NE(links->storeRatingPageTemplate.find("{package}"), std::string::npos);
    EXPECT_GT(links->connectivityTimeoutMs, 0);
    for (const std::string* url : {&links->storePageUrl, &links->storeShortLink, &links->sharePictureUrl,
                                   &links->socialGraphUrl, &links->storeRatingPageTemplate, &links->publisherPageUrl,
                                   &links->microblogShareUrl, &links->spotAdFeedUrl, &links->connectivityProbeUrl}) {
        EXPECT_TRUE(onExampleDomain(*url)) << *url;
    }
    EXPECT_TRUE(links->microblogShareUrl.ends_with("/share"));
    // Exactly six entries, together with the lookups of bottomBanner1 to bottomBanner6 below,
    // leaves no room for a banner under another name.
    ASSERT_EQ(links->bannerStoreUrls.size(), 6u);
    for (int k = 1; k <= 6; ++k) {
        const auto& byPlatform = links->bannerStoreUrls.at("bottomBanner" + std::to_string(k));
        for (const char* platform : {"android", "kindle", "iphone", "ipad"}) {
            // Checked before at(), which would throw on a missing platform and hide which banner
            // lacks it.
            ASSERT_TRUE(byPlatform.count(platform)) << k << " " << platform;
            EXPECT_TRUE(onExampleDomain(byPlatform.at(platform))) << byPlatform.at(platform);
        }
    }
}

TEST(DefaultLinkSettings, MissingOrDamagedFileIsReported) {
    std::string error;
    EXPECT_FALSE(game::loadLinkSettings("/nonexistent/links.json", &error));
    EXPECT_FALSE(error.empty());
    // The process id in the name keeps test runs going on at the same time from sharing the file.
    auto damaged = std::filesystem::temp_directory_path() / ("brimble-links-" + std::to_string(getpid()) + ".json");
    std::ofstream(damaged) << "{\"storePageUrl\": ";
    // Emptied so that the message checked next must come from the second load and not from the
    // first.
    error.clear();
    EXPECT_FALSE(game::loadLinkSettings(damaged, &error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove(damaged);
}

TEST(DefaultUserSecrets, LiveInTheUsersConfigurationDirectory) {
    // The values are copied because the pointers from getenv may not survive the setenv calls
    // below. Later on, savedConfig serves only to tell whether the variable was set at all.
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    std::string config = savedConfig ? savedConfig : "";

    // With both variables available XDG_CONFIG_HOME decides; once it is unset, the path falls back
    // to .config under HOME.
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(game::defaultUserSecretsFile(), std::filesystem::path("/cfg/brimble/secrets.json"));
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(game::defaultUserSecretsFile(), std::filesystem::path("/home/player/.config/brimble/secrets.json"));

    setenv("HOME", savedHome.c_str(), 1);
    // The variable is unset at this point, so it needs restoring only if it had a value before.
    if (savedConfig) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
}

}  // namespace

// Values too large for an int must stop at 2147483647. The last case is 2^64 - 1, which would turn
// into -1 as a signed 64-bit number and so look like a value that is not positive.
TEST(LinkSettingsTimeout, WideValuesAreBoundedNotWrapped) {
    struct Case {
        std::string value;
        int expected;
    };
    const Case cases[] = {
        {"500", 500},
        {"-7", 0},                          // not positive: the probe falls back to its default
        {"4294967297", 2147483647},         // 2^32 + 1 would wrap to 1 ms
        {"18446744073709551615", 2147483647},
    };
    for (const auto& c : cases) {
        // mkstemp writes the final name over the X's, so the path has to be a writable array. The
        // descriptor is closed at once because the stream opens the file by name.
        char path[] = "/tmp/brimble-links-XXXXXX";
        int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        close(fd);
        std::ofstream(path) << "{\"connectivityTimeoutMs\": " << c.value << "}";
        std::string error;
        auto links = game::loadLinkSettings(path, &error);
        // Removed before the assertion, so a failed load does not leave the file behind.
        std::remove(path);
        ASSERT_TRUE(links) << c.value << ": " << error;
        EXPECT_EQ(links->connectivityTimeoutMs, c.expected) << c.value;
    }
}
