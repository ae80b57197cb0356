/*
 * Entry point of the hall. It answers a help request without a display, lets X11PlatformChoice
 * decide whether windows can be reached, then builds the QApplication from the choice's argc and
 * argv and parses --client, --start and repeated --field options. It opens an X11 desktop only
 * when Qt runs on xcb, applies the fields, shows the window and optionally starts the client. The
 * window opens even without a desktop, with a sentence saying why no messages can be exchanged.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstring>

#include "hall_window.h"
#include "platform/desktop/x11_desktop.h"
#include "platform/desktop/x11_platform_choice.h"
#include "platform/runtime/scheduler.h"

namespace {

// The hall's options, for the help and for the run alike.
struct HallOptions {
    QCommandLineParser parser;
    // Takes a value, so --client needs a path after it.
    QCommandLineOption client{QStringLiteral("client"),
                              QStringLiteral("The client program to start."),
                              QStringLiteral("path")};
    QCommandLineOption start{QStringLiteral("start"),
                             QStringLiteral("Start the client at once, as the start button does.")};
    // Repeatable; each n=text is applied in order, so a later setting of the same field overrides
    // an earlier one.
    QCommandLineOption field{
        QStringLiteral("field"),
        QStringLiteral("Sets a command-line field of the client (1 to 15), e.g. 4=7789; may be "
                       "repeated."),
        QStringLiteral("n=text")};

    HallOptions() {
        parser.setApplicationDescription(
            QStringLiteral("Stand-in hall for the Korvash table client"));
        parser.addHelpOption();
        parser.addOption(client);
        parser.addOption(start);
        parser.addOption(field);
    }
};

// The help needs no display: asked for, it is printed before the window system is reached.
bool AsksForHelp(int argc, char** argv) {
    // Starts at 1 to skip the program name and only matches whole arguments, so a help flag joined
    // to other text is not seen here and is left to the normal parse.
    for (int i = 1; i < argc; ++i) {
        for (const char* help : {"-h", "-?", "--help", "--help-all"}) {
            if (std::strcmp(argv[i], help) == 0) return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (AsksForHelp(argc, argv)) {
        QCoreApplication core(argc, argv);
        HallOptions options;
        // With a help option added, QCommandLineParser::process prints the help and exits, so
        // control never reaches the platform choice.
        options.parser.process(core);  // prints the help and ends the program
    }
    platform::X11PlatformChoice platformChoice(argc, argv);
    using Outcome = platform::X11PlatformChoice::Outcome;
    // A set status means the program must end without building a QApplication; the status becomes
    // the exit code.
    if (const auto status = platformChoice.exitStatusWithoutDisplay("korvash-hall")) {
        return *status;
    }
    QApplication app(platformChoice.argc(), platformChoice.argv());
    HallOptions options;
    // Unknown options or a --client without a value make process print an error and exit before
    // any window exists.
    options.parser.process(app);
    // Built at <build>/tools/hall/, beside which the client lies at <build>/korvash.
    const QString clientPath = options.parser.isSet(options.client)
                                   ? options.parser.value(options.client)
                                   : QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                     QStringLiteral("/../../korvash"));

    // Declared before desktop, so the scheduler is destroyed after the desktop that was opened
    // with it.
    platform::Scheduler scheduler(platform::Scheduler::Mode::Real);
    std::unique_ptr<platform::X11Desktop> desktop;
    QString withoutMessages;
    if (platformChoice.outcome() == Outcome::WithoutX11Windows) {
        // The player's platform shows the hall all the same, with the reason in its list.
        withoutMessages = QString::fromStdString(platformChoice.withoutX11WindowsSentence(
            "the hall cannot exchange messages with the table"));
    } else if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        desktop = platform::X11Desktop::open(scheduler);
    }
    // Covers a non-xcb platform and a failed X11Desktop::open alike, so the window always has a
    // reason whenever desktop is null.
    if (!desktop && withoutMessages.isEmpty()) {
        withoutMessages = QString::fromStdString(platformChoice.unreachableDisplaySentence());
    }
    // Declared after desktop, so the window, whose procedure refers to the desktop, is destroyed
    // first.
    hall::HallWindow window(desktop.get(), clientPath, withoutMessages);
    for (const QString& setting : options.parser.values(options.field)) {
        // Example: "4=7789" gives equals 1, left "4" gives number 4, and mid(2) gives "7789";
        // "x=1", "=a", "16=a" and a setting with no '=' all end the program with status 2.
        const qsizetype equals = setting.indexOf(QLatin1Char('='));
        bool numeric = false;
        const int number = setting.left(equals).toInt(&numeric);
        if (equals < 0 || !numeric || !window.setField(number, setting.mid(equals + 1))) {
            std::fprintf(stderr, "korvash-hall: --field wants n=text with n from 1 to %d\n",
                         hall::HallWindow::kFieldCount);
            return 2;
        }
    }
    window.show();
    // Runs after the fields are set, so the started client gets the --field values in its command
    // line.
    if (options.parser.isSet(options.start)) window.startClient();
    return app.exec();
}
