/*
 * Tests a fake desktop that runs on a virtual scheduler. Windows are found by their exact caption.
 * Posts and system commands to another program's window are recorded, not delivered. Messages
 * posted to a window attached from a Qt widget wait in a queue and reach its window procedure only
 * when the scheduler processes pending events, while a sent system command is handled before the
 * call returns. The last two suites check that openUrl and openFolder accept only some targets and
 * record each accepted one in openedUrls.
 */
#include "platform/desktop/fake_desktop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using platform::FakeDesktop;
using platform::SystemCommand;
using platform::WindowHandle;
using Post = FakeDesktop::Post;

// Message number shared by several tests, which check only that it arrives with its parameters
// unchanged.
constexpr std::uint32_t kQuery = 0x465;

// The defaulted equality lets EXPECT_EQ compare whole vectors of recorded messages field by field.
struct ReceivedMessage {
    std::uint32_t message;
    std::int32_t wParam;
    std::int32_t lParam;
    bool operator==(const ReceivedMessage&) const = default;
};

// Members are built in declaration order, so argc and argv exist before QApplication, and the
// application exists before any QWidget is made.
class FakeDesktopTest : public ::testing::Test {
  protected:
    int argc = 1;
    char name[16] = "test_desktop";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
    FakeDesktop desktop{scheduler};
    // A window of another program: it has a caption but no widget, so messages to it can only be
    // recorded.
    WindowHandle hall = desktop.addWindow(QStringLiteral("Brenmoor山庄"));
    std::unique_ptr<QWidget> table = std::make_unique<QWidget>();
    WindowHandle tableHandle;
    std::vector<ReceivedMessage> received;

    FakeDesktopTest() {
        table->setWindowTitle(QStringLiteral("Korvash"));
        // The title is set before attaching, which lets findWindow locate the table by that
        // caption.
        tableHandle = desktop.attachWindow(*table);
    }

    // Installs a procedure that records every message and passes it on, as a program's own
    // procedure does.
    void hookTable() {
        // The old procedure is known only after setWindowProcedure returns, but the lambda is made
        // before that; the shared pointer lets the lambda see the value assigned afterwards.
        auto previous = std::make_shared<platform::WindowProcedure>();
        *previous = desktop.setWindowProcedure(
            tableHandle,
            [this, previous](WindowHandle w, std::uint32_t m, std::int32_t wp, std::int32_t lp) {
                received.push_back({m, wp, lp});
                // Passing the message on keeps the default minimise and restore handling, which
                // DefaultProcedureRestoresAndMinimisesTheWidget relies on.
                return FakeDesktop::callWindowProcedure(*previous, w, m, wp, lp);
            });
    }
};

TEST_F(FakeDesktopTest, FindsWindowsByTheirExactCaption) {
    struct Case {
        QString caption;
        WindowHandle expected;
    };
    // A trailing space, different case, a prefix or an empty caption each give a null handle, so
    // matching is exact and case-sensitive.
    const Case cases[] = {
        {QStringLiteral("Brenmoor山庄"), hall}, {QStringLiteral("Korvash"), tableHandle},
        {QStringLiteral("Brenmoor山庄 "), {}},  {QStringLiteral("brenmoor山庄"), {}},
        {QStringLiteral("Brenmoor"), {}},       {QString(), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(desktop.findWindow(c.caption), c.expected) << c.caption.toStdString();
    }
}

TEST_F(FakeDesktopTest, PostsAndSystemCommandsToAnotherProgramAreRecorded) {
    desktop.postMessage(hall, 0x303);
    desktop.postMessage(hall, 0x400, 5, -6);
    EXPECT_TRUE(desktop.sendSystemCommand(hall, SystemCommand::Minimise));
    EXPECT_TRUE(desktop.isMinimised(hall));
    EXPECT_TRUE(desktop.sendSystemCommand(hall, SystemCommand::Restore));
    EXPECT_FALSE(desktop.isMinimised(hall));
    // Posts keep their order, and a post made without wParam or lParam records both as 0.
    EXPECT_EQ(desktop.posts(hall), (std::vector<Post>{{0x303, 0, 0}, {0x400, 5, -6}}));
    EXPECT_EQ(desktop.systemCommands(hall),
              (std::vector<SystemCommand>{SystemCommand::Minimise, SystemCommand::Restore}));
}

TEST_F(FakeDesktopTest, AClosedWindowIsGoneAndMessagesToItAreDropped) {
    desktop.closeWindow(hall);
    EXPECT_FALSE(desktop.findWindow(QStringLiteral("Brenmoor山庄")));
    EXPECT_FALSE(desktop.windowExists(hall));
    desktop.postMessage(hall, 0x303);
    EXPECT_FALSE(desktop.sendSystemCommand(hall, SystemCommand::Restore));
    EXPECT_TRUE(desktop.posts(hall).empty());
    // A post to a null handle must return quietly; nothing is checked after it.
    desktop.postMessage(WindowHandle{}, 0x303);  // no window at all
}

TEST_F(FakeDesktopTest, OwnWindowReceivesPostsLaterThroughItsProcedure) {
    hookTable();
    desktop.postMessage(tableHandle, kQuery, 1, -1);
    EXPECT_TRUE(received.empty()) << "a posted message waits for event processing";
    scheduler.processPendingEvents();
    EXPECT_EQ(received, (std::vector<ReceivedMessage>{{kQuery, 1, -1}}));
}

TEST_F(FakeDesktopTest, DefaultProcedureRestoresAndMinimisesTheWidget) {
    hookTable();
    table->show();
    // Posting the system-command message with Minimise as wParam reaches the default handling only
    // once events are processed.
    desktop.postMessage(tableHandle, platform::kSystemCommandMessage,
                        static_cast<std::int32_t>(SystemCommand::Minimise));
    scheduler.processPendingEvents();
    EXPECT_TRUE(table->isMinimized());
    // Sent, not posted: handled before the call returns.
    EXPECT_TRUE(desktop.sendSystemCommand(tableHandle, SystemCommand::Restore));
    EXPECT_FALSE(table->isMinimized());
    // Two entries: the posted minimise and the sent restore, both of which went through the
    // recording hook.
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(FakeDesktopTest, OwnerActionsReplaceTheWidgetDefaults) {
    QWidget other;
    other.setWindowTitle(QStringLiteral("speakbox"));
    std::vector<std::string> actions;
    // The actions are given as restore, then minimise; the recorded order follows the commands
    // sent, not the order of this list.
    const WindowHandle handle = desktop.attachWindow(
        other, {[&] { actions.push_back("restore"); }, [&] { actions.push_back("minimise"); }});
    desktop.sendSystemCommand(handle, SystemCommand::Minimise);
    desktop.sendSystemCommand(handle, SystemCommand::Restore);
    // An unknown command value runs neither owner action.
    desktop.postMessage(handle, platform::kSystemCommandMessage, 0x1234);  // not one of the two
    scheduler.processPendingEvents();
    EXPECT_EQ(actions, (std::vector<std::string>{"minimise", "restore"}));
    // The owner actions replace the widget defaults, so the widget itself is never minimised.
    EXPECT_FALSE(other.isMinimized());
}

TEST_F(FakeDesktopTest, MessageToAnOwnWindowThatWentBeforeDeliveryIsDropped) {
    hookTable();
    desktop.postMessage(tableHandle, kQuery);
    // Destroying the widget before processing events makes its queued message dropped and its
    // handle unknown.
    table.reset();
    scheduler.processPendingEvents();
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(desktop.findWindow(QStringLiteral("Korvash")));
    EXPECT_FALSE(desktop.sendSystemCommand(tableHandle, SystemCommand::Restore));
}

TEST_F(FakeDesktopTest, ProgramEndInAProcedureReachesTheTest) {
    desktop.setWindowProcedure(
        tableHandle, [](WindowHandle, std::uint32_t, std::int32_t, std::int32_t) -> std::int32_t {
            // endProgram throws ProgramEnd, so the procedure never reaches a return; the exception
            // passes out of processPendingEvents to the test.
            platform::endProgram(3);
        });
    desktop.postMessage(tableHandle, kQuery);
    try {
        scheduler.processPendingEvents();
        FAIL() << "the program should have ended";
    } catch (const platform::ProgramEnd& end) {
        EXPECT_EQ(end.exitCode, 3);
    }
}

TEST_F(FakeDesktopTest, ATestCanAnswerAsTheOtherProgram) {
    hookTable();
    // onPost is called for a post to another program's window, so the test can reply as that
    // program; the reply arrives by the end of the single processPendingEvents call.
    desktop.onPost = [&](WindowHandle window, const Post& post) {
        if (window == hall && post.message == kQuery) desktop.postMessage(tableHandle, 0x400);
    };
    desktop.postMessage(hall, kQuery);
    scheduler.processPendingEvents();
    EXPECT_EQ(received, (std::vector<ReceivedMessage>{{0x400, 0, 0}}));
}

}  // namespace

namespace {

// Only web addresses reach the browser; files, programs and other schemes are refused.
struct UrlCase {
    // The name becomes the test's suffix through the generator passed to INSTANTIATE_TEST_SUITE_P.
    const char* name;
    const char* url;
    bool opened;
};

class OpenUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenUrl, HandsOnlyHttpAndHttpsAddressesToTheBrowser) {
    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
    FakeDesktop desktop(scheduler);
    // The return value says whether the address was handed over; openedUrls holds only accepted
    // addresses.
    EXPECT_EQ(desktop.openUrl(QString::fromUtf8(GetParam().url)), GetParam().opened);
    EXPECT_EQ(desktop.openedUrls().size(), GetParam().opened ? 1u : 0u);
}

// The upper-case scheme is accepted, so the scheme check ignores case; an address with no host, a
// relative path and an empty string are refused.
INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenUrl,
    ::testing::Values(UrlCase{"Http", "http://www.brenmoor.com/gameinfo/Korvash/index.php", true},
                      UrlCase{"Https", "HTTPS://example.org/", true},
                      UrlCase{"File", "file:///etc/passwd", false},
                      UrlCase{"Javascript", "javascript:alert(1)", false},
                      UrlCase{"NoHost", "http:///path", false},
                      UrlCase{"Relative", "/gameinfo/Korvash/index.php", false},
                      UrlCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A folder is shown only when it exists as a folder: a file or a missing path opens nothing.
struct FolderCase {
    const char* name;
    const char* path;  // under a fresh temporary folder holding "photo/" and "notes.txt"
    bool opened;
};

class OpenFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(OpenFolder, HandsOnlyExistingFoldersToTheFileManager) {
    // The process id and the case name keep each run's folder apart from other runs and cases.
    const auto root = std::filesystem::temp_directory_path() /
                      ("open-folder-" + std::to_string(::getpid()) + GetParam().name);
    std::filesystem::create_directories(root / "photo");
    { std::ofstream(root / "notes.txt") << "x"; }
    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
    FakeDesktop desktop(scheduler);
    const auto target = root / GetParam().path;
    EXPECT_EQ(desktop.openFolder(target), GetParam().opened);
    if (GetParam().opened) {
        ASSERT_EQ(desktop.openedUrls().size(), 1u);
        // An accepted folder is recorded as the local-file URL of the exact target path.
        EXPECT_EQ(desktop.openedUrls()[0],
                  QUrl::fromLocalFile(QString::fromStdString(target.string())).toString());
    } else {
        EXPECT_TRUE(desktop.openedUrls().empty());
    }
    std::filesystem::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Paths, OpenFolder,
                         ::testing::Values(FolderCase{"Folder", "photo", true},
                                           FolderCase{"File", "notes.txt", false},
                                           FolderCase{"Missing", "album", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
