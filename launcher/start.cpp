// The constants of the two launcher builds, and the entry routine that runs the splash.
#include "launcher/start.h"

#include "launcher/splash.h"

namespace launcher {

const Build kMainProgramBuild{"Brimsel.exe", "HelloWin", "Lade Tarvik...", &mainProgramPicture};
const Build kCommissionProgramBuild{"Dornet.exe", "Quessa", "Lade Quessa...",
                                    &commissionProgramPicture};

}  // namespace launcher

int START(const launcher::Build& build) {
    SPLASH splash;
    splash.setWindowClass(build.className, build.title);
    splash.BMPHANDLE(build.picture());
    splash.EXENAME(build.exeName);
    splash.SHOW();
    return 0;
}
