/*
 * Plays short waves through a single SDL output device by adding their samples together in the
 * audio callback. A worker thread opens the device, then loads the waves asked for in the
 * meantime; later loads run on the caller's thread. Playing a slot adds a voice that points into
 * the slot's samples, and the callback advances it until it runs out. Lock guards the slots and
 * the device state, while the device's own lock guards the voices against the callback. Where both
 * are held, Lock is taken first, and the callback takes only the device's.
 */
#include "platform/SoundPlayer.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// The native audio libraries print pages of errors when there is no device; the
// player gets one line from us instead.
class QuietStderr {
public:
    // Flushing first sends text already buffered to the real stderr. The descriptor itself is
    // redirected, so output from C libraries is caught too, for the whole process and not just
    // this thread.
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

SDL_AudioDeviceID OpenDevice(SDL_AudioCallback callback, void* user) {
    SDL_AudioSpec want{};
    want.freq = SoundPlayer::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = callback;
    want.userdata = user;
    // SDL converts to whatever the device takes.
    return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
}

// Returns 0 on failure, which SDL never uses as the id of an opened device. Waking after a rest
// calls OpenDevice alone, because resting closes the device but leaves the subsystem up.
SDL_AudioDeviceID InitAndOpen(SDL_AudioCallback callback, void* user) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    return OpenDevice(callback, user);
}
}  // namespace

void SoundPlayer::Mix(std::int16_t* out, std::size_t n, std::vector<Voice>& voices) {
    std::fill(out, out + n, std::int16_t{0});
    for (Voice& v : voices) {
        // A voice's Pos must not exceed its size, or this unsigned subtraction would wrap. With
        // 100 samples left and n = 2048, only the first 100 outputs change and the voice is then
        // removed.
        const std::size_t take = std::min(n, v.Samples->size() - v.Pos);
        const std::int16_t* in = v.Samples->data() + v.Pos;
        // The sum is computed as int, so 30000 + 10000 gives 40000 and is clamped to 32767 rather
        // than wrapping negative.
        for (std::size_t i = 0; i < take; ++i)
            out[i] = static_cast<std::int16_t>(std::clamp(out[i] + in[i], -32768, 32767));
        v.Pos += take;
    }
    std::erase_if(voices, [](const Voice& v) { return v.Pos >= v.Samples->size(); });
}

// SDL gives the length in bytes: 1024 stereo frames arrive as 4096 bytes, which is n = 2048
// samples. SDL holds the device lock during the call, so Voices needs no other guard here.
void SoundPlayer::Callback(void* self, std::uint8_t* stream, int len) {
    auto* player = static_cast<SoundPlayer*>(self);
    Mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / 2, player->Voices);
}

SoundPlayer::~SoundPlayer() { Finalize(); }

void SoundPlayer::Initialize() {
    // DeviceDone stays set once the worker has finished, so a second call does nothing, even after
    // Finalize.
    if (Worker.joinable() || DeviceDone) return;
    Worker = std::thread([this] {
        SDL_AudioDeviceID dev;
        {
            QuietStderr quiet;
            dev = InitAndOpen(&SoundPlayer::Callback, this);
        }
        if (!dev) {
            // No sound device: run silent on the dummy driver.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
            dev = InitAndOpen(&SoundPlayer::Callback, this);
            std::fprintf(stderr, "sudoku: no sound device; playing silently\n");
        }
        if (dev) SDL_PauseAudioDevice(dev, 0);
        std::vector<std::pair<int, std::string>> pending;
        {
            // Setting DeviceDone and taking the queue under one lock means no load is lost: a Load
            // either queues before the swap or sees the flag and loads by itself.
            std::lock_guard<std::mutex> g(Lock);
            Device = dev;
            Open = dev != 0;
            DeviceDone = true;
            pending.swap(Pending);
        }
        // Runs after the lock is released, because LoadNow takes the same non-recursive mutex.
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
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    SDL_AudioSpec wave{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // The 1 makes SDL close rw, on failure as well, so it is not closed here.
    if (!SDL_LoadWAV_RW(rw, 1, &wave, &buf, &len)) return false;
    SDL_AudioCVT cvt{};
    const int built = SDL_BuildAudioCVT(&cvt, wave.format, wave.channels, wave.freq, AUDIO_S16SYS, 2, kRate);
    std::vector<std::int16_t> samples;
    // built is negative when the format cannot be converted, 0 when it already fits and 1 when
    // conversion is needed. Waves above 64 MiB are rejected.
    if (built >= 0 && len <= 64u << 20) {
        // SDL converts in place, so the buffer needs room for the largest intermediate size. For
        // example, 1000 bytes of 8-bit mono at 11025 Hz grow eightfold: twice for 16 bits, twice
        // for stereo and twice for the rate.
        std::vector<Uint8> work(static_cast<std::size_t>(len) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
        std::memcpy(work.data(), buf, len);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(len);
        if (built == 0 || SDL_ConvertAudio(&cvt) == 0) {
            const int bytes = built == 0 ? static_cast<int>(len) : cvt.len_cvt;
            samples.resize(static_cast<std::size_t>(bytes) / 2);
            std::memcpy(samples.data(), work.data(), samples.size() * 2);
        }
    }
    SDL_FreeWAV(buf);
    if (samples.empty()) return false;
    // Decoding is finished by now, so neither Play nor the callback waits for file work. The
    // device lock keeps the callback from reading the samples while they are replaced.
    std::lock_guard<std::mutex> g(Lock);
    SDL_LockAudioDevice(Device);
    const auto i = static_cast<std::size_t>(slot);
    // A voice still reading the slot's old samples is stopped with them.
    if (Slots.size() > i) std::erase_if(Voices, [&](const Voice& v) { return v.Samples == &Slots[i]; });
    if (Slots.size() <= i) Slots.resize(i + 1);  // a deque: the other slots stay put
    Slots[i] = std::move(samples);
    SDL_UnlockAudioDevice(Device);
    return true;
}

void SoundPlayer::LoadWhenPlayed(int slot, const std::string& path) {
    if (slot < 0) return;
    std::lock_guard<std::mutex> g(Lock);
    WhenPlayed.emplace_back(slot, path);
}

bool SoundPlayer::Holds(int slot) {
    std::lock_guard<std::mutex> g(Lock);
    return slot >= 0 && static_cast<std::size_t>(slot) < Slots.size() && !Slots[static_cast<std::size_t>(slot)].empty();
}

// Runs a postponed load if there is one, then either adds a voice to the open device or queues it
// and starts reopening the device.
void SoundPlayer::Play(int slot) {
    if (Recording) Played.push_back(slot);
    std::string later;
    {
        std::lock_guard<std::mutex> g(Lock);
        const auto it = std::find_if(WhenPlayed.begin(), WhenPlayed.end(), [&](const auto& w) { return w.first == slot; });
        // Until the device is done the entry is kept, so an early Play is silent but does not use
        // up the postponed load. Once taken, the entry is gone even if its file fails to load.
        if (it != WhenPlayed.end() && DeviceDone) {
            later = std::move(it->second);
            WhenPlayed.erase(it);
        }
    }
    // Called without Lock, which Load takes itself. The caller waits while the file is read and
    // converted.
    if (!later.empty()) Load(slot, later);
    std::lock_guard<std::mutex> g(Lock);
    if (!Open || Gone || slot < 0 || static_cast<std::size_t>(slot) >= Slots.size() ||
        Slots[static_cast<std::size_t>(slot)].empty())
        return;
    const Voice voice{&Slots[static_cast<std::size_t>(slot)], 0};
    QuietSince = -1;
    if (Asleep || Waking) {
        // No callback runs until the device is open again.
        if (Voices.size() < kMaxVoices) Voices.push_back(voice);
        // A reopening is already under way; the queued voice starts with it, so no second thread
        // is needed.
        if (Waking) return;
        Asleep = false;
        Waking = true;
        if (Waker.joinable()) Waker.join();  // the last one has already let go of the lock
        Waker = std::thread([this] {
            const SDL_AudioDeviceID dev = OpenDevice(&SoundPlayer::Callback, this);
            {
                std::lock_guard<std::mutex> g(Lock);
                // Device is published before it is unpaused, so the queued voices start from their
                // first sample only once the state is consistent.
                Waking = false;
                Device = dev;
                if (!dev) {
                    Gone = true;  // the device went away: silent from now on
                    Voices.clear();
                }
            }
            if (dev) SDL_PauseAudioDevice(dev, 0);
        });
        return;
    }
    SDL_LockAudioDevice(Device);
    if (Voices.size() < kMaxVoices) Voices.push_back(voice);
    SDL_UnlockAudioDevice(Device);
}

// QuietSince is negative while no silence is being timed, so now must not be negative. If silence
// is first seen at 10.0, a call at 12.9 leaves the device open and one at 13.0 closes it.
void SoundPlayer::Rest(double now) {
    std::lock_guard<std::mutex> g(Lock);
    if (!Open || Gone || Asleep || Waking) return;
    SDL_LockAudioDevice(Device);
    const bool quiet = Voices.empty();
    // Released before closing, since closing waits for the audio thread, which may need this lock.
    // No voice can slip in between, because Play needs Lock.
    SDL_UnlockAudioDevice(Device);
    if (!quiet) {
        QuietSince = -1;
    } else if (QuietSince < 0) {
        QuietSince = now;
    } else if (now - QuietSince >= kRestAfter) {
        SDL_CloseAudioDevice(Device);
        Device = 0;
        Asleep = true;
        QuietSince = -1;
    }
}

bool SoundPlayer::Resting() {
    std::lock_guard<std::mutex> g(Lock);
    return Asleep;
}

// Must be called without Lock: both threads take it before they end, so joining while holding it
// would deadlock.
void SoundPlayer::WaitReady() {
    if (Worker.joinable()) Worker.join();
    if (Waker.joinable()) Waker.join();
}

void SoundPlayer::Finalize() {
    WaitReady();
    std::lock_guard<std::mutex> g(Lock);
    if (!Open) return;
    // Device is 0 during a rest or after a failed reopening. Closing comes before the slots are
    // cleared, because the callback reads samples through pointers into them.
    if (Device) SDL_CloseAudioDevice(Device);
    Device = 0;
    Voices.clear();
    Slots.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Open = false;
}
