#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QWidget>
#include <array>
#include <memory>

#include "hall_fields.h"
#include "platform/desktop/desktop.h"

namespace hall {

// The hall's one window: the fifteen command-line fields of the client, the client's path, the
// buttons that start the client (or send the running one to its table) and post the hall's
// messages to its table window, and a log
// of every message that reaches the hall, which also goes to stdout for scripts and tests.
class HallWindow : public QWidget {
  public:
    static constexpr int kFieldCount = hall::kFieldCount;

    // Without a desktop the hall exchanges no messages; `withoutMessages` says why, in the
    // message list and on the standard error.
    HallWindow(platform::Desktop* desktop, const QString& clientPath,
               const QString& withoutMessages = {});

    // Sets field `number` (1-based, as the client counts them); false when there is none.
    bool setField(int number, const QString& text);
    // Every field followed by "$", as the client reads it.
    QString commandLine() const;
    // What the start button does: starts the client, or sends the running one (its table
    // window is there) to the table again.
    void startClient();

  private:
    // The client's table window, found by the table caption field; none for a blank caption.
    platform::WindowHandle tableWindow() const;
    void postToTable(std::uint32_t message);
    std::int32_t receive(platform::WindowHandle window, std::uint32_t message, std::int32_t wParam,
                         std::int32_t lParam);
    void log(const QString& line);

    platform::Desktop* desktop_;
    platform::WindowProcedure previousProcedure_;
    QLineEdit* clientPath_ = nullptr;
    std::array<QLineEdit*, kFieldCount> fields_{};
    QListWidget* log_ = nullptr;
};

}  // namespace hall
