/*
 * An animated-GIF picture box control. It takes GIF bytes from a file, an array, a remote read or
 * a property bag, hands them to ScanGifStructure and BuildFrameStrip, and plays the frames on a
 * scheduler timer. A current frame of 0 means nothing is on show, and most properties and actions
 * check for it first. Each load runs LoadGifData, which calls ClearGif before parsing, so a failed
 * load leaves the control empty. The timer either steps the animation (mode 1) or continues a
 * deferred decoding (mode 2), and armTimer splits delays that are too long into several ticks.
 */
#include "anigif/uc_ani_gif.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "anigif/frame_drawing.h"
#include "anigif/frame_encoder.h"
#include "anigif/frame_strip.h"
#include "platform/forms/color.h"
#include "platform/forms/form.h"
#include "platform/forms/forms.h"
#include "platform/runtime/failure.h"

namespace anigif {
namespace {

// Mode 2's wait before the next decoding pass, used in place of a frame's delay.
constexpr int kDelayLoadMs = 20;
constexpr const char* kRemoteReadName = "remoteGIF";
// The header's width and height words end at byte 10, so any answer shorter than this is rejected
// before they are read.
constexpr int kRemoteMinimumLength = 15;
constexpr forms::OleColor kSystemWindowFrame = 0x80000006;

// The first six bytes are compared case-insensitively; input shorter than six bytes compares
// unequal and gives false.
bool isGifSignature(const QByteArray& first) {
    const QByteArray signature = first.left(6).toLower();
    return signature == "gif89a" || signature == "gif87a";
}

}  // namespace

ucAniGIF::ucAniGIF(forms::Container& container, QString name)
    : forms::PictureBox(container, std::move(name)), m_Timer(form().forms().scheduler()) {
    // The timer stays off until armTimer enables it; StartStopTimer only arms it at run time.
    m_Timer.setEnabled(false);
    m_Timer.onTimer = [this] {
        forms::Forms::HandlerScope scope(form().forms());
        timerTick();
    };
    // Mouse events pass through mouseEvent, which converts twips to container units before raising
    // them.
    onClick = [this] { Click.raise(); };
    onMouseDown = [this](int b, int sh, float x, float y) { mouseEvent(MouseDown, b, sh, x, y); };
    onMouseMove = [this](int b, int sh, float x, float y) { mouseEvent(MouseMove, b, sh, x, y); };
    onMouseUp = [this](int b, int sh, float x, float y) { mouseEvent(MouseUp, b, sh, x, y); };
}

ucAniGIF::~ucAniGIF() {
    // ClearGif runs StartStopTimer(0), so the timer is off before the control goes away.
    ClearGif();
}

// ---- Properties --------------------------------------------------------------------------

forms::Picture ucAniGIF::AnimatedGIF() const {
    // The current frame is re-encoded as a one-frame GIF file, and the file's bytes go with the
    // image as its source data.
    if (s_.m_CurrentFrame == 0) return {};
    std::vector<std::uint8_t> file = FrameToGifFile(s_, s_.m_CurrentFrame);
    QImage picture = PictureFromBytes(file);
    if (picture.isNull()) return {};
    return forms::Picture(std::move(picture), QByteArray(reinterpret_cast<const char*>(file.data()),
                                                         qsizetype(file.size())));
}

void ucAniGIF::letAnimatedGIF(const forms::Picture& picture) {
    const QByteArray& bytes = picture.sourceData();
    s_.m_GifBytes.assign(bytes.begin(), bytes.end());
    // LoadGifData returns the frame count, and 0 on failure.
    if (LoadGifData() > 0 && !m_UserMode) {
        // At design time the control takes the GIF's own size.
        const std::int32_t mode = s_.m_StretchMode;
        s_.m_StretchMode = 4;
        UserControl_Resize();
        // The saved mode goes back once the resize is done, so the stored Stretch property is
        // unchanged.
        s_.m_StretchMode = mode;
        s_.gif.screen.scaleX = s_.gif.screen.scaleY = 1.0f;
    }
    Refresh();
    reportChange("AnimatedGIF");
}

void ucAniGIF::letEnabled(bool value) {
    setEnabled(value);
    reportChange("Enabled");
}

std::int32_t ucAniGIF::FrameCount() const {
    // This is 0 whenever the current frame is 0, including after Action 0, even though the parsed
    // frames are still held.
    return s_.m_CurrentFrame != 0 ? s_.gif.frameCount() : 0;
}

std::int32_t ucAniGIF::ActualWidth() const {
    // Floored, so a fraction of a container unit is dropped.
    return std::int32_t(std::floor(toContainerUnits(float(s_.gif.screen.width))));
}

std::int32_t ucAniGIF::ActualHeight() const {
    return std::int32_t(std::floor(toContainerUnits(float(s_.gif.screen.height))));
}

void ucAniGIF::letStretch(std::int32_t value) {
    // Values outside 0..4, or equal to the current mode, are ignored without a report.
    if (value < 0 || value > 4 || value == s_.m_StretchMode) return;
    const std::int32_t remembered = m_ActionState;
    s_.m_StretchMode = value;
    // This pauses only a running animation, because letAction(2) acts only when the action state
    // is not 0.
    letAction(2);
    UserControl_Resize();
    // A stopped GIF stays stopped and on show (Action 0 would empty it).
    if (remembered != 0) letAction(remembered);
    // A playing GIF repaints at its next tick; a paused or stopped one is repainted now at its new
    // stretch.
    if (remembered != 1) Refresh();
    reportChange("Stretch");
}

void ucAniGIF::letMinFrameDelay(std::int32_t value) {
    // Clamped into 10..32700 so it fits an int16: 5 becomes 10, and 40000 becomes 32700.
    const auto clamped = std::int16_t(std::clamp(value, 10, 32700));
    if (clamped == m_MinDelay) return;
    m_MinDelay = clamped;
    reportChange("Delay");
}

void ucAniGIF::letLoops(std::int32_t value) {
    if (value == s_.gif.screen.loops) return;
    // The minimum int32 has no positive counterpart, so std::abs cannot take it; any other
    // negative count is stored positive, so -3 becomes 3.
    if (value == std::numeric_limits<std::int32_t>::min()) {
        platform::fail(platform::RuntimeFailure::Kind::Overflow, "Overflow");
    }
    s_.gif.screen.loops = std::abs(value);
    reportChange("Loops");
}

std::int32_t ucAniGIF::LoopsRemaining() const {
    // Gives -1 with nothing shown and 0 for endless play; otherwise loops minus loops played, so 3
    // loops with 1 played gives 2.
    if (s_.m_CurrentFrame == 0) return -1;
    if (s_.gif.screen.loops == 0) return 0;
    return std::int32_t(s_.gif.screen.loops - m_LoopsPlayed);
}

void ucAniGIF::letMirrored(std::int32_t value) {
    // Only the low two bits hold the style; kMirrorFirstOnlyBit sits above them.
    if (value < 0 || value > 3) return;
    if (s_.m_CurrentFrame == 0) {
        s_.m_MirrorStyle = value;
        reportChange("Mirrored");
        return;
    }
    // Masked so the pending flag does not make an unchanged style look changed.
    const std::int32_t from = s_.m_MirrorStyle & 3;
    if (value == from) return;
    const std::int32_t remembered = m_ActionState;
    letAction(2);
    // Before a deferred decoding only frame 1 exists: it alone takes the new style, and the
    // decoding mirrors the later frames to it.
    const bool laterFramesPending = (s_.m_MirrorStyle & kMirrorFirstOnlyBit) != 0;
    s_.m_MirrorStyle = value;
    ApplyMirror(s_, from, !m_UserMode || laterFramesPending, m_UserMode);
    // Assigning the new value cleared the flag, so it is set again while later frames still wait
    // to be decoded.
    if (laterFramesPending) s_.m_MirrorStyle |= kMirrorFirstOnlyBit;
    if (remembered == 1) {
        letAction(1);
    } else {
        Refresh();
    }
    reportChange("Mirrored");
}

void ucAniGIF::letAction(std::int32_t value) {
    // At design time, or while the current frame is 0, every action is ignored, Action 4 included.
    if (!m_UserMode || s_.m_CurrentFrame == 0) return;
    switch (value) {
        case 0:
            StartStopTimer(0);
            m_LoopsPlayed = 0;
            s_.m_CurrentFrame = 0;
            Refresh();
            break;
        case 1:
            StartStopTimer(1);
            break;
        case 2:
            // A stopped animation keeps state 0, so pausing it leaves it stopped.
            if (m_ActionState != 0) {
                StartStopTimer(0);
                m_ActionState = 2;
            }
            break;
        case 3:
            StartStopTimer(0);
            // A step shows real frames: the later frames are decoded first when still pending.
            if (s_.deferredDecodePending) FinishDeferredDecode();
            // Wraps past the last frame: with 5 frames, frame 5 steps to frame 1.
            s_.m_CurrentFrame =
                s_.m_CurrentFrame + 1 > s_.gif.frameCount() ? 1 : s_.m_CurrentFrame + 1;
            m_ActionState = 2;
            Refresh();
            break;
        case 4:
            // Restarts from frame 1 with the loop count reset, then plays.
            StartStopTimer(0);
            m_LoopsPlayed = 0;
            s_.m_CurrentFrame = 1;
            Refresh();
            StartStopTimer(1);
            break;
        default:
            break;
    }
}

void ucAniGIF::letDelayAnimation(std::int32_t value) {
    // Only values 0..3 are taken, and an unchanged value is not reported.
    if (value < 0 || value > 3 || value == m_DelayFlags) return;
    m_DelayFlags = value;
    reportChange("DelayAnimation");
}

void ucAniGIF::letMouseIcon(forms::Picture icon) {
    try {
        // An empty icon also sets the pointer back to 0. Failures are swallowed and leave the icon
        // as it was.
        const bool none = icon.isEmpty();
        setMouseIcon(std::move(icon));
        if (none) setMousePointer(0);
        reportChange("MouseIcon");
    } catch (const platform::RuntimeFailure&) {
    }
}

void ucAniGIF::letMousePointer(std::int32_t value) {
    try {
        // The value is cut to int16 before it is set.
        setMousePointer(std::int16_t(value));
    } catch (const platform::RuntimeFailure&) {
    }
}

// ---- Loads ---------------------------------------------------------------------------------

bool ucAniGIF::resizesAfterLoad() const {
    // Modes 1, 3 and 4 size the control after each load; modes 0 and 2 keep its size.
    return s_.m_StretchMode == 1 || s_.m_StretchMode == 3 || s_.m_StretchMode == 4;
}

bool ucAniGIF::LoadHeldBytes() {
    if (LoadGifData() == 0) return false;
    if (resizesAfterLoad()) UserControl_Resize();
    return true;
}

// A file or array that cannot be read leaves nothing to show: the control empties and says
// so. The GIF held before is never parsed again: during a deferred decoding, or at design
// time, that would report a load that failed as a success.
bool ucAniGIF::LoadAnimatedGIF_File(const QString& FileName) {
    QByteArray bytes;
    // A missing path, a folder or a read that fails leaves the bytes empty, so LoadHeldBytes
    // empties the control and returns false.
    if (!FileName.isEmpty() && QFileInfo(FileName).isFile()) {
        QFile file(FileName);
        if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    }
    s_.m_GifBytes.assign(bytes.begin(), bytes.end());
    return LoadHeldBytes();
}

bool ucAniGIF::LoadAnimatedGIF_Array(const ArrayArgument& Bytes) {
    try {
        s_.m_GifBytes.clear();
        // An unallocated array, or one of more than two dimensions, holds no GIF.
        if (Bytes.memory && !Bytes.counts.empty() && Bytes.counts.size() <= 2) {
            // The length is elementSize times each dimension's count: a 10×20 array of one-byte
            // elements gives 200 bytes.
            std::size_t length = Bytes.elementSize;
            for (std::size_t count : Bytes.counts) length *= count;
            const auto* memory = static_cast<const std::uint8_t*>(Bytes.memory);
            s_.m_GifBytes.assign(memory, memory + length);
        }
        return LoadHeldBytes();
    } catch (const platform::RuntimeFailure&) {
        return false;
    }
}

void ucAniGIF::LoadAnimatedGIF_Remote(const QString& RemotePath) {
    if (RemotePath.isEmpty()) return;
    AsyncReader::Handlers handlers{
        [this](const QString& name, int status) { AsyncReadProgress(name, status); },
        [this](const QString& name, const QByteArray& bytes) { AsyncReadComplete(name, bytes); }};
    // With no reader, or when the read is refused, the failure is raised at once; otherwise the
    // handlers report later.
    if (!m_AsyncReader ||
        !m_AsyncReader->AsyncRead(RemotePath, kRemoteReadName, true, std::move(handlers))) {
        RemoteLoadFailure.raise();
    }
}

void ucAniGIF::AsyncReadProgress(const QString& name, int statusCode) {
    // Only a status of 0 is a failure here: the read is cancelled by name and the failure raised.
    if (statusCode != 0) return;
    if (m_AsyncReader) m_AsyncReader->CancelAsyncRead(name);
    RemoteLoadFailure.raise();
}

void ucAniGIF::AsyncReadComplete(const QString&, const QByteArray& bytes) {
    if (bytes.size() < kRemoteMinimumLength) {
        RemoteLoadFailure.raise();
        return;
    }
    // Only the ten header bytes are held while RemoteLoadComplete runs. They are cleared
    // afterwards, and the whole answer is taken only when the handler leaves Cancel false.
    s_.m_GifBytes.assign(bytes.begin(), bytes.begin() + 10);
    if (!isGifSignature(bytes)) {
        RemoteLoadFailure.raise();
        s_.m_GifBytes.clear();
        return;
    }
    const auto word = [&bytes](int at) {
        // A little-endian 16-bit word: bytes 0x40 and 0x01 give 320. The width is at offset 6 and
        // the height at 8.
        return std::uint8_t(bytes[at]) | (std::uint8_t(bytes[at + 1]) << 8);
    };
    bool Cancel = false;
    RemoteLoadComplete.raise(std::floor(toContainerUnits(float(word(6)))),
                             std::floor(toContainerUnits(float(word(8)))), Cancel);
    s_.m_GifBytes.clear();
    if (Cancel) return;
    s_.m_GifBytes.assign(bytes.begin(), bytes.end());
    try {
        // This runs from the read's completion handler, so a load failure is swallowed.
        if (LoadGifData() > 0 && resizesAfterLoad()) UserControl_Resize();
    } catch (const platform::RuntimeFailure&) {
    }
}

std::int32_t ucAniGIF::LoadGifData() {
    // Clearing first removes the old frames and stops the timer even when the new bytes fail to
    // parse.
    ClearGif();
    s_.gif.screen = GifScreen{};
    std::int32_t n = 0;
    if (!s_.m_GifBytes.empty()) {
        // Returns the frame count, 0 when the structure is not a usable GIF.
        n = ScanGifStructure(s_.m_GifBytes, s_.gif);
        if (n > 0) {
            try {
                // Only this call is the first pass; FinishDeferredDecode and the timer path pass
                // false.
                bool firstPass = true;
                const StripHost host{m_UserMode, m_DelayFlags, scaleWidthPixels(),
                                     scaleHeightPixels(),
                                     [this](int mode) { StartStopTimer(mode); }};
                m_FrameTotal = n;
                if (!BuildFrameStrip(s_, firstPass, host)) {
                    n = 0;
                } else if (m_UserMode && n == 1) {
                    // A one-frame GIF is painted here, because StartStopTimer(1) refuses to
                    // animate a single frame.
                    Refresh();
                }
            } catch (const platform::RuntimeFailure&) {
            }
        }
    }
    if (n == 0) {
        // On failure the bytes are dropped too, so WriteProperties saves no GIF.
        s_.m_GifBytes.clear();
        ClearGif();
    }
    m_FrameTotal = n;
    return n;
}

void ucAniGIF::ClearGif() {
    s_.deferredDecodePending = false;
    StartStopTimer(0);
    s_.gif.frames.clear();
    m_ActionState = 0;
    s_.m_CurrentFrame = 0;
    s_.m_Strip = FrameStrip{};
    s_.m_Canvas = Canvas{};
    s_.gif.palettes.clear();
    s_.gif.spans.clear();
    s_.gif.paletteCount = 0;
    s_.m_FrameGif.clear();
    // A new GIF starts with its loops uncounted and no frame waiting for its mirror style.
    s_.m_MirrorStyle &= 3;
    m_LoopsPlayed = 0;
}

// ---- Timer ---------------------------------------------------------------------------------

void ucAniGIF::armTimer(std::int64_t ms) {
    // Long delays run in chunks: with ms equal to 2.5 times kMaxInterval, the timer ticks twice at
    // the maximum, then at the last half, before the real callback.
    const std::int64_t period = std::min<std::int64_t>(ms, platform::Timer::kMaxInterval);
    m_TimerRemaining = ms - period;
    m_Timer.setEnabled(false);
    m_Timer.setInterval(int(period));
    m_Timer.setEnabled(true);
}

void ucAniGIF::timerTick() {
    // While time remains, a tick only arms the next chunk.
    if (m_TimerRemaining > 0) return armTimer(m_TimerRemaining);
    if (m_TimerMode == 1) {
        TimerCallbackAnimate();
    } else {
        TimerCallbackDelayLoad();
    }
}

bool ucAniGIF::StartStopTimer(int mode) {
    if (mode == 0) {
        // At design time the timer is never enabled, so only the state is reset.
        if (m_UserMode) m_Timer.setEnabled(false);
        m_ActionState = 0;
        return false;
    }
    // An animation that is already running keeps its schedule and is not rearmed.
    if (m_ActionState == 1) return false;
    m_ActionState = 0;
    // Refused when nothing is shown or at design time, and when asked to animate a single frame;
    // mode 2 still runs for one frame.
    if (s_.m_CurrentFrame == 0 || !m_UserMode || (s_.gif.frameCount() == 1 && mode == 1)) {
        return false;
    }
    // A deferred decoding that a stop interrupted runs now, before the animation goes on.
    if (mode == 1 && s_.deferredDecodePending) FinishDeferredDecode();
    m_TimerMode = mode;
    const std::int32_t delay = s_.gif.frame(s_.m_CurrentFrame).delay;
    // Mode 2 waits 20 ms; mode 1 waits the frame's delay but never less than the minimum, so a
    // delay of 0 with a minimum of 50 waits 50.
    armTimer(mode == 2 ? kDelayLoadMs : std::max<std::int32_t>(delay, m_MinDelay));
    m_ActionState = 1;
    return true;
}

void ucAniGIF::FinishDeferredDecode() {
    bool firstPass = false;
    // Unlike the first pass and the timer path, no timer callback is given here, so this pass
    // never restarts the timer.
    const StripHost host{m_UserMode, m_DelayFlags, scaleWidthPixels(), scaleHeightPixels(), {}};
    BuildFrameStrip(s_, firstPass, host);
}

void ucAniGIF::TimerCallbackAnimate() {
    m_Timer.setEnabled(false);
    bool wrapped = false;
    // A wrap counts a loop only when loops is not 0, meaning a finite count.
    if (++s_.m_CurrentFrame > s_.gif.frameCount()) {
        s_.m_CurrentFrame = 1;
        wrapped = true;
    }
    bool newTimer = true;
    if (wrapped && s_.gif.screen.loops != 0) {
        ++m_LoopsPlayed;
        // With loops 2 the second wrap stops play: letAction(0) empties the frame, and LoopsEnded
        // is raised after the repaint.
        if (m_LoopsPlayed >= s_.gif.screen.loops) {
            m_ActionState = 0;
            letAction(0);
            m_LoopsPlayed = 0;
            newTimer = false;
        }
    }
    Refresh();
    if (newTimer) {
        const std::int32_t delay = s_.gif.frame(s_.m_CurrentFrame).delay;
        armTimer(std::max<std::int32_t>(delay, m_MinDelay));
    } else {
        LoopsEnded.raise();
    }
}

void ucAniGIF::TimerCallbackDelayLoad() {
    // Stopped before the pass; BuildFrameStrip gets StartStopTimer back and can restart the timer
    // for the next pass.
    StartStopTimer(0);
    bool firstPass = false;
    const StripHost host{m_UserMode, m_DelayFlags, scaleWidthPixels(), scaleHeightPixels(),
                         [this](int mode) { StartStopTimer(mode); }};
    BuildFrameStrip(s_, firstPass, host);
}

// ---- Hosting -------------------------------------------------------------------------------

std::int32_t ucAniGIF::scaleWidthPixels() const {
    return std::int32_t(std::lround(rectInContainer().width()));
}

std::int32_t ucAniGIF::scaleHeightPixels() const {
    return std::int32_t(std::lround(rectInContainer().height()));
}

float ucAniGIF::toContainerUnits(float pixels) const {
    // With no container, pixels pass through unchanged.
    return container() ? container()->fromPixels(pixels) : pixels;
}

void ucAniGIF::UserControl_Resize() {
    // The height is negated while move runs, so a resize that move sets off returns here instead
    // of recursing.
    if (s_.m_CurrentFrame == 0 || s_.gif.screen.height < 0) return;
    std::int32_t w = scaleWidthPixels(), h = scaleHeightPixels();
    CalcStretch(s_, w, h, s_.gif.screen.scaleX, s_.gif.screen.scaleY);
    s_.gif.screen.height = -s_.gif.screen.height;
    move(left(), top(), toContainerUnits(float(w)), toContainerUnits(float(h)));
    s_.gif.screen.height = -s_.gif.screen.height;
}

void ucAniGIF::UserControl_Show() {
    StartStopTimer(1);
}

void ucAniGIF::UserControl_Hide() {
    letAction(2);
}

void ucAniGIF::Refresh() {
    UserControl_Paint();
}

void ucAniGIF::UserControl_Paint() {
    const std::int32_t w = scaleWidthPixels(), h = scaleHeightPixels();
    // An empty or oversized surface gives a null image, and the control then shows an empty
    // picture.
    if (w < 1 || h < 1 || std::int64_t(w) * h > kMaxSurfacePixels) {
        m_DeviceContext = QImage();
    } else {
        m_DeviceContext = QImage(w, h, QImage::Format_RGB32);
        m_DeviceContext.fill(forms::toQColor(backColor()));
        PaintCurrentFrame(s_, s_.m_CurrentFrame, m_DeviceContext);
    }
    // Raised each time the last frame is painted, and also when both the frame and the total are
    // 0.
    if (s_.m_CurrentFrame == m_FrameTotal) reportOver.raise(s_.m_CurrentFrame);
    // At design time a dotted border marks the control's bounds.
    if (!m_UserMode && !m_DeviceContext.isNull()) {
        QPainter painter(&m_DeviceContext);
        painter.setPen(QPen(forms::toQColor(kSystemWindowFrame), 1, Qt::DotLine));
        painter.drawRect(0, 0, w - 1, h - 1);
    }
    setPicture(forms::Picture(m_DeviceContext));
}

void ucAniGIF::mouseEvent(forms::Event<std::int16_t, std::int16_t, float, float>& event, int button,
                          int shift, float x, float y) {
    // The toolkit hands twips from the control's corner; the container hears its own units.
    const float X = std::floor(toContainerUnits(forms::twipsToPixels(x)));
    const float Y = std::floor(toContainerUnits(forms::twipsToPixels(y)));
    event.raise(std::int16_t(button), std::int16_t(shift), X, Y);
}

void ucAniGIF::ReadProperties(const PropertyBag& bag) {
    const QByteArray held(reinterpret_cast<const char*>(s_.m_GifBytes.data()),
                          qsizetype(s_.m_GifBytes.size()));
    // A bag without GIF keeps the bytes already held.
    const QByteArray gif = bag.ReadProperty<QByteArray>("GIF", held);
    s_.m_GifBytes.assign(gif.begin(), gif.end());
    m_MinDelay = std::int16_t(bag.ReadProperty<std::int32_t>("Delay", m_MinDelay));
    s_.m_StretchMode = bag.ReadProperty<std::int32_t>("Stretch", 1);
    m_DelayFlags = bag.ReadProperty<std::int32_t>("DelayLoad", 1);
    // A DelayLoad of -1 is read as 1.
    if (m_DelayFlags == -1) m_DelayFlags = 1;
    s_.m_MirrorStyle = bag.ReadProperty<std::int32_t>("Mirror", 0);
    setEnabled(bag.ReadProperty<bool>("Enabled", true));
    setMouseIcon(bag.ReadProperty<forms::Picture>("MouseIcon", forms::Picture()));
    letMousePointer(bag.ReadProperty<std::int32_t>("MousePointer", 0));
    // Loops are read only after a successful load, since LoadGifData resets the screen and would
    // overwrite them.
    if (LoadGifData() > 0) {
        s_.gif.screen.loops = bag.ReadProperty<std::int32_t>("Loops", s_.gif.screen.loops);
    }
}

void ucAniGIF::WriteProperties(PropertyBag& bag) const {
    // Each value is written with a default; those for Stretch, DelayLoad, Mirror, MousePointer and
    // Enabled match the ones ReadProperties uses.
    const std::int32_t delay = 50, stretch = 1, loops = 0, delayLoad = 1, mirror = 0, pointer = 0;
    const bool enabledDefault = true;
    const forms::Picture noIcon;
    bag.WriteProperty("GIF", QByteArray(reinterpret_cast<const char*>(s_.m_GifBytes.data()),
                                        qsizetype(s_.m_GifBytes.size())));
    bag.WriteProperty("Delay", std::int32_t(m_MinDelay), &delay);
    bag.WriteProperty("Stretch", s_.m_StretchMode, &stretch);
    bag.WriteProperty("Loops", s_.gif.screen.loops, &loops);
    bag.WriteProperty("DelayLoad", m_DelayFlags, &delayLoad);
    bag.WriteProperty("Mirror", s_.m_MirrorStyle, &mirror);
    bag.WriteProperty("MouseIcon", mouseIcon(), &noIcon);
    // Passed through int16 so the pointer value is sign-extended the same way letMousePointer cuts
    // it.
    bag.WriteProperty("MousePointer", std::int32_t(std::int16_t(mousePointer())), &pointer);
    bag.WriteProperty("Enabled", enabled(), &enabledDefault);
}

}  // namespace anigif
