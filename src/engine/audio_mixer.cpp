// The real channels: SDL_mixer on the default audio device, mp3 through libmpg123.
// SDL_mixer numbers channels from 0; ours are from 1.
#include <SDL.h>
#include <SDL_mixer.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "audio.h"
#include "audio_channels.h"
#include "quiet_stderr.h"

namespace engine {
namespace {

// The file starts as an mp3, a WAV or an Ogg file does (the formats the mixer decodes for
// us); a file that is something else entirely fails at once, not later at its first play.
bool looksLikeSound(const std::filesystem::path& path, std::string& error) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        error = SDL_GetError();
        return false;
    }
    unsigned char head[12] = {};
    const std::size_t got = SDL_RWread(file, head, 1, sizeof head);
    SDL_RWclose(file);
    const bool id3 = got >= 3 && std::memcmp(head, "ID3", 3) == 0;
    const bool mpegFrame = got >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
    const bool wav = got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
    const bool ogg = got >= 4 && std::memcmp(head, "OggS", 4) == 0;
    if (id3 || mpegFrame || wav || ogg) return true;
    error = "not an mp3, WAV or Ogg file";
    return false;
}

// Sounds are decoded on a worker thread, one after the other in the order they were
// loaded, so decoding every mp3 does not hold up the first frame; a play waits only for its
// own sound.
class MixerChannels : public AudioChannels {
public:
    MixerChannels() : worker_([this] { decodeAll(); }) {}

    ~MixerChannels() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        worker_.join();
        Mix_HaltChannel(-1);
        for (const Sound& sound : sounds_) {
            if (sound.chunk) Mix_FreeChunk(sound.chunk);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void reserve(int count) override { Mix_ReserveChannels(count); }

    bool load(int index, const std::filesystem::path& path, std::string& error) override {
        if (!looksLikeSound(path, error)) return false;
        {
            std::lock_guard lock(mutex_);
            if (static_cast<std::size_t>(index) > sounds_.size()) sounds_.resize(index);
            sounds_[index - 1] = Sound{path, nullptr, false};
            pending_.push_back(index);
        }
        changed_.notify_all();
        return true;
    }

    int play(int index, int loops, int channel) override {
        Mix_Chunk* chunk = decoded(index);
        if (!chunk) return 0;
        int used = Mix_PlayChannel(channel - 1, chunk, loops);
        return used < 0 ? 0 : used + 1;
    }

    void stop(int channel) override { Mix_HaltChannel(channel - 1); }
    void pause(int channel) override { Mix_Pause(channel - 1); }
    void resume(int channel) override { Mix_Resume(channel - 1); }
    bool isPlaying(int channel) const override { return Mix_Playing(channel - 1) != 0; }
    bool isPaused(int channel) const override { return Mix_Paused(channel - 1) != 0; }

private:
    struct Sound {
        std::filesystem::path path;
        Mix_Chunk* chunk = nullptr;
        bool decoded = false;  // tried: chunk stays null when the file does not decode
    };

    Mix_Chunk* decoded(int index) {
        std::unique_lock lock(mutex_);
        if (index < 1 || static_cast<std::size_t>(index) > sounds_.size()) return nullptr;
        changed_.wait(lock, [&] { return sounds_[index - 1].decoded || sounds_[index - 1].path.empty(); });
        return sounds_[index - 1].chunk;
    }

    void decodeAll() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            if (stopping_) return;
            const int index = pending_.front();
            pending_.pop_front();
            const std::filesystem::path path = sounds_[index - 1].path;
            lock.unlock();
            Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
            if (!chunk) std::fprintf(stderr, "brimble: cannot decode sound %s: %s\n", path.c_str(), Mix_GetError());
            lock.lock();
            sounds_[index - 1].chunk = chunk;
            sounds_[index - 1].decoded = true;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Sound> sounds_;
    std::deque<int> pending_;
    bool stopping_ = false;
    std::thread worker_;  // last: starts once everything above exists
};

}  // namespace

std::unique_ptr<AudioChannels> makeMixerChannels(std::string& error) {
    // Finding no card, the sound libraries print a page of their own probing; the error
    // they return says it in one line, which the caller reports.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        error = std::string("no mp3 decoder: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kMixChannels);
    return std::make_unique<MixerChannels>();
}

}  // namespace engine
