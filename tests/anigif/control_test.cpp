/*
 * Exercises the ucAniGIF control on a virtual scheduler, where time moves only through advance and
 * record. The tests build GIFs with buildGif (20 x 10 frames, delays in hundredths of a second).
 * They load them as arrays, files, pictures and remote reads, then check frame timing, loop
 * counting, deferred decoding, emptying after a failed load, pausing and playing as the control
 * leaves and enters view, property limits and the property bag. ControlTest routes the control's
 * events into counters and lists the tests read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <tuple>

#include "anigif/uc_ani_gif.h"
#include "gif_builder.h"
#include "platform/forms/form.h"
#include "platform/forms/forms.h"
#include "platform/forms/render.h"
#include "platform/runtime/scheduler.h"

namespace anigif_test {
namespace {

using anigif::ucAniGIF;
using Bytes = std::vector<std::uint8_t>;

class Host : public forms::Form {
  public:
    explicit Host(forms::Forms& forms) : forms::Form(forms) {
        // The window is 200 x 150 pixels, with sizes given in twips at 15 to the pixel.
        setWidth(200 * 15);
        setHeight(150 * 15);
    }
    ucAniGIF gif{*this, "ucAniGIF1"};
    // A second control inside a picture box, for the view changes a container makes.
    forms::PictureBox frame{*this, "frame"};
    // Declared after frame, so its parent picture box exists when this member is constructed.
    ucAniGIF framed{frame, "framed"};
};

// A GIF of `frames` frames of 20 x 10, delays in hundredths, looping `loops` times.
Bytes animation(int frames, std::vector<int> delaysCs = {}, std::optional<int> loops = {}) {
    GifPlan plan;
    plan.screenWidth = 20;
    plan.screenHeight = 10;
    plan.globalTable = paletteOf(8);
    plan.loops = loops;
    for (int k = 0; k < frames; ++k) {
        FrameSpec f = patternFrame(0, 0, 20, 10, 8, k);
        f.withControl = true;
        f.disposal = 1;
        // Frames beyond the given delays get 0, which the control plays at its minimum delay (50
        // ms in the first test).
        f.delayCs = k < int(delaysCs.size()) ? delaysCs[std::size_t(k)] : 0;
        plan.frames.push_back(f);
    }
    return buildGif(plan);
}

anigif::ArrayArgument array(const Bytes& bytes) {
    // A one-dimensional array: element size 1, with one dimension holding the byte count.
    return {bytes.data(), 1, {bytes.size()}};
}

class FakeReader : public anigif::AsyncReader {
  public:
    bool AsyncRead(const QString& target, const QString& name, bool, Handlers h) override {
        // A target of "refused" makes the read fail to start, and the control counts that as one
        // load failure.
        if (target == "refused") return false;
        lastName = name;
        // The handlers are kept so that tests can fire progress and completion by hand.
        handlers = std::move(h);
        return true;
    }
    void CancelAsyncRead(const QString& name) override { cancelled.push_back(name); }
    QString lastName;
    std::vector<QString> cancelled;
    Handlers handlers;
};

class ControlTest : public ::testing::Test {
  protected:
    ControlTest() {
        // The control gets the animation's own size of 20 x 10 pixels.
        gif.move(0, 0, 20 * 15, 10 * 15);
        gif.LoopsEnded = [this] { ++loopsEnded; };
        gif.reportOver = [this](std::int32_t frame) { reportOvers.push_back(frame); };
        gif.PropertyChanged = [this](const QString& name) { changes.push_back(name); };
    }
    // Frames shown at each paint, with the virtual time of the paint.
    std::vector<std::pair<platform::Millis, int>> record(platform::Millis until) {
        std::vector<std::pair<platform::Millis, int>> shown;
        // From here on reportOver stays unhooked, so reportOvers fills only in tests that never
        // call record.
        gif.reportOver.clear();
        const platform::Millis start = scheduler.now();
        int last = gif.state().m_CurrentFrame;
        while (scheduler.now() - start < until) {
            // Time moves 1 ms per step, so every frame change is logged at its exact millisecond.
            scheduler.advance(1);
            if (gif.state().m_CurrentFrame != last) {
                last = gif.state().m_CurrentFrame;
                shown.emplace_back(scheduler.now() - start, last);
            }
        }
        return shown;
    }

    platform::Scheduler scheduler{platform::Scheduler::Mode::Virtual};
    forms::Forms forms{scheduler};
    Host& host = forms.create<Host>();
    ucAniGIF& gif = host.gif;
    int loopsEnded = 0;
    std::vector<std::int32_t> reportOvers;
    std::vector<QString> changes;
};

using Shown = std::vector<std::pair<platform::Millis, int>>;

TEST_F(ControlTest, DelaysWithTheMinimumAndEndlessLoops) {
    // Deferred decoding (the default): 20 ms, then frame 1 stays its own delay.
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(array(animation(3, {10, 0, 3}))));
    EXPECT_EQ(gif.Action(), 1);
    EXPECT_EQ(gif.FrameCount(), 3);
    // No loop count in the GIF reads as 0 remaining, which plays endlessly; loopsEnded therefore
    // stays 0.
    EXPECT_EQ(gif.LoopsRemaining(), 0);
    // 20 ms decoding, 100 ms frame 1, 50 ms (minimum) frame 2, 50 ms frame 3 (30 < 50).
    EXPECT_EQ(record(400), (Shown{{120, 2}, {170, 3}, {220, 1}, {320, 2}, {370, 3}}));
    gif.letMinFrameDelay(200);
    gif.letAction(4);
    // With a 200 ms minimum, every frame lasts 200 ms, including frame 1's own 100 ms.
    EXPECT_EQ(record(700), (Shown{{200, 2}, {400, 3}, {600, 1}}));
    EXPECT_EQ(loopsEnded, 0);
}

TEST_F(ControlTest, LoopsEndAfterTheLastLoopAndEmptyTheControl) {
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(array(animation(3, {}, 2))));
    EXPECT_EQ(gif.loops(), 2);
    // 20 ms of decoding plus 50 ms per frame puts the wrap to frame 1 at 170, ending the first of
    // two loops.
    EXPECT_EQ(record(20 + 150), (Shown{{70, 2}, {120, 3}, {170, 1}}));
    EXPECT_EQ(gif.LoopsRemaining(), 1);
    // At the second wrap the control empties: the frame becomes 0 and LoopsEnded fires once.
    EXPECT_EQ(record(150), (Shown{{50, 2}, {100, 3}, {150, 0}}));
    EXPECT_EQ(loopsEnded, 1);
    EXPECT_EQ(gif.FrameCount(), 0);
    EXPECT_EQ(gif.LoopsRemaining(), -1);
    gif.letAction(1);
    // An emptied control cannot be started again; Action stays 0.
    EXPECT_EQ(gif.Action(), 0);
}

// Loops set below those already played end the run at the next wrap, not never.
TEST_F(ControlTest, LoopsSetBelowThosePlayedEndAtTheNextWrap) {
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(array(animation(2, {}, 3))));
    // Each loop is 100 ms (two 50 ms frames), so the wraps at 120 and 220 complete two loops.
    record(20 + 100 + 100 + 10);  // two loops played
    EXPECT_EQ(gif.LoopsRemaining(), 1);
    gif.letLoops(1);
    // One loop allowed with two already played reads -1 at once. The run then ends at the next
    // wrap, within the following 200 ms.
    EXPECT_EQ(gif.LoopsRemaining(), -1 + 0 + 0);
    record(200);
    EXPECT_EQ(loopsEnded, 1);
    // A new load counts its loops afresh.
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(array(animation(2, {}, 3))));
    EXPECT_EQ(gif.LoopsRemaining(), 3);
}

TEST_F(ControlTest, OneFrameNeverStartsATimer) {
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(array(animation(1))));
    // A single frame never plays, so Action stays 0 even after a start request.
    EXPECT_EQ(gif.Action(), 0);
    gif.letAction(1);
    EXPECT_EQ(gif.Action(), 0);
    EXPECT_EQ(gif.state().m_CurrentFrame, 1);
}

// A stop inside the 20 ms before the later frames are decoded: the decoding runs at the next
// start, and the animation shows real frames.
TEST_F(ControlTest, StopAndStartInsideTheDeferredWindow) {
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(array(animation(3))));
    EXPECT_TRUE(gif.state().deferredDecodePending);
    scheduler.advance(10);
    // Action 2 pauses, and the pending decoding stays pending through the pause.
    gif.letAction(2);
    scheduler.advance(100);
    EXPECT_EQ(gif.Action(), 2);
    EXPECT_TRUE(gif.state().deferredDecodePending);
    gif.letAction(1);
    // Starting again runs the decoding at once. Frame 2 then follows after frame 1's 50 ms.
    EXPECT_FALSE(gif.state().deferredDecodePending);
    EXPECT_EQ(record(60), (Shown{{50, 2}}));
    // Frame 2 was decoded: the strip's slot is not blank.
    const QImage& strip = gif.state().m_Strip.image;
    // Frame 2's columns begin at dataStart in the strip. Any non-zero byte in those columns means
    // the frame was decoded.
    const int x2 = gif.state().gif.frame(2).dataStart;
    bool anyNonZero = false;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) anyNonZero |= strip.constScanLine(y)[x2 + x] != 0;
    EXPECT_TRUE(anyNonZero);
}

TEST_F(ControlTest, DelayAnimationTwoDecodesButDoesNotStart) {
    // DelayAnimation 2 lets the deferred decoding run at 20 ms but leaves the animation stopped on
    // frame 1.
    gif.letDelayAnimation(2);
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(array(animation(3))));
    scheduler.advance(30);
    EXPECT_FALSE(gif.state().deferredDecodePending);
    EXPECT_EQ(gif.Action(), 0);
    EXPECT_EQ(gif.state().m_CurrentFrame, 1);
}

// A mirror change inside the window flips frame 1 only; the decoding gives the later frames the
// new style, and a new GIF starts with no stale bit.
TEST_F(ControlTest, MirrorInsideTheDeferredWindowMatchesAnImmediateDecode) {
    const Bytes bytes = animation(3);
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(array(bytes)));
    gif.letMirrored(1);
    scheduler.advance(30);
    const QImage deferredStrip = gif.state().m_Strip.image.copy();
    EXPECT_EQ(gif.Mirrored(), 1);

    Host& other = forms.create<Host>();
    other.gif.move(0, 0, 20 * 15, 10 * 15);
    // DelayAnimation 0 decodes every frame at load, giving the reference strip to compare against.
    other.gif.letDelayAnimation(0);
    other.gif.letMirrored(1);
    ASSERT_TRUE(other.gif.LoadAnimatedGIF_Array(array(bytes)));
    EXPECT_EQ(deferredStrip, other.gif.state().m_Strip.image);

    // Loading anew while the bit is set leaves no bit behind.
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(array(bytes)));
    // A second load right after the first, with the mirror still set, must still produce the same
    // strip as the reference.
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(array(bytes)));
    scheduler.advance(30);
    EXPECT_EQ(gif.state().m_Strip.image, other.gif.state().m_Strip.image);
}

// A new scaling re-draws what is on show: a stopped GIF is not emptied (as Action 0 would).
TEST_F(ControlTest, StretchChangeKeepsAStoppedGifOnShow) {
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(array(animation(1))));
    gif.letStretch(2);
    EXPECT_EQ(gif.state().m_CurrentFrame, 1);
    EXPECT_EQ(gif.FrameCount(), 1);
    // The change still raises PropertyChanged with "Stretch".
    EXPECT_THAT(changes, ::testing::Contains(QString("Stretch")));
    // Playing: the animation goes on.
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(array(animation(3))));
    scheduler.advance(30);
    gif.letStretch(0);
    EXPECT_EQ(gif.Action(), 1);
}

// A load that fails empties the control, whatever it showed and whether its frames were all
// decoded (the bytes released) or still waiting for the deferred decoding (the bytes held).
struct FailedLoad {
    const char* name;
    std::function<bool(ucAniGIF&)> load;
};

inline void PrintTo(const FailedLoad& f, std::ostream* os) {
    *os << f.name;
}

class FailedLoads : public ControlTest,
                    public ::testing::WithParamInterface<std::tuple<FailedLoad, bool>> {};

TEST_P(FailedLoads, EmptyTheControlAndReportFalse) {
    const auto& [failed, decoded] = GetParam();
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(array(animation(3))));
    // 30 ms passes the 20 ms deferred decoding, so every frame is decoded before the failing load.
    if (decoded) scheduler.advance(30);
    ASSERT_EQ(gif.state().deferredDecodePending, !decoded);
    EXPECT_FALSE(failed.load(gif));
    EXPECT_EQ(gif.FrameCount(), 0);
    EXPECT_EQ(gif.Action(), 0);
    EXPECT_EQ(gif.LoopsRemaining(), -1);
    reportOvers.clear();
    gif.Refresh();
    // After a failed load, a refresh reports frame 0, the empty control.
    EXPECT_EQ(reportOvers, std::vector<std::int32_t>{0});
}

const QString kEmptyFile = QDir::temp().filePath("anigif_empty.gif");

INSTANTIATE_TEST_SUITE_P(
    Control, FailedLoads,
    ::testing::
        Combine(
            ::testing::Values(
                FailedLoad{"MissingFile",
                           [](ucAniGIF& g) { return g.LoadAnimatedGIF_File("/no/such/file.gif"); }},
                FailedLoad{"Folder", [](ucAniGIF& g) { return g.LoadAnimatedGIF_File("/tmp"); }},
                FailedLoad{"EmptyFile",
                           [](ucAniGIF& g) {
                               QFile file(kEmptyFile);
                               file.open(QIODevice::WriteOnly | QIODevice::Truncate);
                               file.close();
                               return g.LoadAnimatedGIF_File(kEmptyFile);
                           }},
                FailedLoad{"UnallocatedArray",
                           [](ucAniGIF& g) { return g.LoadAnimatedGIF_Array({}); }},
                FailedLoad{"ThreeDimensions",
                           [](ucAniGIF& g) {
                               // Three dimensions are refused, whatever the data.
                               return g.LoadAnimatedGIF_Array({"x", 1, {1, 1, 1}});
                           }},
                FailedLoad{
                    "NotAGif",
                    [](ucAniGIF& g) {
                        // 40 bytes of 7 carry no GIF header.
                        const Bytes junk(40, 7);
                        return g.LoadAnimatedGIF_Array(array(junk));
                    }}),
            ::testing::Bool()),
    [](const auto& info) {
        // Each case is named after the failure and the decoding state, for example
        // "MissingFile_Decoded".
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "_Decoded" : "_DecodingDeferred");
    });

// The control hears its window, its picture box and its own Visible: out of view it pauses,
// back in view it plays, also a GIF that DelayAnimation 2 kept from starting by itself.
struct ViewChange {
    const char* name;
    bool inFrame;  // the control inside the window's picture box
    std::function<void(Host&, bool)> setShown;
};

inline void PrintTo(const ViewChange& v, std::ostream* os) {
    *os << v.name;
}

class InView : public ControlTest, public ::testing::WithParamInterface<ViewChange> {
  protected:
    void SetUp() override {
        host.frame.move(0, 0, 40 * 15, 20 * 15);
        host.framed.move(0, 0, 20 * 15, 10 * 15);
        // The window is shown for every case, so each case starts with the subject in view.
        host.show();
    }
    ucAniGIF& subject() { return GetParam().inFrame ? host.framed : host.gif; }
    void setShown(bool shown) { GetParam().setShown(host, shown); }
};

TEST_P(InView, HidingPausesAndShowingPlays) {
    ASSERT_TRUE(subject().LoadAnimatedGIF_Array(array(animation(3))));
    scheduler.advance(30);
    ASSERT_EQ(subject().Action(), 1);
    setShown(false);
    // Going out of view turns a playing animation into Action 2, the paused state.
    EXPECT_EQ(subject().Action(), 2);
    const int paused = subject().state().m_CurrentFrame;
    scheduler.advance(500);
    EXPECT_EQ(subject().state().m_CurrentFrame, paused);
    setShown(true);
    EXPECT_EQ(subject().Action(), 1);
    scheduler.advance(500);
    EXPECT_NE(subject().state().m_CurrentFrame, paused);
}

TEST_P(InView, ShowingStartsAGifKeptWaitingByDelayAnimation) {
    subject().letDelayAnimation(2);
    ASSERT_TRUE(subject().LoadAnimatedGIF_Array(array(animation(3))));
    scheduler.advance(30);
    // DelayAnimation 2 keeps the animation at 0 after decoding. Hiding leaves it at 0, and showing
    // starts it.
    ASSERT_EQ(subject().Action(), 0);
    setShown(false);
    EXPECT_EQ(subject().Action(), 0);
    scheduler.advance(500);
    EXPECT_EQ(subject().state().m_CurrentFrame, 1);
    setShown(true);
    EXPECT_EQ(subject().Action(), 1);
    scheduler.advance(60);
    // Frame 1 lasts the 50 ms minimum, so frame 2 shows within 60 ms.
    EXPECT_EQ(subject().state().m_CurrentFrame, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Control, InView,
    ::testing::Values(
        ViewChange{"OwnVisible", false, [](Host& h, bool on) { h.gif.setVisible(on); }},
        ViewChange{"Window", false, [](Host& h, bool on) { on ? h.show() : h.hide(); }},
        ViewChange{"PictureBox", true, [](Host& h, bool on) { h.frame.setVisible(on); }},
        ViewChange{"WindowAroundPictureBox", true,
                   [](Host& h, bool on) { on ? h.show() : h.hide(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A Visible change that leaves the control out of view tells it nothing: a GIF kept waiting
// does not start behind a hidden window or picture box.
TEST_F(ControlTest, OutOfViewAVisibleChangeStartsNothing) {
    host.frame.setVisible(false);
    for (ucAniGIF* control : {&gif, &host.framed}) {
        control->letDelayAnimation(2);
        ASSERT_TRUE(control->LoadAnimatedGIF_Array(array(animation(3))));
    }
    scheduler.advance(30);
    gif.setVisible(false);
    // The window is still hidden here, so toggling the control's own Visible starts nothing.
    gif.setVisible(true);
    host.show();
    host.framed.setVisible(false);
    host.framed.setVisible(true);
    // The picture box is still hidden, so framed stays stopped.
    EXPECT_EQ(host.framed.Action(), 0);
    // The window's show brought the table's control into view: that one starts.
    EXPECT_EQ(gif.Action(), 1);
}

TEST_F(ControlTest, TwoDimensionalArrayOfWideElements) {
    Bytes bytes = animation(2);
    bytes.resize(1600, 0);
    // 4-byte elements in a 4 x 100 array cover 1600 bytes. The zeros after the GIF do not add
    // frames.
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array({bytes.data(), 4, {4, 100}}));
    EXPECT_EQ(gif.FrameCount(), 2);
}

TEST_F(ControlTest, PropertyValidation) {
    gif.letMinFrameDelay(5);
    // Values are clamped to 10..32700 ms.
    EXPECT_EQ(gif.MinFrameDelay(), 10);
    gif.letMinFrameDelay(99999);
    EXPECT_EQ(gif.MinFrameDelay(), 32700);
    changes.clear();
    gif.letMinFrameDelay(40000);
    gif.letStretch(5);
    gif.letMirrored(4);
    gif.letDelayAnimation(4);
    gif.letLoops(0);
    // None of these five calls raises PropertyChanged.
    EXPECT_TRUE(changes.empty());
    gif.letLoops(3);
    gif.letLoops(-3);
    EXPECT_EQ(gif.loops(), 3);
    gif.letLoops(-3);
    // Each letLoops after 3 raises "Loops", yet a negative count leaves loops() at 3.
    EXPECT_EQ(changes, (std::vector<QString>{"Loops", "Loops", "Loops"}));
    // The lowest 32-bit value throws instead of being stored.
    EXPECT_THROW(gif.letLoops(std::numeric_limits<std::int32_t>::min()), platform::RuntimeFailure);
    // Any point hit-tests as 3.
    EXPECT_EQ(gif.UserControl_HitTest(1, 1), 3);
}

TEST_F(ControlTest, ActionZeroEmptiesAndStepWraps) {
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(array(animation(3))));
    gif.letAction(3);
    gif.letAction(3);
    gif.letAction(3);
    EXPECT_EQ(gif.state().m_CurrentFrame, 1);
    // Three steps through three frames wrap back to frame 1, and the control is left paused
    // (Action 2).
    EXPECT_EQ(gif.Action(), 2);
    gif.letAction(0);
    EXPECT_EQ(gif.FrameCount(), 0);
    gif.letAction(4);
    // Action 4 on an emptied control leaves it at 0.
    EXPECT_EQ(gif.Action(), 0);
}

TEST_F(ControlTest, PictureRoundTripAndPropertyBag) {
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(array(animation(3))));
    const forms::Picture current = gif.AnimatedGIF();
    ASSERT_FALSE(current.isEmpty());
    EXPECT_EQ(current.size(), QSize(20, 10));
    ucAniGIF& other = forms.create<Host>().gif;
    other.letAnimatedGIF(current);
    // The picture taken from the control loads as a single frame into another control.
    EXPECT_EQ(other.FrameCount(), 1);

    other.setUserMode(false);
    other.letStretch(3);
    // The first QByteArray has length 0, so the picture's data is only the two-frame GIF made by
    // the lambda.
    other.letAnimatedGIF(forms::Picture::fromData(
        QByteArray(reinterpret_cast<const char*>(animation(2).data()), 0) + [] {
            const Bytes b = animation(2);
            return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
        }()));
    anigif::PropertyBag bag;
    other.WriteProperties(bag);
    EXPECT_TRUE(bag.contains("GIF"));
    EXPECT_TRUE(bag.contains("Stretch"));
    // The bag carries GIF and Stretch, and neither Delay nor Enabled.
    EXPECT_FALSE(bag.contains("Delay"));
    EXPECT_FALSE(bag.contains("Enabled"));
    ucAniGIF& restored = forms.create<Host>().gif;
    restored.ReadProperties(bag);
    EXPECT_EQ(restored.Stretch(), 3);
    // Reading the bag back restores both the scaling and the two frames.
    EXPECT_EQ(restored.FrameCount(), 2);
}

TEST_F(ControlTest, RemoteLoads) {
    FakeReader reader;
    gif.setAsyncReader(&reader);
    int failures = 0;
    gif.RemoteLoadFailure = [&] { ++failures; };
    std::vector<std::pair<float, float>> sizes;
    bool cancel = false;
    gif.RemoteLoadComplete = [&](float w, float h, bool& c) {
        sizes.emplace_back(w, h);
        c = cancel;
    };
    gif.LoadAnimatedGIF_Remote("refused");
    EXPECT_EQ(failures, 1);
    gif.LoadAnimatedGIF_Remote("http://example.invalid/a.gif");
    EXPECT_EQ(reader.lastName, "remoteGIF");
    // Fourteen 'G' bytes are no GIF, so the completed read counts as the second failure.
    reader.handlers.complete("remoteGIF", QByteArray(14, 'G'));
    EXPECT_EQ(failures, 2);
    reader.handlers.progress("remoteGIF", 0);
    // A progress of 0 counts as a failure and cancels the read named "remoteGIF".
    EXPECT_EQ(failures, 3);
    EXPECT_EQ(reader.cancelled, std::vector<QString>{"remoteGIF"});

    Bytes first = animation(3);
    // A signature in mixed case still loads, as the three-frame count below shows.
    std::copy_n("gIF89A", 6, first.begin());
    reader.handlers.complete("remoteGIF", QByteArray(reinterpret_cast<const char*>(first.data()),
                                                     qsizetype(first.size())));
    ASSERT_EQ(sizes.size(), 1u);
    // The size reaches RemoteLoadComplete in twips: 20 x 10 pixels times 15.
    EXPECT_EQ(sizes[0], std::make_pair(20.0f * 15, 10.0f * 15));
    EXPECT_EQ(gif.FrameCount(), 3);
    cancel = true;
    const Bytes second = animation(1);
    reader.handlers.complete("remoteGIF", QByteArray(reinterpret_cast<const char*>(second.data()),
                                                     qsizetype(second.size())));
    // Setting the complete handler's flag leaves the earlier three frames loaded.
    EXPECT_EQ(gif.FrameCount(), 3);
}

TEST_F(ControlTest, MouseEventsInContainerUnits) {
    std::vector<std::tuple<int, int, float, float>> downs;
    gif.MouseDown = [&](std::int16_t b, std::int16_t s, float x, float y) {
        downs.emplace_back(b, s, x, y);
    };
    host.show();
    host.mouseDown(QPointF(7, 3), 1, 2);
    ASSERT_EQ(downs.size(), 1u);
    // The press at (7, 3) pixels arrives as (105, 45) twips, with the button and shift passed
    // through unchanged.
    EXPECT_EQ(downs[0], std::make_tuple(1, 2, 105.0f, 45.0f));
}

// A look at the control on its window, drawn by the view.
TEST_F(ControlTest, RendersOnItsWindow) {
    GifPlan plan;
    plan.screenWidth = 60;
    plan.screenHeight = 40;
    plan.globalTable = paletteOf(8);
    FrameSpec f = patternFrame(0, 0, 60, 40, 8, 0);
    f.withControl = true;
    f.transparent = true;
    f.transIndex = 2;
    plan.frames = {f};
    const Bytes bytes = buildGif(plan);
    gif.move(15 * 10, 15 * 10, 15 * 120, 15 * 80);
    // With Stretch 1, the 60 x 40 picture is drawn over the control's full 120 x 80 pixels.
    gif.letStretch(1);
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(array(bytes)));
    EXPECT_EQ(gif.width(), 120 * 15);
    EXPECT_EQ(gif.height(), 80 * 15);
    const QString path = QDir::temp().filePath("anigif_render.png");
    ASSERT_TRUE(forms::saveWindowPng(host, path));
    const QImage shot(path);
    // The control sits at (10, 10) pixels, so window pixel (70, 50) must match the control's own
    // pixel (60, 40).
    EXPECT_EQ(shot.pixel(10 + 60, 10 + 40), gif.deviceContext().pixel(60, 40));
}

}  // namespace
}  // namespace anigif_test
