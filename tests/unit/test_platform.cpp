/*
 * Tests the platform layer: frame timing, asset archives, fonts, picture headers and codecs, the
 * canvas, files, the shell and sound. Timing tests drive a fake clock by hand, so simulated
 * minutes cost no real time; the file, archive and shell tests work in temporary folders that
 * delete themselves. The helpers build PNG, JPEG, font, wave and archive bytes by hand, so a test
 * can damage a known byte and expect a clean refusal. Some state is shared by the whole process:
 * the shell test puts PATH back, while the sound tests leave SDL_AUDIODRIVER set to the dummy
 * driver.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <zlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/AssetArchive.h"
#include "platform/Checksum.h"
#include "platform/Canvas.h"
#include "platform/Files.h"
#include "platform/Font.h"
#include "platform/ImageHeader.h"
#include "platform/FrameTimer.h"
#include "platform/ImageList.h"
#include "platform/PictureCodec.h"
#include "platform/Keyboard.h"
#include "platform/Shell.h"
#include "platform/SoundPlayer.h"
#include "tests/unit/png_chunks.h"

namespace {

// A clock that moves only when a test adds to T or when the timer under test sleeps. Sleep
// advances T by exactly the time asked for, so a wait ends at once and without the jitter of a
// real one.
class FakeClock : public Clock {
public:
    // Fake time in seconds; tests add to it directly to stand for work done or time passed.
    double T = 100.0;
    double Slept = 0;
    // Counts the calls of Sleep, which lets a test see that the frame cap really sleeps instead of
    // spinning on Now.
    int Sleeps = 0;
    double Now() override { return T; }
    void Sleep(double s) override {
        T += s;
        Slept += s;
        ++Sleeps;
    }
};

// Runs frames at a requested rate for `seconds` of fake time; returns steps run.
int RunFrames(FakeClock& clock, FrameTimer& timer, double fps, double seconds, bool input = false) {
    int steps = 0;
    const double end = clock.T + seconds;
    // The end is compared with the clock, not with a frame count, because NextFrame may sleep and
    // move T as well. The last frame can overrun the end a little, which is why callers allow a
    // difference of 2 steps.
    while (clock.T < end) {
        steps += timer.NextFrame(input);
        clock.T += 1.0 / fps;  // the frame's own work
    }
    return steps;
}

}  // namespace

// Ten seconds at 60 steps a second are 600 steps whatever the drawing rate. At 30 frames/s a call
// has to return 2 steps on average; at 250 frames/s the 4 ms of work is shorter than the cap's 10
// ms, so the timer sleeps the rest and the loop runs at about 100 frames/s.
TEST(FrameTimer, SixtyStepsASecondAtAnyFrameRate) {
    for (double fps : {30.0, 60.0, 100.0, 250.0}) {
        FakeClock clock;
        FrameTimer timer(clock);
        const int steps = RunFrames(clock, timer, fps, 10.0);
        EXPECT_NEAR(steps, 600, 2) << "at " << fps << " frames/s";
    }
}

TEST(FrameTimer, CapsFramesByDrawingNoFasterThanOneHundredASecond) {
    FakeClock clock;
    FrameTimer timer(clock);
    // This call comes before time moves, so the frames counted below start from a settled timer.
    timer.NextFrame();
    int frames = 0;
    const double start = clock.T;
    while (clock.T - start < 1.0) {
        timer.NextFrame();  // no work between frames: only the cap holds them back
        ++frames;
    }
    EXPECT_NEAR(frames, 100, 1);
    // About 100 frames fit in the second, and since no other work moves the clock, nearly every
    // one of them must have slept. A cap that spun on Now would never end here, as the fake clock
    // stands still without a sleep.
    EXPECT_GT(clock.Sleeps, 90);
}

TEST(FrameTimer, StallIsCaughtUpWithAtMostThirtyTwoSteps) {
    FakeClock clock;
    FrameTimer timer(clock);
    timer.NextFrame();
    // Five seconds are 300 steps overdue, far more than the 32 that one call may return. The rest
    // must be dropped, or the game would race to catch up after a stall.
    clock.T += 5.0;
    EXPECT_EQ(timer.NextFrame(), 32);
    clock.T += 1.0 / 60 * 1.5;
    // The fraction left after the cap is not allowed to grow beyond it.
    EXPECT_LE(timer.NextFrame(), 2);
}

TEST(FrameTimer, FractionIsCarried) {
    FakeClock clock;
    FrameTimer timer(clock);
    timer.NextFrame();
    // 0.6 of a step is 0.6 / 60 = 0.01 s, exactly the shortest frame the cap allows, so the timer
    // adds no sleep of its own that would disturb the fractions checked here.
    clock.T += 0.6 / 60;  // 0.6 of a step: none yet
    EXPECT_EQ(timer.NextFrame(), 0);
    EXPECT_NEAR(timer.Accumulator(), 0.6, 1e-9);
    clock.T += 0.6 / 60;  // 1.2 in all: one step, 0.2 kept
    EXPECT_EQ(timer.NextFrame(), 1);
    EXPECT_NEAR(timer.Accumulator(), 0.2, 1e-9);
}

// Rest tells the timer that the coming time needs no steps. Steps that fall into it are counted in
// StepsRested instead of being returned, yet the fraction of a step survives, so the steps after
// the rest fall on the same beat as before it.
TEST(FrameTimer, ARestCountsTheStepsSleptThroughAndKeepsThePhase) {
    FakeClock clock;
    FrameTimer timer(clock);
    timer.NextFrame();
    // 1.2 steps pass: one is run and 0.2 is kept, so the next step is due after another 0.8 of a
    // period.
    clock.T += 1.2 / 60;
    EXPECT_EQ(timer.NextFrame(), 1);
    EXPECT_NEAR(timer.NextStepAt(), clock.T + 0.8 / 60, 1e-9);
    timer.Rest();
    clock.T += 10.0;  // 600 steps with nothing to do
    EXPECT_EQ(timer.NextFrame(), 0);
    EXPECT_EQ(timer.StepsRested, 600);
    EXPECT_NEAR(timer.Accumulator(), 0.2, 1e-6);
    // Moving the clock to the announced time must make exactly one step due; a caller can
    // therefore sleep until NextStepAt without waking too early. StepsRun is then 2, as the 600
    // rested steps are not part of it.
    clock.T = timer.NextStepAt();
    EXPECT_EQ(timer.NextFrame(), 1);
    EXPECT_EQ(timer.StepsRun, 2);
    // A step nearly due still waits for the frame cap.
    clock.T += 0.9 / 60;
    EXPECT_EQ(timer.NextFrame(), 0);
    // Only 0.1 of a period, about 1.7 ms, is missing to the next step, but a frame may not follow
    // the last one within 10 ms, so the later of the two times is reported.
    EXPECT_NEAR(timer.NextStepAt(), clock.T + 0.01, 1e-9);
}

TEST(FrameTimer, InputTakesOneStepEarlyAndTheRateStays) {
    FakeClock clock;
    FrameTimer timer(clock);
    timer.NextFrame();
    // 1.05 periods give one step and leave 0.05. After 0.6 more the fraction is 0.65, so the next
    // step would be due in 0.35 of a period.
    clock.T += 1.05 / 60;
    EXPECT_EQ(timer.NextFrame(), 1);
    clock.T += 0.6 / 60;
    EXPECT_EQ(timer.NextFrame(true), 1);  // not due for another 0.35 of a period
    // Counted in periods: the early step above leaves the timer at 0.65 - 1 = -0.35. The cap then
    // sleeps 10 ms, or 0.6, giving 0.25, and a second early step leaves -0.75. After the next
    // sleep it is at -0.15, and a third step would put it more than one period ahead, so it is
    // refused.
    EXPECT_EQ(timer.NextFrame(true), 1);
    EXPECT_EQ(timer.NextFrame(true), 0);  // one period ahead at the most
    // Input every frame at 100 frames a second still gets 60 steps a second.
    EXPECT_NEAR(RunFrames(clock, timer, 100, 10.0, true), 600, 2);
    timer.Rest();
    clock.T += 5.0;
    // The five seconds rested are not returned as steps; the single step is the one that input
    // asks for.
    EXPECT_EQ(timer.NextFrame(true), 1);  // input after a rest is seen at once
}

// FramesPassed answers how many frames of the 100 a second have gone by since the last call, even
// if far fewer were drawn. At 0.5 draws a second each call returns about 200, and 20 seconds add
// up to 2000 at each rate tried, so animations counted in frames keep their speed.
TEST(FrameTimer, FramesPassedCountsTheCapsFramesWhateverTheDrawingRate) {
    for (double fps : {100.0, 60.0, 7.0, 0.5}) {
        FakeClock clock;
        FrameTimer timer(clock);
        // Called once before time moves, so that the sum below covers only the 20 seconds of the
        // loop.
        timer.FramesPassed();
        long long frames = 0;
        // The small margin keeps rounding in the repeated additions from letting one more pass
        // through, which at 0.5 draws a second would add 200 frames.
        for (double t = 0; t < 20.0 - 1e-9; t += 1.0 / fps) {
            clock.T += 1.0 / fps;
            frames += timer.FramesPassed();
        }
        EXPECT_NEAR(static_cast<double>(frames), 2000, 1) << fps << " draws/s";
    }
    FakeClock clock;
    FrameTimer timer(clock);
    timer.FramesPassed();
    // 0.255 s hold 25 whole frames of 10 ms and 5 ms of the next. Those 5 ms are carried, so the
    // 100th frame from here comes after 1 - 0.005 = 0.995 s.
    clock.T += 0.255;
    EXPECT_EQ(timer.FramesPassed(), 25);
    EXPECT_NEAR(timer.FramesAt(100), clock.T + 0.995, 1e-9);
}

// Due is true once when the interval has run out and starts a new wait by being asked. Thirty
// missed seconds give a single true and not thirty in a row, so the work it guards is not repeated
// in a burst after a suspend.
TEST(IntervalTimer, OncePerSecondWithoutBursts) {
    FakeClock clock;
    IntervalTimer t(clock, 1.0);
    EXPECT_FALSE(t.Due());
    clock.T += 0.999;
    EXPECT_FALSE(t.Due());
    clock.T += 0.001;
    EXPECT_TRUE(t.Due());
    EXPECT_FALSE(t.Due());
    clock.T += 30;  // machine suspended
    EXPECT_TRUE(t.Due());
    EXPECT_FALSE(t.Due());
}

// ---- asset archive ----

namespace {
// A fresh folder for one test, removed with all its contents when the object goes out of scope,
// also when an ASSERT leaves the test early.
struct TempDir {
    std::string Path;
    TempDir() {
        // mkdtemp replaces the X characters in place, so the name must be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/sudoku-test-XXXXXX";
        Path = mkdtemp(tmpl);
    }
    ~TempDir() {
        // The error code overload is used because remove_all would otherwise throw on failure, and
        // an exception leaving a destructor ends the program.
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
};

// Writes an archive with the given keys and kinds, numbered from 0 in list order. Each record is
// 10 x 10 with a 10 x 10 pattern and holds the single byte A with its matching checksum, so tests
// can compare Data with "A". Keys and kinds are pasted into the SQL and must not contain a quote.
// The function returns void because ASSERT_EQ needs that; a failed assert leaves only this helper.
void MakeArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& recs) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db,
                 "CREATE TABLE records(ord INTEGER PRIMARY KEY, key TEXT UNIQUE COLLATE NOCASE, kind TEXT,"
                 " width INT, height INT, pattern_w INT, pattern_h INT, crc32 INT, data BLOB)",
                 nullptr, nullptr, nullptr);
    int ord = 0;
    for (const auto& [key, kind] : recs) {
        const std::string sql = "INSERT INTO records VALUES(" + std::to_string(ord++) + ",'" + key + "','" +
                                kind + "',10,10,10,10," + std::to_string(Crc32("A")) + ",x'41')";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}
}  // namespace

// Archives already packed hold the zip CRC-32: the check value of its catalogue, and
// of the empty input.
TEST(Checksum, IsTheZipCrc32) {
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
}

TEST(AssetArchive, ReadsRecordsInOrderAndFindsKeysIgnoringCase) {
    TempDir dir;
    const std::string path = dir.Path + "/data.asdb";
    // The keys are deliberately not in alphabetical order: b.font must stay ahead of a.font, which
    // shows that records come back by their number and not by key.
    MakeArchive(path, {{"b.font", "font"}, {"Cur.image", "image"}, {"a.font", "font"}, {"help.txt", "text"}});
    AssetArchive a;
    std::string err;
    ASSERT_TRUE(a.Open(path, &err)) << err;
    ASSERT_EQ(a.Records().size(), 4u);
    EXPECT_EQ(a.Records()[0].Key, "b.font");
    EXPECT_EQ(a.Records()[2].Key, "a.font");
    ASSERT_NE(a.Find("cur.IMAGE"), nullptr);
    EXPECT_EQ(a.Find("cur.IMAGE")->Kind, "image");
    EXPECT_EQ(a.Find("missing.image"), nullptr);
    EXPECT_EQ(a.ReadText("HELP.TXT"), "A");
    // A missing text reads as empty without an error, so a caller that must tell a missing record
    // from an empty one has to use Find, which gives a null pointer.
    EXPECT_EQ(a.ReadText("nothing.txt"), "");
}

// A released record is read again by its key (any case), checked as on opening.
TEST(AssetArchive, ARecordIsReadAgainOnlyWhenItStillMatchesItsChecksum) {
    TempDir dir;
    const std::string path = dir.Path + "/data.asdb";
    MakeArchive(path, {{"bg1.image", "image"}, {"bg2.image", "image"}});
    AssetArchive a;
    std::string err;
    ASSERT_TRUE(a.Open(path, &err)) << err;
    // Drops the bytes of the image records held in memory, so ReadAgain below has to get them from
    // the file.
    a.ReleaseData("image");
    // The marker shows both outcomes: a successful read replaces it, and a failed one must leave
    // it untouched.
    std::string data = "before";
    EXPECT_TRUE(a.ReadAgain("BG1.image", &data, &err)) << err;
    EXPECT_EQ(data, "A");

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The record now holds the two bytes BC but keeps the checksum of A. The archive was opened
    // before this change, so only a check made at the time of reading again can notice it.
    sqlite3_exec(db, "UPDATE records SET data = x'4243' WHERE key = 'bg2.image'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Besides the changed record, these are an unknown key, an empty one and one that holds SQL.
    // Pasted into a query, the last would match the intact bg1.image; taken as a plain key it
    // matches nothing and must fail like the others.
    for (const char* key : {"bg2.image", "bg3.image", "", "bg1.image' OR '1'='1"}) {
        SCOPED_TRACE(key);
        data = "before";
        err.clear();
        EXPECT_FALSE(a.ReadAgain(key, &data, &err));
        EXPECT_EQ(data, "before");
        EXPECT_FALSE(err.empty());
    }
}

// A game at one scale reads only that scale's data: the other's records are listed by
// size, and their bytes (damaged or not) are read only when asked for.
TEST(AssetArchive, KindsLeftForLaterAreReadOnlyWhenAskedFor) {
    TempDir dir;
    const std::string path = dir.Path + "/data.asdb";
    // The record to be damaged, bg.image@2x, lies between two sound ones that are also left for
    // later, so the test sees whether reading goes on past the damage.
    MakeArchive(path, {{"cur.image", "image"}, {"cur.image@2x", "image@2x"}, {"bg.image@2x", "image@2x"},
                       {"a.font@2x", "font@2x"}, {"help.txt", "text"}, {"sans.ttf", "fontfile"}});
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "UPDATE records SET data = x'4243' WHERE key = 'bg.image@2x'", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    AssetArchive a;
    std::string err;
    // The listed kinds are catalogued with their sizes, but their bytes are neither read nor
    // checked, so Open succeeds in spite of the damaged record.
    ASSERT_TRUE(a.Open(path, &err, {"image@2x", "font@2x", "fontfile"})) << err;
    ASSERT_EQ(a.Records().size(), 6u);
    for (const AssetRecord& r : a.Records()) {
        SCOPED_TRACE(r.Key);
        EXPECT_EQ(r.Width, 10);
        // Data is empty exactly for the kinds left for later. Kinds are compared whole: leaving
        // out image@2x must not leave out image.
        EXPECT_EQ(r.Data.empty(), r.Kind != "image" && r.Kind != "text");
    }
    // One bad record makes the call fail and is named in the message, yet the other records of the
    // kinds asked for are loaded all the same, as the next lines check.
    EXPECT_FALSE(a.ReadLater(&err, {"image@2x", "font@2x"}));
    EXPECT_NE(err.find("\"bg.image@2x\""), std::string::npos) << err;
    EXPECT_EQ(a.Find("cur.image@2x")->Data, "A");
    EXPECT_EQ(a.Find("a.font@2x")->Data, "A");
    EXPECT_EQ(a.Find("bg.image@2x")->Data, "") << "damaged bytes are not kept";
    EXPECT_EQ(a.Find("cur.image")->Data, "A");
    EXPECT_EQ(a.Find("sans.ttf")->Data, "") << "a kind not asked for stays for later";
    // Without a list of kinds, what is still waiting gets read, here sans.ttf. The call succeeds
    // although bg.image@2x failed earlier, so a record found damaged is not reported a second
    // time.
    EXPECT_TRUE(a.ReadLater(&err)) << err;
    EXPECT_EQ(a.Find("sans.ttf")->Data, "A");
}

TEST(AssetArchive, MissingOrDamagedFileIsReportedByName) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string contents;  // empty: no file
    } cases[] = {
        {"missing.asdb", ""},
        {"garbage.asdb", std::string(4096, 'x')},
        {"truncated.asdb", "SQLite format 3"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.Path + "/" + c.name;
        if (!c.contents.empty()) std::ofstream(path, std::ios::binary) << c.contents;
        AssetArchive a;
        std::string err;
        EXPECT_FALSE(a.Open(path, &err)) << c.name;
        // The message must contain the full path, so that the user learns which file is missing or
        // broken.
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_TRUE(a.Records().empty());
    }
    // A folder named like the archive is not an archive.
    AssetArchive a;
    std::string err;
    EXPECT_FALSE(a.Open(dir.Path, &err));
}

// Each case spoils one thing in an otherwise good archive. Open must refuse the whole archive,
// name the culprit and keep no records, not even the sound ones, so callers never work with half
// an archive.
TEST(AssetArchive, DamageInARecordOrAnOversizedFileIsFoundOnOpening) {
    struct Case {
        const char* name;
        const char* sql;     // run on a good archive; nullptr: none
        long long truncate;  // grows the file to this size (sparse); 0: none
        const char* named;   // what the message names
    } cases[] = {
        {"one byte changed", "UPDATE records SET data = x'42' WHERE key = 'Cur.image'", 0, "\"Cur.image\""},
        {"checksum wiped", "UPDATE records SET crc32 = NULL WHERE key = 'help.txt'", 0, "\"help.txt\""},
        {"bytes cut off", "UPDATE records SET data = x'' WHERE key = 'a.font'", 0, "\"a.font\""},
        {"far too large", nullptr, AssetArchive::kMaxBytes + 1, "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.Path + "/data.asdb";
        MakeArchive(path, {{"Cur.image", "image"}, {"a.font", "font"}, {"help.txt", "text"}});
        if (c.sql) {
            // The change is made through SQLite itself, so the file stays a well-formed database
            // and only the comparison with the stored checksum can find the damage.
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        if (c.truncate) {
            // Growing a file this way leaves a hole that takes no disk space on common file
            // systems, so a size just over kMaxBytes can be tested without writing that much.
            ASSERT_EQ(truncate(path.c_str(), c.truncate), 0);
        }
        AssetArchive a;
        std::string err;
        EXPECT_FALSE(a.Open(path, &err));
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
        EXPECT_TRUE(a.Records().empty());
    }
}

TEST(AssetArchive, SqliteFileWithoutTheTableIsDamaged) {
    TempDir dir;
    const std::string path = dir.Path + "/other.asdb";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    AssetArchive a;
    std::string err;
    // The file is a valid database, so opening it works; it is the missing records table that has
    // to make Open fail.
    EXPECT_FALSE(a.Open(path, &err));
}

// ---- fonts ----

namespace {
// The first 24 bytes of a PNG: all a header reader sees.
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
    // The length 16 is given because the literal contains zero bytes, at which a plain C string
    // would end: 8 bytes of signature, 4 of chunk length (13) and 4 of chunk type.
    std::string b("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    // PNG stores numbers with the highest byte first, so 800 becomes 00 00 03 20. Width and height
    // bring the total to 24 bytes.
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((v >> shift) & 0xFF));
    return b;
}

// A JPEG's segments up to its frame header: SOI, APP0, a DHT, then SOFn of w x h.
std::string JpegHeader(unsigned w, unsigned h, unsigned char sof = 0xC0) {
    std::string b = "\xFF\xD8";
    // The segment length 0x0010 counts its own two bytes but not the marker, so the segment takes
    // 2 + 16 = 18 bytes in all. A reader must skip by that length to reach the next marker.
    b += std::string("\xFF\xE0\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 18);
    b += std::string("\xFF\xC4\x00\x03\x00", 5);
    // The marker byte is chosen by the caller: 0xC0 is a baseline picture and 0xC2 a progressive
    // one. The length 0x0011 = 17 covers itself, the sample depth, height, width, the component
    // count and three components of 3 bytes each.
    b += std::string("\xFF") + static_cast<char>(sof) + std::string("\x00\x11\x08", 3);
    // The frame header holds the height before the width, the opposite of PNG, so a reader that
    // mixed them up would fail on the 640 x 480 case.
    for (unsigned v : {h, w}) {
        b.push_back(static_cast<char>(v >> 8));
        b.push_back(static_cast<char>(v & 0xFF));
    }
    b += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return b;
}

std::string FontBlob(float lineHeight, std::vector<std::pair<unsigned char, float>> glyphs,
                     std::string png = PngHeader(64, 64), std::int16_t glyphW = 5, std::int16_t glyphH = 7) {
    // Builds a font record: the tag LFN1, the line height, the glyph count, 18 bytes for each
    // glyph, then the size of the atlas and its bytes. Numbers are copied as they lie in memory,
    // so their byte order is that of the machine running the test.
    std::string b = "LFN1";
    auto put = [&](const void* p, size_t n) { b.append(static_cast<const char*>(p), n); };
    put(&lineHeight, 4);
    const std::uint32_t n = static_cast<std::uint32_t>(glyphs.size());
    put(&n, 4);
    for (auto [code, adv] : glyphs) {
        b.push_back(static_cast<char>(code));
        b.push_back(0);
        // The glyph takes its width and height from the third and fourth numbers. With the
        // defaults it is 5 x 7 and starts at 0, 0, well inside the 64 x 64 atlas.
        const std::int16_t v[6] = {0, 0, glyphW, glyphH, 0, 1};
        put(v, sizeof v);
        put(&adv, 4);
    }
    const std::uint32_t size = static_cast<std::uint32_t>(png.size());
    put(&size, 4);
    b += png;
    return b;
}
}  // namespace

TEST(BitmapFont, MeasuresAdvancesPlusInterleaveAndSkipsMissingGlyphs) {
    BitmapFont f;
    std::string err;
    ASSERT_TRUE(f.Parse(FontBlob(14, {{'a', 6}, {'b', 7.5f}, {' ', 3}}), &err)) << err;
    f.Interleave = 2;
    // Interleave is added after each glyph, the last one included: 6 + 2 + 7.5 + 2 = 17.5.
    EXPECT_FLOAT_EQ(f.TextExtent("ab").W, 6 + 2 + 7.5f + 2);
    EXPECT_FLOAT_EQ(f.TextExtent("ab").H, 14);
    // Characters without a glyph add neither an advance nor an interleave, so only the a counts: 6
    // + 2 = 8.
    EXPECT_FLOAT_EQ(f.TextExtent("a\x01z").W, 8);  // no glyphs for \x01 and z
    EXPECT_FLOAT_EQ(f.TextExtent("").W, 0);
    // An empty text has no height either, not the 14 of one line; layout code cannot use it to
    // learn the line height.
    EXPECT_FLOAT_EQ(f.TextExtent("").H, 0);
    EXPECT_EQ(f.AtlasEncoded, PngHeader(64, 64));
}

TEST(BitmapFont, MalformedRecordsAreRejected) {
    // One good record is the base for the cut and altered cases. Cutting it to 10 bytes ends it
    // inside the glyph count, and dropping its last byte leaves the atlas shorter than its
    // declared size.
    const std::string good = FontBlob(14, {{'a', 6}});
    const std::string cases[] = {
        "",
        "XXXX" + good.substr(4),
        good.substr(0, 10),
        good.substr(0, good.size() - 1),  // atlas cut short
        FontBlob(-1, {{'a', 6}}),
        FontBlob(14, {{'a', 6}}, "PNG"),                          // atlas not a picture
        FontBlob(14, {{'a', 6}}, JpegHeader(64, 64)),             // atlas not a PNG
        FontBlob(14, {{'a', 6}}, PngHeader(65535, 65535)),        // atlas of absurd size
        FontBlob(14, {{'a', 6}}, PngHeader(64, 64), 32767, 32767),  // glyph larger than the atlas
        FontBlob(14, {{'a', 6}}, PngHeader(4, 64)),               // glyph past the atlas' right edge
    };
    // Each record gets a font of its own, so nothing left by an earlier parse can influence the
    // result.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        BitmapFont f;
        std::string err;
        EXPECT_FALSE(f.Parse(cases[i], &err)) << "case " << i;
        EXPECT_FALSE(err.empty());
    }
}

// ---- picture headers and declared sizes ----

TEST(ImageHeader, ReadsTheSizeOfPngAndJpegOnly) {
    // The sizes are not square, so swapped width and height would show. For PNG the reader needs
    // all 24 bytes, which is why the case with 23 must fail; cutting 12 bytes off the JPEG removes
    // its width and all that follows.
    const std::string png = PngHeader(800, 600), jpeg = JpegHeader(640, 480);
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        ImageHeader::Format format;
        std::int64_t w, h;
    } cases[] = {
        {"png", png, true, ImageHeader::Format::Png, 800, 600},
        {"png claiming 65535 square", PngHeader(65535, 65535), true, ImageHeader::Format::Png, 65535, 65535},
        {"png cut short", png.substr(0, 23), false, {}, 0, 0},
        {"png without IHDR first", png.substr(0, 12) + "IDAT" + png.substr(16), false, {}, 0, 0},
        {"jpeg after APP0 and DHT", jpeg, true, ImageHeader::Format::Jpeg, 640, 480},
        {"progressive jpeg", JpegHeader(33, 44, 0xC2), true, ImageHeader::Format::Jpeg, 33, 44},
        {"jpeg cut inside the frame header", jpeg.substr(0, jpeg.size() - 12), false, {}, 0, 0},
        {"jpeg data before a frame header", "\xFF\xD8\xFF\xDA\x00\x02" + jpeg.substr(2), false, {}, 0, 0},
        {"jpeg segment length below 2", std::string("\xFF\xD8\xFF\xE0\x00\x01", 6) + jpeg.substr(2), false, {}, 0, 0},
        {"gif", "GIF89a\x20\x03\x58\x02", false, {}, 0, 0},
        {"random bytes", std::string("\x13\x37\xC0\xFF\xEE\x00\x42\x99", 8) + std::string(64, 'q'), false, {}, 0, 0},
        {"empty", "", false, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageHeader h;
        ASSERT_EQ(ReadImageHeader(c.bytes, &h), c.ok);
        // The format and sizes in a failing case are only fillers, so they are not compared.
        if (!c.ok) continue;
        EXPECT_EQ(h.Kind, c.format);
        EXPECT_EQ(h.Width, c.w);
        EXPECT_EQ(h.Height, c.h);
    }
}

// A PNG built by hand: every row (or every Adam7 pass's row) a filter byte, cycling
// through the five filters, and zero pixels; `raw` may change the inflated bytes first.
std::string PngOf(std::uint32_t w, std::uint32_t h, int colorType, int depth, bool interlaced,
                  const std::function<void(std::string&)>& raw = {}) {
    // Samples per pixel, indexed by the PNG colour type: gray 1, RGB 3, palette 1, gray with alpha
    // 2, RGBA 4. The zeros at 1 and 5 stand for types that PNG does not define.
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    const std::uint64_t bits = static_cast<std::uint64_t>(channels[colorType]) * static_cast<std::uint64_t>(depth);
    std::string rows;
    auto addRows = [&](std::uint32_t pw, std::uint32_t ph) {
        // An Adam7 pass without pixels adds nothing to the stream, not even filter bytes. A 1 x 1
        // picture therefore has data in the first pass only.
        if (pw == 0 || ph == 0) return;
        for (std::uint32_t y = 0; y < ph; ++y) {
            rows.push_back(static_cast<char>(y % 5));
            // Rows are padded to whole bytes. Thirteen pixels of 1 bit need (13 + 7) / 8 = 2
            // bytes; thirteen of 32 bits need 52, or 53 with the filter byte.
            rows.append((pw * bits + 7) / 8, '\0');
        }
    };
    if (!interlaced) {
        addRows(w, h);
    } else {
        // For each of the seven passes: first column, first row, column step, row step.
        const int pass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        // The number of columns is rounded up: for a width of 9 the first pass has (9 - 0 + 7) / 8
        // = 2 and the second, starting at column 4, has (9 - 4 + 7) / 8 = 1. The comparison comes
        // first because the subtraction is unsigned and would wrap to a huge number in a picture
        // narrower than the start.
        for (const auto& p : pass)
            addRows(w > std::uint32_t(p[0]) ? (w - p[0] + p[2] - 1) / p[2] : 0,
                    h > std::uint32_t(p[1]) ? (h - p[1] + p[3] - 1) / p[3] : 0);
    }
    // The change is made before compression, so the zlib stream and the chunk checksums stay valid
    // and only the content of the rows is wrong.
    if (raw) raw(rows);
    std::string z(compressBound(rows.size()), '\0');
    // compress takes the room available in this variable and puts the real length into it, so the
    // buffer can be cut to size afterwards.
    uLongf zn = z.size();
    compress(reinterpret_cast<Bytef*>(z.data()), &zn, reinterpret_cast<const Bytef*>(rows.data()), rows.size());
    z.resize(zn);
    const auto be32 = PngBe32;
    const auto chunk = PngChunk;
    std::string ihdr = be32(w) + be32(h);
    ihdr += {static_cast<char>(depth), static_cast<char>(colorType), 0, 0, static_cast<char>(interlaced)};
    std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", ihdr);
    // Two palette entries of three bytes each; the zero pixels use the first.
    if (colorType == 3) png += chunk("PLTE", std::string(6, '\x40'));
    // Two IDAT chunks: the stream is read across a chunk boundary.
    png += chunk("IDAT", z.substr(0, z.size() / 2)) + chunk("IDAT", z.substr(z.size() / 2));
    return png + chunk("IEND", "");
}

// The proof agrees with the decoder the game draws with: every sound layout passes
// and decodes; damage of every kind the decoder would fail on, or draw wrong, fails.
TEST(ImageHeader, PictureDataIsProvenToDecodeWithoutKeepingPixels) {
    SDL_Surface* jpegSurface = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(jpegSurface, nullptr);
    SDL_FillRect(jpegSurface, nullptr, 0x336699);
    std::vector<char> buffer(1 << 16);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    ASSERT_EQ(IMG_SaveJPG_RW(jpegSurface, rw, 0, 90), 0);
    // The writer's position is the length of the encoded JPEG; the rest of the 64 KB buffer is
    // unused. SDL_image was told not to close the stream, so it can still be asked here.
    const std::string jpeg(buffer.data(), static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(jpegSurface);

    const std::string rgba = PngOf(13, 7, 6, 8, false);
    std::string noPalette = PngOf(4, 4, 3, 8, false);
    // The chunk starts 4 bytes before its type, with its length, and takes 4 + 4 + 6 + 4 = 18
    // bytes. Removing it whole leaves the other chunks and their checksums intact, so the missing
    // palette is the only thing wrong.
    noPalette.erase(noPalette.find("PLTE") - 4, 18);  // length, type, 6 bytes, CRC
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"rgba", rgba, true},
        {"gray 1-bit, odd width", PngOf(13, 7, 0, 1, false), true},
        {"palette 4-bit interlaced", PngOf(13, 7, 3, 4, true), true},
        {"rgb 16-bit interlaced, one pixel", PngOf(1, 1, 2, 16, true), true},
        {"gray+alpha interlaced 9x9", PngOf(9, 9, 4, 8, true), true},
        {"jpeg", jpeg, true},
        {"png cut inside its data", rgba.substr(0, rgba.size() - 20), false},
        {"png without its end chunk", rgba.substr(0, rgba.size() - 12), false},
        {"png chunk longer than the file", rgba.substr(0, 33) + "\x7F" + rgba.substr(34), false},
        {"png chunk CRC wrong", rgba.substr(0, rgba.size() - 13) + "?" + rgba.substr(rgba.size() - 12), false},
        {"png one row short", PngOf(13, 7, 6, 8, false, [](std::string& r) { r.resize(r.size() - 53); }), false},
        {"png a row too many", PngOf(13, 7, 6, 8, false, [](std::string& r) { r.append(53, '\0'); }), false},
        {"png unknown filter", PngOf(13, 7, 6, 8, false, [](std::string& r) { r[53] = 5; }), false},
        {"palette png without a palette", noPalette, false},
        {"jpeg cut short", jpeg.substr(0, jpeg.size() - 40), false},
        {"jpeg without its end marker", jpeg.substr(0, jpeg.size() - 2), false},
        {"not a picture", "GIF89a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(CheckImageData(c.bytes, &why), c.ok) << why;
        // A reason is given exactly when the data is refused; a sound picture must leave the text
        // empty.
        EXPECT_EQ(why.empty(), c.ok);
        if (!c.ok) continue;
        // What the check accepts must also decode. This ties the two together: if the check were
        // more lenient than the decoder, a picture could pass it and then fail when drawn.
        SDL_Surface* s = ImageList::Decode(c.bytes);
        EXPECT_NE(s, nullptr);
        SDL_FreeSurface(s);
    }
}

// The game's own decoders give back the colours written, keep alpha only where a
// picture has it, and refuse damage without reading past the data.
TEST(PictureCodec, ColoursSurviveARoundTripAndDamageIsRefused) {
    TempDir dir;
    // Reads one pixel as red, green, blue and alpha whatever the surface's layout. The pitch is in
    // bytes and may include padding, so rows are found by it and not by the width. For formats
    // without alpha SDL_GetRGBA reports 255.
    auto pixel = [](SDL_Surface* s, int x, int y) {
        Uint32 v = 0;
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
        std::memcpy(&v, p, s->format->BytesPerPixel);
        Uint8 r, g, b, a;
        SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
        return std::array<int, 4>{r, g, b, a};
    };
    auto fileBytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    SDL_Surface* see = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* opaque = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(see && opaque);
    // SDL_FillRect writes the value as it is, without blending, so these pixels really hold alpha
    // 0x80 with the colour 33 66 99.
    SDL_FillRect(see, nullptr, 0x80336699);
    SDL_FillRect(opaque, nullptr, 0x336699);
    // The last pixel of the 5 x 3 picture gets another colour. Reading it back shows that rows and
    // columns are in place, as a picture of one colour would not.
    const SDL_Rect corner{4, 2, 1, 1};
    SDL_FillRect(see, &corner, 0xFFFF0000);
    SDL_FillRect(opaque, &corner, 0xFF0000);

    const std::string seePath = dir.Path + "/see.png", opaquePath = dir.Path + "/opaque.png";
    ASSERT_TRUE(PictureCodec::SavePng(see, seePath));
    ASSERT_TRUE(PictureCodec::SavePng(opaque, opaquePath));
    const std::string seePng = fileBytes(seePath), opaquePng = fileBytes(opaquePath);
    SDL_Surface* a = PictureCodec::DecodePng(seePng);
    SDL_Surface* b = PictureCodec::DecodePng(opaquePng);
    ASSERT_TRUE(a && b);
    // The alpha mask tells whether the decoded surface has an alpha channel: the picture saved
    // from an ARGB surface keeps it, the one from an RGB surface must not gain one.
    EXPECT_NE(a->format->Amask, 0u);
    EXPECT_EQ(b->format->Amask, 0u);
    EXPECT_EQ(pixel(a, 0, 0), (std::array<int, 4>{0x33, 0x66, 0x99, 0x80}));
    EXPECT_EQ(pixel(a, 4, 2), (std::array<int, 4>{0xFF, 0, 0, 0xFF}));
    EXPECT_EQ(pixel(b, 0, 0), (std::array<int, 4>{0x33, 0x66, 0x99, 0xFF}));
    EXPECT_EQ(pixel(b, 4, 2), (std::array<int, 4>{0xFF, 0, 0, 0xFF}));
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);

    SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(big, nullptr);
    SDL_FillRect(big, nullptr, 0x336699);
    const std::string jpeg = PictureCodec::EncodeJpeg(big, 95);
    SDL_FreeSurface(big);
    ASSERT_FALSE(jpeg.empty());
    SDL_Surface* j = PictureCodec::DecodeJpeg(jpeg);
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->w, 40);
    EXPECT_EQ(j->h, 30);
    const auto c = pixel(j, 20, 15);
    // JPEG loses a little through its colour conversion and rounding, so even a picture of one
    // colour is compared with a tolerance of 4.
    EXPECT_NEAR(c[0], 0x33, 4);
    EXPECT_NEAR(c[1], 0x66, 4);
    EXPECT_NEAR(c[2], 0x99, 4);
    SDL_FreeSurface(j);

    // Straight into 32-bit pixels, as a software texture takes them; a destination
    // that refuses fails the decoding.
    auto into = [&](const std::string& bytes, bool* alpha, std::vector<Uint32>* px) {
        // The decoder tells the size and whether there is alpha, and the callback answers with
        // memory and the length of a row in bytes. Those pixels must stay where they are until
        // decoding ends, so the vector is sized here and not touched again during the call.
        return PictureCodec::DecodeInto(bytes, [&](int w, int h, bool a, int* pitch) -> void* {
            *alpha = a;
            px->assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
            *pitch = w * 4;
            return px->data();
        });
    };
    bool alpha = false;
    std::vector<Uint32> px;
    ASSERT_TRUE(into(seePng, &alpha, &px));
    EXPECT_TRUE(alpha);
    EXPECT_EQ(px[0], 0x80336699u);  // ARGB8888
    // Index 14 is the corner pixel: row 2 times 5 plus column 4.
    EXPECT_EQ(px[14], 0xFFFF0000u);
    ASSERT_TRUE(into(opaquePng, &alpha, &px));
    EXPECT_FALSE(alpha);
    // The top byte has no meaning in a picture without alpha, so it is masked off before
    // comparing.
    EXPECT_EQ(px[0] & 0xFFFFFF, 0x336699u);  // RGB888
    ASSERT_TRUE(into(jpeg, &alpha, &px));
    EXPECT_FALSE(alpha);
    EXPECT_EQ(px.size(), 40u * 30u);
    // Pixel 600 is the first of row 15, as rows are 40 wide; shifting by 8 picks the green part.
    EXPECT_NEAR(static_cast<int>((px[600] >> 8) & 0xFF), 0x66, 4);
    EXPECT_FALSE(PictureCodec::DecodeInto(jpeg, [](int, int, bool, int*) -> void* { return nullptr; }));
    EXPECT_FALSE(PictureCodec::DecodeInto(seePng, [](int, int, bool, int*) -> void* { return nullptr; }));
    EXPECT_FALSE(into(seePng.substr(0, seePng.size() / 2), &alpha, &px));
    EXPECT_FALSE(into("GIF89a", &alpha, &px));

    // A PNG cut before its pixels end is refused (its end chunk is the proof's to ask
    // for); a cut JPEG may come back grey at the bottom, as libjpeg pads it, but neither
    // is read past its end (the sanitizer build sees that).
    const std::size_t pixelsEnd = seePng.find("IEND") - 4;
    for (std::size_t n = 0; n < pixelsEnd; n += 3) {
        SCOPED_TRACE(n);
        const std::string cut = seePng.substr(0, n);
        EXPECT_EQ(PictureCodec::DecodePng(cut), nullptr);
    }
    // The results are not compared, since a cut JPEG may give either a surface or null.
    // SDL_FreeSurface accepts both, and the point is that decoding ends without reading outside
    // the data.
    for (std::size_t n = 0; n < jpeg.size(); n += 11) SDL_FreeSurface(PictureCodec::DecodeJpeg(jpeg.substr(0, n)));
    for (const char* junk : {"", "GIF89a", "\xFF\xD8\xFF\xE0 not really", "\x89PNG\r\n\x1A\n"}) {
        EXPECT_EQ(PictureCodec::DecodePng(junk), nullptr);
        EXPECT_EQ(PictureCodec::DecodeJpeg(junk), nullptr);
    }
    EXPECT_TRUE(PictureCodec::EncodeJpeg(nullptr, 90).empty());
    EXPECT_FALSE(PictureCodec::SavePng(opaque, dir.Path + "/no such folder/x.png"));
    SDL_FreeSurface(see);
    SDL_FreeSurface(opaque);
}

// CheckImage compares the sizes declared for a record with those in the picture's own header, and
// limits both the pixels and the number of patterns. It needs only the header bytes, so absurd
// sizes are refused before memory is reserved for them.
TEST(ImageList, DeclaredSizesAndPictureHeadersAreCheckedBeforeAnythingIsAllocated) {
    struct Case {
        const char* name;
        long long w, h, pw, ph;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"sound", 800, 600, 800, 600, PngHeader(800, 600), true},
        {"a grid of patterns", 500, 50, 50, 50, JpegHeader(500, 50), true},
        {"40000 square with 1x1 patterns", 40000, 40000, 1, 1, PngHeader(40000, 40000), false},
        {"two billion square", 2000000000, 2000000000, 1, 1, PngHeader(2000000000, 2000000000), false},
        {"past 32 bits", 4294967297, 1, 1, 1, PngHeader(1, 1), false},
        {"picture claims far more than declared", 800, 600, 800, 600, PngHeader(65535, 65535), false},
        {"picture smaller than declared", 800, 600, 800, 600, JpegHeader(400, 300), false},
        {"pattern larger than the image", 50, 50, 60, 50, PngHeader(50, 50), false},
        {"pattern size not set", 50, 50, 0, 50, PngHeader(50, 50), false},
        {"negative pattern", 50, 50, -5, 50, PngHeader(50, 50), false},
        {"a million 1x1 patterns", 1024, 1024, 1, 1, PngHeader(1024, 1024), false},
        {"data not a picture", 10, 10, 10, 10, "random bytes, not a picture", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(ImageList::CheckImage(c.w, c.h, c.pw, c.ph, c.bytes, &why), c.ok) << why;
        EXPECT_EQ(why.empty(), c.ok);
    }
    // The list itself refuses sizes that would overflow or exhaust memory.
    ImageList list;
    EXPECT_EQ(list.Add("huge.image", 2000000000, 2000000000, 1, 1, ""), nullptr);
    // The size alone is moderate, but 1 x 1 patterns would make 4096 x 4096 = 16,777,216 of them.
    // A refused image must not be left in the list, as the count of 0 shows.
    EXPECT_EQ(list.Add("many.image", 4096, 4096, 1, 1, ""), nullptr);
    EXPECT_EQ(list.Count(), 0);
    // In Add a pattern size of 0 stands for the whole image, which gives one pattern of 30 x 20.
    // CheckImage differs here: it refuses a pattern size that is not set.
    PatternImage* whole = list.Add("whole.image", 30, 20, 0, 0, "");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->PatternCount, 1);
    EXPECT_EQ(whole->PatternWidth, 30);
}

// ---- canvas ----

TEST(Canvas, EqualFramesAreRecognisedAndAnyChangeIsNot) {
    ImageList images;
    // 40 pixels of width in patterns of 10 make four patterns, numbered 0 to 3.
    PatternImage* img = images.Add("x.image", 40, 10, 10, 10, "");
    BitmapFont font;
    Canvas c;
    // Records one frame with three drawing calls, the picture first, so Commands()[0] is the
    // picture. The arguments are the parts that vary: position, text and pattern.
    auto frame = [&](double x, const char* text, int pattern) {
        c.BeginFrame();
        c.PictureBlend(img, pattern, x, 5, Color4All(kWhite));
        c.Rectangle(0, 0, 10, 10, RGBA(1, 2, 3, 4), kClear);
        c.Text(&font, text, 1, 1, kWhite, kWhite);
    };
    // The comparison is between the last two recorded frames. The first change after this pair is
    // in the text alone, though the font has no glyphs, so the text itself must take part in the
    // comparison and not just what it would draw.
    frame(1, "0:00:01", 1);
    frame(1, "0:00:01", 1);
    EXPECT_TRUE(c.SameAsPrevious());
    frame(1, "0:00:02", 1);
    EXPECT_FALSE(c.SameAsPrevious());
    frame(2, "0:00:02", 1);
    EXPECT_FALSE(c.SameAsPrevious());
    frame(2, "0:00:02", 7);  // clamped to the last pattern, 3
    EXPECT_FALSE(c.SameAsPrevious());
    EXPECT_EQ(c.Commands()[0].Pattern, 3);
    frame(2, "0:00:02", -4);
    // A negative pattern is clamped to the first one, so a stored command never points outside the
    // image.
    EXPECT_EQ(c.Commands()[0].Pattern, 0);
}

// ---- files and shell ----

TEST(Files, AtomicWriteReplacesWholeOrLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.Path + "/game.sud";
    std::string err, back;
    ASSERT_TRUE(Files::WriteFileAtomic(path, "first", &err)) << err;
    ASSERT_TRUE(Files::WriteFileAtomic(path, "second", &err)) << err;
    ASSERT_TRUE(Files::ReadFile(path, back, &err));
    EXPECT_EQ(back, "second");
    // A read-only folder: the write fails with the system's reason, the file stays.
    if (geteuid() != 0) {
        // Without write permission on the folder no temporary can be created beside the file. The
        // old content must survive, which a write straight into the file would not guarantee.
        chmod(dir.Path.c_str(), 0555);
        EXPECT_FALSE(Files::WriteFileAtomic(path, "third", &err));
        EXPECT_FALSE(err.empty());
        // Write permission is given back before the end, or the folder's contents could not be
        // removed by TempDir.
        chmod(dir.Path.c_str(), 0755);
        Files::ReadFile(path, back, &err);
        EXPECT_EQ(back, "second");
    }
    EXPECT_FALSE(Files::WriteFileAtomic(dir.Path + "/no/such/dir/x.sud", "x", &err));
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(Files::FolderEntries(dir.Path), std::vector<std::string>{"game.sud"});  // no temp left
}

// The temporary's name is known ahead (the pid is no secret): a link or a file planted
// there is neither followed nor written over.
TEST(Files, AtomicWriteMakesItsOwnTemporary) {
    TempDir dir;
    const std::string path = dir.Path + "/out.pdf", victim = dir.Path + "/victim.txt";
    // The names a temporary of this process would take: the first ends in the process id, the next
    // adds -2. Both are occupied here, so the write has to find another name and leave these two
    // alone.
    const std::string stem = path + ".tmp-" + std::to_string(getpid());
    std::ofstream(victim) << "precious";
    ASSERT_EQ(symlink(victim.c_str(), stem.c_str()), 0);
    std::ofstream(stem + "-2") << "someone else's";
    std::string err, back;
    ASSERT_TRUE(Files::WriteFileAtomic(path, "pdf", &err)) << err;
    ASSERT_TRUE(Files::ReadFile(path, back, &err));
    EXPECT_EQ(back, "pdf");
    ASSERT_TRUE(Files::ReadFile(victim, back, &err));
    EXPECT_EQ(back, "precious");
    ASSERT_TRUE(Files::ReadFile(stem + "-2", back, &err));
    EXPECT_EQ(back, "someone else's");
    struct stat st {};
    // lstat looks at the link itself and not at its target, so it shows that the planted link was
    // neither followed nor replaced.
    ASSERT_EQ(lstat(stem.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // The four are the output, the victim file and the two occupied names.
    EXPECT_EQ(Files::FolderEntries(dir.Path).size(), 4u) << "no temporary of ours left";
}

// What a name stands for decides the write: a regular file is replaced whole, a link to
// one writes its target and stays a link, a device or a FIFO the user names is written
// into (never replaced by a file), anything else is refused and left as it is.
TEST(Files, AtomicWriteByWhatThePathIs) {
    TempDir dir;
    const std::string d = dir.Path + "/";
    std::ofstream(d + "real") << "old";
    ASSERT_EQ(symlink((d + "real").c_str(), (d + "to-real").c_str()), 0);
    ASSERT_EQ(symlink((d + "none").c_str(), (d + "to-none").c_str()), 0);
    // /dev/null takes whatever is written, while /dev/full fails each write with a full-disk
    // error. Together they show that WriteInto reaches the device and reports what the write
    // returned.
    ASSERT_EQ(symlink("/dev/null", (d + "to-null").c_str()), 0);
    ASSERT_EQ(symlink("/dev/full", (d + "to-full").c_str()), 0);
    ASSERT_EQ(mkfifo((d + "fifo").c_str(), 0644), 0);
    ASSERT_EQ(mkdir((d + "folder").c_str(), 0755), 0);
    using Files::Special;
    // One name, how special files are to be treated, and what must come of it. For real and
    // to-real the mode is Refuse and the write still succeeds, since a link is judged by what it
    // leads to.
    struct Case {
        const char* Name;
        Special Kind;
        bool Ok;
        const char* Error;   // the reason when refused
        const char* Reads;   // what the name reads as afterwards; nullptr: not read
    } cases[] = {
        {"real", Special::Refuse, true, "", "new"},
        {"to-real", Special::Refuse, true, "", "new"},
        {"to-none", Special::WriteInto, false, "a link that leads nowhere", nullptr},
        {"to-null", Special::WriteInto, true, "", nullptr},
        {"to-null", Special::Refuse, false, "not a regular file", nullptr},
        {"to-full", Special::WriteInto, false, "No space left on device", nullptr},
        {"fifo", Special::Refuse, false, "not a regular file", nullptr},  // must not wait for a reader
        {"folder", Special::WriteInto, false, "Is a directory", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + (c.Kind == Special::Refuse ? " refused" : " written into"));
        // Reset in each round, so that the text new read afterwards can only come from the write
        // in this round.
        std::ofstream(d + "real") << "old";
        struct stat before {}, after {};
        ASSERT_EQ(lstat((d + c.Name).c_str(), &before), 0);
        std::string err;
        EXPECT_EQ(Files::WriteFileAtomic(d + c.Name, "new", &err, c.Kind), c.Ok);
        EXPECT_EQ(err, c.Ok ? "" : c.Error);
        ASSERT_EQ(lstat((d + c.Name).c_str(), &after), 0);
        // Only the file type bits are compared. A link replaced by a regular file would otherwise
        // pass unnoticed, because reading through either gives the same content.
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << "still what it was";
        std::string back;
        if (c.Reads) {
            ASSERT_TRUE(Files::ReadFile(d + c.Name, back, &err));
            EXPECT_EQ(back, c.Reads);
        }
    }
    // A FIFO named as the output takes the bytes as a pipe would.
    std::string got;
    // Opening a FIFO for reading waits until there is a writer, so the reader needs a thread of
    // its own. The text is looked at only after join, when the thread no longer writes to it.
    std::thread reader([&] {
        std::ifstream in(d + "fifo");
        got.assign(std::istreambuf_iterator<char>(in), {});
    });
    std::string err;
    EXPECT_TRUE(Files::WriteFileAtomic(d + "fifo", "through the pipe", &err, Special::WriteInto)) << err;
    reader.join();
    EXPECT_EQ(got, "through the pipe");
    // The seven entries are those made at the start; a temporary left by a refused write would
    // raise the count.
    EXPECT_EQ(Files::FolderEntries(dir.Path).size(), 7u) << "no temporary left";
}

TEST(Files, ReadRefusesFilesOverTheLimit) {
    TempDir dir;
    const std::string path = dir.Path + "/big.sud";
    std::ofstream(path) << std::string(100, 'x');
    std::string out = "kept", err;
    // The limit is the largest size allowed, not the first refused: 100 bytes fail with a limit of
    // 99 and pass with 100. On failure the output keeps its old content, so a caller does not lose
    // what it had.
    EXPECT_FALSE(Files::ReadFile(path, out, &err, 99));
    EXPECT_EQ(err, "the file is too large");
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(Files::ReadFile(path, out, &err, 100));
    EXPECT_EQ(out.size(), 100u);
    EXPECT_FALSE(Files::ReadFile(dir.Path + "/none", out, &err));
    EXPECT_FALSE(err.empty());
}

// What stat says is no bound: a link into /proc reports size 0 whatever it holds, and
// a device or a FIFO could be read from forever or wait for a writer.
TEST(Files, ReadStopsAtTheLimitWhateverStatSays) {
    TempDir dir;
    const std::string proc = dir.Path + "/proc.sud", zero = dir.Path + "/zero.sud", fifo = dir.Path + "/fifo.sud";
    ASSERT_EQ(symlink("/proc/self/status", proc.c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        std::string path;
        std::size_t limit;
        bool ok;
    } cases[] = {
        {proc, 64, false},           // more than 64 bytes behind a size of 0
        {proc, 64 * 1024, true},     // the same file whole within the limit
        {zero, 64 * 1024, false},    // never ends
        {fifo, 64 * 1024, false},    // no writer: must not wait for one
        {dir.Path, 64 * 1024, false},
    };
    for (const Case& c : cases) {
        std::string out = "kept", err;
        EXPECT_EQ(Files::ReadFile(c.path, out, &err, c.limit), c.ok) << c.path << " " << c.limit;
        if (c.ok) {
            // The status text begins with this label, which shows that real content was read and
            // not an empty file reported as a success.
            EXPECT_NE(out.find("Name:"), std::string::npos);
        } else {
            EXPECT_EQ(out, "kept");
            EXPECT_FALSE(err.empty());
        }
    }
}

TEST(Files, FileExistsIsForRegularFilesOnly) {
    TempDir dir;
    mkdir((dir.Path + "/folder.sud").c_str(), 0755);
    std::ofstream(dir.Path + "/a.sud") << "x";
    EXPECT_TRUE(Files::FileExists(dir.Path + "/a.sud"));
    EXPECT_FALSE(Files::FileExists(dir.Path + "/folder.sud"));
    EXPECT_FALSE(Files::FileExists(dir.Path + "/none.sud"));
    // A folder that does not exist gives an empty list, just as an empty folder would.
    EXPECT_TRUE(Files::FolderEntries(dir.Path + "/missing").empty());
}

TEST(Files, StaleTemporariesOfAKilledSaveAreRemovedOnlyThose) {
    TempDir dir;
    // A process that has ended: its pid names a stale temporary.
    const pid_t child = fork();
    // The child leaves through _exit, so it runs no exit handlers and does not flush output
    // buffers copied from the test process.
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    // Collecting the child is needed: until then it remains as a zombie whose process id still
    // exists, and its files would not count as stale.
    waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::string self = std::to_string(getpid());
    // A temporary is removed only if its name has the exact form: the extension, .tmp-, the id of
    // an ended process and optionally a further number. Leading zeros, a trailing dash or extra
    // letters mean that the name was not made by a save. The huge number does not fit in 64 bits
    // and must not wrap around to some other process id.
    const struct {
        std::string Name;
        bool Folder;
        bool Removed;
    } cases[] = {
        {"game.sud.tmp-" + dead, false, true},
        {"game.sud.tmp-" + dead + "-2", false, true},  // the name taken when the first was
        {"game.sud.tmp-" + dead + "-02", false, false},
        {"game.sud.tmp-" + dead + "-", false, false},
        {"x y.sud.tmp-" + dead, false, true},
        {"game.sud.tmp-" + self, false, false},  // this process may be saving it now
        {"game.sud.tmp-1", false, false},        // a live process
        {"game.sud", false, false},
        {"game.sud.tmp-", false, false},
        {"game.sud.tmp-0" + dead, false, false},
        {"game.sud.tmp-" + dead + "x", false, false},
        {"game.txt.tmp-" + dead, false, false},
        {".sud.tmp-" + dead, false, true},
        {"folder.sud.tmp-" + dead, true, false},
        {"huge.sud.tmp-99999999999999999999", false, false},
    };
    for (const auto& c : cases) {
        if (c.Folder)
            mkdir((dir.Path + "/" + c.Name).c_str(), 0755);
        else
            std::ofstream(dir.Path + "/" + c.Name) << "x";
    }
    // The extension limits the sweep, so game.txt.tmp- with the same dead process id stays.
    Files::RemoveStaleTemporaries(dir.Path, ".sud");
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(dir.Path + "/" + c.Name), !c.Removed) << c.Name;
    Files::RemoveStaleTemporaries(dir.Path + "/missing", ".sud");  // nothing to do, no harm
}

// A file set aside takes the first free name and never goes over what is there, be it
// a file set aside before or a folder.
TEST(Files, RenameToFreeNameTakesTheFirstFreeName) {
    TempDir dir;
    const std::string path = dir.Path + "/continue.game";
    std::ofstream(path + ".damaged") << "older";
    // The second name is taken by a folder, so the search must test for anything of that name and
    // not for regular files only.
    mkdir((path + ".damaged-2").c_str(), 0755);
    std::ofstream(path + ".damaged-2/inside") << "x";
    std::string movedTo, err, back;
    // The unnumbered name and -2 are taken, so the first file goes to -3, and the next finds that
    // one taken too and goes to -4.
    for (const std::string want : {".damaged-3", ".damaged-4"}) {
        std::ofstream(path) << "bad " + want;
        ASSERT_TRUE(Files::RenameToFreeName(path, ".damaged", movedTo, &err)) << err;
        EXPECT_EQ(movedTo, path + want);
        EXPECT_FALSE(std::filesystem::exists(path));
        ASSERT_TRUE(Files::ReadFile(movedTo, back, &err));
        EXPECT_EQ(back, "bad " + want);
    }
    ASSERT_TRUE(Files::ReadFile(path + ".damaged", back, &err));
    EXPECT_EQ(back, "older");
    EXPECT_FALSE(Files::RenameToFreeName(path, ".damaged", movedTo, &err)) << "nothing to move";
    // The reason is the system's own text for a missing file, not a message about the names tried.
    EXPECT_EQ(err, std::strerror(ENOENT));
}

TEST(Files, Latin1AndUtf8) {
    EXPECT_EQ(Files::Latin1ToUtf8("caf\xE9"), "caf\xC3\xA9");
    bool lossless = true;
    EXPECT_EQ(Files::Utf8ToLatin1("caf\xC3\xA9", &lossless), "caf\xE9");
    EXPECT_TRUE(lossless);
    // The literal is split because a hex escape runs on over every hex digit, and \xAC5 would be
    // read as one character. The three bytes of the euro sign become a single question mark, and
    // the 5 after them is kept.
    EXPECT_EQ(Files::Utf8ToLatin1("\xE2\x82\xAC" "5", &lossless), "?5");  // euro sign
    EXPECT_FALSE(lossless);
    EXPECT_EQ(Files::Utf8ToLatin1("\xC3", &lossless), "?");  // cut short
    EXPECT_FALSE(lossless);
}

TEST(Shell, MessageKeepsItsStderrLineAndShowsABoxWhereverThereIsADisplay) {
    // Replaces the two points that depend on a real screen: whether there is a display is set by
    // the test, and boxes are collected instead of shown. Message itself runs unchanged.
    struct BoxShell : Shell {
        bool Display = false;
        std::vector<std::string> Boxes;
        bool DisplayAvailable() override { return Display; }
        bool ShowBox(const std::string& title, const std::string& text) override {
            Boxes.push_back(title + "|" + text);
            return true;
        }
        // The qualified name calls the base version, bypassing the override above, so the real
        // check can be tested too.
        bool RealDisplayAvailable() { return Shell::DisplayAvailable(); }
    };
    for (bool display : {false, true}) {
        BoxShell shell;
        shell.Display = display;
        testing::internal::CaptureStderr();
        // The text comes in as Latin-1, and both the box and the line on stderr must get UTF-8: E9
        // becomes C3 A9.
        shell.Message("Sudoku", "Caf\xE9 is missing.");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Sudoku: Caf\xC3\xA9 is missing.\n");
        EXPECT_EQ(shell.Boxes, display ? std::vector<std::string>{"Sudoku|Caf\xC3\xA9 is missing."}
                                       : std::vector<std::string>{});
    }
    // The tests' display-less driver is no display; asking leaves video as it was.
    BoxShell shell;
    const Uint32 before = SDL_WasInit(SDL_INIT_VIDEO);
    EXPECT_FALSE(shell.RealDisplayAvailable());
    // Asking for a display may need the video system for a moment, but it must not stay
    // initialized, or a mere question would change the program's state.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), before);
}

TEST(Shell, ShortcutUrlOpensOnlyWebAddresses) {
    struct Case {
        const char* contents;
        const char* url;
    } cases[] = {
        {"[InternetShortcut]\r\nURL=https://example.org/\r\n", "https://example.org/"},
        {"[InternetShortcut]\nURL=http://example.org/a?b=c\n", "http://example.org/a?b=c"},
        {"URL=file:///etc/passwd\r\n", ""},
        {"URL=javascript:alert(1)\r\n", ""},
        {"URL=https://x.org/ --help\r\n", ""},
        {"[InternetShortcut]\r\n", ""},
        {"", ""},
    };
    // Anything but http or https yields an empty string, and so does an address containing a
    // space, which could otherwise carry an additional option to the opener.
    for (const auto& c : cases) EXPECT_EQ(Shell::ShortcutUrl(c.contents), c.url) << c.contents;
}

TEST(Shell, OpensThroughXdgOpenWithThePathAsOneArgument) {
    TempDir dir;
    const std::string log = dir.Path + "/opened.log";
    {
        std::ofstream stub(dir.Path + "/xdg-open");
        // The stub takes the place of the real opener and logs the number of its arguments and the
        // first one. A path split at its spaces would show a count above 1.
        stub << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >>'" << log << "'\n";
    }
    chmod((dir.Path + "/xdg-open").c_str(), 0755);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    // The folder with the stub goes to the front of PATH, so it is found before an installed
    // xdg-open. The old value is kept and put back afterwards, since the environment belongs to
    // the whole process.
    setenv("PATH", (dir.Path + ":" + oldPath).c_str(), 1);
    std::ofstream(dir.Path + "/site.url") << "[InternetShortcut]\r\nURL=https://example.org/a b\r\n";
    std::ofstream(dir.Path + "/web.url") << "[InternetShortcut]\r\nURL=https://example.org/ok\r\n";
    std::ofstream(dir.Path + "/file.url") << "URL=file:///etc/passwd\r\n";
    struct Case {
        std::string path;
        bool started;
    } cases[] = {
        {dir.Path + "/web.url", true},
        {dir.Path + "/site.url", false},  // a space in the address
        {dir.Path + "/file.url", false},
        {dir.Path + "/missing.url", false},
        {"a $(touch " + dir.Path + "/pwned) b", true},
        {"-help", true},
    };
    {
        Shell shell;
        for (const auto& c : cases) EXPECT_EQ(shell.Open(c.path), c.started) << c.path;
    }
    setenv("PATH", oldPath.c_str(), 1);
    std::string got;
    // Waits at most about 100 x 20 ms = 2 seconds and stops as soon as the three expected lines
    // are there. The log may not exist at first, so a failed read is simply tried again.
    for (int i = 0; i < 100; ++i) {  // the openers run on their own
        Files::ReadFile(log, got, nullptr);
        if (std::count(got.begin(), got.end(), '\n') == 3) break;
        usleep(20000);
    }
    std::vector<std::string> lines;
    std::istringstream in(got);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());  // the openers finish in any order
    const std::vector<std::string> want = {"1|./-help", "1|a $(touch " + dir.Path + "/pwned) b",
                                           "1|https://example.org/ok"};
    EXPECT_EQ(lines, want);
    EXPECT_FALSE(Files::FileExists(dir.Path + "/pwned"));
}

TEST(SoundPlayer, VoicesAreAddedClampedAndEndedVoicesLeave) {
    // Six loud samples outlast the buffer of four, while the four quiet ones end exactly with it,
    // which must already count as ended. The voices only point to these vectors, so the vectors
    // have to outlive them.
    const std::vector<std::int16_t> loud(6, 30000), quiet = {100, -100, 200, -200};
    struct Case {
        const char* Name;
        std::vector<const std::vector<std::int16_t>*> Playing;
        std::vector<std::int16_t> Out;
        std::size_t VoicesLeft;
    };
    const std::vector<Case> cases = {
        {"nothing plays: silence", {}, {0, 0, 0, 0}, 0},
        {"one voice, longer than the buffer", {&loud}, {30000, 30000, 30000, 30000}, 1},
        {"two voices clamp", {&loud, &loud}, {32767, 32767, 32767, 32767}, 1 + 1},
        {"a voice ends inside the buffer", {&quiet, &quiet}, {200, -200, 400, -400}, 0},
        {"loud and quiet", {&loud, &quiet}, {30100, 29900, 30200, 29800}, 1},
    };
    for (const Case& c : cases) {
        std::vector<SoundPlayer::Voice> voices;
        for (const auto* s : c.Playing) voices.push_back({s, 0});
        // The buffer starts with a value that is not zero, so Mix must overwrite what is there. If
        // it added to it, silence would come out as 123.
        std::vector<std::int16_t> out(4, 123);
        // The sum has to be formed in more than 16 bits: two loud samples make 60000, which is cut
        // to 32767, where a 16-bit sum would wrap to a negative value.
        SoundPlayer::Mix(out.data(), out.size(), voices);
        EXPECT_EQ(out, c.Out) << c.Name;
        EXPECT_EQ(voices.size(), c.VoicesLeft) << c.Name;
    }
    // The rest of a long voice comes next, then it leaves.
    std::vector<SoundPlayer::Voice> voices = {{&loud, 0}};
    std::vector<std::int16_t> out(4);
    SoundPlayer::Mix(out.data(), 4, voices);
    // The voice keeps its position between calls. After 4 of 6 samples the second call gets the
    // last 2, fills the rest with zeros and removes the voice.
    SoundPlayer::Mix(out.data(), 4, voices);
    EXPECT_EQ(out, (std::vector<std::int16_t>{30000, 30000, 0, 0}));
    EXPECT_TRUE(voices.empty());
}

namespace {
// A RIFF wave file of PCM samples.
std::string WaveFile(int rate, int bits, int channels, const std::string& data) {
    auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // Bytes for one sample across the channels: 1 for 8-bit mono, 4 for 16-bit stereo. Multiplied
    // by the rate it gives the bytes a second that the header asks for.
    const int block = channels * bits / 8;
    // The header before the samples takes 44 bytes. The first size leaves out the 8 bytes of its
    // own tag and length, hence 36 + data. The numbers are copied from memory and are right only
    // on a little-endian machine, as the format demands.
    return "RIFF" + u32(static_cast<std::uint32_t>(36 + data.size())) + "WAVEfmt " + u32(16) + u16(1) +
           u16(static_cast<std::uint16_t>(channels)) + u32(static_cast<std::uint32_t>(rate)) +
           u32(static_cast<std::uint32_t>(rate * block)) + u16(static_cast<std::uint16_t>(block)) +
           u16(static_cast<std::uint16_t>(bits)) + "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
}
}  // namespace

TEST(SoundPlayer, LoadsWavesOfAnyFormatAndRefusesBrokenOnes) {
    // Set before the player is initialized, because SDL reads the variable when audio starts. With
    // the dummy driver the test needs no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto dir = std::filesystem::temp_directory_path() / ("sound-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // A RIFF wave of 8-bit mono samples at 11025 Hz: converted to 16-bit stereo on load.
    const std::string tone(1103, '\xC0');
    std::ofstream(dir / "mono8.wav", std::ios::binary) << WaveFile(11025, 8, 1, tone);
    std::ofstream(dir / "stereo16.wav", std::ios::binary) << WaveFile(22050, 16, 2, std::string(4000, '\x10'));
    // The first 30 bytes end inside the format chunk, before the bit depth and any samples.
    std::ofstream(dir / "broken.wav", std::ios::binary) << WaveFile(11025, 8, 1, tone).substr(0, 30);
    SoundPlayer player;
    player.Initialize();
    // The player may still be getting ready when Initialize returns, so the test waits before it
    // relies on it.
    player.WaitReady();
    EXPECT_TRUE(player.Load(0, (dir / "mono8.wav").string()));
    EXPECT_TRUE(player.Load(1, (dir / "stereo16.wav").string()));
    EXPECT_FALSE(player.Load(2, (dir / "broken.wav").string()));
    EXPECT_FALSE(player.Load(3, (dir / "missing.wav").string()));
    EXPECT_TRUE(player.Load(0, (dir / "stereo16.wav").string()));  // a slot loaded again
    // Slots 2 and 3 failed to load, 7 was never used and -1 is no slot at all; playing them must
    // do nothing instead of reaching outside the table.
    for (int slot : {0, 1, 2, 3, 7, -1}) player.Play(slot);      // silent slots stay silent
    // A sound heard seldom is read at its first play, and only then.
    player.LoadWhenPlayed(4, (dir / "mono8.wav").string());
    player.LoadWhenPlayed(5, (dir / "missing.wav").string());
    EXPECT_FALSE(player.Holds(4));
    player.Play(4);
    // The file is missing, so its first play finds nothing: the slot stays empty and no error
    // reaches the caller.
    player.Play(5);
    EXPECT_TRUE(player.Holds(4));
    EXPECT_FALSE(player.Holds(5));
    player.Finalize();
    std::filesystem::remove_all(dir);
}

TEST(SoundPlayer, TheDeviceRestsAfterSilenceAndWakesForTheNextSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto path = std::filesystem::temp_directory_path() / ("click-" + std::to_string(getpid()) + ".wav");
    // 50 ms of 16-bit stereo silence at 22050 Hz.
    std::ofstream(path, std::ios::binary) << WaveFile(22050, 16, 2, std::string(2205 * 4, '\0'));
    SoundPlayer player;
    player.Initialize();
    player.WaitReady();
    ASSERT_TRUE(player.Load(0, path.string()));
    // The clip has 2205 frames at 22050 a second, so it lasts 0.1 s. Waiting 400 ms leaves room
    // for the device to finish it, so that the player is quiet when Rest is called next.
    auto playOut = [&] {
        player.Play(0);
        SDL_Delay(400);  // the dummy device plays it out in real time
    };
    playOut();
    // Rest is given the current time in seconds and is meant to be called again and again. The
    // first quiet call starts the count at 10.0, so 12.9 is too early and 13.0 is the first time
    // that makes three full seconds.
    player.Rest(10.0);
    player.Rest(12.9);
    EXPECT_FALSE(player.Resting());
    player.Rest(13.0);  // three seconds quiet
    EXPECT_TRUE(player.Resting());
    // Playing is enough to wake the device. The waking may take place in the background, so the
    // test waits before it asks whether the device still rests.
    player.Play(0);
    player.WaitReady();
    EXPECT_FALSE(player.Resting());
    SDL_Delay(400);
    // Quiet again from the next look; a sound in between starts the count anew.
    player.Rest(20.0);
    playOut();
    // The count runs from this call, as the sound played in between cancelled the one begun at
    // 20.0. At 24.0 only two seconds are quiet; counted from 20.0 it would be four, and the device
    // would wrongly rest.
    player.Rest(22.0);
    player.Rest(24.0);
    EXPECT_FALSE(player.Resting());
    player.Finalize();
    std::filesystem::remove(path);
}
