// Start-up and shutdown of the game form: what a broken install shows, what a good
// start builds, and the exit hooks.
#include <SDL_image.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <tuple>

#include "platform/Checksum.h"

#include "test_game_fixture.h"
#include "tests/unit/png_chunks.h"

namespace {
// Copies the built archive into the working folder with some records taken out.
void WriteArchiveWithout(const std::vector<std::string>& keys) {
    std::filesystem::remove("data.asdb");
    std::filesystem::copy_file(std::filesystem::path(RUN_DIR) / "data.asdb", "data.asdb");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("data.asdb", &db), SQLITE_OK);
    for (const std::string& key : keys) {
        const std::string sql = "DELETE FROM records WHERE key = '" + key + "' COLLATE NOCASE";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
}

// A record's metadata changed by SQL and/or its bytes by a function; `resign` stores the
// checksum of the new bytes, so the checks behind the checksum are what is tested.
void DamageRecord(const std::string& key, const std::string& set, const std::function<void(std::string&)>& bytes,
                  bool resign) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("data.asdb", &db), SQLITE_OK);
    if (!set.empty()) {
        const std::string sql = "UPDATE records SET " + set + " WHERE key = '" + key + "'";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT data, crc32 FROM records WHERE key = ?", -1, &st, nullptr), SQLITE_OK);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    std::string data(static_cast<const char*>(sqlite3_column_blob(st, 0)), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    const sqlite3_int64 oldSum = sqlite3_column_int64(st, 1);
    sqlite3_finalize(st);
    if (bytes) bytes(data);
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE records SET data = ?, crc32 = ? WHERE key = ?", -1, &st, nullptr), SQLITE_OK);
    sqlite3_bind_blob(st, 1, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 2, resign ? static_cast<sqlite3_int64>(Crc32(data)) : oldSum);
    sqlite3_bind_text(st, 3, key.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// A small, well-formed PNG file whose header claims w x h: decoders believe it.
std::string PngClaiming(std::uint32_t w, std::uint32_t h) {
    const auto be32 = PngBe32;
    const auto chunk = PngChunk;
    const std::string ihdr = be32(w) + be32(h) + std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
    const std::string idat("\x78\x9C\x63\x60\x00\x00\x00\x02\x00\x01", 10);
    return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) + chunk("IEND", "");
}

// Rewrites the height a PNG's header declares, with the header chunk's CRC to match.
void SetPngHeight(std::string& png, std::uint32_t h) {
    for (int i = 0; i < 4; ++i) png[20 + i] = static_cast<char>((h >> (24 - 8 * i)) & 0xFF);
    const std::uint32_t crc = Crc32(std::string_view(png).substr(12, 17));
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
}

// An RGB picture file: left half one colour, right half another.
void WritePicture(const std::string& path, int w, int h, Uint32 left, Uint32 right, bool png = false) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, right);
    SDL_Rect half{0, 0, w / 2, h};
    SDL_FillRect(s, &half, left);
    ASSERT_EQ(png ? IMG_SavePNG(s, path.c_str()) : IMG_SaveJPG(s, path.c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

void WriteJpeg(const std::string& path, Uint8 r, Uint8 g, Uint8 b) {
    const Uint32 c = (Uint32{r} << 16) | (Uint32{g} << 8) | b;
    WritePicture(path, 800, 600, c, c);
}
}  // namespace

class GameStartup : public GameFixture {};

TEST_F(GameStartup, BrokenArchiveGivesOneMessageBeforeAnyWindow) {
    struct Case {
        const char* Name;
        std::function<void()> Break;
        const char* Named;  // what the message must name
    };
    const Case cases[] = {
        {"missing", [] { std::filesystem::remove("data.asdb"); }, "data.asdb"},
        {"not an archive",
         [&] {
             std::filesystem::remove("data.asdb");
             Folder.Write("data.asdb", "this is not a database at all, just some text");
         },
         "data.asdb"},
        {"cursor image missing", [] { WriteArchiveWithout({"cur.image"}); }, "cur.image"},
        {"key case ignored, a late image missing", [] { WriteArchiveWithout({"FORTEXT.IMAGE"}); }, "fortext.image"},
        {"a font missing", [] { WriteArchiveWithout({"font3.font"}); }, "font"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Break();
        ShellRec.Messages.clear();
        EXPECT_FALSE(Create());
        ASSERT_EQ(ShellRec.Messages.size(), 1u);
        EXPECT_NE(ShellRec.Messages[0].find(c.Named), std::string::npos) << ShellRec.Messages[0];
        EXPECT_FALSE(G->ADevice.Initialized());
        G->FormDestroy();
        G.reset();
    }
}

// A damaged archive never crashes, hangs, exhausts memory or starts a game with
// something missing: one message naming the record, no window left open (damage found
// only by decoding closes the window it was found behind), and main's status 1.
TEST_F(GameStartup, DamagedArchiveGivesOneMessageNamingTheRecord) {
    auto atlasOf = [](std::string& font) -> std::string::size_type {
        std::uint32_t glyphs = 0;
        std::memcpy(&glyphs, font.data() + 8, 4);
        return 12 + std::string::size_type{glyphs} * 18 + 4;
    };
    struct Case {
        const char* Name;
        const char* Key;
        std::string Set;                          // SQL assignments on the record
        std::function<void(std::string&)> Bytes;  // change to the record's bytes
        bool Resign;
    };
    const Case cases[] = {
        {"pointer of 40000x40000 in 1x1 patterns", "cur.image", "width = 40000, height = 40000, pattern_w = 1, pattern_h = 1", {}, true},
        {"pointer of 2e9 x 2e9", "cur.image", "width = 2000000000, height = 2000000000, pattern_w = 1, pattern_h = 1", {}, true},
        {"size past 32 bits", "cur.image", "width = 4294967320", {}, true},
        {"background is a PNG claiming 65535 square", "bg1.image", "",
         [](std::string& d) { d = PngClaiming(65535, 65535); }, true},
        {"background declares what its PNG claims", "bg1.image", "width = 65535, height = 65535, pattern_w = 65535, pattern_h = 65535",
         [](std::string& d) { d = PngClaiming(65535, 65535); }, true},
        {"digits are random bytes", "numbers2.image", "", [](std::string& d) { d = std::string(3000, '\x5A'); }, true},
        {"digits are random bytes, checksum kept", "numbers2.image", "", [](std::string& d) { d = std::string(3000, '\x5A'); }, false},
        {"background damaged in the middle", "bg1.image", "", [](std::string& d) { d.replace(d.size() / 2, 64, 64, '\0'); }, false},
        {"digits one pattern short", "numbers2.image", "pattern_w = 250", {}, true},
        // Damage behind a fresh checksum is found by proving the data decodes.
        {"digits PNG cut short", "numbers2.image", "", [](std::string& d) { d.resize(d.size() * 2 / 3); }, true},
        {"pointer header promises twice the rows its data holds", "cur.image", "height = 48",
         [](std::string& d) { SetPngHeight(d, 48); }, true},
        {"background JPEG cut short", "bg1.image", "", [](std::string& d) { d.resize(d.size() - 2000); }, true},
        {"glyph of 32767x32767", "font1.font", "",
         [](std::string& d) { d.replace(18, 4, std::string("\xFF\x7F\xFF\x7F", 4)); }, true},
        {"font atlas is not a picture", "font2.font", "",
         [&](std::string& d) { d.replace(atlasOf(d), 16, std::string(16, '\x11')); }, true},
        {"font atlas damaged, checksum kept", "font3.font", "",
         [&](std::string& d) { d.replace(d.size() - 100, 50, std::string(50, '\x11')); }, false},
        {"font cut short", "font0.font", "", [](std::string& d) { d.resize(d.size() / 2); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteArchiveWithout({});
        DamageRecord(c.Key, c.Set, c.Bytes, c.Resign);
        ShellRec.Messages.clear();
        EXPECT_FALSE(Create());
        ASSERT_EQ(ShellRec.Messages.size(), 1u);
        EXPECT_NE(ShellRec.Messages[0].find(std::string("\"") + c.Key + "\""), std::string::npos) << ShellRec.Messages[0];
        EXPECT_FALSE(G->ADevice.Initialized());
        G->FormDestroy();
        G.reset();
    }
}

TEST_F(GameStartup, MissingTextsAreNotFatal) {
    WriteArchiveWithout({"help.txt", "wisdom.txt"});
    ASSERT_TRUE(Create());
    EXPECT_TRUE(G->SayingText.empty());
    EXPECT_TRUE(ShellRec.Messages.empty());
}

// Nothing draws with the font files yet: the game starts without them, and their bytes
// are not read at start, so damaged ones stop nothing either.
TEST_F(GameStartup, FontFilesAreOptional) {
    const struct {
        const char* Name;
        std::vector<std::string> Without;
        const char* Damaged;
    } cases[] = {{"none", {"sans.ttf", "sans-bold.ttf", "serif.ttf"}, nullptr},
                 {"damaged", {}, "serif.ttf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteArchiveWithout(c.Without);
        if (c.Damaged) DamageRecord(c.Damaged, "", [](std::string& d) { d.resize(d.size() / 2); }, false);
        ShellRec.Messages.clear();
        ASSERT_TRUE(Create());
        EXPECT_TRUE(ShellRec.Messages.empty());
        G->FormDestroy();
        G.reset();
    }
}

// Under the display-less video driver a window cannot be made: the player is told
// "Error no device!" with the reason and nothing else, and no exit hook runs.
TEST_F(GameStartup, NoDeviceShowsOnlyTheDeviceError) {
    Folder.Write("play.url", "[InternetShortcut]\nURL=https://example.org/\n");
    EXPECT_FALSE(Create(Device::Mode::Window));
    EXPECT_EQ(ShellRec.Messages, std::vector<std::string>{"Error no device! (there is no display to show a window on)"});
    EXPECT_TRUE(G->MainForm.IsClosed());
    EXPECT_EQ(G->CursorSprite, nullptr);
    G->FormDestroy();
    EXPECT_TRUE(ShellRec.Opened.empty());
}

TEST_F(GameStartup, CreationBuildsEverything) {
    ASSERT_TRUE(Create());
    EXPECT_EQ(G->GameState(), TGame::Splash);
    ASSERT_GE(G->AFonts.Count(), 4);
    const float interleave[] = {2, 2, 3, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(G->AFonts[i]->Interleave, interleave[i]) << i;
    for (TLumForm* p : {G->DifficultyPanel.get(), G->SaveLoadPanel.get(), G->ConfirmPanel.get(),
                        G->HelpPanel.get()})
        EXPECT_FALSE(p->Visible);
    EXPECT_TRUE(G->CloseButton->Visible);
    EXPECT_TRUE(G->MinimizeButton->Visible);
    EXPECT_TRUE(G->PublisherButton->Visible);
    EXPECT_FALSE(G->SaveButton->Enabled);
    EXPECT_FALSE(G->PauseButton->Enabled);
    EXPECT_TRUE(G->NewGameButton->Enabled);
    // Panel children sit at their offsets after the move.
    EXPECT_EQ(G->DifficultyPanel->Background.X, 170);
    EXPECT_EQ(G->DifficultyPanel->Buttons[0]->X, 170 + 25);
    EXPECT_EQ(G->ConfirmPanel->Buttons[1]->X, 300 + 130);
    EXPECT_EQ(G->ConfirmPanel->Buttons[1]->Y, 250 + 60);
    EXPECT_EQ(G->SaveLoadPanel->EditBoxes[0]->CharLimit, 38);
    EXPECT_EQ(G->SaveLoadPanel->Buttons[1]->Caption, "Load");
    EXPECT_EQ(G->HelpPanel->TextBoxes[0]->Background.X, 170 + 167);
    EXPECT_FALSE(G->HelpPanel->TextBoxes[0]->Words.empty());
    // Theme 0 is in force.
    EXPECT_EQ(G->BackgroundKey, "bg1.image");
    EXPECT_EQ(G->Cells[4][4]->PlayerColor, Color4All(RGBA(0, 100, 225, 255)));
    EXPECT_EQ(G->SayingTextBox->Color, RGBA(250, 230, 50, 255));
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(G->StyleSwatches[i]->Pattern, i);
        EXPECT_EQ(G->StyleSwatches[i]->X, 20 + 85 * i);
    }
}

TEST_F(GameStartup, SplashPhasesFollowThePictures) {
    struct Case {
        const char* Name;
        bool Splash2, Splash1;
        std::string Broken1;  // contents of a splash1.jpg that must count as absent
        std::vector<std::string> Phases;
    };
    const Case cases[] = {
        {"none", false, false, "", {"qv_logo.image"}},
        {"splash1 only", false, true, "", {"splash1", "qv_logo.image"}},
        {"splash2 only", true, false, "", {"splash2", "qv_logo.image"}},
        {"both", true, true, "", {"splash2", "splash1", "qv_logo.image"}},
        {"splash1 broken", true, false, "not a picture", {"splash2", "qv_logo.image"}},
        {"splash1 claims 65535 square", true, false, PngClaiming(65535, 65535), {"splash2", "qv_logo.image"}},
        {"splash1 is a GIF", true, false, "GIF89a\x20\x03\x58\x02\x00\x00\x00;", {"splash2", "qv_logo.image"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove("splash1.jpg");
        std::filesystem::remove("splash2.jpg");
        if (c.Splash2) WriteJpeg("splash2.jpg", 200, 0, 0);
        if (c.Splash1) WriteJpeg("splash1.jpg", 0, 200, 0);
        if (!c.Broken1.empty()) Folder.Write("splash1.jpg", c.Broken1);
        ASSERT_TRUE(Create());
        std::vector<std::string> phases;
        for (PatternImage* p : G->SplashPhases) phases.push_back(p ? p->Key : "(null)");
        EXPECT_EQ(phases, c.Phases);
        // Each phase lasts 383 steps; the logo's end leads to the game.
        for (std::size_t i = 0; i < c.Phases.size(); ++i) {
            EXPECT_EQ(G->SplashPhase, static_cast<int>(i));
            Step(382);
            EXPECT_EQ(G->GameState(), TGame::Splash);
            Step();
        }
        EXPECT_EQ(G->GameState(), TGame::Playing);
        G.reset();
    }
}

// Seen today already: the logo alone, done within 1.5 s at 60 steps a second.
TEST_F(GameStartup, ASplashSeenTodayIsTheLogoAloneAndShort) {
    WriteJpeg("splash1.jpg", 0, 200, 0);
    ShortSplash = true;
    ASSERT_TRUE(Create());
    ASSERT_EQ(G->SplashPhases.size(), 1u);
    EXPECT_EQ(G->SplashPhases[0]->Key, "qv_logo.image");
    Step(84);
    EXPECT_EQ(G->GameState(), TGame::Splash);
    Step();
    EXPECT_EQ(G->GameState(), TGame::Playing);
}

// The first start of a day shows the splash in full and notes the day; the next one
// that day shows the logo briefly. A settings file that says another day changes nothing.
TEST_F(GameStartup, TheFullSplashOnceADay) {
    WriteJpeg("splash1.jpg", 0, 200, 0);
    RememberSplash = true;
    Folder.Write("settings.ini", "theme=3\nsplash-day=19990101\n");
    ASSERT_TRUE(Create());
    EXPECT_EQ(G->SplashPhases.size(), 2u);
    EXPECT_FALSE(G->ShortSplash);
    PressKey(kCodeEsc);
    Step();
    G->FormDestroy();
    G.reset();
    ASSERT_TRUE(Create());
    EXPECT_TRUE(G->ShortSplash);
    ASSERT_EQ(G->SplashPhases.size(), 1u);
    EXPECT_EQ(G->SplashPhases[0]->Key, "qv_logo.image");
    EXPECT_EQ(G->Settings.Theme, 3) << "the rest of the settings kept";
}

TEST_F(GameStartup, SplashPicturesFillTheScreenWhateverTheirSize) {
    const Uint32 red = 0xC80000, green = 0x00C800;
    struct Case {
        const char* Name;
        int W, H;
        bool Png;
    } cases[] = {{"800x600", 800, 600, false}, {"smaller", 400, 300, false}, {"larger, png", 1280, 1024, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove("splash1.jpg");
        WritePicture("splash1.jpg", c.W, c.H, red, green, c.Png);
        ASSERT_TRUE(Create());
        ASSERT_EQ(G->SplashPhases.size(), 2u);
        EXPECT_EQ(G->SplashPhases[0]->Width, 800);
        EXPECT_EQ(G->SplashPhases[0]->Height, 600);
        Step(150);  // 2 a step: full brightness
        // The colour edge sits in the middle of the screen; the right half reaches the corner.
        for (auto [x, y, want] : {std::tuple{40, 300, red}, {380, 590, red}, {420, 10, green}, {799, 599, green}}) {
            const Color got = G->ADevice.PixelAt(x, y);
            EXPECT_NEAR(static_cast<int>(ColorR(got)), static_cast<int>(want >> 16), 12) << x << "," << y;
            EXPECT_NEAR(static_cast<int>(ColorG(got)), static_cast<int>((want >> 8) & 0xFF), 12) << x << "," << y;
        }
        G.reset();
    }
}

TEST_F(GameStartup, SplashBrightnessFadesInHoldsAndFadesOut) {
    const int table[][2] = {{0, 0}, {2, 2}, {254, 254}, {256, 255}, {510, 255}, {512, 253}, {764, 1}};
    for (const auto& row : table) EXPECT_EQ(TGame::SplashBrightness(row[0]), row[1]) << row[0];
}

TEST_F(GameStartup, ExitHooksRunInOrderAfterTheDeviceIsGone) {
    struct Case {
        bool PlayUrl, Wgame;
        std::vector<std::string> Opened;
    };
    const Case cases[] = {
        {false, false, {}},
        {true, false, {"play.url"}},
        {false, true, {"fscommand/wgame.exe"}},
        {true, true, {"play.url", "fscommand/wgame.exe"}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("play.url");
        std::filesystem::remove_all("fscommand");
        if (c.PlayUrl) Folder.Write("play.url", "[InternetShortcut]\nURL=https://example.org/\n");
        if (c.Wgame) Folder.Write("fscommand/wgame.exe", "");
        ShellRec.Opened.clear();
        ASSERT_TRUE(Create());
        PressKey(kCodeEsc);
        EXPECT_TRUE(ShellRec.Opened.empty());
        ShellRec.OnOpen = [&](const std::string&) { EXPECT_FALSE(G->ADevice.Initialized()); };
        G->FormDestroy();
        EXPECT_FALSE(G->ADevice.Initialized());
        EXPECT_EQ(ShellRec.Opened, c.Opened);
        G->FormDestroy();  // once only
        EXPECT_EQ(ShellRec.Opened, c.Opened);
        G.reset();
    }
}
