// The game form's creation and destruction.
#include "app/Game.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "sudoku/Cell.h"

const char* const kCopyrightLine = "\xA9 2026 Orvane \xB7 Sudoku";

namespace {

// Every image the game draws; the game cannot run without them.
constexpr const char* kRequiredImages[] = {
    "cur.image",     "style.image",     "bg1.image",       "bg2.image",      "bg3.image",
    "bg4.image",     "bg5.image",       "bg6.image",       "bg7.image",      "bg8.image",
    "bg9.image",     "qv_logo.image",   "win_logo.image",  "wrong.image",    "numbers2.image",
    "but.image",     "button1.image",   "close2.image",    "mini.image",     "tpz_com.image",
    "up.image",      "askmenu.image",   "sl_menu.image",   "helpmenu.image", "listbox.image",
    "editbox.image", "editbox_set.image", "helptb.image",  "fortext.image",  "mode.image",
    "msgmenu.image",
};
constexpr int kRequiredFonts = 4;
constexpr float kInterleave[kRequiredFonts] = {2.0f, 2.0f, 3.0f, 1.0f};

}  // namespace

TGame::TGame(const TGameOptions& options)
    : OwnedClock(options.GameClock ? nullptr : std::make_unique<SystemClock>()),
      GameClock(options.GameClock ? options.GameClock : OwnedClock.get()),
      ATimer(*GameClock),
      GameTimer(*GameClock, 1.0),
      OwnedShell(options.GameShell ? nullptr : std::make_unique<Shell>()),
      GameShell(options.GameShell ? options.GameShell : OwnedShell.get()),
      MainForm(ADevice, AKeyboard),
      DeviceMode(options.DeviceMode),
      Scale(options.Scale) {
    if (options.PinSeed) {
        Rng.Seed(options.Seed);
        Rng.Pinned = true;
    }
    // The pointer state is shared with the widgets; a new form starts it afresh.
    LumInput = TLumInput{};
    ATimer.Speed = 60;
    ATimer.MaxFps = 100;
    ATimer.MaxSteps = 32;
}

// Widgets are declared after the image and font lists, so they go first.
TGame::~TGame() = default;

// The archive is checked before the window opens, so a broken install shows one clear
// message instead of an empty window.
bool TGame::CheckArchive() {
    std::string error;
    const std::string archive = Paths::DataFile(ArchiveFile);
    if (!ASDb1.Open(archive, &error)) {
        GameShell->Message(AppTitle, error.empty() ? "Cannot open " + Files::Utf8ToLatin1(archive) : error);
        return false;
    }
    for (const char* key : kRequiredImages) {
        const AssetRecord* rec = ASDb1.Find(key);
        if (!rec || rec->Kind != "image" || rec->PatternWidth <= 0 || rec->PatternHeight <= 0) {
            GameShell->Message(AppTitle, std::string(ArchiveFile) + ": the image \"" + key +
                                             "\" is missing or damaged.");
            return false;
        }
    }
    // Parsing is the check, so the parsed fonts are kept for the font list.
    for (const AssetRecord& rec : ASDb1.Records()) {
        if (rec.Kind != "font") continue;
        auto font = std::make_unique<BitmapFont>();
        if (!font->Parse(rec.Data, &error)) {
            GameShell->Message(AppTitle, std::string(ArchiveFile) + ": the font \"" + rec.Key +
                                             "\" is damaged.");
            return false;
        }
        font->Key = rec.Key;
        font->Index = AFonts.Count();
        font->Target = &ACanvas;
        AFonts.Items.push_back(std::move(font));
    }
    if (AFonts.Count() < kRequiredFonts) {
        GameShell->Message(AppTitle, std::string(ArchiveFile) + ": " + std::to_string(kRequiredFonts) +
                                         " fonts are needed, " + std::to_string(AFonts.Count()) +
                                         " found.");
        return false;
    }
    return true;
}

void TGame::LoadArchive() {
    for (const AssetRecord& rec : ASDb1.Records()) {
        if (rec.Kind == "image")
            AImages.Add(rec.Key, rec.Width, rec.Height, rec.PatternWidth, rec.PatternHeight, rec.Data);
    }
}

void TGame::LoadSplashPictures() {
    SplashPhases.clear();
    if (AImages.AddPictureFile("splash2", Paths::DataFile("splash2.jpg"))) SplashPhases.push_back(AImages.Find("splash2"));
    if (AImages.AddPictureFile("splash1", Paths::DataFile("splash1.jpg"))) SplashPhases.push_back(AImages.Find("splash1"));
    SplashPhases.push_back(AImages.Find("qv_logo.image"));
    SplashPhase = 0;
    SplashCounter = 0;
}

bool TGame::FormCreate() {
    if (!CheckArchive()) return false;

    std::string error;
    ADevice.SetScale(Scale);
    if (!ADevice.Initialize(DeviceMode, 800, 600, AppTitle, &error)) {
        GameShell->Message(AppTitle, "Error no device!");
        MainForm.Close();
        return false;
    }

    LoadArchive();
    if (ADevice.Scale() > 1) {
        AHiRes.Load(ASDb1);
        ADevice.UseHiRes(&AHiRes);
    }
    for (int i = 0; i < kRequiredFonts; ++i) AFonts[i]->Interleave = kInterleave[i];

    Sound.Initialize();
    Sound.Load(SoundClick, Paths::DataFile("sound/click.wav"));
    Sound.Load(SoundApplause, Paths::DataFile("sound/applause.wav"));
    Sound.Load(SoundWrong, Paths::DataFile("sound/wrong.wav"));

    AKeyboard.ReleaseAll();
    MainForm.HideSystemCursor();

    CursorSprite = std::make_unique<TLumSprite>("cur.image", 0, 0, AImages);
    for (int i = 0; i < 9; ++i) {
        StyleSwatches[i] = std::make_unique<TLumSprite>("style.image", 20 + 85 * i, 587, AImages);
        StyleSwatches[i]->Pattern = i;
    }
    BuildBoard(Board, AImages);
    CreateSideButtons();
    CreatePlayButtons();
    CreatePanels();
    CreateMessagePanel();

    SayingTextBox = std::make_unique<TLumTextBox>("fortext.image", SayingText, 170, 220, AImages, AFonts[3]);
    SayingTextBox->Color = kWhite;
    // Inside the card's margin, right of its quotation mark.
    SayingTextBox->SetOffset(40, 14);
    ChooseSaying();

    PublisherButton = std::make_unique<TLumButton>("tpz_com.image", 663, 544, AImages);
    PublisherButton->OnClick = Handler(&TGame::TOVRS);
    PublisherButton->Visible = true;

    WinLogoImage = AImages.Find("win_logo.image");
    WrongImage = AImages.Find("wrong.image");
    LoadSplashPictures();

    GameState = Splash;
    ShowPanel(nullptr);
    ApplyTheme(0);
    Started = true;
    return true;
}

void TGame::FormDestroy() {
    if (Destroyed) return;
    Destroyed = true;
    ADevice.Finalize();
    AKeyboard.ReleaseAll();
    Sound.Finalize();
    // The exit hooks belong to a game that actually ran.
    if (!Started) return;
    for (const char* hook : {"play.url", "fscommand/wgame.exe"}) {
        const std::string path = Paths::DataFile(hook);
        if (Files::FileExists(path)) GameShell->Open(path);
    }
}
