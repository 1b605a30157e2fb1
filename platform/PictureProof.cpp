/*
 * Shares added pictures out between two background checks and reports the first failure in the
 * order of adding. Start sorts the pictures by weight and splits their indexes into two halves;
 * Prove runs once per half and stores errors in the items themselves, which Finish reads after
 * both runs have ended. Add everything before Start, because the runs hold references into the
 * item list and the split is made once.
 */
#include "platform/PictureProof.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <system_error>
#include <utility>

#include "platform/ImageHeader.h"

// Uses wait, not get, so an exception kept from Prove is not rethrown out of a destructor. After
// Finish the futures are no longer valid and are skipped.
PictureProof::~PictureProof() {
    for (auto& run : Running)
        if (run.valid()) run.wait();
}

void PictureProof::Add(std::string_view bytes, std::string what) {
    Items.push_back({bytes, std::move(what), {}});
}

// Both runs write to Items without a lock: an index sits in one half only, so they never touch the
// same Error.
void PictureProof::Prove(const std::vector<std::size_t>& which) {
    for (std::size_t i : which) {
        Item& item = Items[i];
        // Finish takes an empty Error for success, so a failure without a message gets a general
        // one.
        if (!CheckImageData(item.Bytes, &item.Error) && item.Error.empty()) item.Error = "it does not decode";
    }
}

void PictureProof::Start() {
    if (Started) return;
    Started = true;
    // The work is in inflating a PNG's pixels, so each picture weighs its declared size
    // (a JPEG's scans are only walked); heaviest first, each to the lighter half.
    std::vector<std::pair<std::int64_t, std::size_t>> byWork;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        ImageHeader h;
        const bool png = ReadImageHeader(Items[i].Bytes, &h) && h.Kind == ImageHeader::Format::Png;
        byWork.push_back({png ? h.Width * h.Height : 1, i});
    }
    std::sort(byWork.begin(), byWork.end(), std::greater<>());
    std::int64_t work[2] = {0, 0};
    for (const auto& [weight, i] : byWork) {
        // Weights 100, 60, 50 and 1 go to halves 0, 1, 1 and 0, ending at 101 against 110.
        const int half = work[0] <= work[1] ? 0 : 1;
        Halves[half].push_back(i);
        work[half] += weight;
    }
    for (int h = 0; h < 2; ++h) {
        try {
            Running[h] = std::async(std::launch::async, &PictureProof::Prove, this, std::cref(Halves[h]));
        } catch (const std::system_error&) {
            Prove(Halves[h]);  // no thread to be had: here, now
        }
    }
}

bool PictureProof::Finish(std::string* message) {
    Start();
    // Errors may be read only after this loop; get also rethrows whatever a run threw.
    for (auto& run : Running)
        if (run.valid()) run.get();
    for (const Item& item : Items) {
        if (item.Error.empty()) continue;
        if (message) *message = item.What + item.Error + ".";
        return false;
    }
    return true;
}
