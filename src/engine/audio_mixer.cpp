// The real channels: SDL_mixer on the default audio device, mp3 through libmpg123.
// SDL_mixer numbers channels from 0; ours are from 1.
#include <SDL.h>
#include <SDL_mixer.h>

#include <vector>

#include "audio.h"
#include "audio_channels.h"
#include "quiet_stderr.h"

namespace engine {
namespace {

class MixerChannels : public AudioChannels {
public:
    ~MixerChannels() override {
        Mix_HaltChannel(-1);
        for (Mix_Chunk* chunk : chunks_) {
            if (chunk) Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void reserve(int count) override { Mix_ReserveChannels(count); }

    bool load(int index, const std::filesystem::path& path, std::string& error) override {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            error = Mix_GetError();
            return false;
        }
        if (static_cast<std::size_t>(index) > chunks_.size()) chunks_.resize(index, nullptr);
        chunks_[index - 1] = chunk;
        return true;
    }

    int play(int index, int loops, int channel) override {
        if (index < 1 || static_cast<std::size_t>(index) > chunks_.size() || !chunks_[index - 1]) return 0;
        int used = Mix_PlayChannel(channel - 1, chunks_[index - 1], loops);
        return used < 0 ? 0 : used + 1;
    }

    void stop(int channel) override { Mix_HaltChannel(channel - 1); }
    void pause(int channel) override { Mix_Pause(channel - 1); }
    void resume(int channel) override { Mix_Resume(channel - 1); }
    bool isPlaying(int channel) const override { return Mix_Playing(channel - 1) != 0; }
    bool isPaused(int channel) const override { return Mix_Paused(channel - 1) != 0; }

private:
    std::vector<Mix_Chunk*> chunks_;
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
