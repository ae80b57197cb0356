// The sixteen video pane buttons under the mouse: each enters its hover picture once and gets
// its normal picture back over any pane's strip; the local pane's buttons place the tooltip box
// beside themselves, the remote ones carry their own tooltip texts. At both scales.
#include "video/pane_button_pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <tuple>

#include "resources/resource_store.h"
#include "table/table_fixture.h"

namespace video_test {
namespace {

using table_test::LoadedTable;
using table_test::Screen;

struct ButtonPictureCase {
    const char* name;
    int index;
    int normal;
    int hover;
    const char* tip;  // the tooltip text, in the box or the button's own
    float tipWidth;   // in design pixels; 0 for the remote buttons, which have no box
};

// The four remote groups repeat the same ids and texts, so only the index tells one pane's button
// from another's.
const ButtonPictureCase kButtonPictures[] = {
    {"Album", 0, 863, 864, "像册", 28},      {"LocalZoom", 1, 851, 855, "放大", 28},
    {"LocalPhoto", 2, 852, 856, "拍照", 28}, {"MusicBox", 3, 853, 857, "dovo", 54},
    {"Close1", 4, 850, 854, "屏蔽", 0},      {"Zoom1", 5, 851, 855, "放大", 0},
    {"Photo1", 6, 852, 856, "照相", 0},      {"Friend1", 7, 858, 859, "加为好友", 0},
    {"Close2", 8, 850, 854, "屏蔽", 0},      {"Zoom2", 9, 851, 855, "放大", 0},
    {"Photo2", 10, 852, 856, "照相", 0},     {"Friend2", 11, 858, 859, "加为好友", 0},
    {"Close3", 12, 850, 854, "屏蔽", 0},     {"Zoom3", 13, 851, 855, "放大", 0},
    {"Photo3", 14, 852, 856, "照相", 0},     {"Friend3", 15, 858, 859, "加为好友", 0},
};

// Decodes the GIF resource with that id into the same format Shown gives, so the two QImages
// compare pixel for pixel; a missing resource yields a null QImage.
QImage ResourceImage(int id) {
    const auto bytes = resources::findResource("GIF", id);
    if (!bytes) return {};
    return QImage::fromData(bytes->data(), int(bytes->size()))
        .convertToFormat(QImage::Format_RGB32);
}

// Converting to RGB32 keeps a mere pixel-format difference from failing the comparison with
// ResourceImage.
QImage Shown(const forms::Image& button) {
    return button.picture().image().convertToFormat(QImage::Format_RGB32);
}

// Clears g_nResId, runs `move` and returns what the move left there, so 0 means it loaded no
// picture and any other value is the id it loaded.
std::int16_t ResIdAfter(client::Client& c, const std::function<void()>& move) {
    c.s.g_nResId = 0;
    move();
    return c.s.g_nResId;
}

class PaneButtonHover : public ::testing::TestWithParam<std::tuple<ButtonPictureCase, Screen>> {};

// Walks one button through entering, moving on over it and leaving over another pane's strip,
// checking at each step the loaded id, the displayed picture and the hover mark in
// g_aPaneButtonHover.
TEST_P(PaneButtonHover, EntersItsHoverPictureOnceAndGetsItsNormalOneBackOverAStrip) {
    const auto& [k, screen] = GetParam();
    LoadedTable table(screen);
    auto& form = table.form();
    client::Client& c = *table.c;
    EXPECT_EQ(Shown(form.ImCmd[k.index]), ResourceImage(k.normal)) << "the design's picture";

    EXPECT_EQ(ResIdAfter(c, [&] { form.ImCmd_MouseMove(k.index, 0, 0, 1, 1); }), k.hover);
    EXPECT_EQ(Shown(form.ImCmd[k.index]), ResourceImage(k.hover));
    EXPECT_TRUE(table.s().g_aPaneButtonHover[std::size_t(k.index)]);
    // The hover mark set by the first move is what keeps this second move, at another point, from
    // loading the picture again.
    EXPECT_EQ(ResIdAfter(c, [&] { form.ImCmd_MouseMove(k.index, 0, 0, 2, 2); }), 0)
        << "moving on over the button loads nothing";

    // Any strip restores, not only the button's own.
    const int otherStrip = (k.index / 4 + 3) % 4;
    // (index / 4 + 3) % 4 is the strip of the pane before the button's own, wrapping: button 5
    // (pane 1) leaves over strip 0, button 2 (pane 0) over strip 3.
    EXPECT_EQ(ResIdAfter(c, [&] { form.PicLocal_MouseMove(otherStrip, 0, 0, 1, 1); }), k.normal);
    EXPECT_EQ(Shown(form.ImCmd[k.index]), ResourceImage(k.normal));
    EXPECT_FALSE(table.s().g_aPaneButtonHover[std::size_t(k.index)]);
    // Once the mark is cleared, a further move over the strip has nothing to restore and loads
    // nothing.
    EXPECT_EQ(ResIdAfter(c, [&] { form.PicLocal_MouseMove(otherStrip, 0, 0, 1, 1); }), 0);
}

// Local buttons fill the shared Tiplbl box with their text, scale only its width and put it just
// right of the button inside PicLocal[0], 10 design pixels below its top; remote buttons leave the
// box hidden and set the text as their own tooltip.
TEST_P(PaneButtonHover, LocalButtonsPlaceTheTooltipBoxAndRemoteOnesKeepTheirOwnText) {
    const auto& [k, screen] = GetParam();
    LoadedTable table(screen);
    auto& form = table.form();
    const float sx = table.s().g_fScaleX;
    const float sy = table.s().g_fScaleY;
    // The height is read before the hover so the check below shows the move leaves it as designed.
    const float boxHeight = form.Tiplbl.height();
    form.ImCmd_MouseMove(k.index, 0, 0, 1, 1);
    const QString tip = QString::fromUtf8(k.tip);
    // A tipWidth of 0 marks a remote button.
    if (k.tipWidth == 0) {
        EXPECT_FALSE(form.Tiplbl.visible());
        EXPECT_EQ(form.ImCmd[k.index].toolTipText(), tip);
        return;
    }
    const auto& button = form.ImCmd[k.index];
    EXPECT_TRUE(form.Tiplbl.visible());
    EXPECT_EQ(form.Tiplbl.text(), tip);
    // For MusicBox at full scale this is 54 × sx.
    EXPECT_FLOAT_EQ(form.Tiplbl.width(), k.tipWidth * sx);
    EXPECT_FLOAT_EQ(form.Tiplbl.height(), boxHeight) << "the box keeps its design height";
    // The button's left is taken relative to PicLocal[0], so the strip's left is added to reach
    // form coordinates.
    EXPECT_FLOAT_EQ(form.Tiplbl.left(), form.PicLocal[0].left() + button.left() + button.width());
    EXPECT_FLOAT_EQ(form.Tiplbl.top(), form.PicLocal[0].top() + 10 * sy);
    // The box stands in for the local button's own tooltip, which stays empty.
    EXPECT_TRUE(form.ImCmd[k.index].toolTipText().isEmpty());
    form.PicLocal_MouseMove(2, 0, 0, 1, 1);
    EXPECT_FALSE(form.Tiplbl.visible());
}

// Sixteen buttons at two scales make 32 cases, named like "AlbumFull" or "Close1Reduced".
INSTANTIATE_TEST_SUITE_P(Buttons, PaneButtonHover,
                         ::testing::Combine(::testing::ValuesIn(kButtonPictures),
                                            ::testing::Values(Screen::Framed1280,
                                                              Screen::Small800)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Screen::Small800 ? "Reduced"
                                                                                 : "Full");
                         });

// Hovering remote button 6 after local button 2 leaves the box visible with button 2's text and
// place, since remote buttons never touch Tiplbl.
TEST(PaneButtonTooltip, AHoveredRemoteButtonLeavesTheLocalTooltipWhereItWas) {
    LoadedTable table(Screen::Framed1280);
    auto& form = table.form();
    form.ImCmd_MouseMove(2, 0, 0, 1, 1);
    const float left = form.Tiplbl.left();
    form.ImCmd_MouseMove(6, 0, 0, 1, 1);
    EXPECT_TRUE(form.Tiplbl.visible());
    EXPECT_EQ(form.Tiplbl.text(), QStringLiteral("拍照"));
    EXPECT_FLOAT_EQ(form.Tiplbl.left(), left);
}

// At the reduced scale MusicBox's 54 becomes 42.1875 and LocalZoom's 28 becomes 21.875, both
// 0.78125 of the design width, while the height stays put.
TEST(PaneButtonTooltip, TheReducedLayoutNarrowsTheBoxButKeepsItsHeight) {
    LoadedTable table(Screen::Small800);
    auto& form = table.form();
    const float height = form.Tiplbl.height();
    form.ImCmd_MouseMove(3, 0, 0, 1, 1);
    EXPECT_FLOAT_EQ(form.Tiplbl.width(), 42.1875f);
    form.ImCmd_MouseMove(1, 0, 0, 1, 1);
    EXPECT_FLOAT_EQ(form.Tiplbl.width(), 21.875f);
    EXPECT_FLOAT_EQ(form.Tiplbl.height(), height);
}

// When the hover picture's temporary file can't be written, button 5 keeps its old picture but is
// still marked hovered, so leaving puts back its normal picture, 851.
TEST(PaneButtonHoverFailure, APictureThatCannotBeWrittenKeepsThePictureAndSetsTheMark) {
    LoadedTable table(Screen::Framed1280);
    auto& form = table.form();
    // A folder where the temporary picture file would go: the extraction fails.
    std::filesystem::create_directories(table.harness.pictureFolder() / "tmp855.GIF");
    const QImage before = Shown(form.ImCmd[5]);
    form.ImCmd_MouseMove(5, 0, 0, 1, 1);
    EXPECT_TRUE(table.s().g_aPaneButtonHover[5]);
    EXPECT_EQ(Shown(form.ImCmd[5]), before);
    table.s().g_nResId = 0;
    form.PicLocal_MouseMove(1, 0, 0, 1, 1);
    EXPECT_EQ(table.s().g_nResId, 851) << "the normal picture is put back all the same";
    EXPECT_FALSE(table.s().g_aPaneButtonHover[5]);
}

// Index 16 is one past the sixteen buttons: the handler loads nothing and shows no box.
TEST(PaneButtonHover, AnIndexBeyondTheButtonsDoesNothing) {
    LoadedTable table(Screen::Framed1280);
    table.s().g_nResId = 0;
    table.form().ImCmd_MouseMove(16, 0, 0, 1, 1);
    EXPECT_EQ(table.s().g_nResId, 0);
    EXPECT_FALSE(table.form().Tiplbl.visible());
}

}  // namespace
}  // namespace video_test
