// Hover pictures entered over a button and restored over the table picture or the strip, at
// both scales; and the player information card, its nine values and its place per seat.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <filesystem>

#include "connection/resource_pictures.h"
#include "platform/forms/testing/driver.h"
#include "settlement/information_window.h"
#include "support/resource_images.h"
#include "table/hover_pictures.h"
#include "table/information_card.h"
#include "table_fixture.h"
#include "table_scene.h"

namespace table_test {
namespace {

// The picture numbers each family's button shows on entering and after the restore.
struct HoverCase {
    // Becomes the instance's test name through the naming lambda, so each must be a distinct
    // identifier.
    const char* name;
    Screen screen;
    // Values under 10 go to AnNiu_MouseMove with that index; values of 10 and above go to
    // Operation_MouseMove with the value minus 10, so 12 is action button 2.
    int button;  // toolbar 0..8, action 10..15
    int hover;   // 0: the picture does not change
    // The picture number that the first move over the table picture loads to restore the button.
    int normal;
};

class HoverPictures : public ::testing::TestWithParam<HoverCase> {};

// g_nResId keeps the last picture loaded, so it is zeroed first. A result of 0 then means the move
// loaded no picture at all.
std::int16_t ResIdAfter(client::Client& c, const std::function<void()>& move) {
    c.s.g_nResId = 0;
    move();
    return c.s.g_nResId;
}

// The expected order is: the first entry loads the hover picture, a second entry loads nothing, a
// move over the strip loads nothing, the first move over Pic1 loads the normal picture, and a
// second move over Pic1 loads nothing again.
TEST_P(HoverPictures, EnterOnceAndRestoreOverTheTablePicture) {
    const HoverCase& k = GetParam();
    LoadedTable table(k.screen);
    auto& form = table.form();
    auto& c = *table.c;
    auto enter = [&] {
        if (k.button < 10) {
            form.AnNiu_MouseMove(k.button, 0, 0, 0, 0);
        } else {
            form.Operation_MouseMove(k.button - 10, 0, 0, 0, 0);
        }
    };
    EXPECT_EQ(ResIdAfter(c, enter), k.hover);
    EXPECT_EQ(ResIdAfter(c, enter), 0) << "entered twice";
    EXPECT_EQ(ResIdAfter(c, [&] { form.imgLocation_MouseMove(0, 0, 0, 0); }), 0)
        << "the strip restores only the quick phrases";
    EXPECT_EQ(ResIdAfter(c, [&] { form.Pic1_MouseMove(0, 0, 0, 0); }), k.normal);
    EXPECT_EQ(ResIdAfter(c, [&] { form.Pic1_MouseMove(0, 0, 0, 0); }), 0);
}

// Send shares 151 and 150 at both scales, while chat, start and exit take other numbers when
// reduced (284 and 283 against 153 and 152). Pass has hover 0 because entering it loads no
// picture, yet the restore still brings 184.
INSTANTIATE_TEST_SUITE_P(
    Families, HoverPictures,
    ::testing::Values(HoverCase{"SendFull", Screen::Framed1280, 0, 151, 150},
                      HoverCase{"SendReduced", Screen::Small800, 0, 151, 150},
                      HoverCase{"ChatFull", Screen::Framed1280, 1, 153, 152},
                      HoverCase{"ChatReduced", Screen::Small800, 1, 284, 283},
                      HoverCase{"StartFull", Screen::Framed1280, 2, 155, 154},
                      HoverCase{"StartReduced", Screen::Small800, 2, 286, 285},
                      HoverCase{"SettingsFull", Screen::Framed1280, 3, 159, 158},
                      HoverCase{"ExitFull", Screen::Framed1280, 8, 169, 168},
                      HoverCase{"ExitReduced", Screen::Small800, 8, 300, 299},
                      HoverCase{"PlayFull", Screen::Framed1280, 10, 179, 178},
                      HoverCase{"PassReduced", Screen::Small800, 12, 0, 184},
                      HoverCase{"ReselectFull", Screen::Framed1280, 15, 192, 191}),
    [](const auto& info) { return std::string(info.param.name); });

// The start button is entered, which loads 155 at full scale. Once g_bReadyPending is cleared, the
// restore loads 156 where it would otherwise load start's normal 154.
TEST(HoverReady, AfterThePressTheRestoreBringsTheContinuePicture) {
    LoadedTable table(Screen::Framed1280);
    auto& form = table.form();
    form.AnNiu_MouseMove(2, 0, 0, 0, 0);
    table.s().g_bReadyPending = false;  // what the press does first
    table.s().g_nResId = 0;
    form.Pic1_MouseMove(0, 0, 0, 0);
    EXPECT_EQ(table.s().g_nResId, 156);
}

// Each quick phrase loads its own hover picture, 508 and 509. A restore over Pic1 leaves both
// hover flags set; only a move over the strip loads 507 and clears both flags.
TEST(HoverQuickPhrases, EnterAndRestoreOnlyOverTheStrip) {
    for (Screen screen : {Screen::Framed1280, Screen::Small800}) {
        LoadedTable table(screen);
        auto& form = table.form();
        auto& s = table.s();
        form.imgword1_MouseMove(0, 0, 0, 0);
        EXPECT_EQ(s.g_nResId, 508);
        form.imgword2_MouseMove(0, 0, 0, 0);
        EXPECT_EQ(s.g_nResId, 509);
        s.g_nResId = 0;
        form.Pic1_MouseMove(0, 0, 0, 0);
        EXPECT_TRUE(s.g_bWord1Hover && s.g_bWord2Hover);
        form.imgLocation_MouseMove(0, 0, 0, 0);
        EXPECT_EQ(s.g_nResId, 507);
        EXPECT_FALSE(s.g_bWord1Hover || s.g_bWord2Hover);
    }
}

// The first restore only sets g_bJiaofenHoverReset. With kinds 3 and 4 set, entering button 0
// loads 435, and entering button 1 leaves the recorded index at 0. The restore then loads 434 and
// leaves the kinds unchanged.
TEST(HoverDeclaration, OneButtonAtATimeAndTheFirstRestoreOnlyArms) {
    LoadedTable table(Screen::Framed1280);
    auto& form = table.form();
    auto& s = table.s();
    form.Pic1_MouseMove(0, 0, 0, 0);  // first restore: nothing recorded
    EXPECT_TRUE(s.g_bJiaofenHoverReset);
    s.g_aJiaofenKind[0] = 3;
    s.g_aJiaofenKind[1] = 4;
    form.btnJiaofen_MouseMove(0, 0, 0, 0, 0);
    EXPECT_EQ(s.g_nJiaofenHoverId, 435);
    form.btnJiaofen_MouseMove(1, 0, 0, 0, 0);
    EXPECT_EQ(s.g_nJiaofenHoverIndex, 0);
    s.g_nResId = 0;
    form.Pic1_MouseMove(0, 0, 0, 0);
    EXPECT_EQ(s.g_nResId, 434);
    EXPECT_EQ(s.g_aJiaofenKind[0], 3);
}

class HoverBank : public ::testing::TestWithParam<Screen> {};

// The bank button over the strip behind the bottom panel: the picture set has no hover picture
// for it, so a move over it keeps its own picture and no mark, and neither a move over the
// table picture nor one over the strip has anything to put back.
TEST_P(HoverBank, NeverEntersItsHoverStateAndNoRestoreTouchesIt) {
    LoadedTable table(GetParam());
    auto& form = table.form();
    auto& s = table.s();
    // pointOf gives the form point for a point inside a control, so the test can move away onto
    // the table picture and onto the strip.
    const QPointF onTable = forms::testing::pointOf(form.Pic1, QPointF(100, 300));
    const QPointF onStrip = forms::testing::pointOf(form.imgLocation, QPointF(4, 4));
    // Each pass moves onto the bank first and then away, so both kinds of restore follow a bank
    // entry.
    for (const QPointF away : {onTable, onStrip}) {
        forms::testing::moveTo(form.Bank);
        EXPECT_FALSE(form.m_bBankHover);
        // The bank shows resource 600 both before and after the move away; only the check on
        // g_nResId tells whether a restore reloaded it.
        EXPECT_EQ(form.Bank.picture().image(), support::decodedResource(600));
        s.g_nResId = 0;
        forms::testing::moveTo(form, away);
        EXPECT_NE(s.g_nResId, 600) << "a restore loaded the bank's picture";
        EXPECT_EQ(form.Bank.picture().image(), support::decodedResource(600));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, HoverBank,
                         ::testing::Values(Screen::Framed1280, Screen::Small800),
                         LayoutName<::testing::TestParamInfo<Screen>>);

// `top` is the recorded card's top and `base` is the line where a resting card's top sits, both in
// pixels of one layout.
struct FloatCase {
    const char* name;
    float top;
    float base;
    table::FloatingCard fate;
};
class FloatingCardFate : public ::testing::TestWithParam<FloatCase> {};
TEST_P(FloatingCardFate, FollowsTheTopOfTheRecordedCard) {
    EXPECT_EQ(table::FloatingCardFate(GetParam().top, GetParam().base), GetParam().fate);
}
// A top 5 pixels below the base (560 against 565) is put down, and one 113 above is forgotten. One
// 24 above (541) keeps its record, as an exact match does at full scale (565), while a match at
// the reduced base (441) is forgotten.
INSTANTIATE_TEST_SUITE_P(
    BothLayouts, FloatingCardFate,
    ::testing::Values(FloatCase{"FloatingFull", 560, 565, table::FloatingCard::PutDown},
                      FloatCase{"FloatingReduced", 436, 441, table::FloatingCard::PutDown},
                      FloatCase{"RaisedFull", 452, 565, table::FloatingCard::Forget},
                      FloatCase{"RestingReduced", 441, 441, table::FloatingCard::Forget},
                      FloatCase{"RestingFull", 565, 565, table::FloatingCard::KeepRecord},
                      FloatCase{"AtTheLine", 541, 565, table::FloatingCard::KeepRecord}),
    [](const auto& info) { return std::string(info.param.name); });

// Setting the label's caption to "3" gives no tip on its own: the tip follows beishu. After beishu
// is set to 3, a move over the label gives the same text to both the label and the picture.
TEST(WealthTip, NamesTheMultiplierOnlyWhileThereIsOne) {
    LoadedTable table(Screen::Framed1280);
    auto& form = table.form();
    form.lbwealth.setCaption(QStringLiteral("3"));
    form.Imgwealth_MouseMove(0, 0, 0, 0);
    EXPECT_TRUE(form.Imgwealth.toolTipText().isEmpty());
    table.s().beishu = 3;
    form.lbwealth_MouseMove(0, 0, 0, 0);
    EXPECT_EQ(form.Imgwealth.toolTipText(), QStringLiteral("财富加倍 ×3"));
    EXPECT_EQ(form.lbwealth.toolTipText(), QStringLiteral("财富加倍 ×3"));
}

// The information card.
state::PlayerInfo Player(const QString& name, std::uint8_t sex) {
    state::PlayerInfo info;
    info.nickname = name;
    info.sex = sex;
    info.location = QStringLiteral("北京");
    info.points = 1234567890123.0;
    info.credit = -12.5;
    info.logins = 300;
    info.drops = -1;
    info.wins = 17;
    info.losses = 2147483647;
    return info;
}

// Points 1234567890123.0 must come out as all its digits with no exponent or decimal point, and
// credit -12.5 keeps its fraction. Sex 2 is written as "男" and 0 as "女".
TEST(InformationCardValues, WritesTheNineFactsAsPlainText) {
    const auto values = table::InformationCardValues(Player(QStringLiteral("阿明"), 2));
    EXPECT_EQ(values, (std::array<QString, 9>{"阿明", "男", "北京", "1234567890123", "-12.5", "300",
                                              "-1", "17", "2147483647"}));
    EXPECT_EQ(table::InformationCardValues(Player("x", 0))[1], QStringLiteral("女"));
}

struct PlaceCase {
    const char* name;
    int seat;
    // Passed through to InformationCardPlace unchanged; 0.78125 is the reduced layout, 1.0 the
    // full one.
    float scale;
    table::CardPlace place;
    // The table's top counted from its window's own.
    float cornerTop = 0;
};
class InformationCardPlace : public ::testing::TestWithParam<PlaceCase> {};
TEST_P(InformationCardPlace, BesideTheSeatsPanel) {
    // A table at (150, 300) twips, 15605 x 11940, whose picture starts at (120, 420).
    const forms::TwipsRect table{150, 300, 15605, 11940};
    const auto& k = GetParam();
    // The arguments are the seat, the table's rectangle, the picture's offset (120, 420) inside
    // it, the scale and the corner's top.
    EXPECT_EQ(table::InformationCardPlace(k.seat, table, 120, 420, k.scale, k.cornerTop), k.place);
}
// At full scale seat 0 gives x 150+120 = 270 and y 300+420+0.42×11940 ≈ 5734.8. Reduced, y is
// counted from the corner alone, 0.3×11940 = 3582 plus cornerTop. The other seats sit at 0.11 of
// the height, shifted right by a third or two thirds of the width.
INSTANTIATE_TEST_SUITE_P(
    Seats, InformationCardPlace,
    ::testing::Values(PlaceCase{"LocalFull", 0, 1.0f, {270, 300 + 420 + 0.42f * 11940}},
                      PlaceCase{"LocalReduced", 0, 0.78125f, {270, 0.3f * 11940}},
                      // The reduced table's frame above its window's top: still from the corner.
                      PlaceCase{"LocalReducedBelowTheFramesTop",
                                0,
                                0.78125f,
                                {270, -234.375f + 0.3f * 11940},
                                -234.375f},
                      PlaceCase{"Left", 1, 1.0f, {270, 300 + 420 + 0.11f * 11940}},
                      // 15605 / 3 = 5201 (truncated), 31210 / 3 = 10403.
                      PlaceCase{"Opposite", 2, 1.0f, {270 + 5201, 300 + 420 + 0.11f * 11940}},
                      PlaceCase{"Right", 3, 0.78125f, {270 + 10403, 300 + 420 + 0.11f * 11940}}),
    [](const auto& info) { return std::string(info.param.name); });

// Seat 3 has no player info, so a move over it opens nothing. The cash field of seat 1 opens seat
// 1's card. Moving straight to seat 2's avatar keeps seat 1's card in place, Pic1 closes it, and
// seat 2's level field then opens seat 2's card.
TEST(InformationCard, OpensOnceForASeatedPlayerAndClosesOverTheTable) {
    LoadedTable table(Screen::Framed1280);
    auto& form = table.form();
    auto& c = *table.c;
    table.s().g_aPlayerInfo[1] = Player(QStringLiteral("左家"), 1);
    table.s().g_aPlayerInfo[2] = Player(QStringLiteral("对家"), 1);
    form.Nid_MouseMove(3, 0, 0, 0, 0);  // empty seat
    EXPECT_FALSE(c.Information->visible());
    form.Cash_MouseMove(1, 0, 0, 0, 0);
    ASSERT_TRUE(c.Information->visible());
    const float left = c.Information->left();
    form.Tou_MouseMove(2, 0, 0, 0, 0);  // straight to another avatar: the first card stays
    EXPECT_EQ(c.Information->Inf[0].caption(), QStringLiteral("左家"));
    EXPECT_EQ(c.Information->left(), left);
    form.Pic1_MouseMove(0, 0, 0, 0);
    EXPECT_FALSE(c.Information->visible());
    form.Level_MouseMove(2, 0, 0, 0, 0);
    EXPECT_EQ(c.Information->Inf[0].caption(), QStringLiteral("对家"));
}

TEST(InformationCard, Screenshot) {
    LoadedTable table(Screen::Framed1280, true);
    SetUpScene(table);
    auto& c = *table.c;
    c.s.g_aPlayerInfo[2] = Player(QStringLiteral("对家"), 1);
    table.form().Tou_MouseMove(2, 0, 0, 0, 0);
    // The card drawn over the table where it opened (windows in twips, 15 to the pixel).
    QImage shot = forms::renderWindow(table.form());
    const QImage card = forms::renderWindow(*c.Information);
    ASSERT_FALSE(shot.isNull() || card.isNull());
    QPainter painter(&shot);
    // The offset between the two windows in twips is divided by 15, the twips per pixel, so the
    // card lands where it opened over the table window.
    painter.drawImage(QPointF((c.Information->left() - table.form().left()) / 15,
                              (c.Information->top() - table.form().top()) / 15),
                      card);
    painter.end();
    // The image is written under the build folder's screenshots for a look by eye; only the save
    // itself is checked.
    const auto folder = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(shot.save(QString::fromStdString((folder / "information-card.png").string())));
}

}  // namespace
}  // namespace table_test
