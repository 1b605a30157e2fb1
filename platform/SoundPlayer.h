#pragma once
#include <string>
#include <vector>

// Wave slots, each played once per call. A slot whose file failed stays silent;
// with no audio device everything is silent.
class SoundPlayer {
public:
    ~SoundPlayer();
    // Opens the audio device (falls back to silence). Returns false when silent.
    bool Initialize();
    // Loads a wave into a slot; false (slot silent) when missing or broken.
    bool Load(int slot, const std::string& path);
    void Play(int slot);
    void Finalize();

    // Every Play call's slot, in order, while Recording is set (tests read it).
    bool Recording = false;
    std::vector<int> Played;

private:
    std::vector<void*> Chunks;
    bool Open = false;
};
