// Where the game's files live: the rule as a table of folder setups, the saves folder
// made on the first save, and the game saving and loading through the rule.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/Paths.h"
#include "test_game_fixture.h"

namespace fs = std::filesystem;

namespace {

// The layout of a portable copy, the same one the first row of the table below expects. The
// fixtures put it back after each test.
const Paths::Layout kDefaultLayout{"", "Saves", true};

// Makes the missing parent folders first, since opening a file for writing does not create them.
// The content does not matter, only that a file is there.
void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

class PathsTest : public ::testing::Test {
protected:
    // Paths::Use sets a layout that outlives the fixture, so without this the next test would
    // start with paths into this test's scratch folder.
    void TearDown() override { Paths::Use(kDefaultLayout); }
    // Absolute path of a folder in the scratch folder (made).
    std::string Dir(const std::string& name) const {
        fs::create_directories(Root.Dir / name);
        return (Root.Dir / name).string();
    }
    // Gives the path without making anything, unlike Dir, for places that must be missing or that
    // the code under test has to make.
    std::string At(const std::string& name) const { return (Root.Dir / name).string(); }
    ScratchFolder Root{false};
};

TEST_F(PathsTest, RuleFindsDataAndSavesForEachSetup) {
    // Folders: "run" holds the archive (and maybe Saves), "work" is an unrelated working
    // folder, "prefix/bin" and "prefix/share/game" an installed copy.
    Touch(Root.Dir / "run/data.asdb");
    // This folder is the only difference between "run" and "bare", and it decides whether saves
    // stay with the game.
    fs::create_directories(Root.Dir / "run/Saves");
    Touch(Root.Dir / "bare/data.asdb");                 // archive, no Saves
    Touch(Root.Dir / "fileSaves/data.asdb");
    Touch(Root.Dir / "fileSaves/Saves");                 // "Saves" is a file
    Touch(Root.Dir / "prefix/share/game/data.asdb");
    const std::string work = Dir("work"), bin = Dir("prefix/bin"), home = Dir("home");
    const std::string installed = At("prefix/share/game");
    // The "xdg" folder is never made in this test: Resolve names the place for saves without
    // needing it to exist.
    const std::string xdgSaves = At("xdg") + "/net.example.Game/Saves";
    const std::string homeSaves = home + "/.local/share/net.example.Game/Saves";

    struct Case {
        const char* Name;
        std::string WorkDir, ExeDir, DataHome;
        std::vector<std::string> InstalledData;
        Paths::Layout Want;
    };
    // The archive is looked for in the working folder, then beside the executable, then in the
    // installed folders in their order; the first row has it in two of these places, and the
    // working folder wins. Saves stay with the data only when a real folder named Saves is there.
    // Otherwise they go to the data home, or under .local/share in the home folder when the data
    // home is unset or relative.
    const std::vector<Case> cases = {
        {"started in a run folder with its own Saves", At("run"), bin, At("xdg"), {installed},
         {"", "Saves", true}},
        {"run folder beside the executable, started elsewhere", work, At("run"), At("xdg"), {installed},
         {At("run"), At("run") + "/Saves", true}},
        {"installed", work, bin, At("xdg"), {installed}, {installed, xdgSaves, false}},
        {"installed, XDG_DATA_HOME unset", work, bin, "", {installed}, {installed, homeSaves, false}},
        {"installed, XDG_DATA_HOME relative (ignored)", work, bin, "rel/data", {installed},
         {installed, homeSaves, false}},
        {"first installed folder without the archive is passed over", work, bin, At("xdg"),
         {At("prefix/share/none"), installed}, {installed, xdgSaves, false}},
        {"run folder without Saves keeps its data, saves go home", At("bare"), bin, At("xdg"), {installed},
         {"", xdgSaves, false}},
        {"a file named Saves is no saves folder", At("fileSaves"), bin, At("xdg"), {installed},
         {"", xdgSaves, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Paths::Places p;
        p.WorkDir = c.WorkDir;
        p.ExeDir = c.ExeDir;
        p.DataHome = c.DataHome;
        p.Home = home;
        p.InstalledData = c.InstalledData;
        p.AppId = "net.example.Game";
        p.Marker = "data.asdb";
        const Paths::Layout got = Paths::Resolve(p);
        EXPECT_EQ(got.DataDir, c.Want.DataDir);
        EXPECT_EQ(got.SavesDir, c.Want.SavesDir);
        EXPECT_EQ(got.Portable, c.Want.Portable);
    }
}

// Neither installed folder exists here, and still a data folder is named, the first of the list.
TEST_F(PathsTest, ArchiveNowhereNamesTheFirstInstalledFolder) {
    // The values go by position: working folder, executable folder, installed folders, data home,
    // home, id, marker. A field put between them would shift the rest.
    Paths::Places p{Dir("work"), Dir("bin"), {At("a"), At("b")}, "", Dir("home"), "id", "data.asdb"};
    EXPECT_EQ(Paths::Resolve(p).DataDir, At("a"));
}

TEST_F(PathsTest, InstalledFoldersRelativeToTheExecutable) {
    const Paths::Places p = Paths::FromSystem("id", "data.asdb", {"../share/game", "/abs/game", ""});
    // The executable folder comes from the running system, so it is checked first; the expected
    // path below is built from it.
    ASSERT_FALSE(p.ExeDir.empty());
    // A relative entry is joined to the executable's folder with its ".." left in, an absolute one
    // is kept, and an empty one is dropped.
    EXPECT_EQ(p.InstalledData, (std::vector<std::string>{p.ExeDir + "/../share/game", "/abs/game"}));
}

TEST_F(PathsTest, SavesFolderIsMadeOnDemandAndPrivate) {
    const std::string saves = At("data/home/id/Saves");
    // None of the folders on this path below the scratch folder exists yet, so the call has to
    // make the whole chain.
    Paths::Use({"", saves, false});
    std::string error;
    ASSERT_TRUE(Paths::MakeSavesFolder(&error)) << error;
    EXPECT_TRUE(fs::is_directory(saves));
    struct stat st {};
    ASSERT_EQ(stat(At("data/home/id").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: only the owner may enter the
    // folder above Saves.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(Paths::MakeSavesFolder(&error)) << "already there";

    struct Case {
        const char* Name;
        std::string SavesDir;
        std::string Error;
    };
    // A plain file cannot hold folders, so making a path through it fails with ENOTDIR. The
    // message names the whole folder asked for, not the part that is in the way.
    Touch(Root.Dir / "blocker");
    const std::vector<Case> failures = {
        {"a file in the way", At("blocker/id/Saves"),
         "cannot make the folder " + At("blocker/id/Saves") + ": " + std::strerror(ENOTDIR)},
        {"no home folder", "", "there is no home folder to keep saved games in"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.Name);
        Paths::Use({"", c.SavesDir, false});
        // Clears the text of the case before, so an error that was not set cannot match by chance.
        error.clear();
        EXPECT_FALSE(Paths::MakeSavesFolder(&error));
        EXPECT_EQ(error, c.Error);
    }
}

// The continuing game and statistics lie beside Saves; settings go to the config folder,
// or beside Saves in a portable copy; nowhere without a home.
TEST_F(PathsTest, UserAndConfigFilesBesideSavesOrInTheConfigFolder) {
    Paths::Places p{Dir("work"), Dir("bin"), {}, At("xdg"), Dir("home"), "id", "data.asdb"};
    Touch(Root.Dir / "work/data.asdb");
    p.ConfigHome = At("cfg");
    Paths::Use(Paths::Resolve(p));
    // The file goes into the folder that holds Saves: from xdg/id/Saves to xdg/id/k.
    EXPECT_EQ(Paths::UserFile("k"), At("xdg") + "/id/k");
    EXPECT_EQ(Paths::ConfigFile("s"), At("cfg") + "/id/s");
    p.ConfigHome = "relative/cfg";  // ignored, as a relative data home is
    Paths::Use(Paths::Resolve(p));
    EXPECT_EQ(Paths::ConfigFile("s"), At("home") + "/.config/id/s");
    std::string error;
    // Makes only the folder the file would lie in; the file itself is left to whoever writes it.
    ASSERT_TRUE(Paths::MakeFolderOf(Paths::ConfigFile("s"), &error)) << error;
    EXPECT_TRUE(fs::is_directory(At("home") + "/.config/id"));

    // The same places with a Saves folder added now resolve to a portable copy, and the config
    // folder no longer counts.
    fs::create_directories(Root.Dir / "work/Saves");
    Paths::Use(Paths::Resolve(p));
    ASSERT_TRUE(Paths::Current().Portable);
    // The saves folder is plain "Saves" here, with no folder in front, so what lies beside it is
    // written with "./".
    EXPECT_EQ(Paths::UserFile("k"), "./k");
    EXPECT_EQ(Paths::ConfigFile("s"), "./s");

    Paths::Use({"", "", false});
    EXPECT_EQ(Paths::UserFile("k"), "");
    EXPECT_EQ(Paths::ConfigFile("s"), "");
}

// The game on the offscreen device, its data in the run folder and its saves in a data
// home, started from a working folder that holds nothing.
class InstalledGameTest : public GameFixture {
protected:
    // Takes the data and the saves out of the working folder, so what the game finds must come
    // through the layout. The saves folder is only named here, and the game has to make it.
    void SetUp() override {
        fs::remove("data.asdb");
        fs::remove("sound");
        fs::remove_all("Saves");
        Saves = (Folder.Dir / "xdg/net.example.Game/Saves").string();
        Paths::Use({fs::absolute(RUN_DIR).string(), Saves, false});
    }
    void TearDown() override { Paths::Use(kDefaultLayout); }
    // Goes the way a player does: open the panel, type the name, confirm. LoadSave serves both
    // saving and loading, and the click that opened the panel decides which.
    void SaveAs(const std::string& name) {
        G->SaveClick(nullptr);
        G->SaveLoadPanel->EditBoxes[0]->SetText(name);
        G->LoadSave(nullptr);
    }
    std::string Saves;
};

TEST_F(InstalledGameTest, SavesIntoTheDataHomeAndLoadsBack) {
    StartEasy();
    EXPECT_FALSE(fs::exists(Saves)) << "nothing saved yet";
    G->LoadClick(nullptr);
    EXPECT_TRUE(G->SaveLoadPanel->ListBoxes[0]->Items.empty());
    G->CloseSLmenu(nullptr);

    SaveAs("mine");
    // The first message is read only if the check fails, when the list is not empty, so indexing
    // it here does no harm on a pass.
    EXPECT_TRUE(ShellRec.Messages.empty()) << ShellRec.Messages[0];
    EXPECT_TRUE(fs::is_regular_file(Saves + "/mine.sud"));
    const int first = G->Puzzle.Digit(0, 0);

    // Another game is started in between, so the checks after loading see what the file brought
    // back and not what was still on the board.
    G->Startgame(2);
    G->LoadClick(nullptr);
    // The list shows the name as it was typed, without the .sud ending of the file.
    EXPECT_EQ(G->SaveLoadPanel->ListBoxes[0]->Items, std::vector<std::string>{"mine"});
    G->SaveLoadPanel->EditBoxes[0]->SetText("mine");
    G->LoadSave(nullptr);
    EXPECT_EQ(G->Puzzle.DifficultyName(), "easy");
    EXPECT_EQ(G->Puzzle.Digit(0, 0), first);
    EXPECT_FALSE(fs::exists(Folder.Dir / "Saves")) << "nothing is written to the working folder";
}

TEST_F(InstalledGameTest, UnwritableDataHomeGivesOneMessageAndPlayGoesOn) {
    Touch(Folder.Dir / "xdg");  // a file where the data home should be
    StartEasy();
    SaveAs("mine");
    EXPECT_TRUE(ShellRec.Messages.empty()) << "the game's own dialog tells it";
    EXPECT_TRUE(G->MessagePanel->Visible);
    // The reason after the name is the error text of MakeSavesFolder, carried through whole, so a
    // change of its wording shows up here as well as in the paths test.
    EXPECT_EQ(G->MessageText, "Could not save mine: cannot make the folder " + Saves + ": " + std::strerror(ENOTDIR));
    EXPECT_TRUE(G->SaveLoadPanel->Visible) << "the panel stays open for another try";
    EXPECT_TRUE(G->GameInProgress());
}

}  // namespace
