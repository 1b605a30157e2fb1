#pragma once
#include <future>
#include <string>
#include <string_view>
#include <vector>

// Proves pictures decode (CheckImageData) on two threads while the caller goes on.
// The bytes must outlive Finish. Start it only after the display is connected: SDL may
// fork a helper then, and a fork while other threads allocate can hang the child.
class PictureProof {
public:
    ~PictureProof();
    // `what` starts the message for this picture, naming it.
    void Add(std::string_view bytes, std::string what);
    void Start();
    // Waits for both threads (proving here if Start was not called). False with the message for the first damaged picture in
    // the order they were added.
    bool Finish(std::string* message);

private:
    struct Item {
        std::string_view Bytes;
        std::string What;
        std::string Error;
    };
    void Prove(const std::vector<std::size_t>& which);

    std::vector<Item> Items;
    std::vector<std::size_t> Halves[2];
    std::future<void> Running[2];
    bool Started = false;
};
