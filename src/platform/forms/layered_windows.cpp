#include "platform/forms/layered_windows.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/forms/compositing.h"
#include "platform/forms/form.h"
#include "platform/forms/form_view.h"
#include "platform/forms/layered_backdrop.h"
#include "platform/forms/screen_stack.h"
#include "platform/forms/units.h"

namespace forms {

// Our windows on the screen, and whether a compositing manager blends them: one for all the
// windows of the program, there while any of them is.
struct LayeredScreen {
    std::vector<WindowOnScreen*> windows;
    std::unique_ptr<CompositingWatch> compositing;

    bool compositingActive() const { return compositing && compositing->active(); }

    // A manager came or went: every window takes its opacity and drawing anew.
    void compositingChanged() {
        for (WindowOnScreen* window : std::vector(windows)) window->view_.formChanged();
    }

    std::vector<const QWidget*> widgets() const {
        std::vector<const QWidget*> all;
        all.reserve(windows.size());
        for (const WindowOnScreen* window : windows) all.push_back(&window->view_);
        return all;
    }

    // Our window `index` as the screen shows it within `area` (screen pixels), blended over
    // our windows beneath it where it blends itself.
    QImage picture(const std::vector<StackedWindow>& stack, int index, const QRect& area) const {
        const WindowOnScreen& window = *windows[std::size_t(index)];
        const QPoint corner = window.screenPlace().topLeft();
        QImage own(area.size(), QImage::Format_ARGB32_Premultiplied);
        own.fill(Qt::black);
        {
            QPainter painter(&own);
            painter.translate(corner - area.topLeft());
            window.view_.paintContent(painter, QRegion(area.translated(-corner)));
        }
        if (!window.blendsItself()) return own;
        const auto self = std::find_if(stack.begin(), stack.end(),
                                       [&](const StackedWindow& w) { return w.view == index; });
        if (self == stack.end()) return own;
        QImage blended(area.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&blended);
        paintLayered(painter, own, *window.view_.form().alpha(),
                     layersBeneath(stack, std::size_t(self - stack.begin()), area));
        return blended;
    }

    // What our windows show beneath stack[self] within `area`, as layers in `area`'s pixels.
    std::vector<BackdropLayer> layersBeneath(const std::vector<StackedWindow>& stack,
                                             std::size_t self, const QRect& area) const {
        std::vector<BackdropLayer> layers;
        for (const BackdropPiece& piece : piecesBeneath(stack, self)) {
            const QRegion part = piece.area & area;
            if (part.isEmpty()) continue;
            const QRect bounds = part.boundingRect();
            layers.push_back({picture(stack, piece.view, bounds), bounds.topLeft() - area.topLeft(),
                              part.translated(-area.topLeft())});
        }
        return layers;
    }
};

namespace {

std::weak_ptr<LayeredScreen>& sharedScreen() {
    static std::weak_ptr<LayeredScreen> screen;
    return screen;
}

int rounded(float pixels) {
    return int(std::lround(pixels));
}

}  // namespace

WindowOnScreen::WindowOnScreen(FormView& view) : view_(view), screen_(sharedScreen().lock()) {
    if (!screen_) {
        screen_ = std::make_shared<LayeredScreen>();
        LayeredScreen* screen = screen_.get();
        screen_->compositing =
            std::make_unique<CompositingWatch>([screen] { screen->compositingChanged(); });
        sharedScreen() = screen_;
    }
    screen_->windows.push_back(this);
}

WindowOnScreen::~WindowOnScreen() {
    std::erase(screen_->windows, this);
}

QRect WindowOnScreen::modelPlace() const {
    const Form& form = view_.form();
    return QRect(rounded(twipsToPixels(form.left())), rounded(twipsToPixels(form.top())),
                 rounded(twipsToPixels(form.width())), rounded(twipsToPixels(form.height())));
}

QRect WindowOnScreen::screenPlace() const {
    return QRect(view_.mapToGlobal(QPoint(0, 0)), view_.size());
}

bool WindowOnScreen::mapped() const {
    const Form& form = view_.form();
    if (!form.visible() || !seenAtAlpha(form.alpha())) return false;
    std::vector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens.push_back(screen->geometry());
    return !whollyOffScreen(modelPlace(), screens);
}

double WindowOnScreen::nativeOpacity() const {
    const auto alpha = view_.form().alpha();
    return alpha && screen_->compositingActive() ? *alpha / 255.0 : 1.0;
}

bool WindowOnScreen::blendsItself() const {
    const auto alpha = view_.form().alpha();
    return alpha && *alpha < 255 && !screen_->compositingActive() && view_.isVisible();
}

bool WindowOnScreen::paint(QPainter& painter, const QRegion& dirty) {
    if (!blendsItself()) return false;
    const auto stack = stackOnScreen(screen_->widgets());
    const auto index = int(std::find(screen_->windows.begin(), screen_->windows.end(), this) -
                           screen_->windows.begin());
    const auto self = std::find_if(stack.begin(), stack.end(),
                                   [&](const StackedWindow& w) { return w.view == index; });
    if (self == stack.end()) return false;
    const QPoint corner = screenPlace().topLeft();
    const QRect area = dirty.boundingRect().translated(corner);
    QImage own(view_.size(), QImage::Format_ARGB32_Premultiplied);
    own.fill(Qt::black);
    {
        QPainter ownPainter(&own);
        view_.paintContent(ownPainter, dirty);
    }
    auto layers = screen_->layersBeneath(stack, std::size_t(self - stack.begin()), area);
    for (BackdropLayer& layer : layers) {
        // From the area's pixels to the window's.
        layer.at += area.topLeft() - corner;
        layer.area.translate(area.topLeft() - corner);
    }
    paintLayered(painter, own, *view_.form().alpha(), layers);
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
    const auto stack = stackOnScreen(screen_->widgets());
    const auto placeOf = [&](const WindowOnScreen* window) {
        const auto index = int(std::find(screen_->windows.begin(), screen_->windows.end(), window) -
                               screen_->windows.begin());
        return std::find_if(stack.begin(), stack.end(),
                            [&](const StackedWindow& w) { return w.view == index; }) -
               stack.begin();
    };
    const auto mine = placeOf(this);
    for (WindowOnScreen* window : over) {
        const auto theirs = placeOf(window);
        if (mine < theirs && theirs < std::ptrdiff_t(stack.size())) {
            window->view_.update(area.translated(-window->screenPlace().topLeft()));
        }
    }
}

void WindowOnScreen::placeChanged() {
    const QRegion seen = view_.isVisible() ? QRegion(screenPlace()) : QRegion();
    if (seen == lastSeen_ && !blendsItself()) return;
    const QRegion area = seen | lastSeen_;
    lastSeen_ = seen;
    for (WindowOnScreen* window : screen_->windows) {
        if (window != this && window->blendsItself() && area.intersects(window->screenPlace())) {
            window->view_.update(area.translated(-window->screenPlace().topLeft()));
        }
    }
}

}  // namespace forms
