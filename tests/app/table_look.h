#pragma once

// What a person at the screen goes by at the client's full table (a 1280 x 1024 screen, the
// table window framed by the window manager): where the buttons lie in the table picture, how
// the program's pictures look there, and what the local table server's log says the table
// waits for from the person.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace app_test {

class XScreen;

inline const QString kScoreCaption = QStringLiteral("战绩板");

// The table picture lies 8 pixels in and 20 down in the framed window; the rest is in the
// table picture's pixels.
inline const QPoint kTableInWindow(8, 20);
inline const QRect kPlayButton(400, 470, 60, 40);
inline const QRect kHintButton(478, 470, 60, 40);
// The declaration buttons of two: "give up" and "play on" at the prompt; in the deal batches
// the right-hand one is "pass".
inline const QRect kDeclarationLeft(440, 470, 66, 38);
inline const QRect kDeclarationRight(520, 470, 66, 38);
inline const QRect kReadyButton(718, 699, 60, 30);

// Resource picture `id` (a picture-id table entry) as decoded; null when there is none.
QImage ResourcePicture(const QString& id);

// Whether `shot` shows one of `looks` at `at` (its opaque pixels, nearly exactly).
bool Shows(const QImage& shot, const QRect& at, const std::vector<QImage>& looks);

// What the table waits for from the person: the last "awaits" line with no answer after it.
struct Awaited {
    std::size_t line = 0;
    std::string what;
};
std::optional<Awaited> LastAwaited(const std::vector<std::string>& lines);

// The score board once it is up and drawn (its white result panels show, the table blended
// through them), and the point of its close button, top right.
std::optional<QRect> ScoreBoardShown(const XScreen& screen);
QPoint ScoreBoardCloseButton(const QRect& board);

}  // namespace app_test
