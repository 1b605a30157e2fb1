#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Wave slots, each played once per call. A slot whose file failed stays silent;
// with no audio device everything is silent. Opening the device can take a tenth of a
// second when there is none to find, so it happens on a worker thread: the window and
// the first frames do not wait for it, and until it is done the slots are silent.
// The mixing is our own: a few short waves need no mixer library (one that decodes
// every music format costs a dozen milliseconds of start-up and megabytes of memory).
class SoundPlayer {
public:
    // Samples are 16-bit stereo at this rate once loaded.
    static constexpr int kRate = 22050;
    static constexpr int kMaxVoices = 8;

    // A sound playing: its slot's samples, from Pos on.
    struct Voice {
        const std::vector<std::int16_t>* Samples = nullptr;
        std::size_t Pos = 0;
    };
    // Adds the voices into out (n interleaved samples, silence first), clamped to 16
    // bits, and removes the voices that have ended.
    static void Mix(std::int16_t* out, std::size_t n, std::vector<Voice>& voices);

    ~SoundPlayer();
    // Starts opening the audio device (falling back to silence) in the background.
    void Initialize();
    // Loads a wave into a slot, once the device is open. False when the file is
    // missing or broken (known at once only after the device is open).
    bool Load(int slot, const std::string& path);
    // Loads the wave at the slot's first Play instead: a long sound heard seldom holds
    // no memory until then.
    void LoadWhenPlayed(int slot, const std::string& path);
    // The slot has samples in memory.
    bool Holds(int slot);
    void Play(int slot);
    // From the frame loop: after kRestAfter seconds without a sound the device is
    // closed, since an open one keeps a thread busy feeding it silence; the next Play
    // opens it again in the background and its sound starts once it is open.
    static constexpr double kRestAfter = 3.0;
    void Rest(double now);
    bool Resting();
    // Waits for the background work; tests and shutdown use it.
    void WaitReady();
    void Finalize();

    // Every Play call's slot, in order, while Recording is set (tests read it).
    bool Recording = false;
    std::vector<int> Played;

private:
    bool LoadNow(int slot, const std::string& path);
    static void Callback(void* self, std::uint8_t* stream, int len);
    std::mutex Lock;
    std::thread Worker;
    std::thread Waker;  // opens the device again after a rest
    std::deque<std::vector<std::int16_t>> Slots;
    std::vector<Voice> Voices;  // touched under the device's lock
    std::vector<std::pair<int, std::string>> Pending;
    std::vector<std::pair<int, std::string>> WhenPlayed;
    std::uint32_t Device = 0;
    bool DeviceDone = false;
    bool Open = false;     // sounds can play: the device is open, resting or waking
    bool Asleep = false;   // closed for a rest
    bool Waking = false;
    bool Gone = false;     // could not be opened again after a rest
    double QuietSince = -1;
};
