#include "platform/SoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {
// The native audio libraries print pages of errors when there is no device; the
// player gets one line from us instead.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        Saved = dup(2);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, 2);
            close(null);
        }
    }
    ~QuietStderr() {
        if (Saved >= 0) {
            dup2(Saved, 2);
            close(Saved);
        }
    }

private:
    int Saved = -1;
};

bool OpenDevice() {
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) == 0;
}
}  // namespace

SoundPlayer::~SoundPlayer() { Finalize(); }

void SoundPlayer::Initialize() {
    if (Worker.joinable() || DeviceDone) return;
    Worker = std::thread([this] {
        bool open;
        {
            QuietStderr quiet;
            open = OpenDevice();
        }
        if (!open) {
            // No sound device: run silent on the dummy driver.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
            open = OpenDevice();
            std::fprintf(stderr, "sudoku: no sound device; playing silently\n");
        }
        std::vector<std::pair<int, std::string>> pending;
        {
            std::lock_guard<std::mutex> g(Lock);
            Open = open;
            DeviceDone = true;
            pending.swap(Pending);
        }
        for (const auto& [slot, path] : pending) LoadNow(slot, path);
    });
}

bool SoundPlayer::Load(int slot, const std::string& path) {
    if (slot < 0) return false;
    {
        std::lock_guard<std::mutex> g(Lock);
        if (!DeviceDone) {
            Pending.emplace_back(slot, path);
            return true;
        }
    }
    return LoadNow(slot, path);
}

bool SoundPlayer::LoadNow(int slot, const std::string& path) {
    if (!Open) return false;
    // Probe the file first: SDL_mixer's own message does not say why a file failed.
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk) return false;
    std::lock_guard<std::mutex> g(Lock);
    const auto i = static_cast<size_t>(slot);
    if (Chunks.size() <= i) Chunks.resize(i + 1, nullptr);
    if (Chunks[i]) Mix_FreeChunk(static_cast<Mix_Chunk*>(Chunks[i]));
    Chunks[i] = chunk;
    return true;
}

void SoundPlayer::Play(int slot) {
    if (Recording) Played.push_back(slot);
    std::lock_guard<std::mutex> g(Lock);
    if (slot < 0 || static_cast<size_t>(slot) >= Chunks.size() || !Chunks[static_cast<size_t>(slot)]) return;
    Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(Chunks[static_cast<size_t>(slot)]), 0);
}

void SoundPlayer::WaitReady() {
    if (Worker.joinable()) Worker.join();
}

void SoundPlayer::Finalize() {
    WaitReady();
    std::lock_guard<std::mutex> g(Lock);
    if (!Open) return;
    Mix_HaltChannel(-1);
    for (void* c : Chunks)
        if (c) Mix_FreeChunk(static_cast<Mix_Chunk*>(c));
    Chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Open = false;
}
