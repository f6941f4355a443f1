// The road tests' shared steps through the real windows.
#include "tests/main/road/roadtest.h"

#include <gtest/gtest.h>

#include "main/customers/dtaadress.h"
#include "main/documents/rtfeditor.h"
#include "main/shell/winshell.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/strings.h"

namespace roadtest {

void RoadTest::click(gui::Window& w, const char* button) {
    w.control<gui::PushButton>(button)->click();
}

// The script lives only until this function returns, so a caller that expects boxes or dialogs
// later needs a script of its own.
WINSHELL& RoadTest::startPastSettings() {
    gui::test::ModalScript script;
    app_ = std::make_unique<APP>(folder().string());
    app_->startUp();
    WINSHELL& main = app_->openMainWindow();
    // The loop walks a copy of the child list, because closing a window can change the list
    // itself.
    for (gui::Window* w : std::vector<gui::Window*>(main.children()))
        if (w->className() == "TABEINSTELL") w->close();
    processEvents();
    return main;
}

DTAADRESS* RoadTest::recordCustomer(WINSHELL& main) {
    main.DATEIADRESSEN();
    // A missing window gives nullptr without failing the test here, so the caller must check the
    // result.
    auto* customers = child<DTAADRESS>("DTAADRESS");
    if (customers == nullptr) return nullptr;
    dbf::DbServer& addresses = *customers->DB();
    // A window opened on no customer at all stands on a new one already.
    if (addresses.eof() || !rt::trim(addresses.fieldGet("NNAME").asString()).empty())
        customers->runCommand("DATENSATZNEU");
    // The fields go straight into the window's own table server, not through its edits, so no
    // typing is exercised here.
    addresses.fieldPut("VNAME", rt::Value("Erika"));
    addresses.fieldPut("NNAME", rt::Value("Mustermann"));
    addresses.fieldPut("STRASSE", rt::Value("Lindenweg 4"));
    addresses.fieldPut("PLZ", rt::Value("12345"));
    addresses.fieldPut("ORT", rt::Value("Musterstadt"));
    // A failed commit marks the test as failed, yet the window is still returned.
    EXPECT_TRUE(addresses.commit());
    return customers;
}

documents::RTFEDITOR* RoadTest::letterFromTemplate(WINSHELL& main, DTAADRESS& customers,
                                                   gui::test::ModalScript& script,
                                                   const std::string& templateTitle) {
    // The expectation has to stand before the command below, since the dialog is answered while
    // that command runs.
    script.expectDialog("Interessenten und Kunden", [&](gui::DialogWindow& d) {
        d.control<gui::CheckBox>("CHKVORLAGE")->click();
        auto* list = d.control<gui::ListView>("LVTEXTVORLAGEN");
        // Stays -1 when no title matches; with equal titles in rows 1 and 3, row 3 is taken.
        int row = -1;
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->rowText(r, 2) == templateTitle) row = r;
        // A failure leaves only this handler, before the preview is clicked; the search for the
        // editor below still runs.
        ASSERT_GE(row, 0) << "the program's own templates are listed";
        list->chooseRow(row);
        d.control<gui::PushButton>("PSHPREVIEW")->click();
    });
    customers.runCommand("DATEITEXTVERARBEITUNG");
    // With several live editors open, the last among the children is returned.
    documents::RTFEDITOR* editor = nullptr;
    for (gui::Window* w : main.children())
        if (auto* e = dynamic_cast<documents::RTFEDITOR*>(w); e != nullptr && !e->isDestroyed())
            editor = e;
    return editor;
}

}  // namespace roadtest
