// The table client: wires the real platform and loads the table window, which is the program.
#include <signal.h>

#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <random>
#include <thread>

#include "client/client.h"
#include "client/main_form.h"
#include "connection/dialog_look.h"
#include "platform/desktop/fake_desktop.h"
#include "platform/desktop/x11_desktop.h"
#include "platform/desktop/x11_platform_choice.h"
#include "platform/forms/font.h"
#include "platform/forms/form_view.h"
#include "platform/runtime/end_on_signals.h"
#include "platform/runtime/environment.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/scheduler.h"
#include "platform/runtime/single_instance.h"
#include "platform/sound/qt_sound_device.h"
#include "platform/video/video_component.h"
#include "platform/window_manager/sway_commands.h"
#include "platform/window_manager/sway_placement.h"
#include "resources/design_names.h"

namespace {

// On a platform without X11 windows, which only the player names (wayland alone, offscreen),
// the desktop holds no other program's window: the hall cannot be found and start-up ends the
// program as it does whenever the hall is missing.
std::unique_ptr<platform::Desktop> openDesktop(platform::Scheduler& scheduler) {
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        if (auto x11 = platform::X11Desktop::open(scheduler)) return x11;
    }
    return std::make_unique<platform::FakeDesktop>(scheduler);
}

}  // namespace

int main(int argc, char** argv) {
    platform::X11PlatformChoice platformChoice(argc, argv);
    if (const auto status = platformChoice.exitStatusWithoutDisplay("korvash")) return *status;
    if (platformChoice.outcome() == platform::X11PlatformChoice::Outcome::WithoutX11Windows) {
        // The player's platform is theirs to keep, but the quiet end that follows is not.
        std::fprintf(
            stderr, "korvash: %s.\n",
            platformChoice.withoutX11WindowsSentence("the table cannot reach the hall").c_str());
    }
    // Two things the table's first paint needs depend on nothing of the program's state: the
    // system's font configuration (read from dozens of files at the first measured text) and the
    // table picture. A helper thread does them while the toolkit connects to the display.
    std::jthread warmUp([] {
        forms::PrepareFontConfiguration();
        (void)connection::DesignPicture(resources::design::kTable).image();
    });
    QApplication app(platformChoice.argc(), platformChoice.argv());
    platform::Scheduler scheduler(platform::Scheduler::Mode::Real);
    // A logout, a closed terminal or Ctrl+C ends the program as its own end does: the client
    // made below goes first, taking its temporary files with it.
    const platform::EndOnSignals endOnSignals(scheduler, {SIGTERM, SIGHUP, SIGINT});
    // Under sway, the rule that keeps the windows coming up by themselves from taking the keys
    // is told before any window comes; nothing waits for sway's answer.
    window_manager::SwayArrivalRule swayArrivalRule(scheduler,
                                                    window_manager::swaySocketForOurWindows());
    // sway centres every X window it maps or is asked to move: the places the game gives its
    // windows are told it there.
    window_manager::SwayPlacement swayPlacement(scheduler,
                                                window_manager::swaySocketForOurWindows());
    const std::unique_ptr<platform::Desktop> desktop = openDesktop(scheduler);
    platform::DialogMessageBoxes boxes(scheduler);
    platform::QtSoundDevice soundDevice;
    // The camera is the machine's; where there is none the table says so.
    platform::VideoComponent video(scheduler,
                                   {.openCamera = platform::OpenMachineCamera, .relayPort = {}});

    client::Client client(client::ClientPlatform{
        scheduler, boxes, *desktop, platform::Environment::fromProcess(app.arguments()),
        platform::SingleInstanceLock::defaultFolder(), std::random_device{}(), forms::attachView,
        soundDevice, &video});
    // Loading the table window is the start of the client; the end of the program, wherever
    // it comes from, ends the run.
    // The table window uses both: waiting here, never doing either twice.
    warmUp.join();
    scheduler.post([&client] { client.MainForm.get(); });
    return scheduler.run();
}
