// The local table server's players as the client shows them, at both layouts: every name whole
// in the narrow name labels of the score sheet and the history, a tag between the brackets in
// front of every seat's name, and every seat's level title.
#include <gtest/gtest.h>

#include "platform/forms/font.h"
#include "platform/forms/units.h"
#include "platform/text/gbk.h"
#include "served_table.h"
#include "server/scoring.h"
#include "settlement/hero_window.h"
#include "settlement/settlement_record.h"

namespace hand_test {
namespace {

using forms::kTwipsPerPixel;
using table_test::Screen;

// The caption drawn on one line inside the label; `unitsPerPixel` is 1 for controls placed in
// pixels and 15 for controls placed in twips.
bool FitsOnOneLine(const forms::Label& label, float unitsPerPixel) {
    return forms::measureText(label.caption(), label.font()).width() <=
           label.width() / unitsPerPixel;
}

std::string LayoutName(Screen screen) {
    return screen == Screen::Small800 ? "Reduced" : "Full";
}

class RobotSeats : public ::testing::TestWithParam<Screen>, protected ServedTable {
  protected:
    RobotSeats() : ServedTable(6) { harness.env.screenSize = table_test::ScreenSize(GetParam()); }
};

TEST_P(RobotSeats, ShowWholeNamesTagsAndLevelTitles) {
    open();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runUntil([&] { return c->s.Player_num == 4 && caughtUp(); }, 10000));
    client::MainForm& form = *c->MainForm;
    for (int k = 0; k < 4; ++k) {
        const auto& seat =
            *std::find_if(table.seats().begin(), table.seats().end(),
                          [&](const auto& s) { return s.flag == c->s.custom[k].seat; });
        SCOPED_TRACE("relative seat " + std::to_string(k));
        EXPECT_FALSE(form.Nid[k].caption().startsWith(QStringLiteral("[]")))
            << form.Nid[k].caption().toStdString();
        EXPECT_EQ(form.Level[k].caption(),
                  settlement::LevelTitle(tableserver::LevelOf(seat.gold)).value_or(""));
        EXPECT_TRUE(FitsOnOneLine(form.Nid[k], 1)) << form.Nid[k].caption().toStdString();
        if (!seat.robot) continue;
        EXPECT_TRUE(FitsOnOneLine(c->Score->ID[k], kTwipsPerPixel))
            << c->Score->ID[k].caption().toStdString();
        EXPECT_TRUE(FitsOnOneLine(c->Hero->ID[k], kTwipsPerPixel))
            << c->Hero->ID[k].caption().toStdString();
    }
    screenshot(*c->Score, std::string("robot-seats-sheet-") + LayoutName(GetParam()) + ".png");
    screenshot(form, std::string("robot-seats-table-") + LayoutName(GetParam()) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Layouts, RobotSeats,
                         ::testing::Values(Screen::Framed1280, Screen::Small800),
                         [](const auto& info) { return table_test::LayoutName(info); });

// The server's level titles are the ones the client's settlement gives the level byte, so a
// seat's title reads the same before and after a hand.
TEST(RobotSeatsLevels, TheServersTitlesAreTheClientsForEveryLevel) {
    for (std::uint8_t level = 1; level <= 40; ++level) {
        EXPECT_EQ(platform::decodeGbk(tableserver::LevelTitle(level)),
                  settlement::LevelTitle(level).value_or(""))
            << int(level);
    }
}

}  // namespace
}  // namespace hand_test
