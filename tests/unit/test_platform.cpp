#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/AssetArchive.h"
#include "platform/Canvas.h"
#include "platform/Files.h"
#include "platform/Font.h"
#include "platform/FrameTimer.h"
#include "platform/ImageList.h"
#include "platform/Keyboard.h"
#include "platform/Shell.h"

namespace {

class FakeClock : public Clock {
public:
    double T = 100.0;
    double Slept = 0;
    int Sleeps = 0;
    double Now() override { return T; }
    void Sleep(double s) override {
        T += s;
        Slept += s;
        ++Sleeps;
    }
};

// Runs frames at a requested rate for `seconds` of fake time; returns steps run.
int RunFrames(FakeClock& clock, FrameTimer& timer, double fps, double seconds) {
    int steps = 0;
    const double end = clock.T + seconds;
    while (clock.T < end) {
        steps += timer.NextFrame();
        clock.T += 1.0 / fps;  // the frame's own work
    }
    return steps;
}

}  // namespace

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
    timer.NextFrame();
    int frames = 0;
    const double start = clock.T;
    while (clock.T - start < 1.0) {
        timer.NextFrame();  // no work between frames: only the cap holds them back
        ++frames;
    }
    EXPECT_NEAR(frames, 100, 1);
    EXPECT_GT(clock.Sleeps, 90);
}

TEST(FrameTimer, StallIsCaughtUpWithAtMostThirtyTwoSteps) {
    FakeClock clock;
    FrameTimer timer(clock);
    timer.NextFrame();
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
    clock.T += 0.6 / 60;  // 0.6 of a step: none yet
    EXPECT_EQ(timer.NextFrame(), 0);
    EXPECT_NEAR(timer.Accumulator(), 0.6, 1e-9);
    clock.T += 0.6 / 60;  // 1.2 in all: one step, 0.2 kept
    EXPECT_EQ(timer.NextFrame(), 1);
    EXPECT_NEAR(timer.Accumulator(), 0.2, 1e-9);
}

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

TEST(Keyboard, PressedOncePerPressHeldDoesNotRepeat) {
    Keyboard k;
    k.Poll();
    EXPECT_FALSE(k.KeyPressed(kKeyEsc));
    k.KeyEvent(kKeyEsc, true);
    k.Poll();
    EXPECT_TRUE(k.KeyPressed(kKeyEsc));
    k.Poll();
    EXPECT_FALSE(k.KeyPressed(kKeyEsc));  // still held
    EXPECT_TRUE(k.KeyDown(kKeyEsc));
    k.KeyEvent(kKeyEsc, false);
    k.KeyEvent(kKeyEsc, true);  // released and pressed again between polls: state unchanged
    k.Poll();
    EXPECT_FALSE(k.KeyPressed(kKeyEsc));
    EXPECT_FALSE(k.KeyPressed(9999));
}

TEST(Keyboard, TapBetweenTwoPollsCountsOnce) {
    Keyboard k;
    k.Poll();
    k.KeyEvent(kKeyEnter, true);
    k.KeyEvent(kKeyEnter, false);  // a tool types within microseconds
    k.Poll();
    EXPECT_TRUE(k.KeyPressed(kKeyEnter));
    k.Poll();
    EXPECT_FALSE(k.KeyPressed(kKeyEnter));
    EXPECT_FALSE(k.KeyDown(kKeyEnter));
}

// ---- asset archive ----

namespace {
struct TempDir {
    std::string Path;
    TempDir() {
        char tmpl[] = "/tmp/sudoku-test-XXXXXX";
        Path = mkdtemp(tmpl);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
};

void MakeArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& recs) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db,
                 "CREATE TABLE records(ord INTEGER PRIMARY KEY, key TEXT UNIQUE COLLATE NOCASE, kind TEXT,"
                 " width INT, height INT, pattern_w INT, pattern_h INT, data BLOB)",
                 nullptr, nullptr, nullptr);
    int ord = 0;
    for (const auto& [key, kind] : recs) {
        const std::string sql = "INSERT INTO records VALUES(" + std::to_string(ord++) + ",'" + key + "','" +
                                kind + "',10,10,10,10,x'41')";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}
}  // namespace

TEST(AssetArchive, ReadsRecordsInOrderAndFindsKeysIgnoringCase) {
    TempDir dir;
    const std::string path = dir.Path + "/data.asdb";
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
    EXPECT_EQ(a.ReadText("nothing.txt"), "");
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
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_TRUE(a.Records().empty());
    }
    // A folder named like the archive is not an archive.
    AssetArchive a;
    std::string err;
    EXPECT_FALSE(a.Open(dir.Path, &err));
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
    EXPECT_FALSE(a.Open(path, &err));
}

// ---- fonts ----

namespace {
std::string FontBlob(float lineHeight, std::vector<std::pair<unsigned char, float>> glyphs, std::string png) {
    std::string b = "LFN1";
    auto put = [&](const void* p, size_t n) { b.append(static_cast<const char*>(p), n); };
    put(&lineHeight, 4);
    const std::uint32_t n = static_cast<std::uint32_t>(glyphs.size());
    put(&n, 4);
    for (auto [code, adv] : glyphs) {
        b.push_back(static_cast<char>(code));
        b.push_back(0);
        const std::int16_t v[6] = {0, 0, 5, 7, 0, 1};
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
    ASSERT_TRUE(f.Parse(FontBlob(14, {{'a', 6}, {'b', 7.5f}, {' ', 3}}, "PNG"), &err)) << err;
    f.Interleave = 2;
    EXPECT_FLOAT_EQ(f.TextExtent("ab").W, 6 + 2 + 7.5f + 2);
    EXPECT_FLOAT_EQ(f.TextExtent("ab").H, 14);
    EXPECT_FLOAT_EQ(f.TextExtent("a\x01z").W, 8);  // no glyphs for \x01 and z
    EXPECT_FLOAT_EQ(f.TextExtent("").W, 0);
    EXPECT_FLOAT_EQ(f.TextExtent("").H, 0);
    EXPECT_EQ(f.AtlasEncoded, "PNG");
}

TEST(BitmapFont, MalformedRecordsAreRejected) {
    const std::string good = FontBlob(14, {{'a', 6}}, "PNG");
    const std::string cases[] = {
        "",
        "XXXX" + good.substr(4),
        good.substr(0, 10),
        good.substr(0, good.size() - 1),  // atlas cut short
        FontBlob(-1, {{'a', 6}}, "PNG"),
    };
    for (const auto& c : cases) {
        BitmapFont f;
        std::string err;
        EXPECT_FALSE(f.Parse(c, &err));
        EXPECT_FALSE(err.empty());
    }
}

// ---- canvas ----

TEST(Canvas, EqualFramesAreRecognisedAndAnyChangeIsNot) {
    ImageList images;
    PatternImage* img = images.Add("x.image", 40, 10, 10, 10, "");
    BitmapFont font;
    Canvas c;
    auto frame = [&](double x, const char* text, int pattern) {
        c.BeginFrame();
        c.PictureBlend(img, pattern, x, 5, Color4All(kWhite));
        c.Rectangle(0, 0, 10, 10, RGBA(1, 2, 3, 4), kClear);
        c.Text(&font, text, 1, 1, kWhite, kWhite);
    };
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
        chmod(dir.Path.c_str(), 0555);
        EXPECT_FALSE(Files::WriteFileAtomic(path, "third", &err));
        EXPECT_FALSE(err.empty());
        chmod(dir.Path.c_str(), 0755);
        Files::ReadFile(path, back, &err);
        EXPECT_EQ(back, "second");
    }
    EXPECT_FALSE(Files::WriteFileAtomic(dir.Path + "/no/such/dir/x.sud", "x", &err));
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(Files::FolderEntries(dir.Path), std::vector<std::string>{"game.sud"});  // no temp left
}

TEST(Files, ReadRefusesFilesOverTheLimit) {
    TempDir dir;
    const std::string path = dir.Path + "/big.sud";
    std::ofstream(path) << std::string(100, 'x');
    std::string out = "kept", err;
    EXPECT_FALSE(Files::ReadFile(path, out, &err, 99));
    EXPECT_EQ(err, "the file is too large");
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(Files::ReadFile(path, out, &err, 100));
    EXPECT_EQ(out.size(), 100u);
    EXPECT_FALSE(Files::ReadFile(dir.Path + "/none", out, &err));
    EXPECT_FALSE(err.empty());
}

TEST(Files, FileExistsIsForRegularFilesOnly) {
    TempDir dir;
    mkdir((dir.Path + "/folder.sud").c_str(), 0755);
    std::ofstream(dir.Path + "/a.sud") << "x";
    EXPECT_TRUE(Files::FileExists(dir.Path + "/a.sud"));
    EXPECT_FALSE(Files::FileExists(dir.Path + "/folder.sud"));
    EXPECT_FALSE(Files::FileExists(dir.Path + "/none.sud"));
    EXPECT_TRUE(Files::FolderEntries(dir.Path + "/missing").empty());
}

TEST(Files, StaleTemporariesOfAKilledSaveAreRemovedOnlyThose) {
    TempDir dir;
    // A process that has ended: its pid names a stale temporary.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::string self = std::to_string(getpid());
    const struct {
        std::string Name;
        bool Folder;
        bool Removed;
    } cases[] = {
        {"game.sud.tmp-" + dead, false, true},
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
    Files::RemoveStaleTemporaries(dir.Path, ".sud");
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(dir.Path + "/" + c.Name), !c.Removed) << c.Name;
    Files::RemoveStaleTemporaries(dir.Path + "/missing", ".sud");  // nothing to do, no harm
}

TEST(Files, Latin1AndUtf8) {
    EXPECT_EQ(Files::Latin1ToUtf8("caf\xE9"), "caf\xC3\xA9");
    bool lossless = true;
    EXPECT_EQ(Files::Utf8ToLatin1("caf\xC3\xA9", &lossless), "caf\xE9");
    EXPECT_TRUE(lossless);
    EXPECT_EQ(Files::Utf8ToLatin1("\xE2\x82\xAC" "5", &lossless), "?5");  // euro sign
    EXPECT_FALSE(lossless);
    EXPECT_EQ(Files::Utf8ToLatin1("\xC3", &lossless), "?");  // cut short
    EXPECT_FALSE(lossless);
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
    for (const auto& c : cases) EXPECT_EQ(Shell::ShortcutUrl(c.contents), c.url) << c.contents;
}

TEST(Shell, OpensThroughXdgOpenWithThePathAsOneArgument) {
    TempDir dir;
    const std::string log = dir.Path + "/opened.log";
    {
        std::ofstream stub(dir.Path + "/xdg-open");
        stub << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >>'" << log << "'\n";
    }
    chmod((dir.Path + "/xdg-open").c_str(), 0755);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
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
