#include "platform/forms/layered_windows.h"

#include <QBackingStore>
#include <QColor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSizeF>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/form_view.h"
#include "platform/forms/forms.h"
#include "platform/forms/layered_backdrop.h"
#include "platform/forms/placement.h"
#include "platform/window_manager/compositing.h"
#include "platform/window_manager/screen_stack.h"
#include "platform/xcb/monitors.h"
#include "platform/xcb/toolkit_connection.h"

namespace forms {

using platform::xcb::toolkitXConnection;
using platform::xcb::xWindowNow;
using window_manager::CompositingWatch;
using window_manager::hasAlphaChannel;
using window_manager::ScreenStack;
using window_manager::StackedWindow;

// Our windows on the screen, whether a compositing manager blends them, and the screen's
// stacking: one for all the windows of the program, there while any of them is.
struct LayeredScreen {
    std::vector<WindowOnScreen*> windows;
    std::unique_ptr<CompositingWatch> compositing;
    std::unique_ptr<ScreenStack> stacking;
    bool remembering = true;

    bool compositingActive() const { return compositing && compositing->active(); }

    // A manager came or went: every window takes its opacity and drawing anew.
    void compositingChanged() {
        for (WindowOnScreen* window : std::vector(windows)) window->view_.formChanged();
    }

    // The stacking is followed only while a window blends itself over what lies beneath it.
    void followIfNeeded() const {
        if (!stacking) return;
        stacking->follow(std::any_of(windows.begin(), windows.end(),
                                     [](const WindowOnScreen* w) { return w->blendsItself(); }));
    }

    // Another program's window (or one of ours, moved by the window manager) changed within
    // `area` at the place `lowest` in the stack or above: see-through windows over it, stacked
    // above that place, draw that part again.
    void stackChanged(const QRegion& area, std::size_t lowest) const {
        for (WindowOnScreen* window : windows) {
            if (!window->blendsItself() || !area.intersects(window->screenPlace())) continue;
            const auto place = stacking->placeOf(window->view_);
            if (!place || *place >= lowest) {
                window->view_.update(area.translated(-window->screenPlace().topLeft()));
            }
        }
    }

    // Windows over `area` (screen pixels) that blend themselves draw that part again.
    void blendAgain(const QRegion& area, const WindowOnScreen* except = nullptr) const {
        for (WindowOnScreen* window : windows) {
            if (window != except && window->blendsItself() &&
                area.intersects(window->screenPlace())) {
                window->view_.update(area.translated(-window->screenPlace().topLeft()));
            }
        }
    }

    std::vector<StackedWindow> stack() const {
        if (!stacking) return {};
        followIfNeeded();
        std::vector<const QWidget*> all;
        all.reserve(windows.size());
        for (const WindowOnScreen* window : windows) all.push_back(&window->view_);
        return stacking->stackOf(all);
    }

    static std::vector<StackedWindow>::const_iterator placeOf(
        const std::vector<StackedWindow>& stack, int index) {
        return std::find_if(stack.begin(), stack.end(),
                            [&](const StackedWindow& w) { return w.view == index; });
    }

    int indexOf(const WindowOnScreen* window) const {
        return int(std::find(windows.begin(), windows.end(), window) - windows.begin());
    }

    // Our window `index` as the screen shows it, blended over our windows beneath it where it
    // blends itself: a picture holding `area` (screen pixels), and where its corner lies.
    std::pair<QImage, QPoint> picture(const std::vector<StackedWindow>& stack, int index,
                                      const QRect& area) const {
        WindowOnScreen& window = *windows[std::size_t(index)];
        const QPoint corner = window.screenPlace().topLeft();
        const auto self = placeOf(stack, index);
        if (!window.blendsItself() || self == stack.end()) {
            if (remembering) {
                if (auto stored = window.storedDrawing()) return {*stored, corner};
            }
            return {window.drawingOf(area.translated(-corner)), area.topLeft()};
        }
        // Another see-through window beneath: drawn and blended afresh (it is rare).
        QImage blended = window.drawingOf(area.translated(-corner));
        QPainter painter(&blended);
        painter.translate(corner - area.topLeft());
        auto layers = layersBeneath(stack, std::size_t(self - stack.begin()), area);
        for (BackdropLayer& layer : layers) {
            // From the area's pixels to the window's.
            layer.at += area.topLeft() - corner;
            layer.area.translate(area.topLeft() - corner);
        }
        blendOver(painter, *window.view_.form().alpha(), layers);
        return {blended, area.topLeft()};
    }

    // What our windows show beneath stack[self] within `area`, as layers in `area`'s pixels.
    std::vector<BackdropLayer> layersBeneath(const std::vector<StackedWindow>& stack,
                                             std::size_t self, const QRect& area) const {
        std::vector<BackdropLayer> layers;
        for (const BackdropPiece& piece : piecesBeneath(stack, self)) {
            const QRegion part = piece.area & area;
            if (part.isEmpty()) continue;
            auto [image, corner] = picture(stack, piece.view, part.boundingRect());
            layers.push_back(
                {std::move(image), corner - area.topLeft(), part.translated(-area.topLeft())});
        }
        return layers;
    }
};

namespace {

std::weak_ptr<LayeredScreen>& sharedScreen() {
    static std::weak_ptr<LayeredScreen> screen;
    return screen;
}

std::vector<QRect> screenPlaces() {
    std::vector<QRect> screens;
    for (const auto& monitor : platform::xcb::serverMonitors()) screens.push_back(monitor.place);
    if (!screens.empty()) return screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens.push_back(screen->geometry());
    return screens;
}

}  // namespace

WindowOnScreen::WindowOnScreen(FormView& view) : view_(view), screen_(sharedScreen().lock()) {
    if (!screen_) {
        screen_ = std::make_shared<LayeredScreen>();
        LayeredScreen* screen = screen_.get();
        screen_->compositing =
            std::make_unique<CompositingWatch>([screen] { screen->compositingChanged(); });
        if (toolkitXConnection() && screen_->compositing->root() != 0) {
            screen_->stacking = std::make_unique<ScreenStack>(
                screen_->compositing->root(), [screen](const QRegion& area, std::size_t lowest) {
                    screen->stackChanged(area, lowest);
                });
        }
        sharedScreen() = screen_;
    }
    screen_->windows.push_back(this);
}

WindowOnScreen::~WindowOnScreen() {
    std::erase(screen_->windows, this);
    screen_->followIfNeeded();
}

std::uint64_t WindowOnScreen::stackingAnswers() {
    const auto screen = sharedScreen().lock();
    return screen && screen->stacking ? screen->stacking->answersWaited() : 0;
}

std::uint64_t WindowOnScreen::drawingsDrawnAfresh() {
    return drawnAfresh_;
}

bool WindowOnScreen::followingScreen() {
    const auto screen = sharedScreen().lock();
    return screen && screen->stacking && screen->stacking->following();
}

void WindowOnScreen::rememberScreen(bool remember) {
    const auto screen = sharedScreen().lock();
    if (!screen) return;
    screen->remembering = remember;
    if (screen->stacking) screen->stacking->setKeepingFromEvents(remember);
}

QRect WindowOnScreen::modelPlace() const {
    return screenPlaceOf(view_.form());
}

QRect WindowOnScreen::screenPlace() const {
    return QRect(view_.mapToGlobal(QPoint(0, 0)), view_.size());
}

bool WindowOnScreen::mapped() {
    const Form& form = view_.form();
    const QRect place = modelPlace();
    const std::vector<QRect> screens = screenPlaces();
    if (place != placed_) {
        placed_ = place;
        parked_ = whollyOffScreen(place, screens);
    }
    if (!form.visible() || !seenAtAlpha(form.alpha())) return false;
    return !parked_ || !whollyOffScreen(place, screens);
}

void WindowOnScreen::movedByWindowSystem() {
    placed_ = QRect(view_.pos(), modelPlace().size());
    parked_ = false;
}

bool WindowOnScreen::wantsAlphaChannel(const FormView& view) {
    return view.form().forms().mainForm() != &view.form();
}

bool WindowOnScreen::alphaChannel() const {
    if (xWindowNow(view_) == XCB_WINDOW_NONE)
        return view_.testAttribute(Qt::WA_TranslucentBackground);
    if (!alphaChannel_) alphaChannel_ = hasAlphaChannel(view_);
    return *alphaChannel_;
}

double WindowOnScreen::nativeOpacity() const {
    const auto alpha = view_.form().alpha();
    return alpha && screen_->compositingActive() && !alphaChannel() ? *alpha / 255.0 : 1.0;
}

std::optional<int> WindowOnScreen::alphaForCompositor() const {
    const auto alpha = view_.form().alpha();
    if (!alpha || *alpha >= 255 || !screen_->compositingActive() || !alphaChannel()) {
        return std::nullopt;
    }
    return alpha;
}

bool WindowOnScreen::blendsItself() const {
    const auto alpha = view_.form().alpha();
    return alpha && *alpha < 255 && !screen_->compositingActive() && view_.isVisible();
}

std::optional<QImage> WindowOnScreen::storedDrawing() const {
    QBackingStore* store = view_.backingStore();
    // Not sized yet, the store has no buffer, and on a scaled screen asking it for its device
    // would then read through a null pointer.
    QPaintDevice* device = store && !store->size().isEmpty() ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return std::nullopt;
    const auto& image = *static_cast<const QImage*>(device);
    // Device pixels, on a scaled screen more than the window's own.
    if (image.size() != (QSizeF(view_.size()) * image.devicePixelRatio()).toSize()) {
        return std::nullopt;
    }
    // Shared, not copied, and only while the blend lasts: held past the window's next paint, it
    // would make that paint copy the whole buffer. (A picture made over its bits instead would
    // be copied as it took the screen's pixel ratio.)
    return image;
}

QImage WindowOnScreen::drawingOf(const QRect& area) const {
    ++drawnAfresh_;
    QImage drawing(area.size(), QImage::Format_ARGB32_Premultiplied);
    drawing.fill(Qt::black);
    QPainter painter(&drawing);
    painter.translate(-area.topLeft());
    painter.setClipRect(area);
    view_.paintContent(painter, QRegion(area));
    return drawing;
}

bool WindowOnScreen::paint(QPainter& painter, const QRegion& dirty) {
    if (const auto alpha = alphaForCompositor()) {
        view_.paintContent(painter, dirty);
        // Premultiplied pixels, so every channel takes the alpha.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        for (const QRect& part : dirty) painter.fillRect(part, QColor(0, 0, 0, *alpha));
        return true;
    }
    if (!blendsItself()) return false;
    const auto stack = screen_->stack();
    const auto self = LayeredScreen::placeOf(stack, screen_->indexOf(this));
    if (self == stack.end()) return false;
    const QPoint corner = screenPlace().topLeft();
    const QRect area = dirty.boundingRect().translated(corner);
    view_.paintContent(painter, dirty);
    auto layers = screen_->layersBeneath(stack, std::size_t(self - stack.begin()), area);
    for (BackdropLayer& layer : layers) {
        // From the area's pixels to the window's.
        layer.at += area.topLeft() - corner;
        layer.area.translate(area.topLeft() - corner);
    }
    blendOver(painter, *view_.form().alpha(), layers);
    return true;
}

void WindowOnScreen::drew(const QRegion& dirty) {
    const QRegion area = dirty.translated(screenPlace().topLeft());
    std::vector<WindowOnScreen*> over;
    for (WindowOnScreen* window : screen_->windows) {
        if (window != this && window->blendsItself() && area.intersects(window->screenPlace())) {
            over.push_back(window);
        }
    }
    if (over.empty()) return;
    const auto stack = screen_->stack();
    const auto mine = LayeredScreen::placeOf(stack, screen_->indexOf(this));
    for (WindowOnScreen* window : over) {
        const auto theirs = LayeredScreen::placeOf(stack, screen_->indexOf(window));
        if (mine < theirs && theirs != stack.end()) {
            window->view_.update(area.translated(-window->screenPlace().topLeft()));
        }
    }
}

void WindowOnScreen::placeChanged() {
    const QRegion seen = view_.isVisible() ? QRegion(screenPlace()) : QRegion();
    screen_->followIfNeeded();
    if (seen == lastSeen_ && !blendsItself()) return;
    const QRegion area = seen | lastSeen_;
    lastSeen_ = seen;
    screen_->blendAgain(area, this);
}

}  // namespace forms
