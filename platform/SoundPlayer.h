#pragma once
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Wave slots, each played once per call. A slot whose file failed stays silent;
// with no audio device everything is silent. Opening the device can take a tenth of a
// second when there is none to find, so it happens on a worker thread: the window and
// the first frames do not wait for it, and until it is done the slots are silent.
class SoundPlayer {
public:
    ~SoundPlayer();
    // Starts opening the audio device (falling back to silence) in the background.
    void Initialize();
    // Loads a wave into a slot, once the device is open. False when the file is
    // missing or broken (known at once only after the device is open).
    bool Load(int slot, const std::string& path);
    void Play(int slot);
    // Waits for the background work; tests and shutdown use it.
    void WaitReady();
    void Finalize();

    // Every Play call's slot, in order, while Recording is set (tests read it).
    bool Recording = false;
    std::vector<int> Played;

private:
    bool LoadNow(int slot, const std::string& path);
    std::mutex Lock;
    std::thread Worker;
    std::vector<void*> Chunks;
    std::vector<std::pair<int, std::string>> Pending;
    bool DeviceDone = false;
    bool Open = false;
};
