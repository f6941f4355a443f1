// The launchers tarvik and moravel: one code, the build's constants chosen here.

#include <QApplication>

#include "launcher/start.h"
#include "platform/gui/qttranslations.h"

#ifndef TARVIK_LAUNCHER_MAIN_PROGRAM
#define TARVIK_LAUNCHER_MAIN_PROGRAM 1
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    gui::installQtTranslations();
#if TARVIK_LAUNCHER_MAIN_PROGRAM
    return START(launcher::kMainProgramBuild);
#else
    return START(launcher::kCommissionProgramBuild);
#endif
}
