// Start-up and shutdown of the game form: what a broken install shows, what a good
// start builds, and the exit hooks.
#include <SDL_image.h>
#include <sqlite3.h>

#include <filesystem>

#include "test_game_fixture.h"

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

void WriteJpeg(const std::string& path, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
    ASSERT_EQ(IMG_SaveJPG(s, path.c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(s);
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

TEST_F(GameStartup, MissingTextsAreNotFatal) {
    WriteArchiveWithout({"help.txt", "wisdom.txt"});
    ASSERT_TRUE(Create());
    EXPECT_TRUE(G->SayingText.empty());
    EXPECT_TRUE(ShellRec.Messages.empty());
}

// Under the display-less video driver a window cannot be made: the player is told
// "Error no device!" and nothing else, and no exit hook runs.
TEST_F(GameStartup, NoDeviceShowsOnlyTheDeviceError) {
    Folder.Write("play.url", "[InternetShortcut]\nURL=https://example.org/\n");
    EXPECT_FALSE(Create(Device::Mode::Window));
    EXPECT_EQ(ShellRec.Messages, std::vector<std::string>{"Error no device!"});
    EXPECT_TRUE(G->MainForm.IsClosed());
    EXPECT_EQ(G->CursorSprite, nullptr);
    G->FormDestroy();
    EXPECT_TRUE(ShellRec.Opened.empty());
}

TEST_F(GameStartup, CreationBuildsEverything) {
    ASSERT_TRUE(Create());
    EXPECT_EQ(G->GameState, TGame::Splash);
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
    EXPECT_EQ(G->DifficultyPanel->Buttons[0]->X, 170 + 70);
    EXPECT_EQ(G->ConfirmPanel->Buttons[1]->X, 300 + 130);
    EXPECT_EQ(G->ConfirmPanel->Buttons[1]->Y, 250 + 60);
    EXPECT_EQ(G->SaveLoadPanel->EditBoxes[0]->CharLimit, 38);
    EXPECT_EQ(G->SaveLoadPanel->Buttons[1]->Caption, "Load");
    EXPECT_EQ(G->HelpPanel->TextBoxes[0]->Background.X, 170 + 167);
    EXPECT_FALSE(G->HelpPanel->TextBoxes[0]->Words.empty());
    // Theme 0 is in force.
    EXPECT_EQ(G->BackgroundKey, "bg1.image");
    EXPECT_EQ(G->Board[4][4]->PlayerColor, Color4All(RGBA(0, 100, 225, 255)));
    EXPECT_EQ(G->SayingTextBox->Color, RGBA(250, 230, 50, 255));
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(G->StyleSwatches[i]->Pattern, i);
        EXPECT_EQ(G->StyleSwatches[i]->X, 20 + 85 * i);
    }
}

TEST_F(GameStartup, SplashPhasesFollowThePictures) {
    struct Case {
        const char* Name;
        bool Splash2, Splash1, Broken1;
        std::vector<std::string> Phases;
    };
    const Case cases[] = {
        {"none", false, false, false, {"qv_logo.image"}},
        {"splash1 only", false, true, false, {"splash1", "qv_logo.image"}},
        {"splash2 only", true, false, false, {"splash2", "qv_logo.image"}},
        {"both", true, true, false, {"splash2", "splash1", "qv_logo.image"}},
        {"splash1 broken", true, false, true, {"splash2", "qv_logo.image"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove("splash1.jpg");
        std::filesystem::remove("splash2.jpg");
        if (c.Splash2) WriteJpeg("splash2.jpg", 200, 0, 0);
        if (c.Splash1) WriteJpeg("splash1.jpg", 0, 200, 0);
        if (c.Broken1) Folder.Write("splash1.jpg", "not a picture");
        ASSERT_TRUE(Create());
        std::vector<std::string> phases;
        for (PatternImage* p : G->SplashPhases) phases.push_back(p ? p->Key : "(null)");
        EXPECT_EQ(phases, c.Phases);
        // Each phase lasts 383 steps; the logo's end leads to the game.
        for (std::size_t i = 0; i < c.Phases.size(); ++i) {
            EXPECT_EQ(G->SplashPhase, static_cast<int>(i));
            Step(382);
            EXPECT_EQ(G->GameState, TGame::Splash);
            Step();
        }
        EXPECT_EQ(G->GameState, TGame::Playing);
        G.reset();
    }
}

TEST_F(GameStartup, SplashBrightnessFadesInHoldsAndFadesOut) {
    ASSERT_TRUE(Create());
    const int table[][2] = {{0, 0}, {2, 2}, {254, 254}, {256, 255}, {510, 255}, {512, 253}, {764, 1}};
    for (const auto& row : table) {
        G->SplashCounter = row[0];
        EXPECT_EQ(G->SplashBrightness(), row[1]) << row[0];
    }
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
        PressKey(kKeyEsc);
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
