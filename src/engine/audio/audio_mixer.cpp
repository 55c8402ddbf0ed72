// The real channels: SDL_mixer (opened through mixer_library.h) on the default audio
// device, mp3 through libmpg123. SDL_mixer numbers channels from 0; ours are from 1.
#include <SDL.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_channels.h"
#include "engine/audio/mixer_library.h"
#include "engine/base/diagnostics.h"
#include "engine/base/quiet_stderr.h"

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

// A sound file this long is music: it streams from its file through the mixer's one music
// stream instead of being decoded whole (a minute of stereo is about 10 MB decoded), so it
// costs neither the memory nor the wait before its first play.
constexpr std::uintmax_t kStreamedFileBytes = 256 * 1024;

bool isLongSound(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    return !error && bytes >= kStreamedFileBytes;
}

// Short sounds are decoded on a worker thread, one after the other in the order they were
// loaded, so decoding them does not hold up the first frame; a play waits only for its own
// sound. A long sound holds the channel it was played on for as long as the music stream
// plays it; a later long sound takes the stream over.
class MixerChannels : public AudioChannels {
public:
    explicit MixerChannels(const MixerLibrary& mix) : mix_(&mix), worker_([this] { decodeAll(); }) {}

    ~MixerChannels() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        worker_.join();
        mix_->HaltChannel(-1);
        mix_->HaltMusic();
        for (const Sound& sound : sounds_) {
            if (sound.chunk) mix_->FreeChunk(sound.chunk);
            if (sound.music) mix_->FreeMusic(sound.music);
        }
        mix_->CloseAudio();
        mix_->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void reserve(int count) override { reserved_ = mix_->ReserveChannels(count); }

    bool load(int index, const std::filesystem::path& path, std::string& error) override {
        if (!looksLikeSound(path, error)) return false;
        Mix_Music* music = nullptr;
        if (isLongSound(path)) {
            music = mix_->LoadMUS(path.c_str());
            if (!music) {
                error = Mix_GetError();
                return false;
            }
        }
        {
            std::lock_guard lock(mutex_);
            if (static_cast<std::size_t>(index) > sounds_.size()) sounds_.resize(index);
            sounds_[index - 1] = Sound{path, nullptr, music, music != nullptr};
            if (!music) pending_.push_back(index);
        }
        changed_.notify_all();
        return true;
    }

    int play(int index, int loops, int channel) override {
        const Sound* sound = decoded(index);
        if (!sound || (!sound->chunk && !sound->music)) return 0;
        if (channel == 0) channel = freeChannel();
        if (channel == 0) return 0;
        if (sound->music) return playMusic(sound->music, loops, channel);
        if (musicHolds(channel)) mix_->HaltMusic();
        return mix_->PlayChannel(channel - 1, sound->chunk, loops) < 0 ? 0 : channel;
    }

    void stop(int channel) override {
        if (affectsMusic(channel)) mix_->HaltMusic();
        mix_->HaltChannel(channel - 1);
    }
    void pause(int channel) override {
        if (affectsMusic(channel)) mix_->PauseMusic();
        mix_->Pause(channel - 1);
    }
    void resume(int channel) override {
        if (affectsMusic(channel)) mix_->ResumeMusic();
        mix_->Resume(channel - 1);
    }
    bool isPlaying(int channel) const override { return musicHolds(channel) || mix_->Playing(channel - 1) != 0; }
    bool isPaused(int channel) const override {
        return musicHolds(channel) ? mix_->PausedMusic() != 0 : mix_->Paused(channel - 1) != 0;
    }

private:
    struct Sound {
        std::filesystem::path path;
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;  // a long sound, streamed
        bool decoded = false;        // tried: chunk stays null when the file does not decode
    };

    // The stream counts plays the way a channel counts repeats plus one.
    int playMusic(Mix_Music* music, int loops, int channel) {
        mix_->HaltChannel(channel - 1);
        if (mix_->PlayMusic(music, loops < 0 ? -1 : loops + 1) != 0) return 0;
        musicChannel_ = channel;
        return channel;
    }

    bool musicHolds(int channel) const { return channel == musicChannel_ && mix_->PlayingMusic() != 0; }
    bool affectsMusic(int channel) const { return channel == kAllChannels || musicHolds(channel); }

    // The lowest unreserved channel with nothing on it, as the mixer itself would choose,
    // passing over the one the music holds.
    int freeChannel() const {
        for (int channel = reserved_ + 1; channel <= kMixChannels; ++channel) {
            if (!isPlaying(channel)) return channel;
        }
        return 0;
    }

    const Sound* decoded(int index) {
        std::unique_lock lock(mutex_);
        if (index < 1 || static_cast<std::size_t>(index) > sounds_.size()) return nullptr;
        changed_.wait(lock, [&] { return sounds_[index - 1].decoded || sounds_[index - 1].path.empty(); });
        return &sounds_[index - 1];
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
            Mix_Chunk* chunk = mix_->LoadWAV(path.c_str());
            if (!chunk) Diagnostic() << "cannot decode sound " << path.string() << ": " << Mix_GetError();
            lock.lock();
            sounds_[index - 1].chunk = chunk;
            sounds_[index - 1].decoded = true;
            changed_.notify_all();
        }
    }

    const MixerLibrary* mix_;
    int reserved_ = 0;
    int musicChannel_ = 0;  // the channel the last long sound was played on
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
    const MixerLibrary* mix = mixerLibrary(error);
    if (!mix) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if ((mix->Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        error = std::string("no mp3 decoder: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        mix->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix->AllocateChannels(kMixChannels);
    return std::make_unique<MixerChannels>(*mix);
}

}  // namespace engine
