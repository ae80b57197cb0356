/*
 * Helpers that read the table off the screen and off the local server's log: a stored GIF resource
 * decoded to ARGB, a check that an area of a screenshot matches any of several pictures, the last
 * still-open "awaits" line, and the score board found by its size and a pale panel pixel. The
 * functions share no state.
 */
#include "table_look.h"

#include <algorithm>
#include <cstdlib>

#include "resources/resource_store.h"
#include "x_screen.h"

namespace app_test {

QImage ResourcePicture(const QString& id) {
    const auto bytes = resources::findResource("GIF", id.toInt());
    // With no resource this gives a null image, which Shows skips.
    if (!bytes) return {};
    return QImage::fromData(bytes->data(), int(bytes->size()))
        .convertToFormat(QImage::Format_ARGB32);
}

bool Shows(const QImage& shot, const QRect& at, const std::vector<QImage>& looks) {
    for (const QImage& look : looks) {
        if (look.isNull()) continue;
        // A look of another size is stretched to the area without smoothing, so edges stay hard.
        const QImage drawn =
            look.size() == at.size()
                ? look
                : look.scaled(at.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        int opaque = 0;
        int alike = 0;
        for (int y = 0; y < at.height(); ++y) {
            for (int x = 0; x < at.width(); ++x) {
                const QRgb want = drawn.pixel(x, y);
                // Pixels under half alpha, or outside the shot, count neither way.
                if (qAlpha(want) < 128 || !shot.valid(at.x() + x, at.y() + y)) continue;
                const QRgb got = shot.pixel(at.x() + x, at.y() + y);
                ++opaque;
                const int d = std::max({std::abs(qRed(want) - qRed(got)),
                                        std::abs(qGreen(want) - qGreen(got)),
                                        std::abs(qBlue(want) - qBlue(got))});
                if (d <= 40) ++alike;
            }
        }
        // At least 80% must lie within 40 per channel: 100 opaque with 80 alike gives 800 >= 800,
        // a match.
        if (opaque > 0 && alike * 10 >= opaque * 8) return true;
    }
    return false;
}

std::optional<Awaited> LastAwaited(const std::vector<std::string>& lines) {
    static const std::string awaits = "awaits the person: ";
    static const std::string answers = "the person answers: ";
    // Walking back, an answer met before any awaits line means nothing is open.
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (lines[i].find(answers) != std::string::npos) return std::nullopt;
        const auto at = lines[i].find(awaits);
        if (at != std::string::npos) return Awaited{i, lines[i].substr(at + awaits.size())};
    }
    return std::nullopt;
}

std::optional<QRect> ScoreBoardShown(const XScreen& screen) {
    const auto place = screen.placeOf(screen.findWindow(kScoreCaption));
    if (!place || place->width() < 200 || place->height() < 250) return std::nullopt;
    const QImage panel = screen.grab(QRect(place->topLeft() + QPoint(40, 180), QSize(8, 8)));
    // A gray below 190 at the probe inside the board means its panel is not drawn yet.
    if (panel.isNull() || qGray(panel.pixel(4, 4)) < 190) return std::nullopt;
    return place;
}

QPoint ScoreBoardCloseButton(const QRect& board) {
    return QPoint(board.right() - 10, board.top() + 19);
}

}  // namespace app_test
