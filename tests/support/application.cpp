#include "support/application.h"

#include <QApplication>
#include <memory>

namespace support {

void ensureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "korvash-test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit, Qt's own global registries (the input devices a drawn page
    // registers) may already be gone when a static application would delete its children.
    static QApplication* const app = std::make_unique<QApplication>(argc, argv).release();
    (void)app;
}

}  // namespace support
