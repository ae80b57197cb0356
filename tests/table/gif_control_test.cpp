// The table's animated picture control fetches a GIF from a web address, served by a small web
// server on loopback, and plays it over the table; the picture is saved under the build folder
// for a look.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <string>

#include "anigif/gif_builder.h"
#include "support/fake_web_server.h"
#include "table_scene.h"

namespace table_test {
namespace {

using anigif_test::FrameSpec;
using anigif_test::GifPlan;

constexpr int kGifWidth = 80, kGifHeight = 60;

// Four frames of a gold square going round a dark green field, 0.1 s each, endless.
std::string CirclingSquare() {
    GifPlan plan;
    plan.screenWidth = kGifWidth;
    plan.screenHeight = kGifHeight;
    plan.globalTable = anigif_test::Colours{0x104020, 0xF0C020, 0xFFFFFF};
    plan.loops = 0;
    const int corners[4][2] = {{10, 10}, {40, 10}, {40, 30}, {10, 30}};
    for (const auto& corner : corners) {
        FrameSpec f;
        f.width = kGifWidth;
        f.height = kGifHeight;
        f.indices.assign(std::size_t(kGifWidth * kGifHeight), 0);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 30; ++x) {
                const bool edge = x == 0 || y == 0 || x == 29 || y == 19;
                f.indices[std::size_t((corner[1] + y) * kGifWidth + corner[0] + x)] = edge ? 2 : 1;
            }
        }
        f.withControl = true;
        f.delayCs = 10;
        plan.frames.push_back(f);
    }
    const std::vector<std::uint8_t> bytes = anigif_test::buildGif(plan);
    return {bytes.begin(), bytes.end()};
}

TEST(TableGifControl, PlaysAnAnimatedGifFromAWebAddress) {
    LoadedTable table(Screen::Framed1280, true);
    SetUpScene(table);
    client::MainForm& form = table.form();
    anigif::ucAniGIF& gif = form.ucAniGIF1;
    support::FakeWebServer web;
    web.serve("/circling.gif", {.contentType = "image/gif", .body = CirclingSquare()});

    // Twice the GIF's size in the middle of the table: Stretch 1 keeps its proportions.
    gif.move(15 * 440, 15 * 300, 15 * 2 * kGifWidth, 15 * 2 * kGifHeight);
    gif.zOrder(0);
    bool failed = false;
    std::pair<float, float> announced;
    gif.RemoteLoadFailure = [&] { failed = true; };
    gif.RemoteLoadComplete = [&](float w, float h, bool&) { announced = {w, h}; };
    gif.LoadAnimatedGIF_Remote(QString::fromStdString(web.url("/circling.gif")));
    ASSERT_TRUE(table.harness.scheduler.pumpRealIo([&] { return failed || gif.FrameCount() > 0; },
                                                   std::chrono::seconds(10)));
    ASSERT_FALSE(failed);
    EXPECT_EQ(announced, std::make_pair(15.0f * kGifWidth, 15.0f * kGifHeight));
    EXPECT_EQ(gif.FrameCount(), 4);
    EXPECT_EQ(gif.Action(), 1);

    // Frame 2 after the deferred decoding and frame 1's 0.1 s: the square has moved right.
    table.harness.scheduler.advance(20 + 100 + 10);
    EXPECT_EQ(gif.state().m_CurrentFrame, 2);
    const QImage shot = forms::renderWindow(form);
    ASSERT_FALSE(shot.isNull());
    const QPoint square = gif.rectInForm().topLeft().toPoint() + QPoint(2 * 55, 2 * 20);
    EXPECT_EQ(QColor(shot.pixel(square)), QColor(0xF0C020));

    const auto folder = std::filesystem::path(KORVASH_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(shot.save(QString::fromStdString((folder / "table-gif-control.png").string())));
}

}  // namespace
}  // namespace table_test
