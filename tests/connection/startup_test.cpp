/*
 * Tests the client's start-up and shutdown through ClientHarness and loadTable. Covered are window
 * and table-pane geometry and layout scale per screen and work area, command-line validation, the
 * single-instance lock and its folder, commands sent to the hall window, the video switch file,
 * the login frame and plug-in release on unload. Each test builds its own harness and sets the
 * environment (screen, work area, command line, files, folders) before loadTable, which builds the
 * client from it. Afterwards the test inspects the client's form and state, the message boxes
 * shown and the fake desktop's record of system commands per window.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "client_loading.h"
#include "platform/runtime/single_instance.h"
#include "props/prop_dll.h"
#include "support/prop_dll_fakes.h"
#include "video/video_component.h"

namespace {

using platform::SystemCommand;
using support::ClientHarness;
using support::loadTable;

// A window's or the table pane's place, in twips.
struct Place {
    // All four are in twips; the cases imply 15 twips per pixel, so a 1024-pixel-wide screen gives
    // 15360.
    float left, top, width, height;
};

// One geometry case; the expected scale is checked on both axes, and the name becomes the test's
// suffix.
struct ScreenCase {
    const char* name;
    QSize screen;
    // In pixels; in BelowATopPanel its top of 28 becomes the window's top of 28*15 = 420 twips and
    // its height of 772 the window's 11580, less than the framed 11940, so the pane starts at 0.
    std::optional<QRect> workArea;  // the desktop's panels aside, pixels
    Place window;
    Place pane;
    float scale;
};

class ScreenSizes : public ::testing::TestWithParam<ScreenCase> {};

// The window lies within what the panels leave unless it fills the monitor (then it covers them
// as on the original platform); the layout's scale follows from the monitor's size alone.
TEST_P(ScreenSizes, SizeTheWindowAndTablePaneAndFixTheScale) {
    const ScreenCase& expected = GetParam();
    ClientHarness harness;
    harness.env.screenSize = expected.screen;
    harness.env.workArea = expected.workArea;
    // The environment is read when the client is built inside loadTable, so it must be set first;
    // a failed load leaves no form, hence ASSERT.
    ASSERT_TRUE(loadTable(harness));
    auto& c = *harness.client;
    auto& form = *c.MainForm;
    EXPECT_EQ(form.left(), expected.window.left);
    EXPECT_EQ(form.top(), expected.window.top);
    EXPECT_EQ(form.width(), expected.window.width);
    EXPECT_EQ(form.height(), expected.window.height);
    EXPECT_EQ(form.Pic1.left(), expected.pane.left);
    EXPECT_EQ(form.Pic1.top(), expected.pane.top);
    EXPECT_EQ(form.Pic1.width(), expected.pane.width);
    EXPECT_EQ(form.Pic1.height(), expected.pane.height);
    EXPECT_EQ(c.s.g_fScaleX, expected.scale);
    EXPECT_EQ(c.s.g_fScaleY, expected.scale);
    // These cases reduce the table for screens shorter or narrower than 1024x768, e.g. 1280x720.
    const bool small = expected.scale < 1.0f;
    // The reduced table is painted into the pane in place of its own picture.
    EXPECT_EQ(form.Pic1.picture().isEmpty(), small);
    // The smaller system-message font and the other id string both switch exactly when the layout
    // is reduced.
    EXPECT_EQ(form.Sysmsg[0].fontSize() == 8, small);
    EXPECT_EQ(c.ids.g_aIdAnNiu[2], small ? "283" : "152");
}

// 0.78125 is 800/1024 and also 600/768, the smallest monitor against the table's full size.
constexpr float kReduced = 0.78125f;
// An empty work area means the desktop has no panels.
const std::optional<QRect> kNoPanel;

// Frame trace: Framed1280x1024 gives a window 240 twips wider and 420 taller than the 15360x11520
// table, so the pane sits 120 in from each side and 300 from the top. Fill trace: 1366 pixels give
// 20490 twips, and the pane's left is 120 + (20490 - 15600)/2 = 2565. At 1280x800 its top is 300 +
// (12000 - 11940)/2 = 330.
INSTANTIATE_TEST_SUITE_P(
    StartUp, ScreenSizes,
    ::testing::Values(
        ScreenCase("Fits1024x768", {1024, 768}, kNoPanel, {0, 0, 15360, 11520},
                   {0, 0, 15360, 11520}, 1),
        ScreenCase("Framed1280x1024", {1280, 1024}, kNoPanel, {0, 0, 15600, 11940},
                   {120, 300, 15360, 11520}, 1),
        ScreenCase("Reduced800x600", {800, 600}, kNoPanel, {0, 0, 12000, 9000}, {0, 0, 12000, 9000},
                   kReduced),
        ScreenCase("WidthFramed1280x720", {1280, 720}, kNoPanel, {0, 0, 15600, 10800},
                   {120, 0, 15360, 10800}, kReduced),
        // The table pane covers the painted caption.
        ScreenCase("WidthFramed1366x768", {1366, 768}, kNoPanel, {0, 0, 15600, 11520},
                   {120, 0, 15360, 11520}, 1),
        // A table that fills the screen covers the panels.
        ScreenCase("FillsTheScreenOverATopPanel", {1024, 768}, QRect(0, 32, 1024, 736),
                   {0, 0, 15360, 11520}, {0, 0, 15360, 11520}, 1),
        ScreenCase("FillsTheScreenOverALeftPanel", {800, 600}, QRect(44, 0, 756, 600),
                   {0, 0, 12000, 9000}, {0, 0, 12000, 9000}, kReduced),
        // A monitor not smaller than the table whose panels leave too little of it: the table
        // fills it over them at the full scale, the frame around the monitor and the table in
        // the middle of the rest.
        ScreenCase("FillsTheMonitorOverATopPanel1366x768", {1366, 768}, QRect(0, 32, 1366, 736),
                   {0, 0, 20490, 11520}, {2565, 0, 15360, 11520}, 1),
        ScreenCase("FillsTheMonitorOverABottomPanel1366x768", {1366, 768}, QRect(0, 0, 1366, 724),
                   {0, 0, 20490, 11520}, {2565, 0, 15360, 11520}, 1),
        ScreenCase("FillsTheMonitorOverTwoPanels1280x800", {1280, 800}, QRect(0, 24, 1280, 752),
                   {0, 0, 19200, 12000}, {1920, 330, 15360, 11520}, 1),
        // A smaller monitor keeps the reduced table within what its panels leave.
        ScreenCase("ReducedAboveABottomPanel1280x720", {1280, 720}, QRect(0, 0, 1280, 690),
                   {0, 0, 15600, 10350}, {120, 0, 15360, 10350}, kReduced),
        // Room for the whole table but not for the frame: the window takes the rest's height,
        // the table pane keeps the table's.
        ScreenCase("BelowATopPanel1280x800", {1280, 800}, QRect(0, 28, 1280, 772),
                   {0, 420, 15600, 11580}, {120, 0, 15360, 11520}, 1),
        ScreenCase("BesideALeftPanel1280x1024", {1280, 1024}, QRect(44, 0, 1236, 1024),
                   {660, 0, 15600, 11940}, {120, 300, 15360, 11520}, 1),
        ScreenCase("AboveABottomPanel1920x1080", {1920, 1080}, QRect(0, 0, 1920, 1036),
                   {0, 0, 15600, 11940}, {120, 300, 15360, 11520}, 1),
        // A work area the desktop names outside the screen is no work area.
        ScreenCase("OutsideTheScreenIsNoWorkArea", {1366, 768}, QRect(2000, 0, 100, 100),
                   {0, 0, 15600, 11520}, {120, 0, 15360, 11520}, 1)),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

// loads is what loadTable must return for this line.
struct LineCase {
    const char* name;
    QString line;
    bool loads;
};

class CommandLines : public ::testing::TestWithParam<LineCase> {};

// Whether a line loads or is refused, it must end without showing any message box.
TEST_P(CommandLines, LoadOrEndWithoutAMessage) {
    ClientHarness harness;
    harness.env.commandLine = GetParam().line;
    EXPECT_EQ(loadTable(harness), GetParam().loads);
    EXPECT_TRUE(harness.boxes.shown().empty());
}

// Builds a line of exactly count '$'-separated fields from the harness's default line, padding
// with "x" or cutting off the rest; lastDollar adds a closing '$'.
QString fields(int count, bool lastDollar = true) {
    QString line = ClientHarness::commandLine({});
    QStringList parts = line.split(u'$');
    // Drops the last piece of the split, the text after the final '$', so that only fields are
    // counted.
    parts.removeLast();
    while (parts.size() < count) parts << "x";
    parts = parts.mid(0, count);
    return parts.join(u'$') + (lastDollar ? "$" : "");
}

// Sixteen fields load, while fourteen do not, nor fifteen without the closing '$'. Port 32768 is
// refused and 80.5 is rounded rather than refused. Proxy user 255 characters passes and 256 fails;
// password 240 passes and 241 fails; an account of 257 characters or with non-single-byte
// characters fails.
INSTANTIATE_TEST_SUITE_P(
    StartUp, CommandLines,
    ::testing::Values(
        LineCase{"fourteen_fields", fields(14), false},
        LineCase{"fifteenth_without_dollar", fields(15, false), false},
        LineCase{"sixteen_fields", fields(16), true},
        LineCase{"port_above_32767", ClientHarness::commandLine({{4, "32768"}}), false},
        LineCase{"port_not_a_number", ClientHarness::commandLine({{4, "abc"}}), false},
        LineCase{"empty_numeric_field", ClientHarness::commandLine({{14, ""}}), false},
        LineCase{"port_rounded", ClientHarness::commandLine({{4, "80.5"}}), true},
        LineCase{"proxy_user_of_256", ClientHarness::commandLine({{9, QString(256, u'u')}}), false},
        LineCase{"proxy_user_of_255", ClientHarness::commandLine({{9, QString(255, u'u')}}), true},
        LineCase{"account_not_single_byte", ClientHarness::commandLine({{1, "玩家"}}), false},
        LineCase{"account_of_257", ClientHarness::commandLine({{1, QString(257, u'a')}}), false},
        LineCase{"password_of_241", ClientHarness::commandLine({{2, QString(241, u'p')}}), false},
        LineCase{"password_of_240", ClientHarness::commandLine({{2, QString(240, u'p')}}), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Port 99999 is out of range; the hall window receives no system command at all, so an early
// failure leaves it as it was.
TEST(StartUp, ALineFailingBeforeTheHallCaptionEndsWithoutTouchingTheHall) {
    ClientHarness harness;
    harness.env.commandLine = ClientHarness::commandLine({{4, "99999"}});
    EXPECT_FALSE(loadTable(harness));
    EXPECT_TRUE(harness.desktop.systemCommands(harness.hall).empty());
}

// A line of blanks counts as empty, and unlike a malformed line it shows one warning box.
TEST(StartUp, AnEmptyCommandLineAsksForTheHallAndEnds) {
    ClientHarness harness;
    harness.env.commandLine = "   ";
    EXPECT_FALSE(loadTable(harness));
    ASSERT_EQ(harness.boxes.shown().size(), 1u);
    EXPECT_EQ(harness.boxes.shown()[0].text, QStringLiteral("本游戏需从游戏大厅中启动！"));
    EXPECT_EQ(harness.boxes.shown()[0].title, QStringLiteral("警告"));
    EXPECT_TRUE(harness.desktop.systemCommands(harness.hall).empty());
}

// The copy that runs keeps the folder for itself: the refused one makes no picture folder there.
TEST(StartUp, ASecondCopyIsRefusedAndLeavesTheHallAndTheFolderAlone) {
    ClientHarness harness;
    // Holds the lock under the name and folder the client uses, standing for a copy already
    // running.
    platform::SingleInstanceLock firstCopy(harness.folder, "korvash");
    ASSERT_TRUE(firstCopy.acquired());
    EXPECT_FALSE(loadTable(harness));
    ASSERT_EQ(harness.boxes.shown().size(), 1u);
    EXPECT_EQ(harness.boxes.shown()[0].text, QStringLiteral("Korvash已经运行！"));
    EXPECT_EQ(harness.boxes.shown()[0].title, QStringLiteral("警告"));
    EXPECT_TRUE(harness.desktop.systemCommands(harness.hall).empty());
    // No temporary picture folder is created, checked both in the client's state and by scanning
    // the folder for the prefix.
    EXPECT_FALSE(harness.client->temporaryPictures.path().has_value());
    for (const auto& entry : std::filesystem::directory_iterator(harness.folder)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("korvash-pictures"))
            << "the refused copy made " << entry.path();
    }
}

// A link put where the lock file goes (by another account, where the folder is not the user's
// own) is no copy running: the start-up says what is wrong and where.
TEST(StartUp, ALockFileThatIsNotTheUsersOwnIsNamedAndNotTakenForASecondCopy) {
    ClientHarness harness;
    std::ofstream(harness.folder / "elsewhere.lock") << "";
    // The lock file is named after the lock name, a dash, the real user id and ".lock", so this
    // symlink occupies exactly the client's lock path.
    const std::string lockName = "korvash-" + std::to_string(::getuid()) + ".lock";
    std::filesystem::create_symlink(harness.folder / "elsewhere.lock", harness.folder / lockName);
    EXPECT_FALSE(loadTable(harness));
    ASSERT_EQ(harness.boxes.shown().size(), 1u);
    const QString text = harness.boxes.shown()[0].text;
    // The message has a fixed prefix and includes the full lock path.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Korvash无法启动："))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString((harness.folder / lockName).string())))
        << text.toStdString();
    EXPECT_TRUE(harness.desktop.systemCommands(harness.hall).empty());
}

// The lock folder is checked before anything is made in it: a link planted in its place (by
// another account, at <tmp>/korvash-<uid>) or a folder others may write to is refused with its
// reason, and neither the picture folder is made there nor what lies there removed (a folder
// a killed client of the user's would have left, say).
TEST(StartUp, ALockFolderNotTheUsersOwnIsRefusedBeforeAnythingIsMadeInIt) {
    namespace fs = std::filesystem;
    // link plants a symlink as the lock folder; otherwise the folder itself is world-writable with
    // the sticky bit (01777).
    struct Case {
        const char* name;
        bool link;
    };
    for (const Case test :
         {Case{"a link as the folder", true}, Case{"a folder open to all", false}}) {
        SCOPED_TRACE(test.name);
        ClientHarness harness;
        const fs::path elsewhere = harness.folder / "elsewhere";
        // A leftover picture folder with mode 0700; it must survive the refused start-up.
        const fs::path left = elsewhere / "korvash-pictures-Ab12Cd";
        fs::create_directories(left);
        ::chmod(left.c_str(), 0700);
        const fs::path lockFolder = test.link ? harness.folder / "runtime" : elsewhere;
        if (test.link) {
            ::chmod(elsewhere.c_str(), 0700);
            fs::create_directory_symlink(elsewhere, lockFolder);
        } else {
            ::chmod(elsewhere.c_str(), 01777);
        }
        // Built directly so that its lock folder is lockFolder instead of the harness's folder;
        // the other platform parts come from the harness.
        harness.client =
            std::make_unique<client::Client>(client::ClientPlatform{harness.scheduler,
                                                                    harness.boxes,
                                                                    harness.desktop,
                                                                    harness.env,
                                                                    lockFolder,
                                                                    1,
                                                                    {},
                                                                    harness.soundDevice});
        // Construction alone makes no picture folder; only loading could.
        EXPECT_FALSE(harness.client->temporaryPictures.path().has_value());
        EXPECT_FALSE(loadTable(harness));
        ASSERT_EQ(harness.boxes.shown().size(), 1u);
        const QString text = harness.boxes.shown()[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Korvash无法启动："))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromStdString(lockFolder.string())))
            << text.toStdString();
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(elsewhere)) found.push_back(entry.path());
        // elsewhere must hold exactly the leftover folder afterwards: nothing made, nothing
        // removed.
        EXPECT_EQ(found, std::vector<fs::path>{left});
        // Destroys the client while its harness still lives, inside the iteration.
        harness.client.reset();
    }
}

TEST(StartUp, TheClientKeepsItsInstanceLockForItsLife) {
    ClientHarness harness;
    ASSERT_TRUE(loadTable(harness));
    // Taking the lock again while the loaded client lives fails, so the client keeps it past
    // loadTable.
    EXPECT_FALSE(platform::SingleInstanceLock(harness.folder, "korvash").acquired());
}

// Three trailing blanks leave the default line's meaning (no spectator), while an appended "7"
// makes the client a spectator.
TEST(StartUp, TheSpectatorTestLooksAtTheLineWithoutTrailingBlanks) {
    ClientHarness trailingBlanks;
    trailingBlanks.env.commandLine = ClientHarness::commandLine({}) + "   ";
    ASSERT_TRUE(loadTable(trailingBlanks));
    EXPECT_FALSE(trailingBlanks.client->s.g_bSpectator);

    ClientHarness watching;
    watching.env.commandLine = ClientHarness::commandLine({}) + "7";
    ASSERT_TRUE(loadTable(watching));
    EXPECT_TRUE(watching.client->s.g_bSpectator);
}

// Field 11 set to "1" makes fields 12 and 13 the hall and table captions and gives a 15-second
// turn instead of 10; the hall named in field 12 gets Restore then Minimise, the default hall
// nothing.
TEST(StartUp, CustomCaptionsNameBothWindowsAndLengthenTheTurn) {
    ClientHarness harness;
    const auto ownHall = harness.desktop.addWindow("Hall 2");
    harness.env.commandLine =
        ClientHarness::commandLine({{11, "1"}, {12, "Hall 2"}, {13, "Table 2"}});
    ASSERT_TRUE(loadTable(harness));
    auto& c = *harness.client;
    EXPECT_EQ(c.MainForm->caption(), "Table 2");
    EXPECT_EQ(c.s.g_sHallCaption, "Hall 2");
    EXPECT_EQ(c.s.g_nTurnSeconds, 15);
    EXPECT_EQ(harness.desktop.systemCommands(ownHall),
              (std::vector<SystemCommand>{SystemCommand::Restore, SystemCommand::Minimise}));
    EXPECT_TRUE(harness.desktop.systemCommands(harness.hall).empty());
}

// With field 11 set to "2", field 12 is ignored and the default hall receives the commands.
TEST(StartUp, WithoutCustomCaptionsTheHallIsTheDefaultOne) {
    ClientHarness harness;
    harness.env.commandLine = ClientHarness::commandLine({{11, "2"}, {12, "Hall 2"}});
    ASSERT_TRUE(loadTable(harness));
    EXPECT_EQ(harness.client->s.g_sHallCaption, QString::fromUtf16(ClientHarness::kHallCaption));
    EXPECT_EQ(harness.client->s.g_nTurnSeconds, 10);
    EXPECT_EQ(harness.desktop.systemCommands(harness.hall),
              (std::vector<SystemCommand>{SystemCommand::Restore, SystemCommand::Minimise}));
}

// The hall window is closed before start-up, so loadTable must fail.
TEST(StartUp, WithoutTheHallWindowTheProgramEnds) {
    ClientHarness harness;
    harness.desktop.closeWindow(harness.hall);
    EXPECT_FALSE(loadTable(harness));
}

TEST(StartUp, ALongLocationTextIsShownTwoPointsSmaller) {
    // Starts a fresh client per call and returns the Location label's font size for the given text
    // and screen, also checking that the text is shown unchanged.
    auto locationFont = [](QString text, QSize screen) {
        ClientHarness harness;
        harness.env.screenSize = screen;
        harness.env.commandLine = ClientHarness::commandLine({{5, text}});
        EXPECT_TRUE(loadTable(harness));
        EXPECT_EQ(harness.client->MainForm->Location.caption(), text);
        return harness.client->MainForm->Location.fontSize();
    };
    // Ten characters keep the normal size and eleven drop it by two; at 800x600 the normal size is
    // 10, so eleven characters give 8.
    const float ten = locationFont("北京市海淀区中关村大", {1024, 768});
    EXPECT_EQ(locationFont("北京市海淀区中关村大街", {1024, 768}), ten - 2);
    EXPECT_EQ(locationFont("北京", {800, 600}), 10);
    EXPECT_EQ(locationFont("北京市海淀区中关村大街", {800, 600}), 8);
}

// Each test gets a harness whose program folder may hold the video switch file before loading.
class VideoSwitch : public ::testing::Test {
  protected:
    ClientHarness harness;
    std::filesystem::path file = harness.env.programFolder / "vidiosetting.ini";
    // Writes the section and key the client reads, with the given value.
    void write(const std::string& value) {
        std::ofstream(file) << "[vidiosetting]\nvidiovalue=" << value << "\n";
    }
};

TEST_F(VideoSwitch, AMissingFileIsCreatedSwitchedOn) {
    ASSERT_TRUE(loadTable(harness));
    auto& c = *harness.client;
    EXPECT_TRUE(c.s.g_bVideoOn);
    EXPECT_FALSE(c.s.g_bRelayLoggedIn);
    EXPECT_EQ(c.MainForm->P2PSocket1->ServerPort, 8888);
    EXPECT_EQ(c.MainForm->P2PSocket1->SlotCount, 3);
    EXPECT_EQ(c.MainForm->P2PSocket1->ServerHost, "127.0.0.1");
    EXPECT_FALSE(c.MainForm->P2PSocket1->Visible);
    // Reads the value back through the client's own INI reader at its App_Path, confirming the
    // missing file was written with "1".
    c.g_oIniFile.setINIFileName(c.App_Path() + "\\vidiosetting.ini");
    EXPECT_EQ(c.g_oIniFile.GetIniKey("vidiosetting", "vidiovalue"), "1");
}

TEST_F(VideoSwitch, ZeroSwitchesVideoOff) {
    write("0");
    ASSERT_TRUE(loadTable(harness));
    EXPECT_FALSE(harness.client->s.g_bVideoOn);
    EXPECT_EQ(harness.client->MainForm->P2PSocket1->ServerPort, 0);
}

TEST_F(VideoSwitch, AValueThatIsNoNumberFailsTheStartUpAndRestoresTheHall) {
    write("on");
    EXPECT_FALSE(loadTable(harness));
    // A non-numeric value fails after the hall was restored but before it was minimised, so the
    // hall gets only Restore.
    EXPECT_EQ(harness.desktop.systemCommands(harness.hall),
              std::vector<SystemCommand>{SystemCommand::Restore});
}

TEST_F(VideoSwitch, AFileNamedInAnotherCaseDoesNotCount) {
    std::ofstream(harness.env.programFolder / "VidioSetting.ini")
        << "[vidiosetting]\nvidiovalue=0\n";
    ASSERT_TRUE(loadTable(harness));
    EXPECT_TRUE(harness.client->s.g_bVideoOn);
}

TEST_F(VideoSwitch, AFileThatCannotBeWrittenFailsTheStartUp) {
    // Removing write permission keeps the file from being created; root ignores this, hence the
    // probe and skip.
    std::filesystem::permissions(harness.env.programFolder, std::filesystem::perms::owner_read |
                                                                std::filesystem::perms::owner_exec);
    const bool writable = std::ofstream(harness.env.programFolder / "probe").good();
    if (writable) GTEST_SKIP() << "the folder stays writable (running as root)";
    EXPECT_FALSE(loadTable(harness));
    std::filesystem::permissions(harness.env.programFolder, std::filesystem::perms::owner_all);
}

TEST(StartUp, TheLoginFrameCarriesAccountAndPasswordByteByByte) {
    ClientHarness harness;
    harness.env.commandLine = ClientHarness::commandLine({{1, "abcdefghijklmnopqrst"}, {2, "xy"}});
    ASSERT_TRUE(loadTable(harness));
    const state::Frame& frame = harness.client->s.g_aLoginFrame;
    state::Frame expected{};
    expected[3] = 18;
    expected[14] = 1;
    // Expected layout: the account's first 16 bytes at 16..31, the password at 32..33, and
    // 's','t', the account's 19th and 20th characters, at 34..35.
    const std::string account = "abcdefghijklmnop";
    std::copy(account.begin(), account.end(), expected.begin() + 16);
    expected[32] = 'x';
    expected[33] = 'y';
    expected[34] = 's';
    expected[35] = 't';
    EXPECT_EQ(frame, expected);
    // The form keeps the password as given.
    EXPECT_EQ(harness.client->MainForm->m_sPassword, "xy");
}

TEST(StartUp, ProxyTypeThreeMakesNoConnectionAndWaits) {
    ClientHarness harness;
    ASSERT_TRUE(loadTable(harness));
    auto& c = *harness.client;
    // A full minute of virtual time passes with the socket closed, no bong timer and no login
    // check, so proxy type 3 never connects, though the connecting line is shown.
    harness.scheduler.advance(60000);
    EXPECT_EQ(c.MainForm->Winsock1.state(), platform::SocketState::Closed);
    EXPECT_FALSE(c.MainForm->TimerBong.enabled());
    EXPECT_FALSE(c.s.channels.check[state::ChannelLogin]);
    EXPECT_EQ(c.MainForm->Sysmsg[0].list(0), QStringLiteral("正在连接服务器..."));
    EXPECT_TRUE(harness.desktop.posts(harness.hall).empty());
}

TEST(StartUp, WithoutACameraTheNoticeFollowsTheConnectingLine) {
    ClientHarness harness;
    ASSERT_TRUE(loadTable(harness));
    auto& form = *harness.client->MainForm;
    EXPECT_FALSE(harness.client->s.g_bLocalVideoOk);
    // The harness has no camera, so local video is off, its view hidden and the notice placed on
    // the second system-message line.
    EXPECT_FALSE(form.ziva1->Visible);
    EXPECT_EQ(form.Sysmsg[1].list(0), QStringLiteral("您没有视频设备或您的视频源正在使用。"));
}

TEST(StartUp, TheTableMusicStartsLooping) {
    ClientHarness harness;
    // Only the folder is created; the first sound call must still open the default output.
    std::filesystem::create_directories(harness.folder / "common");
    ASSERT_TRUE(loadTable(harness));
    auto& sound = harness.client->soundState;
    EXPECT_TRUE(sound.g_bMusicOn);
    EXPECT_TRUE(sound.g_bEffectsOn);
    EXPECT_TRUE(harness.soundDevice.calls().size() >= 1u);
    EXPECT_EQ(harness.soundDevice.calls()[0].call, platform::SoundCall::OpenDefaultOutput);
}

// Counts the plug-in's exits, and its release through the object's destruction.
class RecordingPropDll final : public support::NullPropDll {
  public:
    // The log lives outside the plug-in so it can be read after the client has destroyed the
    // plug-in.
    struct Log {
        int exits = 0;
        std::int16_t code = 0;
        bool released = false;
    };
    explicit RecordingPropDll(Log& log) : log_(log) {}
    // Marks the release; reached when the owning pointer destroys the object.
    ~RecordingPropDll() override { log_.released = true; }
    // Counts each exit and keeps the last code passed in.
    void InitExit(std::int16_t& code) override {
        ++log_.exits;
        log_.code = code;
    }

  private:
    Log& log_;
};

// propState is set just before unload; exits is the expected number of InitExit calls.
struct UnloadCase {
    std::int16_t propState;
    int exits;
};

class Unloading : public ::testing::TestWithParam<UnloadCase> {};

TEST_P(Unloading, ExitsThePlugInOnlyWhenLoadedAndReleasesItAnyway) {
    ClientHarness harness;
    ASSERT_TRUE(loadTable(harness));
    auto& c = *harness.client;
    RecordingPropDll::Log log;
    // Installed after loading, so only unload's calls are recorded.
    c.g_oPropDll = std::make_unique<RecordingPropDll>(log);
    c.s.g_nPropState = GetParam().propState;
    harness.soundDevice.clearCalls();
    // unload ends the program by throwing ProgramEnd, and the checks run after it.
    EXPECT_THROW(c.MainForm->unload(), platform::ProgramEnd);
    EXPECT_EQ(log.exits, GetParam().exits);
    if (log.exits) {
        EXPECT_EQ(log.code, 1);
    }
    EXPECT_TRUE(log.released);
    EXPECT_EQ(c.g_oPropDll, nullptr);
    EXPECT_EQ(c.s.g_nPropState, 0);
}

// State 0 gives no exit; 1 and 2 each exit once with code 1; every case releases the plug-in,
// nulls the pointer and zeroes the state.
INSTANTIATE_TEST_SUITE_P(Shutdown, Unloading,
                         ::testing::Values(UnloadCase{0, 0}, UnloadCase{1, 1}, UnloadCase{2, 1}));

}  // namespace
