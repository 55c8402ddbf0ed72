// Every image and sound the game ships exists, decodes and has its size or a sensible length,
// and every asset file that the game's code names is among them.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/catalogue/asset_catalogue.h"
#include "asset_files.h"

namespace {

using brimble::testing::assetDir;
using brimble::testing::loadRgba;

TEST(AssetImages, EveryImageAndItsDenseTwinsDecodeAtTheirSizes) {
    for (const auto& desc : brimble::assets::kImages) {
        for (int scale : brimble::assets::kImageScales) {
            const std::string file = brimble::assets::scaledName(desc.file, scale);
            SCOPED_TRACE(file);
            const auto surface = loadRgba(assetDir() / file);
            ASSERT_TRUE(surface) << "cannot decode " << (assetDir() / file) << ": " << IMG_GetError();
            EXPECT_EQ(surface->w, desc.width * scale);
            EXPECT_EQ(surface->h, desc.height * scale);
        }
    }
}

TEST(AssetImages, CatalogueNamesEachFileOnce) {
    std::set<std::string_view> seen;
    for (const auto& desc : brimble::assets::kImages) EXPECT_TRUE(seen.insert(desc.file).second) << desc.file;
    for (const auto& desc : brimble::assets::kSounds) EXPECT_TRUE(seen.insert(desc.file).second) << desc.file;
}

class AssetSounds : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        Uint16 format = 0;
        Mix_QuerySpec(&frequency_, &format, &channels_);
        bytesPerSecond_ = static_cast<double>(frequency_) * channels_ * (SDL_AUDIO_BITSIZE(format) / 8);
    }
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    int frequency_ = 0;
    int channels_ = 1;
    double bytesPerSecond_ = 1;
};

TEST_F(AssetSounds, EverySoundDecodesWithALengthInItsRange) {
    for (const auto& desc : brimble::assets::kSounds) {
        SCOPED_TRACE(std::string(desc.file));
        const std::string file = (assetDir() / std::string(desc.file)).string();
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        ASSERT_NE(chunk, nullptr) << "cannot decode " << file << ": " << Mix_GetError();
        const double seconds = chunk->alen / bytesPerSecond_;
        EXPECT_GE(seconds, desc.minSeconds);
        EXPECT_LE(seconds, desc.maxSeconds);
        // Not silent, and not clipped flat.
        const auto* pcm = reinterpret_cast<const Sint16*>(chunk->abuf);
        int peak = 0;
        for (Uint32 i = 0; i < chunk->alen / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
        EXPECT_GT(peak, 3000);
        EXPECT_LT(peak, 32767);
        Mix_FreeChunk(chunk);
    }
}

// One channel of a decoded sound, as samples.
std::vector<int> firstChannel(const Mix_Chunk* chunk, int channels) {
    const auto* pcm = reinterpret_cast<const Sint16*>(chunk->abuf);
    std::vector<int> samples;
    for (Uint32 i = 0; i + channels <= chunk->alen / 2; i += channels) samples.push_back(pcm[i]);
    return samples;
}

double rmsOf(const std::vector<int>& samples, size_t first, size_t count) {
    double sum = 0;
    for (size_t i = first; i < first + count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / count);
}

// The sounds that loop must not click where their end meets their beginning. The tick has
// died away before its end, so its seam is silence. The tune is rendered round its loop, so
// its end runs on into its beginning: no dip in level at the seam (a fade there would be
// heard as a gap every time round), and no step larger than the music makes nearby.
TEST_F(AssetSounds, LoopingSoundsHaveNoClickAtTheirSeam) {
    enum class Seam { silent, runsOn };
    const struct {
        const char* file;
        Seam seam;
    } loops[] = {{"tic_tic_time_alert.mp3", Seam::silent}, {"background.mp3", Seam::runsOn}};
    for (const auto& loop : loops) {
        SCOPED_TRACE(loop.file);
        Mix_Chunk* chunk = Mix_LoadWAV((assetDir() / loop.file).string().c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const std::vector<int> samples = firstChannel(chunk, channels_);
        Mix_FreeChunk(chunk);
        const size_t count = samples.size(), window = static_cast<size_t>(frequency_) / 500;  // 2 ms
        ASSERT_GT(count, 50 * window);
        if (loop.seam == Seam::silent) {
            for (size_t i : {size_t{0}, size_t{1}, count - 2, count - 1}) EXPECT_LT(std::abs(samples[i]), 600) << i;
            continue;
        }
        EXPECT_GT(rmsOf(samples, count - window, window), 0.5 * rmsOf(samples, count - 2 * window, window));
        EXPECT_GT(rmsOf(samples, 0, window), 0.5 * rmsOf(samples, window, window));
        int nearbyStep = 0;
        for (size_t i = 0; i + 1 < 25 * window; ++i) {
            nearbyStep = std::max(nearbyStep, std::abs(samples[i + 1] - samples[i]));
            nearbyStep = std::max(nearbyStep, std::abs(samples[count - 1 - i] - samples[count - 2 - i]));
        }
        EXPECT_LE(std::abs(samples.front() - samples.back()), nearbyStep);
    }
}

// The RMS of the loudest 50 ms of a decoded sound, as a fraction of full scale.
double loudestWindowRms(const Mix_Chunk* chunk, int frequency) {
    const auto* pcm = reinterpret_cast<const Sint16*>(chunk->abuf);
    const size_t count = chunk->alen / 2, window = static_cast<size_t>(frequency / 20) * 2;
    double sum = 0, best = 0;
    for (size_t i = 0; i < count; ++i) {
        sum += static_cast<double>(pcm[i]) * pcm[i];
        if (i >= window) sum -= static_cast<double>(pcm[i - window]) * pcm[i - window];
        best = std::max(best, sum);
    }
    return std::sqrt(best / std::min(window, count)) / 32768.0;
}

TEST_F(AssetSounds, EffectsAreEvenlyLoudAndTheMusicSitsUnderThem) {
    double quietest = 1, loudest = 0, music = 0;
    for (const auto& desc : brimble::assets::kSounds) {
        Mix_Chunk* chunk = Mix_LoadWAV((assetDir() / std::string(desc.file)).string().c_str());
        ASSERT_NE(chunk, nullptr) << desc.file << ": " << Mix_GetError();
        const double rms = loudestWindowRms(chunk, frequency_);
        Mix_FreeChunk(chunk);
        if (desc.cue == brimble::assets::Cue::music) {
            music = rms;
            continue;
        }
        quietest = std::min(quietest, rms);
        loudest = std::max(loudest, rms);
    }
    // Within 4 dB of each other, and the tune's loudest moment at least 3 dB under the quietest effect.
    EXPECT_LT(20 * std::log10(loudest / quietest), 4.0);
    EXPECT_LT(20 * std::log10(music / quietest), -3.0);
}

// File names in string literals of the game's sources, like "next.png" or "Box_hit.mp3".
std::set<std::string> assetNamesInGameCode() {
    const std::regex literal(R"re("([^"\\\n]*[A-Za-z0-9_)\-]\.(png|mp3))")re");
    std::set<std::string> names;
    const std::filesystem::path root = std::filesystem::path(BRIMBLE_SOURCE_DIR) / "src" / "game";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    return names;
}

TEST(AssetImages, EveryAssetNamedInTheGameCodeExists) {
    // The spot advert's picture is downloaded at run time into the temporary directory.
    const std::set<std::string> downloaded = {"spotad.png"};
    const std::set<std::string> names = assetNamesInGameCode();
    EXPECT_FALSE(names.empty());
    for (const std::string& name : names) {
        if (downloaded.count(name)) continue;
        EXPECT_TRUE(std::filesystem::exists(assetDir() / name)) << name << " is named in src/game but missing";
        if (!name.ends_with(".png")) continue;
        for (int scale : brimble::assets::kImageScales) {
            EXPECT_TRUE(std::filesystem::exists(assetDir() / brimble::assets::scaledName(name, scale)))
                << name << " has no @" << scale << "x twin";
        }
    }
}

}  // namespace
