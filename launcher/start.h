#pragma once
// The launcher's entry routine (module Start) and the constants of its two builds.
//
// One code, two programs: tarvik starts the main program, moravel the commission program. The
// builds differ only in the program file they start, the splash window's class name and
// title, and their picture "bmpLoad" (our own, drawn in code: 400 x 267 and 400 x 250 pixels,
// 8 bits per pixel with a palette of 256 colours).

#include <QPixmap>

namespace launcher {

struct Build {
    const char* exeName;    // the program file, as the old program named it
    const char* className;  // the splash window's class name
    const char* title;      // the splash window's title
    QPixmap (*picture)();   // the picture "bmpLoad"
};

// "Brimsel.exe", "HelloWin", "Lade Tarvik...", 400 x 267.
extern const Build kMainProgramBuild;
// "Dornet.exe", "Quessa", "Lade Quessa...", 400 x 250.
extern const Build kCommissionProgramBuild;

// The two pictures.
QPixmap mainProgramPicture();
QPixmap commissionProgramPicture();

}  // namespace launcher

// START: a SPLASH with DELAY 25, the build's picture and program file, then SHOW. Returns when
// the splash has ended; the launcher process then ends with 0.
int START(const launcher::Build& build);
