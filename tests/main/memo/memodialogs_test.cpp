// The memo dialogs driven through the modal script: the calendar settings with their modes and
// the date they require, the choice of the kinds, and the choice between stored and new data.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <sstream>

#include "framework/inifile.h"
#include "main/memo/dlgmemoauswahl.h"
#include "main/memo/dlgmemokalender.h"
#include "main/memo/memosettings.h"
#include "main/shell/serviceregistry.h"
#include "platform/grid/browser.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/runtime/strings.h"
#include "tests/main/memo/memowindowtest.h"
#include "tests/support/formcheck.h"

namespace {

using memotest::CommandRecorder;
using Script = std::function<void(gui::DialogWindow&)>;

// Plays a user at three dialogs and checks what each leaves behind. A test fills the INI files,
// hands a script to the modal driver and starts the dialog by its registered name; the script runs
// while the dialog is open, reads its controls and presses its buttons. Afterwards the test looks
// at the return value, the keys in Memo.ini or MemoAus.ini, and the commands the dialog sent to
// its owner. That owner is the recorder held by the fixture, so the list of commands is shared by
// all dialogs one test runs.
class MemoDialogs : public memotest::MemoWindowTest {
protected:
    // Runs the registered dialog with the recorder as owner, answered by the script.
    std::optional<int> runDialog(const char* name, Script script) {
        // The expectation has to be in place before the dialog starts, because the call below
        // returns only once the script has ended the dialog. The driver lives for this one run; a
        // test that must add expectations from inside its script creates a driver of its own.
        gui::test::ModalScript modal;
        modal.expectDialog(name, std::move(script));
        return shell::runDialog(name, &main_, {0});
    }
    // Opens the INI again on each call, so a script can use it while the dialog is still open to
    // see whether something has been written yet.
    std::string memoKey(std::string_view section, std::string_view key) const {
        return fw::INIFILE(file("Memo.ini")).GETSTRING(section, key);
    }
    // Binary mode keeps the line endings as they are, so comparing two results covers the file
    // byte for byte, including order and spacing that a look at single keys would miss. A file
    // that cannot be opened gives an empty text, so the tests write the file before they take the
    // first copy.
    std::string fileText(std::string_view name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // For names known to be check boxes: the callers use the pointer without testing it.
    static gui::CheckBox* box(gui::DialogWindow& d, std::string_view name) {
        return d.control<gui::CheckBox>(name);
    }
    static void click(gui::DialogWindow& d, std::string_view name) {
        // The typed lookup gives null when the control is not a check box, and the name is then
        // taken as a push button. Radio buttons are not covered; the data choice test sets them
        // directly.
        if (auto* b = d.control<gui::CheckBox>(name)) {
            b->click();
        } else {
            d.control<gui::PushButton>(name)->click();
        }
    }

    // Collects the commands in the order they arrive. Nothing here empties the list between two
    // runs, so a test with several runs clears it itself.
    CommandRecorder main_;
};

// --- calendar settings ----------------------------------------------------------------------

TEST_F(MemoDialogs, CalendarWithoutSettingsOpensTheOpenPersonalSetting) {
    const auto result = runDialog("DLGMEMOKALENDER", [](gui::DialogWindow& d) {
        EXPECT_EQ(d.caption(), "Memo - Kalendereinstellungen");
        EXPECT_TRUE(box(d, "CHKPERS")->isChecked());
        EXPECT_FALSE(box(d, "CHKSTANDARD")->isChecked());
        EXPECT_FALSE(box(d, "CHKSTANDARD")->isEnabled());
        // Neither way of limiting the period is preselected, but both can be reached.
        for (const char* sub : {"CHKZEITRAUMPERSBIS", "CHKZEITRAUMPERSAUSWAHL"}) {
            EXPECT_TRUE(box(d, sub)->isEnabled()) << sub;
            EXPECT_FALSE(box(d, sub)->isChecked()) << sub;
        }
        EXPECT_EQ(d.control<gui::ComboBox>("CMBKUENDIGUNGAUSWAHL")->itemCount(), 16);
        click(d, "PSHOK");
    });
    // In this dialog 2 means stored and 1 cancelled. The choice of the kinds uses other numbers: 1
    // for stored and 0 for cancelled.
    EXPECT_EQ(result, 2);
    // The order counts: the data are built anew first and then shown. Comparing the whole list
    // also rules out a command sent twice.
    EXPECT_EQ(main_.sent, (std::vector<std::string>{"DATEIMEMONEU", "DATEIMEMO2"}));
    // Saving an untouched dialog does not turn the open setting into a "Nein"; the keys still read
    // as empty.
    for (const char* key : {"Standard", "Datum", "PersAuswahl", "Auswahl"})
        EXPECT_EQ(memoKey("Kalender", key), "") << key;
    EXPECT_EQ(memoKey("Vertrag", "Kuendigung"), "");
    // With no rule set to "Ja" there is no horizon, which shows as an empty date and not as today.
    EXPECT_TRUE(
        memo::horizonDate(memo::readHorizonSettings(file("Memo.ini")), rt::today()).isEmpty());
}

// Each mode as the user reaches it, and what "&Übernehmen" stores for it.
TEST_F(MemoDialogs, CalendarModesStoreTheirKeys) {
    // The steps run on the freshly opened dialog; the strings are what the keys must hold after
    // saving, where an empty one means that nothing was chosen there.
    struct Case {
        const char* name;
        Script steps;
        const char* standard;
        const char* datum;
        const char* datumBis;
        const char* persAuswahl;
        const char* auswahl;
        rt::Date horizon;
    };
    const Case cases[] = {
        {"standard mode from the open setting", [](gui::DialogWindow& d) { click(d, "CHKPERS"); },
         "Ja", "Nein", "", "Nein", "", rt::makeDate(2026, 3, 31)},
        {"until a date",
         [](gui::DialogWindow& d) {
             // The box is clicked before the text is set, since it is what switches the dialog to
             // the date mode.
             click(d, "CHKZEITRAUMPERSBIS");
             d.control("SLEZEITRAUMPERSBIS")->setText("31.12.2026");
         },
         "", "Ja", "31.12.2026", "Nein", "", rt::makeDate(2026, 12, 31)},
        {"the next days, the date typed before is lost",
         [](gui::DialogWindow& d) {
             // The second click takes the check off the date box and hands it to the days box. The
             // date typed in between must not survive, which is why this case expects an empty
             // "Datumbis".
             click(d, "CHKZEITRAUMPERSBIS");
             d.control("SLEZEITRAUMPERSBIS")->setText("31.12.2026");
             click(d, "CHKZEITRAUMPERSBIS");
             EXPECT_TRUE(box(d, "CHKZEITRAUMPERSAUSWAHL")->isChecked());
             d.control("CMBZEITRAUMPERSAUSWAHL")->setText("14");
         },
         "", "Nein", "", "Ja", "14", rt::makeDate(2026, 3, 31)},
    };
    for (const Case& c : cases) {
        // Each case has to start from the open setting, or the first click would act on the mode
        // the case before it had stored. The recorder outlives the cases too and is emptied for
        // the same reason.
        std::filesystem::remove(file("Memo.ini"));
        main_.sent.clear();
        const auto result = runDialog("DLGMEMOKALENDER", [&](gui::DialogWindow& d) {
            c.steps(d);
            // Set in every case, to show that the notice period is stored whatever the calendar
            // mode.
            d.control("CMBKUENDIGUNGAUSWAHL")->setText("3 Wochen");
            click(d, "PSHOK");
        });
        EXPECT_EQ(result, 2) << c.name;
        EXPECT_EQ(memoKey("Kalender", "Standard"), c.standard) << c.name;
        EXPECT_EQ(memoKey("Kalender", "Datum"), c.datum) << c.name;
        // The dots are dropped on both sides so that a date field stored as a blank mask counts as
        // empty: "  .  .    " shrinks to "", while "31.12.2026" becomes "31122026" on either side.
        EXPECT_EQ(rt::alltrim(rt::strTran(memoKey("Kalender", "Datumbis"), ".", "")),
                  rt::strTran(c.datumBis, ".", ""))
            << c.name;
        EXPECT_EQ(memoKey("Kalender", "PersAuswahl"), c.persAuswahl) << c.name;
        EXPECT_EQ(memoKey("Kalender", "Auswahl"), c.auswahl) << c.name;
        // Three weeks of seven days.
        EXPECT_EQ(memo::noticeLeadDays(memoKey("Vertrag", "Kuendigung")), 21) << c.name;
        const rt::Date horizon =
            memo::horizonDate(memo::readHorizonSettings(file("Memo.ini")), rt::today());
        // The days mode counts from the current day, so its expected date is worked out here and
        // the one in the table is not used. The std::string makes this a comparison of text; two
        // plain literals would compare addresses.
        if (c.persAuswahl == std::string("Ja")) {
            EXPECT_EQ(horizon, rt::today() + 14) << c.name;
        } else {
            EXPECT_EQ(horizon, c.horizon) << c.name;
        }
        EXPECT_EQ(main_.sent, (std::vector<std::string>{"DATEIMEMONEU", "DATEIMEMO2"})) << c.name;
    }
    // Reopened in the days mode: the count is shown, the date box is out of force.
    runDialog("DLGMEMOKALENDER", [](gui::DialogWindow& d) {
        // Depends on the days case being the last in the table, because its Memo.ini is the one
        // still in the folder.
        EXPECT_TRUE(box(d, "CHKZEITRAUMPERSAUSWAHL")->isChecked());
        EXPECT_FALSE(box(d, "CHKZEITRAUMPERSBIS")->isEnabled());
        EXPECT_EQ(d.control("CMBZEITRAUMPERSAUSWAHL")->text(), "14");
        EXPECT_EQ(d.control("CMBKUENDIGUNGAUSWAHL")->text(), "3 Wochen");
        click(d, "PSHABBRUCH");
    });
}

// An empty "Zeitraum bis" is not stored silently as no horizon at all: the dialog asks for the
// date and stays open; nothing is written and nothing rebuilt until a date is there.
TEST_F(MemoDialogs, CalendarRequiresTheDateOfTheDateMode) {
    // A known value in the file makes it visible below whether the refused save touched it.
    writeIni("Memo.ini", "Kalender", "Standard", "Ja");
    // The script itself announces the message box, so it needs the driver at hand and cannot go
    // through the fixture's runDialog.
    gui::test::ModalScript modal;
    modal.expectDialog("DLGMEMOKALENDER", [&](gui::DialogWindow& d) {
        EXPECT_TRUE(box(d, "CHKSTANDARD")->isChecked());
        click(d, "CHKSTANDARD");  // to the date mode
        EXPECT_TRUE(box(d, "CHKZEITRAUMPERSBIS")->isChecked());
        EXPECT_TRUE(d.control("SLEZEITRAUMPERSBIS")->isEnabled());
        // Must be announced before the click, as the box opens and is answered inside it.
        modal.expectBox(gui::BoxAnswer::Ok, "Zeitraum bis einschließlich");
        click(d, "PSHOK");
        // The refusal leaves three things unchanged: the dialog is open, the file still says "Ja",
        // and no command has gone out. The same dialog then accepts the date and ends.
        EXPECT_FALSE(d.isEnded());
        EXPECT_EQ(memoKey("Kalender", "Standard"), "Ja");
        EXPECT_TRUE(main_.sent.empty());
        d.control("SLEZEITRAUMPERSBIS")->setText("01.05.2026");
        click(d, "PSHOK");
        EXPECT_TRUE(d.isEnded());
    });
    EXPECT_EQ(shell::runDialog("DLGMEMOKALENDER", &main_, {0}), 2);
    // Leaving a standard mode that was in force is written as "Nein", unlike the case above that
    // never had it and keeps the key empty.
    EXPECT_EQ(memoKey("Kalender", "Standard"), "Nein");
    EXPECT_EQ(memoKey("Kalender", "Datum"), "Ja");
    // Spelled "Datumbis" in the test above; both spellings find the stored date, so the case of a
    // key does not matter.
    EXPECT_EQ(memoKey("Kalender", "DatumBis"), "01.05.2026");
    EXPECT_EQ(main_.sent, (std::vector<std::string>{"DATEIMEMONEU", "DATEIMEMO2"}));
}

TEST_F(MemoDialogs, CalendarCancelWritesNothing) {
    // Starts in the days mode with 7 days, so that the script can change both the mode and the
    // date before it cancels.
    writeIni("Memo.ini", "Kalender", "PersAuswahl", "Ja");
    writeIni("Memo.ini", "Kalender", "Auswahl", "7");
    const std::string before = fileText("Memo.ini");
    const auto result = runDialog("DLGMEMOKALENDER", [](gui::DialogWindow& d) {
        click(d, "CHKZEITRAUMPERSAUSWAHL");  // to the date mode
        d.control("SLEZEITRAUMPERSBIS")->setText("01.05.2026");
        click(d, "PSHABBRUCH");
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(fileText("Memo.ini"), before);
    EXPECT_TRUE(main_.sent.empty());
}

// --- the kinds -------------------------------------------------------------------------------

TEST_F(MemoDialogs, AreasChoiceReadsTurnsOverAndWritesAllFourteen) {
    // Without MemoAus.ini nothing is chosen; "Alle auswählen" then stores all as "JA".
    auto result = runDialog("DLGMEMOAUSWAHL", [](gui::DialogWindow& d) {
        // The cast to a reference throws if another class is registered under this name, so the
        // test cannot go on with a wrong dialog.
        auto& dialog = dynamic_cast<DLGMEMOAUSWAHL&>(d);
        EXPECT_EQ(d.caption(), "Memo-Auswahl");
        const auto none = dialog.chosen();
        EXPECT_EQ(std::count(none.begin(), none.end(), true), 0);
        EXPECT_EQ(dialog.BBMEMOAUSWAHL()->cellText(8, 2), "08 laufende Antragsvorgänge");
        // Its grid's captions fit their columns.
        for (const gui::test::Misfit& m : gui::test::misfits(d))
            EXPECT_EQ(m.control.find('['), std::string::npos)
                << gui::test::describe("DLGMEMOAUSWAHL", m);
        click(d, "PSHMARKALL");
        click(d, "PSHOK");
    });
    EXPECT_EQ(result, 1);
    // The kinds run from 1 to 14, and the same numbers index the result of chosen().
    for (int kind = 1; kind <= 14; ++kind)
        EXPECT_EQ(fw::INIFILE(file("MemoAus.ini")).GETSTRING("Katalog", memo::switchKey(kind)),
                  "JA");

    // Values as people write them by hand; the current row turned over; saving normalises.
    switchOn({});
    // Blanks and small letters still count as chosen, an empty value does not. The other kinds
    // hold the "NEIN" written by switchOn.
    writeIni("MemoAus.ini", "Katalog", "Top02", " ja ");
    writeIni("MemoAus.ini", "Katalog", "Top05", "Ja");
    writeIni("MemoAus.ini", "Katalog", "Top09", "");
    runDialog("DLGMEMOAUSWAHL", [](gui::DialogWindow& d) {
        auto& dialog = dynamic_cast<DLGMEMOAUSWAHL&>(d);
        auto on = dialog.chosen();
        EXPECT_TRUE(on[2]);
        EXPECT_TRUE(on[5]);
        EXPECT_FALSE(on[9]);
        // Each of the three actions turns row 1 over: off to on, the double click back to off,
        // then on again. An odd number of turns leaves kind 1 chosen.
        click(d, "PSHMARK");  // the first row
        EXPECT_EQ(dialog.BBMEMOAUSWAHL()->CurrentRow(), 1);
        dialog.CELLDOUBLECLICK({dialog.BBMEMOAUSWAHL(), 1, 1});  // and back
        click(d, "PSHMARK");
        on = dialog.chosen();
        EXPECT_TRUE(on[1]);
        click(d, "PSHOK");
    });
    std::string stored;
    for (int kind = 1; kind <= 14; ++kind)
        stored +=
            fw::INIFILE(file("MemoAus.ini")).GETSTRING("Katalog", memo::switchKey(kind)) + " ";
    // Kind 1 comes from the turning over, 2 and 5 from the values written by hand, now in the one
    // spelling "JA". The empty value of kind 9 has become "NEIN".
    EXPECT_EQ(stored, "JA JA NEIN NEIN JA NEIN NEIN NEIN NEIN NEIN NEIN NEIN NEIN NEIN ");

    // "Alle abwählen" and "&Abbrechen": the file stays as it was.
    const std::string before = fileText("MemoAus.ini");
    result = runDialog("DLGMEMOAUSWAHL", [](gui::DialogWindow& d) {
        click(d, "PSHDEMARKALL");
        const auto none = dynamic_cast<DLGMEMOAUSWAHL&>(d).chosen();
        EXPECT_EQ(std::count(none.begin(), none.end(), true), 0);
        click(d, "PSHABBRUCH");
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(fileText("MemoAus.ini"), before);
}

// --- stored or new data ------------------------------------------------------------------------

TEST_F(MemoDialogs, DataChoiceShowsTheStandAndSendsTheChosenCommands) {
    writeIni("Memo.ini", "Daten", "StandTag", "17.03.2026");
    writeIni("Memo.ini", "Daten", "StandZeit", "07:45:12");
    struct Case {
        const char* press;  // the radio button to press, or the button to end with
        std::optional<int> result;
        std::vector<std::string> sent;
    };
    // Stored data are only shown, new data are built first and then shown, and cancelling sends
    // nothing.
    const Case cases[] = {
        {"RDBDATENVOM", 2, {"DATEIMEMO2"}},
        {"RDBDATENAKTUELL", 2, {"DATEIMEMONEU", "DATEIMEMO2"}},
        {"PSHABBRUCH", 1, {}},
    };
    for (const Case& c : cases) {
        main_.sent.clear();
        const auto result = runDialog("DLGMEMODATENABFRAGE", [&](gui::DialogWindow& d) {
            EXPECT_EQ(d.caption(), "Memo - Datenauswahl");
            EXPECT_EQ(d.control("RDBDATENVOM")->text(),
                      "Memo-Daten mit Stand vom 17.03.2026 - 07:45:12 Uhr anzeigen");
            // The stored data are the preselection in every case, so the first case confirms what
            // is already set.
            EXPECT_TRUE(d.control<gui::RadioButton>("RDBDATENVOM")->isChecked());
            // Null for "PSHABBRUCH", which is no radio button; that name is then clicked as the
            // button that ends the dialog.
            if (auto* radio = d.control<gui::RadioButton>(c.press)) {
                radio->setChecked(true);
                click(d, "PSHOK");
            } else {
                click(d, c.press);
            }
        });
        EXPECT_EQ(result, c.result) << c.press;
        EXPECT_EQ(main_.sent, c.sent) << c.press;
    }
}

}  // namespace
