// The score sheet, see-through, repainting over the table's clock each second, on a screen that
// holds 50 windows of another program, on a private X server: without a compositing manager the
// sheet blends itself over the table, as it was (the stacking asked of the X server at every
// use, the table's controls drawn again for each blend) and as it is (the stacking followed from
// the server's events, the table read from what it last drew); and with a compositing manager
// (xcompmgr), where the sheet only has to be left alone. Each repaint is timed until the X server
// has taken it; the X server's answers waited for and the requests sent are counted on Qt's
// connection. The sheet's own blend is to cost at most 1.5 times the repaint under xcompmgr: the
// program fails where it does not, or where xcompmgr is there and never took the screen, so that
// nothing could be compared.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QProcess>
#include <QString>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "platform/forms/color.h"
#include "platform/forms/form.h"
#include "platform/forms/form_view.h"
#include "platform/forms/label.h"
#include "platform/forms/layered_windows.h"
#include "platform/forms/units.h"
#include "platform/window_manager/compositing.h"
#include "platform/xcb/toolkit_connection.h"
#include "support/child_process.h"
#include "support/forms_on_x_screen.h"
#include "support/paint_counter.h"

namespace {

using support::FormsOnXScreen;

float twips(int pixels) {
    return forms::pixelsToTwips(float(pixels));
}

// The table: a felt of many name and score labels, and the clock that counts each second.
class Table : public forms::Form {
  public:
    explicit Table(forms::Forms& forms) : Form(forms) {
        setBorderless(true);
        setBackColor(0x205020);
        move(twips(40), twips(40), twips(1000), twips(720));
        for (int i = 0; i < 60; ++i) {
            auto label = std::make_unique<forms::Label>(*this, QString("Name%1").arg(i));
            label->move(twips(20 + (i % 6) * 160), twips(20 + (i / 6) * 68), twips(150), twips(24));
            label->setCaption(QString::fromUtf8("玩家 %1  得分 %2").arg(i).arg(i * 37));
            label->setForeColor(forms::kWhite);
            label->setBackColor(0x305030);
            labels.push_back(std::move(label));
        }
        clock.move(twips(470), twips(350), twips(80), twips(30));
        clock.setFontSize(14);
        clock.setForeColor(0x00FFFF);
        clock.setBackColor(0x000000);
    }

    std::vector<std::unique_ptr<forms::Label>> labels;
    forms::Label clock{*this, "Clock"};
};

// The score sheet at 200 of 255 over the middle of the table.
class Sheet : public forms::Form {
  public:
    explicit Sheet(forms::Forms& forms) : Form(forms) {
        setBorderless(true);
        setBackColor(forms::kWhite);
        move(twips(220), twips(160), twips(640), twips(480));
        for (int i = 0; i < 40; ++i) {
            auto label = std::make_unique<forms::Label>(*this, QString("Result%1").arg(i));
            label->move(twips(12 + (i % 4) * 156), twips(100 + (i / 4) * 36), twips(140),
                        twips(24));
            label->setCaption(QString::fromUtf8("第%1局  %2").arg(i + 1).arg(i * 20 - 200));
            label->setForeColor(forms::kBlack);
            label->setBackColor(forms::kWhite);
            labels.push_back(std::move(label));
        }
    }

    std::vector<std::unique_ptr<forms::Label>> labels;
};

using support::PaintCounter;

struct Figures {
    double msPerRepaint = 0;
    double answers = 0;
    double requests = 0;
};

struct Scene {
    std::unique_ptr<FormsOnXScreen> screen;
    Table* table = nullptr;
    Sheet* sheet = nullptr;
    PaintCounter tablePaints;
    PaintCounter sheetPaints;
    std::unique_ptr<QProcess> compositor;
    // Whether a compositing manager owns the screen, seen as the program sees it.
    std::unique_ptr<window_manager::CompositingWatch> compositing;
    bool compositorInstalled = false;
    int tick = 0;
    std::optional<Figures> asked, remembered, composited;
};

Scene& scene() {
    static Scene s;
    return s;
}

// The sequence number the next request on Qt's connection gets (a no-operation asks nothing).
unsigned int nextRequest(xcb_connection_t* connection) {
    return xcb_no_operation(connection).sequence + 1;
}

// The clock shows the next second; the table repaints it, and the sheet over it where it blends
// itself; then the X server has taken it all.
void repaintOnce(Scene& s, bool sheetFollows) {
    const int tableBefore = s.tablePaints.paints;
    const int sheetBefore = s.sheetPaints.paints;
    const int tick = ++s.tick;
    s.table->clock.setCaption(
        QString("%1:%2").arg(tick / 60, 2, 10, QChar('0')).arg(tick % 60, 2, 10, QChar('0')));
    FormsOnXScreen::waitUntil([&] {
        return s.tablePaints.paints > tableBefore &&
               (!sheetFollows || s.sheetPaints.paints > sheetBefore);
    });
    xcb_connection_t* connection = platform::xcb::toolkitXConnection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void measure(benchmark::State& state, bool sheetFollows, std::optional<Figures>& into) {
    Scene& s = scene();
    if (!s.screen) {
        state.SkipWithError("no private X server (Xvfb): nothing measured");
        return;
    }
    xcb_connection_t* connection = platform::xcb::toolkitXConnection();
    repaintOnce(s, sheetFollows);  // the stacking known, the table read from what it last drew
    double seconds = 0;
    std::uint64_t answers = 0;
    std::uint64_t requests = 0;
    std::int64_t repaints = 0;
    for (auto _ : state) {
        const auto answersBefore = forms::WindowOnScreen::stackingAnswers();
        const auto requestBefore = nextRequest(connection);
        const auto start = std::chrono::steady_clock::now();
        repaintOnce(s, sheetFollows);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // Less the two no-operations that read the numbers and the closing round trip.
        requests += nextRequest(connection) - requestBefore - 2;
        answers += forms::WindowOnScreen::stackingAnswers() - answersBefore;
        seconds += took.count();
        ++repaints;
        state.SetIterationTime(took.count());
    }
    Figures figures{seconds * 1000 / double(repaints), double(answers) / double(repaints),
                    double(requests) / double(repaints)};
    state.counters["answers_per_repaint"] = figures.answers;
    state.counters["requests_per_repaint"] = figures.requests;
    into = figures;
}

void SheetOverClockAskedAtEachPaint(benchmark::State& state) {
    forms::WindowOnScreen::rememberScreen(false);
    measure(state, true, scene().asked);
    forms::WindowOnScreen::rememberScreen(true);
}
BENCHMARK(SheetOverClockAskedAtEachPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

void SheetOverClockFollowedFromEvents(benchmark::State& state) {
    measure(state, true, scene().remembered);
}
BENCHMARK(SheetOverClockFollowedFromEvents)->UseManualTime()->Unit(benchmark::kMillisecond);

void SheetOverClockWithCompositingManager(benchmark::State& state) {
    Scene& s = scene();
    if (!s.screen) {
        state.SkipWithError("no private X server (Xvfb): nothing measured");
        return;
    }
    if (!s.compositor) {
        const auto program = support::FindOnPath("xcompmgr");
        if (!program) {
            state.SkipWithError("xcompmgr is not installed (package xcompmgr): no ratio");
            return;
        }
        s.compositorInstalled = true;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(s.screen->display()));
        s.compositor = std::make_unique<QProcess>();
        s.compositor->setProcessEnvironment(environment);
        s.compositor->start(QString::fromStdString(*program), {});
        if (!FormsOnXScreen::waitUntil([&] { return s.compositing->active(); }, 10000)) {
            state.SkipWithError("xcompmgr did not take the screen (_NET_WM_CM_S<n> has no owner)");
            return;
        }
        // The program heard of it with the same event: its windows draw for the manager now.
        FormsOnXScreen::settle(500);
    }
    measure(state, false, s.composited);
}
BENCHMARK(SheetOverClockWithCompositingManager)->UseManualTime()->Unit(benchmark::kMillisecond);

void setUpScene() {
    if (!support::XvfbServer::findExecutable()) {
        std::printf(
            "Xvfb is not installed (package xvfb): the see-through repaint is not "
            "measured\n");
        return;
    }
    Scene& s = scene();
    s.screen = std::make_unique<FormsOnXScreen>();
    if (!s.screen->ready()) {
        std::printf("no private X server: %s\n", s.screen->problem().c_str());
        s.screen.reset();
        return;
    }
    // Another program's 50 windows, over the screen around the table.
    for (int i = 0; i < 50; ++i) {
        const xcb_window_t other = s.screen->otherWindow(
            QRect(1060 + (i % 2) * 100, 10 + (i / 2) * 40, 90, 36), 0x808080 + std::uint32_t(i));
        xcb_map_window(s.screen->raw(), other);
    }
    s.screen->sync();
    s.compositing = std::make_unique<window_manager::CompositingWatch>(nullptr);
    s.table = &s.screen->forms().create<Table>();
    forms::attachView(*s.table);
    s.table->show();
    s.sheet = &s.screen->forms().create<Sheet>();
    forms::attachView(*s.sheet);
    s.sheet->setAlpha(200);
    s.sheet->show();
    FormsOnXScreen::viewOf(*s.table)->installEventFilter(&s.tablePaints);
    FormsOnXScreen::viewOf(*s.sheet)->installEventFilter(&s.sheetPaints);
    FormsOnXScreen::settle(500);
}

// The figures side by side; false where the target is missed or was never measured.
bool printSideBySide() {
    const Scene& s = scene();
    if (s.compositorInstalled && !s.composited) {
        std::printf("xcompmgr is installed but nothing was measured under it: no ratio\n");
        return false;
    }
    if (!s.asked || !s.remembered) return true;
    std::printf("the sheet over the clock, per repaint   time        X answers   requests\n");
    const auto line = [](const char* name, const Figures& f) {
        std::printf("  %-34s %7.3f ms  %9.1f  %9.1f\n", name, f.msPerRepaint, f.answers,
                    f.requests);
    };
    line("asked at each paint (before)", *s.asked);
    line("followed from events (now)", *s.remembered);
    if (!s.composited) {
        std::printf("  no compositing manager ran: no ratio\n");
        return true;
    }
    line("with xcompmgr", *s.composited);
    constexpr double kTarget = 1.5;
    const double now = s.remembered->msPerRepaint / s.composited->msPerRepaint;
    std::printf(
        "  time as a ratio to the repaint with xcompmgr: before %.2f, now %.2f "
        "(target: at most %.1f, and no answer once the stacking is known)\n",
        s.asked->msPerRepaint / s.composited->msPerRepaint, now, kTarget);
    if (now > kTarget || s.remembered->answers > 0) {
        std::printf("  the see-through repaint misses its target\n");
        return false;
    }
    return true;
}

void tearDownScene() {
    Scene& s = scene();
    if (s.compositor) {
        s.compositor->kill();
        s.compositor->waitForFinished(5000);
        s.compositor.reset();
    }
    s.compositing.reset();
    s.screen.reset();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    setUpScene();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool met = printSideBySide();
    tearDownScene();
    return met ? 0 : 1;
}
