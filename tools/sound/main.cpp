// brimble_soundgen --out DIR --work DIR [--lame PATH]: synthesises every sound of the asset
// catalogue to a WAV in the work directory and encodes it to mp3 in DIR with lame.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../catalogue/asset_catalogue.h"
#include "cues.h"
#include "wav.h"

extern char** environ;

namespace {

// Runs lame directly, without a shell, so no file name is ever parsed as a command.
bool encode(const std::string& lame, const std::filesystem::path& wav, const std::filesystem::path& mp3, bool music) {
    std::vector<std::string> args = {lame, "--quiet", "--noreplaygain", "-m", "m", "-b", music ? "128" : "96",
                                     wav.string(), mp3.string()};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, lame.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out, work;
    std::string lame = "lame";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
        else if (std::strcmp(argv[i], "--work") == 0) work = argv[i + 1];
        else if (std::strcmp(argv[i], "--lame") == 0) lame = argv[i + 1];
    }
    if (out.empty() || work.empty()) {
        std::fprintf(stderr, "usage: brimble_soundgen --out DIR --work DIR [--lame PATH]\n");
        return 2;
    }
    std::filesystem::create_directories(out);
    std::filesystem::create_directories(work);
    bool ok = true;
    for (const brimble::assets::SoundSpec& desc : brimble::assets::kSounds) {
        const std::filesystem::path mp3 = out / std::string(desc.file);
        const std::filesystem::path wav = work / (mp3.stem().string() + ".wav");
        const brimble::sound::Buffer buffer = brimble::sound::renderCue(desc.cue);
        if (!brimble::sound::writeWav(wav, buffer)) {
            std::fprintf(stderr, "brimble_soundgen: cannot write %s\n", wav.string().c_str());
            ok = false;
            continue;
        }
        if (!encode(lame, wav, mp3, desc.cue == brimble::assets::Cue::music)) {
            std::fprintf(stderr, "brimble_soundgen: lame could not encode %s\n", mp3.string().c_str());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
