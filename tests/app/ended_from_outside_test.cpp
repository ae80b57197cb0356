// The client ended from outside, as a desktop ends it: the logout's SIGTERM, a closed
// terminal's SIGHUP, Ctrl+C's SIGINT, and the X server going away under it. Every such end takes
// the client's folder of temporary pictures with it, as a normal end does: without a runtime
// folder they would pile up in the temporary folder, one for each game ended so. A signal ends
// the client as the end of the program does, with status 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "local_table.h"
#include "private_screen_test.h"
#include "program_folder.h"
#include "stand_in_hall.h"

namespace app_test {
namespace {

namespace fs = std::filesystem;

// The client's folders of temporary pictures in the runtime folder.
std::vector<std::string> PictureFolders(const fs::path& runtime) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(runtime)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("korvash-pictures-")) found.push_back(name);
    }
    return found;
}

// The client seated at the local table, started as the hall starts it but by the test, which
// thereby sees how it ends.
class EndedFromOutside : public PrivateScreenTest {
  protected:
    void SetUp() override {
        PrivateScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        app = std::make_unique<QCoreApplication>(argc, argv);
        PrepareProgramFolder(folder());
    }

    void TearDown() override {
        local.stopWithOwnClient(client, HasFailure());
        app.reset();
        PrivateScreenTest::TearDown();
    }

    void seatClient(QProcessEnvironment environment) {
        std::string problem;
        ASSERT_TRUE(local.startServer({}, problem)) << problem;
        StartStandInHall(local.hall.process, ProgramIn(folder()), environment, local.port,
                         /*startClient=*/false);
        ASSERT_TRUE(local.hall.process.waitForStarted(5000))
            << local.hall.process.errorString().toStdString();
        client.setProcessEnvironment(environment);
        client.setProcessChannelMode(QProcess::MergedChannels);
        client.setWorkingDirectory(QString::fromStdString(ProgramIn(folder()).parent_path()));
        // The client looks for the hall's window as it starts: a client too early for it ends
        // at once, and is started again.
        for (int attempt = 0; attempt < 5; ++attempt) {
            client.start(QString::fromStdString(ProgramIn(folder()).string()),
                         {StandInHallCommandLine(local.port)});
            ASSERT_TRUE(client.waitForStarted(5000)) << client.errorString().toStdString();
            if (local.waitUntil([&] {
                    return local.log.has("seated ") || client.state() == QProcess::NotRunning;
                }) &&
                local.log.has("seated ")) {
                break;
            }
            if (!client.waitForFinished(5000)) break;
        }
        ASSERT_TRUE(local.log.has("seated ")) << "the client did not sit at the table";
        ASSERT_EQ(PictureFolders(RuntimeFolderIn(folder())).size(), 1u);
    }

    // Waits for the client's end, and whatever it said.
    bool clientEnded() {
        const bool ended = client.waitForFinished(60000);
        output = client.readAll().toStdString();
        return ended;
    }

    int argc = 1;
    char name[16] = "test_app";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    LocalTable local;
    QProcess client;
    std::string output;
};

struct Signal {
    const char* name;
    int number;
};

void PrintTo(const Signal& signal, std::ostream* out) {
    *out << signal.name;
}

class EndedBySignal : public EndedFromOutside, public ::testing::WithParamInterface<Signal> {};

TEST_P(EndedBySignal, TheClientEndsCleanlyAndTakesItsPictureFolder) {
    ASSERT_NO_FATAL_FAILURE(seatClient(ProgramEnvironment(xvfb->display(), folder())));
    ASSERT_EQ(::kill(pid_t(client.processId()), GetParam().number), 0);
    ASSERT_TRUE(clientEnded()) << "the client did not end";
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit) << "the signal killed the client";
    EXPECT_EQ(client.exitCode(), 0) << output;
    EXPECT_EQ(PictureFolders(RuntimeFolderIn(folder())), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Desktop, EndedBySignal,
                         ::testing::Values(Signal{"SIGTERM", SIGTERM}, Signal{"SIGHUP", SIGHUP},
                                           Signal{"SIGINT", SIGINT}),
                         [](const ::testing::TestParamInfo<Signal>& info) {
                             return std::string(info.param.name);
                         });

// Qt ends the program at once, with exit(1), when its connection to the X server breaks.
TEST_F(EndedFromOutside, TheXServerGoingAwayTakesThePictureFolderWithTheClient) {
    QProcessEnvironment environment = ProgramEnvironment(xvfb->display(), folder());
    // Nothing is freed on that way out, the toolkit's font configuration among it: a sanitizer
    // build's leak check would end the client with a failure of its own.
    environment.insert(
        QStringLiteral("ASAN_OPTIONS"),
        environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    ASSERT_NO_FATAL_FAILURE(seatClient(environment));
    windowManager.reset();
    xvfb.reset();
    ASSERT_TRUE(clientEnded()) << "the client outlived its X server";
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(client.exitCode(), 1) << output;
    EXPECT_EQ(PictureFolders(RuntimeFolderIn(folder())), std::vector<std::string>{}) << output;
}

}  // namespace
}  // namespace app_test
