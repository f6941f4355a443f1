// The small dialogs of the commission shell: logged-in users notice, delete confirmation,
// progress window and about box, driven as the user does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commission/shell/dlgabout.h"
#include "commission/shell/dlglaufzeitbalken.h"
#include "commission/shell/tablesdialogs.h"
#include "framework/dlgabout.h"
#include "framework/memoryfigures.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/listbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/progressbar.h"
#include "platform/gui/pushbutton.h"
#include "tests/support/formcheck.h"

namespace {

// The result of the lookup is dereferenced at once, so the name must be that of a fixed text on
// the window's form.
std::string textOf(const gui::Window& w, const char* name) {
    return w.control<gui::FixedText>(name)->text();
}

TEST(ProvUserLog, CountsAndListsTheLoggedInUsersInTheCallersOrder) {
    gui::test::ModalScript script;
    prov::DLGUSERLOG notice(nullptr, {"MEIER", "ADMIN"});
    // The handler has to be registered before show(), which is modal: the notice runs inside that
    // call and returns once the handler has clicked OK.
    script.expectDialog("Administratormeldung", [](gui::DialogWindow& d) {
        EXPECT_EQ(textOf(d, "TXTANZAHLUSER"), "2 User sind derzeit angemeldet...");
        EXPECT_EQ(textOf(d, "FIXEDTEXT2"),
                  "Achtung: Zur Reorganisation dürfen keine weiteren User angemeldet sein!");
        auto* list = d.control<gui::ListBox>("LSTUSER");
        ASSERT_EQ(list->itemCount(), 2);
        // MEIER before ADMIN is not alphabetical, so a list box that sorted its entries would fail
        // here.
        EXPECT_EQ(list->itemText(0), "MEIER");
        EXPECT_EQ(list->itemText(1), "ADMIN");
        d.control<gui::PushButton>("PSHOK")->click();
    });
    notice.show();
    EXPECT_TRUE(notice.isEnded());
}

TEST(ProvLoeschen, OnlyJaAnswersDelete) {
    struct Case {
        const char* action;
        int result;
    };
    // Each way out has its own result. Only 1 means delete: a caller testing for nonzero would
    // also delete on No, which gives 2, while closing the window gives 0.
    const Case cases[] = {{"PSHJA", 1}, {"PSHNEIN", 2}, {"close", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        gui::test::ModalScript script;
        prov::DLGLOESCHEN ask(nullptr, "Bankverbindung Hauptkonto");
        script.expectDialog("Löschen bestätigen...", [&c](gui::DialogWindow& d) {
            EXPECT_EQ(textOf(d, "TXT1"), "Soll der aktuelle Datensatz");
            EXPECT_EQ(textOf(d, "TXTBESCHREIBUNG"), "Bankverbindung Hauptkonto");
            EXPECT_EQ(textOf(d, "TXT2"), "wirklich gelöscht werden?");
            // Return answers no.
            EXPECT_TRUE(d.control<gui::PushButton>("PSHNEIN")->isDefault());
            EXPECT_FALSE(d.control<gui::PushButton>("PSHJA")->isDefault());
            // "close" is no control name but a marker for leaving the window without pressing
            // either button.
            if (std::string(c.action) == "close") {
                d.close();
            } else {
                d.control<gui::PushButton>(c.action)->click();
            }
        });
        ask.show();
        EXPECT_EQ(ask.result(), c.result);
    }
}

TEST(ProvLaufzeitbalken, ShowsTheJobAndMovesTheBar) {
    prov::DLGLAUFZEITBALKEN bar(nullptr, 1, 11, "Dateien Reorganisieren/Indizieren...");
    // The window is modeless, so show() returns while it is still open and the job can go on; no
    // modal script is needed to drive it.
    bar.show();
    EXPECT_FALSE(bar.isModal());
    EXPECT_EQ(bar.caption(), "Status...");
    EXPECT_EQ(textOf(bar, "TXTANZEIGE"), "Dateien Reorganisieren/Indizieren...");
    EXPECT_EQ(textOf(bar, "TXTPROZENT"), "0%");
    auto* progress = bar.control<gui::ProgressBar>("PRGLAUFZEIT");
    EXPECT_EQ(progress->lowest(), 1);
    EXPECT_EQ(progress->highest(), 11);
    // The percent text is the caller's and is not worked out from the position: the empty text
    // replaces the initial "0%" although the bar stands at 1.
    bar.UPDATE(1, "");
    EXPECT_EQ(textOf(bar, "TXTPROZENT"), "");
    EXPECT_EQ(progress->position(), 1);
    bar.UPDATE(11, "100%");
    EXPECT_EQ(progress->position(), progress->highest());
    EXPECT_EQ(textOf(bar, "TXTPROZENT"), "100%");
    bar.ENDDIALOG();
    EXPECT_TRUE(bar.isEnded());
    bar.ENDDIALOG();  // twice is harmless
}

TEST(ProvLaufzeit, OpensTheWindowOnceAndKeepsItsFirstRangeAndText) {
    prov::LAUFZEIT run;
    // There is no window until the first UPDATE, so callers must expect a null pointer before it.
    EXPECT_EQ(run.ODLGLAUFZEITBALKEN(), nullptr);
    // The first call opens the window with the range 0 to 50 and the job text, then sets position
    // 10, which is the 20% passed along.
    run.UPDATE(nullptr, 0, 50, "Auswertung", 10, "20%");
    prov::DLGLAUFZEITBALKEN* dialog = run.ODLGLAUFZEITBALKEN();
    ASSERT_NE(dialog, nullptr);
    // Of this second call only the position and the percent text take effect. The bar stays at 0
    // to 50, so 25 is half of it; with 999 taken over, "50%" would no longer match.
    run.UPDATE(nullptr, 0, 999, "anderer Text", 25, "50%");
    EXPECT_EQ(run.ODLGLAUFZEITBALKEN(), dialog);
    EXPECT_EQ(dialog->control<gui::ProgressBar>("PRGLAUFZEIT")->highest(), 50);
    EXPECT_EQ(dialog->control<gui::ProgressBar>("PRGLAUFZEIT")->position(), 25);
    EXPECT_EQ(textOf(*dialog, "TXTANZEIGE"), "Auswertung");
    EXPECT_EQ(textOf(*dialog, "TXTPROZENT"), "50%");
    run.ENDE();
    // The pointer is still read after ENDE(), so ending the run must close the dialog without
    // destroying the object.
    EXPECT_TRUE(dialog->isEnded());
}

TEST(ProvAbout, ShowsTheAssignedTextsAndTheMemoryLines) {
    // The thousands are grouped with a point, the German way; below, a two-digit percentage gets a
    // leading blank.
    EXPECT_EQ(fw::freeMemoryText(1536), "1.536 KB frei");
    EXPECT_EQ(fw::freeResourcesText(85), " 85 % frei");
    gui::test::ModalScript script;
    fw::DLGABOUT about(nullptr, prov::aboutForm());
    about.APPLICATION("Quessa");
    about.VERSION("Version 1.0");
    about.COPYRIGHT("Copyright 2026");
    script.expectDialog("Info...", [](gui::DialogWindow& d) {
        EXPECT_EQ(textOf(d, "TXTAPP"), "Quessa");
        EXPECT_EQ(textOf(d, "TXTVERSION"), "Version 1.0");
        EXPECT_EQ(textOf(d, "TXTCOPYRIGHT"), "Copyright 2026");
        // The real figures differ between machines and runs, so only the unit behind the number is
        // looked for.
        EXPECT_NE(textOf(d, "TXTFREEMEMORY").find(" KB frei"), std::string::npos);
        EXPECT_NE(textOf(d, "TXTFREERESSOURCES").find(" % frei"), std::string::npos);
        d.control<gui::PushButton>("PSHOK")->click();
    });
    about.show();
    EXPECT_EQ(about.result(), 1);
}

TEST(ProvTableForms, EveryCaptionFits) {
    gui::test::ModalScript script;
    prov::DLGUSERLOG notice(nullptr, {"ADMIN", "MEIER"});
    prov::DLGLOESCHEN ask(nullptr, "Anwender 00002 MEIER");
    prov::DLGLAUFZEITBALKEN bar(nullptr, 1, 11, "Dateien Reorganisieren/Indizieren...");
    fw::DLGABOUT about(nullptr, prov::aboutForm());
    // These texts are assigned at run time, so the check needs realistic lengths; short samples
    // could hide a caption that is cut off.
    about.APPLICATION("Quessa Provisionsabrechnung");
    about.VERSION("Version 1.0.0");
    about.COPYRIGHT("Copyright (c) 2026 Tarvik");
    // The forms are measured without being shown, which is why the script expects nothing. A
    // dialog missing from this list goes unchecked.
    const std::vector<const gui::Window*> windows = {&notice, &ask, &bar, &about};
    for (const gui::Window* w : windows) {
        for (const auto& m : gui::test::misfits(*w)) {
            // ADD_FAILURE does not end the test, so one run reports the misfits of all four
            // windows.
            ADD_FAILURE() << gui::test::describe(gui::test::formName(*w), m);
        }
    }
}

}  // namespace
