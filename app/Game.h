#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/BoardView.h"
#include "platform/AssetArchive.h"
#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/Device.h"
#include "platform/Font.h"
#include "platform/Form.h"
#include "platform/FrameTimer.h"
#include "platform/HiRes.h"
#include "platform/ImageList.h"
#include "platform/Keyboard.h"
#include "platform/Random.h"
#include "platform/Shell.h"
#include "platform/SoundPlayer.h"
#include "sudoku/Hint.h"
#include "sudoku/Puzzle.h"
#include "widgets/LumInput.h"
#include "widgets/LumInt.h"
#include "widgets/LumSprite.h"

// How a TGame is made: the real program uses the defaults; tests and benchmarks pass
// the offscreen device, a fake clock, a recording shell and a pinned seed.
struct TGameOptions {
    Device::Mode DeviceMode = Device::Mode::Window;
    int Scale = 1;  // 1 or 2; 0: the desktop's
    Clock* GameClock = nullptr;  // nullptr: the system clock
    Shell* GameShell = nullptr;  // nullptr: the desktop shell
    bool PinSeed = false;
    std::uint64_t Seed = 0;
};

// Everything a screen can show. Each game state lists what it shows in draw order
// (ShownIn); the render step draws the list front to back and the process step polls it
// from the top down, so the pointer belongs to the topmost widget under it.
enum class Shown : std::uint8_t {
    SplashPicture, WinScreen, ScreenFrame,
    CloseButton, MinimizeButton, NewGameButton, LoadButton, SaveButton, HelpButton,
    MarkModeButton, Swatches, Board, Saying, PauseText, WrongText, Time, PauseButton, NumberPad,
    DifficultyPanel, SaveLoadPanel, HelpPanel, ConfirmPanel, PublisherButton,
};
// An entry shows always, only while a game is on (GameInProgress), or only without one.
enum class ShownWhen : std::uint8_t { Always, InGame, Idle };
struct ShownItem {
    Shown What;
    ShownWhen When = ShownWhen::Always;
};
// The list of one game state; empty for a state that is not used.
std::span<const ShownItem> ShownIn(std::uint8_t state);

// Where the pointer is for a widget that must not see it: left of and above everything.
constexpr int kNowhere = -100000;

// Hit tests include all four edges.
inline bool InsideRect(const TLumRect& r, int x, int y) {
    return r.Left <= x && x <= r.Right && r.Top <= y && y <= r.Bottom;
}

// The game form: every component, object and handler of the game. Plain public
// fields, read and written directly by the handlers (and by the tests).
class TGame : public FormEvents {
public:
    // GameState values; 1 is not used.
    static constexpr std::uint8_t Splash = 0;
    static constexpr std::uint8_t Playing = 2;
    static constexpr std::uint8_t Paused = 3;
    static constexpr std::uint8_t Solved = 4;

    // Sound slots.
    static constexpr int SoundClick = 0;
    static constexpr int SoundApplause = 1;
    static constexpr int SoundWrong = 2;

    // ConfirmKind values.
    static constexpr std::uint8_t ConfirmOverwrite = 0;
    static constexpr std::uint8_t ConfirmExit = 1;

    static constexpr const char* AppTitle = "Sudoku - Orvane";
    static constexpr const char* ArchiveFile = "data.asdb";

    explicit TGame(const TGameOptions& options = {});
    ~TGame() override;
    TGame(const TGame&) = delete;
    TGame& operator=(const TGame&) = delete;

    // --- creation and destruction (Game.cpp) ---
    // False when the game cannot start; the reason has been shown through the shell.
    bool FormCreate();
    void FormDestroy();

    // --- frame loop (FrameLoop.cpp) ---
    int Idle() override;             // one frame from the message loop's idle time
    // How long the loop may sleep: until the next step while anything needs steps, the
    // clock's second, the caret's blink, the end of a shown hint.
    double WaitTime(bool inputWaiting) override;
    bool StepsWanted() const;
    const TLumEditBox* BlinkingCaret() const;
    void ATimerTimer(int steps);     // run the process steps, render, present
    void DrawFrame();                // render and present
    void ATimerProcess();            // one fixed 1/60 s step
    void GameTimerTimer();           // every second
    void ShowElapsedTime();          // ElapsedTimeText from the puzzle's time
    int SplashBrightness() const;

    // --- scene (Scene.cpp) ---
    void ADeviceRender();
    void DrawShown(Shown what);
    void DrawScreenFrame();
    void DrawBoard();
    void DrawHighlights();
    void DrawMarks(int col, int row);
    void DrawCursorFrame();
    // --- the widget walk of the process step (FrameLoop.cpp) ---
    bool ShowsNow(ShownWhen when) const;
    // Polls one entry; the pointer reaches it only while no widget above has taken it.
    // Returns whether the pointer is taken after it.
    bool PollShown(Shown what, bool taken);
    bool PollButton(TLumButton& button, bool taken);
    bool PollPanel(TLumForm& panel, bool taken);

    // --- themes (Themes.cpp) ---
    void ApplyTheme(int index);

    // --- input (Input.cpp) ---
    void MouseDown(int button, int shift, int x, int y) override { FormMouseDown(button, shift, x, y); }
    void MouseMove(int shift, int x, int y) override { FormMouseMove(shift, x, y); }
    void KeyPress(char& key) override { FormKeyPress(key); }
    void KeyDown(int& key, int shift) override { FormKeyDown(key, shift); }
    void FormMouseDown(int button, int shift, int x, int y);
    void FormMouseMove(int shift, int x, int y);
    void FormKeyPress(char& key);
    void FormKeyDown(int& key, int shift);

    // --- play: new game, the board's presses, the pad, number entry (Play.cpp) ---
    void StartgameE(TLumObject* sender);
    void StartgameM(TLumObject* sender);
    void StartgameH(TLumObject* sender);
    void Startgame(int level);
    // Puts a new or loaded puzzle on the board, as it is (time, marks, history and all),
    // and checks the board as an entry does, without a win.
    void StartPuzzle(const TPuzzle& puzzle);
    void SetNumber(int n);
    // No game: an empty board.
    void NewGameParam();
    // The error sound when any digit repeats in its row, column or box (the scene marks
    // the repeats).
    void MarkBoardConflicts();
    void CreatePlayButtons();
    // A press of the form on the board (the board takes presses only while it is shown).
    void BoardMouseDown(int button, int x, int y);
    // The pad opens here and closes in ClosePad, nowhere else.
    void OpenNumberPad(int col, int row);
    void ClosePad();
    bool PollNumberPad(bool taken);
    void DrawNumberPad();
    // Enters digit n (0 empties the cell), or toggles mark n (0 clears the marks), in
    // the selected cell, with the sounds, conflict marks and win test of an entry.
    void PlayDigit(int n, bool asMark);
    // After a move that changed digits: conflicts, "Wrong!" and the win.
    void CheckBoard();
    // Conflicts and "Wrong!" for the board as it is; true when it is solved.
    bool MarkBoard();
    void Undo();
    void Redo();
    void ToggleMarkMode(TLumObject* sender);
    void MoveCursor(int dCol, int dRow);
    // A key on the board while it is shown; false when the key is not a play key.
    bool PlayKey(int key, int shift);
    // Puts the selection back in the centre (a new board).
    void ResetPlay();

    // --- side buttons, panels and confirm dialog (Panels.cpp) ---
    // A widget event bound to one of this form's click handlers.
    using ClickHandler = void (TGame::*)(TLumObject*);
    TNotifyEvent Handler(ClickHandler method);
    void CreateSideButtons();
    void CreatePanels();
    void CloseAllPanels();
    bool AnyPanelVisible() const;
    // Shows one panel, or none, and hides the others. The pause button works only while
    // no panel is shown, on the running or the pause screen: its flag is set here only.
    void ShowPanel(TLumForm* panel);
    // Shows a panel (closing the others) / hides it; resume: back to the running screen.
    void OpenPanel(TLumForm& panel);
    void ClosePanel(TLumForm& panel, bool resume);
    // Windowed or full-screen, centred, the device reset for the new mode.
    void SetDisplayMode(bool windowed);
    void SelestLevel(TLumObject* sender);
    void CloseSelectLevel(TLumObject* sender);
    void OpenHelp(TLumObject* sender);
    void CloseHelpmenu(TLumObject* sender);
    void CloseGame(TLumObject* sender);
    void MinimizeGame(TLumObject* sender);
    void PausedGame(TLumObject* sender);
    void YesClick(TLumObject* sender);
    void NoClick(TLumObject* sender);
    // Back to the running screen; the pause button always reads "Pause" there.
    void EnterPlaying();
    void CloseForm();

    // --- saved games (SavedGames.cpp) ---
    void LoadClick(TLumObject* sender);
    void SaveClick(TLumObject* sender);
    void OpenSaveLoad();
    void OpenSaveLoadAs(const char* mode, const char* title);
    void CloseSLmenu(TLumObject* sender);
    void SelToLoad(TLumObject* sender);
    void LoadSave(TLumObject* sender);
    void SaveGameFile(const std::string& name);
    void LoadGameFile(const std::string& name);
    // The save/load panel shown (again): the name box takes the keys typed from now on.
    void ShowSaveLoadPanel();
    // The mouse wheel scrolls the list of saved games under the pointer.
    void MouseWheel(int delta, int shift, int x, int y) override;

    // --- the in-game message dialog (Message.cpp) ---
    void CreateMessagePanel();
    // Shows text over the running screen until the player closes it.
    void ShowMessage(const std::string& text);
    void CloseMessage(TLumObject* sender);
    // The process step while the message shows; false (nothing done) when it does not.
    bool ProcessMessage();

    // --- texts (Texts.cpp) ---
    void ChooseSaying();

    // --- hints (Hint.cpp) ---
    // The H key while playing with no panel open; false for any other key.
    bool HintKey(int key, int shift);
    void ShowHint();
    // The last hint is still on: same board, still playing, not timed out.
    bool HintShowing();
    void DrawHintCells();
    // The hint's sentence while it is on, else the copyright line.
    void DrawBottomLine();
    struct THintShown {
        THint Hint;
        TGrid Board{};  // the board it was given for
        double Until = 0;
        bool On = false;
    } HintShown;
    THintMemory HintMemory;

    // --- publisher link (Publisher.cpp) ---
    void TOVRS(TLumObject* sender);

    // --- platform components ---
    Device ADevice;
    Canvas ACanvas;
    FontList AFonts;
    ImageList AImages;
    AssetArchive ASDb1;
    HiResSet AHiRes;  // the 2x pictures and fonts, loaded when the device draws at 2x
    Keyboard AKeyboard;
    SoundPlayer Sound;
    Random Rng;
    std::unique_ptr<Clock> OwnedClock;
    Clock* GameClock;
    FrameTimer ATimer;
    IntervalTimer GameTimer;
    std::unique_ptr<Shell> OwnedShell;
    Shell* GameShell;
    Form MainForm;
    Device::Mode DeviceMode;
    int Scale;
    bool Started = false;    // FormCreate succeeded
    bool Destroyed = false;  // FormDestroy ran

    // --- game state ---
    std::uint8_t GameState = Splash;
    bool GameInProgress = false;
    bool NumberPadOpen = false;
    // The left button is still held from the press that opened the pad. The ring
    // overlaps the cell's edges, so that press must not count as one on a pad button.
    bool PadOpeningPress = false;
    bool FullBoardWrong = false;
    std::uint8_t ConfirmKind = ConfirmExit;
    bool OverwriteConfirmed = false;
    std::string PendingSaveName;
    std::string SayingText;
    std::string ElapsedTimeText;

    std::vector<PatternImage*> SplashPhases;
    int SplashPhase = 0;
    int SplashCounter = 0;

    // The game being played: givens, digits, marks, solution, history, time, level. It
    // changes by its own moves, by StartPuzzle and NewGameParam, and by the clock.
    TPuzzle Puzzle;
    // The drawn cells: their places and colours; what they show is read from Puzzle.
    TBoardCells Cells;
    int SelectedCol = 0;
    int SelectedRow = 0;
    // Digits or pad keys toggle pencil marks instead of entering digits.
    bool MarkMode = false;

    // Pointer and key state live in the widgets' shared input.
    int& MouseX = LumInput.MouseX;
    int& MouseY = LumInput.MouseY;
    bool& LeftButtonDown = LumInput.LeftButtonDown;
    char& TypedChar = LumInput.TypedChar;
    bool& CharPending = LumInput.CharPending;
    bool WindowDragActive = false;
    int DragStartX = 0;
    int DragStartY = 0;

    // --- theme in force ---
    std::string BackgroundKey;
    PatternImage* BackgroundImage = nullptr;
    Color GridColor = kClear;
    Color BoxColor1 = kClear;
    Color BoxColor2 = kClear;
    Color HighlightColor = kClear;
    Color TextColor = kClear;
    Color4 ConflictTint = Color4All(kClear);

    // --- objects made by FormCreate ---
    std::unique_ptr<TLumSprite> CursorSprite;
    std::array<std::unique_ptr<TLumSprite>, 9> StyleSwatches;
    std::unique_ptr<TLumButton> NewGameButton, LoadButton, SaveButton, HelpButton, CloseButton,
        MinimizeButton, PauseButton, MarkModeButton;
    std::array<std::unique_ptr<TLumButton>, 10> NumberButtons;
    std::unique_ptr<TLumForm> DifficultyPanel, SaveLoadPanel, ConfirmPanel, HelpPanel;
    std::unique_ptr<TLumTextBox> SayingTextBox;
    std::unique_ptr<TLumButton> PublisherButton;
    std::unique_ptr<TLumForm> MessagePanel;
    std::string MessageText;        // the message shown last
    bool MessagePressSeen = false;  // a press came while the message showed

    // Looked up once; drawn by the scene straight from the image list.
    PatternImage* WinLogoImage = nullptr;
    PatternImage* WrongImage = nullptr;

private:
    // Opens the archive, checks the images the game needs and parses its fonts into
    // AFonts; false (with the message shown) when something is missing or damaged.
    bool CheckArchive();
    // The archive's images into AImages (they are decoded when first drawn).
    void LoadArchive();
    void LoadSplashPictures();
};

// Latin-1 copyright line of the screen frame.
extern const char* const kCopyrightLine;
