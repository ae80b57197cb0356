// A hand in play drawn for a look: dealt cards, the three other seats' plays with their piles,
// the local pair on the table and the illegal-play notice, whose words must read clearly on
// its picture; and the table before and after a click on it closed the score sheet. Saved
// under the build folder.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "cards/display/chu_pai.h"
#include "cards/display/play_selected_cards.h"
#include "cards/display/show_other_player_cards.h"
#include "platform/forms/color.h"
#include "platform/forms/render.h"
#include "platform/forms/testing/driver.h"
#include "settlement/score_window.h"
#include "table/desk_picture.h"
#include "table_play_fixture.h"

namespace cards_display_test {
namespace {

class PlayScreenshot : public ::testing::TestWithParam<Screen> {};

TEST_P(PlayScreenshot, DrawsATrickWithPilesAndTheNotice) {
    // Builds a table in mid-hand: three other seats show their plays and the local pair is played
    // before the table and the notice are rendered.
    TablePlay play(GetParam(), true);
    client::Client& c = play.c;
    play.dealHand({"3d", "9s", "Kh", "8c", "Ah", "7d", "Qs", "2h", "Jc", "4s", "10d", "8h", "6c"});
    // Each entry becomes one turn frame for another seat, with its seat byte, its pattern byte and
    // its cards.
    const struct {
        std::uint8_t seat;
        std::uint8_t pattern;
        std::vector<std::string> cards;
    } plays[] = {{2, 3, {"3h", "4h", "5h", "6s", "7s"}},
                 {4, 2, {"9h", "9d"}},
                 {8, 6, {"Jd", "Jh", "Js", "Jc"}}};
    for (const auto& p : plays) {
        cards::ShowOtherPlayerCards(
            c, support::BuildTurn(
                   {.seat = p.seat, .cards = WireCards(p.cards), .pattern = p.pattern}));
    }
    c.s.g_bTurnOpen = true;
    // The former pattern is set to PatternInvalid before the pair at slots 3 and 11 is played, so
    // that the table picture shows the local pair.
    c.s.former.formerType = cards::PatternType::PatternInvalid;
    // Raised by a fifth of the card height, the same lift the fixtures use for a selecting click.
    for (const int slot : {3, 11}) {
        forms::Image& card = play.form.cardImage0[slot];
        card.setTop(c.s.g_nCardBaseTop - card.height() / 5);
    }
    cards::PlaySelectedCards(c);
    const QImage table = forms::renderWindow(play.form);
    ASSERT_FALSE(table.isNull());

    // The notice is shown directly, since the pair above went to the table.
    cards::ShowIllegalPlayNotice(c);
    const QImage notice = forms::renderWindow(*c.ChuPai);
    EXPECT_EQ(notice.size(), QSize(178, 63));

    // create_directories does not fail when the folder already exists, so repeated runs overwrite
    // the same files.
    const auto folder = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    const std::string name = table_test::ScreenName(GetParam());
    EXPECT_TRUE(table.save(QString::fromStdString((folder / ("trick-" + name + ".png")).string())));
    EXPECT_TRUE(notice.save(QString::fromStdString((folder / "illegal-play-notice.png").string())));
}

// sRGB relative luminance and the contrast ratio of two colours.
double Luminance(const QColor& colour) {
    // Linearises one channel in 0..1: values up to 0.03928 are divided by 12.92, larger ones
    // follow the 2.4 power curve; the weighted sum is 1 for white and 0 for black.
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    // Lighter over darker, each plus 0.05, so the ratio runs from 1 for equal colours to 21 for
    // black on white: 1.05 / 0.05.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(IllegalPlayNotice, ItsWordsStandOutFromTheirBackground) {
    TablePlay play(Screen::Framed1280, true);
    cards::ShowIllegalPlayNotice(play.c);
    cards::ChuPai& notice = *play.c.ChuPai;
    const QImage background = notice.picture().image();
    const QColor ink = forms::toQColor(notice.Label2.foreColor());
    const QRect words = notice.Label2.rectInForm().toAlignedRect();
    // Starts at the largest possible ratio and keeps the lowest one found, so a single weak pixel
    // under the words fails the test.
    double worst = 21;
    for (int y = words.top(); y <= words.bottom(); ++y) {
        for (int x = words.left(); x <= words.right(); ++x) {
            worst = std::min(worst, Contrast(ink, background.pixelColor(x, y)));
        }
    }
    // The ratio asked of body text for easy reading.
    EXPECT_GE(worst, 4.5);
}

TEST(TableClick, AClickOnTheTableClosesTheScoreSheetOverTheHand) {
    TablePlay play(Screen::Framed1280, true);
    client::Client& c = play.c;
    play.dealHand({"3d", "9s", "Kh", "8c", "Ah", "7d", "Qs", "2h", "Jc", "4s", "10d", "8h", "6c"});
    forms::testing::click(play.form.AnNiu[5]);  // the record button opens the score sheet
    ASSERT_TRUE(c.Score->visible());
    // Rendered with the score window passed in, so the picture holds both the table and the sheet.
    const QImage before = table_test::Desk(play.form, {&*c.Score});

    // The click lands at (100, 100) in Pic1's own coordinates.
    forms::testing::click(play.form, forms::testing::pointOf(play.form.Pic1, QPointF(100, 100)));
    EXPECT_FALSE(c.Score->visible());
    const QImage after = table_test::Desk(play.form, {&*c.Score});

    const auto folder = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(before.save(QString::fromStdString((folder / "score-sheet-open.png").string())));
    EXPECT_TRUE(
        after.save(QString::fromStdString((folder / "score-sheet-closed-by-click.png").string())));
}

INSTANTIATE_TEST_SUITE_P(Cards, PlayScreenshot,
                         ::testing::Values(Screen::Framed1280, Screen::Small800),
                         table_test::LayoutName<::testing::TestParamInfo<Screen>>);

}  // namespace
}  // namespace cards_display_test
