// The launchers tarvik and moravel: one code, the build's constants chosen here.

#include <QApplication>

#include "launcher/start.h"
#include "platform/gui/qttranslations.h"
#include "platform/os/hugeheap.h"

#ifndef TARVIK_LAUNCHER_MAIN_PROGRAM
#define TARVIK_LAUNCHER_MAIN_PROGRAM 1
#endif

int main(int argc, char** argv) {
    // The program started below gets its heap in huge pages where the system offers them on
    // request: its C library reads the request once, when it starts.
    os::requestHugeHeapForNextProgram();
    QApplication app(argc, argv);
    gui::installQtTranslations();
#if TARVIK_LAUNCHER_MAIN_PROGRAM
    return START(launcher::kMainProgramBuild);
#else
    return START(launcher::kCommissionProgramBuild);
#endif
}
