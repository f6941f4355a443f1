// Registers the customer window's data pages under the class names its tab rows give them.
#include "main/customers/pagesregistry.h"

#include "framework/editclasses.h"
#include "framework/tabstandard.h"
#include "main/customers/tabbank.h"
#include "main/customers/tabbetrieb.h"
#include "main/customers/tabfamilie.h"
#include "main/customers/tabnotiz.h"
#include "main/customers/tabsteuerberater.h"
#include "main/shell/shellpictures.h"
#include "platform/gui/bitmaps.h"

namespace customers {

void registerPageClasses() {
    fw::registerEditClasses();
    shell::registerShellPictures();
    // The household pictogram's pictures under the names the family page's form gives them.
    gui::registerBitmap("TarvikMann", gui::bitmap("opmann"));
    gui::registerBitmap("TarvikBoy", gui::bitmap("opboy"));
    gui::registerBitmap("TarvikGirl", gui::bitmap("opgirl"));
    fw::registerPageClass<TABFAMILIE>("TABFAMILIE");
    fw::registerPageClass<TABBANK>("TABBANK");
    fw::registerPageClass<TABBETRIEB>("TABBETRIEB");
    fw::registerPageClass<TABSTEUERBERATER>("TABSTEUERBERATER");
    fw::registerPageClass<TABNOTIZ>("TABNOTIZ");
}

}  // namespace customers
