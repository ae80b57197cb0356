/*
 * Builds a Qt window that collects the client's command-line fields, starts the client program
 * with them, and exchanges window messages with the client's table window through a platform
 * desktop. The constructor lays out the path and field editors, a start button and one button per
 * hall message. When a desktop is given, it then installs receive as the window's procedure and
 * keeps the previous one, so each received message is logged and then passed on. The table window
 * is looked up afresh by the caption in field 13 on every start and every post. Each log line is
 * time-stamped and goes both to stdout and to the list.
 */
#include "hall_window.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "hall_fields.h"
#include "hall_messages.h"

namespace hall {

namespace {

// Zero-based index into fields_, so the table caption is field 13 in the 1-based numbering that
// setField and the form labels use.
constexpr int kTableCaptionField = 12;

}  // namespace

HallWindow::HallWindow(platform::Desktop* desktop, const QString& clientPath,
                       const QString& withoutMessages)
    : desktop_(desktop) {
    setWindowTitle(QStringLiteral("Brenmoor山庄"));
    auto* layout = new QVBoxLayout(this);

    auto* form = new QFormLayout;
    clientPath_ = new QLineEdit(clientPath, this);
    form->addRow(QStringLiteral("Client program"), clientPath_);
    for (int i = 0; i < kFieldCount; ++i) {
        fields_[i] = new QLineEdit(QString::fromUtf8(kFields[i].initial), this);
        // Labels count from 1, so index 12 shows as "13. …", the number that --field and setField
        // expect.
        form->addRow(QStringLiteral("%1. %2").arg(i + 1).arg(QString::fromUtf8(kFields[i].label)),
                     fields_[i]);
    }
    layout->addLayout(form);

    auto* start = new QPushButton(QStringLiteral("Start client"), this);
    connect(start, &QPushButton::clicked, this, [this] { startClient(); });
    layout->addWidget(start);

    auto* buttons = new QHBoxLayout;
    // Each pair gives a button caption and the message that button posts to the table window.
    const std::pair<const char*, std::uint32_t> posts[] = {{"HallMsgRelink", kHallMsgRelink},
                                                           {"HallMsgClose", kHallMsgClose},
                                                           {"HallMsgIdle", kHallMsgIdle},
                                                           {"HallMsgInGame", kHallMsgInGame}};
    for (const auto& [name, message] : posts) {
        auto* button = new QPushButton(QString::fromUtf8(name), this);
        // The init-capture copies the message into the lambda: a structured binding cannot be
        // captured directly before C++20, and posts is a local that is gone once the constructor
        // returns.
        connect(button, &QPushButton::clicked, this,
                [this, message = message] { postToTable(message); });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    layout->addWidget(new QLabel(QStringLiteral("Messages"), this));
    log_ = new QListWidget(this);
    layout->addWidget(log_, 1);
    resize(560, 720);

    // Without a desktop no procedure is installed, so receive is never called, and tableWindow
    // finds no table, so every post is only logged as not posted.
    if (!desktop_) {
        std::fprintf(stderr, "korvash-hall: %s.\n", withoutMessages.toUtf8().constData());
        log(withoutMessages + QLatin1Char('.'));
        return;
    }
    const platform::WindowHandle own = desktop_->attachWindow(*this);
    // The procedure that was in place is kept so that receive can hand each message on to it after
    // logging.
    previousProcedure_ = desktop_->setWindowProcedure(
        own, [this](platform::WindowHandle window, std::uint32_t message, std::int32_t wParam,
                    std::int32_t lParam) { return receive(window, message, wParam, lParam); });
}

bool HallWindow::setField(int number, const QString& text) {
    // Rejects 0, negatives and anything above kFieldCount; for example, kFieldCount + 1 leaves
    // every field unchanged and returns false.
    if (number < 1 || number > kFieldCount) return false;
    fields_[number - 1]->setText(text);
    return true;
}

QString HallWindow::commandLine() const {
    QString line;
    // Every field, blank ones included, gets its '$', so each field keeps its position; for
    // example, "a", "" and "b" would give "a$$b$".
    for (const QLineEdit* field : fields_) line += field->text() + QLatin1Char('$');
    return line;
}

void HallWindow::startClient() {
    // The client stays loaded after it leaves its table and refuses a second copy of itself:
    // a hall sends the running one to the table again.
    if (tableWindow()) {
        log(QStringLiteral("the client's table window is there: sending it to the table again"));
        return postToTable(kHallMsgRelink);
    }
    const QString program = clientPath_->text();
    const QString line = commandLine();
    qint64 pid = 0;
    // One argument: the client reads its whole command line as the fields.
    if (QProcess::startDetached(program, {line}, QFileInfo(program).absolutePath(), &pid)) {
        log(QStringLiteral("started %1 (pid %2): %3").arg(program).arg(pid).arg(line));
    } else {
        log(QStringLiteral("could not start %1").arg(program));
    }
}

platform::WindowHandle HallWindow::tableWindow() const {
    const QString caption = fields_[kTableCaptionField]->text();
    // A blank caption names no window, however many windows carry none.
    if (!desktop_ || caption.trimmed().isEmpty()) return {};
    return desktop_->findWindow(caption);
}

void HallWindow::postToTable(std::uint32_t message) {
    // The caption is read here only for the log line; tableWindow reads it again for the lookup.
    const QString caption = fields_[kTableCaptionField]->text();
    const platform::WindowHandle table = tableWindow();
    if (!table) {
        log(QStringLiteral("no window captioned \"%1\"; %2 not posted")
                .arg(caption, messageName(message, 0)));
        return;
    }
    // desktop_ is not null here, because tableWindow returns no window when there is no desktop.
    desktop_->postMessage(table, message);
    log(QStringLiteral("posted %1 (0x%2) to \"%3\"")
            .arg(messageName(message, 0))
            .arg(message, 0, 16)
            .arg(caption));
}

std::int32_t HallWindow::receive(platform::WindowHandle window, std::uint32_t message,
                                 std::int32_t wParam, std::int32_t lParam) {
    // wParam goes to messageName, so a received message's name may depend on its parameter; posts
    // pass 0.
    log(QStringLiteral("received %1 (0x%2), wParam %3, lParam %4")
            .arg(messageName(message, wParam))
            .arg(message, 0, 16)
            .arg(wParam)
            .arg(lParam));
    // The previous procedure restores or minimises this window on a system command.
    return platform::Desktop::callWindowProcedure(previousProcedure_, window, message, wParam,
                                                  lParam);
}

void HallWindow::log(const QString& line) {
    const QString stamped =
        QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz ")) + line;
    std::fprintf(stdout, "%s\n", stamped.toUtf8().constData());
    std::fflush(stdout);
    log_->addItem(stamped);
    log_->scrollToBottom();
}

}  // namespace hall
