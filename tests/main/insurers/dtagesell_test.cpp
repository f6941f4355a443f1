// The insurer window driven as the user drives it: where it opens, the pages showing and saving
// the agency record through the real window, viewing that changes nothing stored, department
// contacts kept on every way out, notes with the stamp, deleting with a question, the own
// insurers, the statistics panel, printing through a recorder, the software start and the office
// page as it is shown.

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>

#include "framework/buildcontext.h"
#include "framework/tabbrowser.h"
#include "framework/tabstandard.h"
#include "framework/tableinuse.h"
#include "main/insurers/dlgeigenevr.h"
#include "main/insurers/dlgsoftware.h"
#include "main/insurers/dtagesell.h"
#include "main/insurers/insurerpages.h"
#include "main/insurers/subinfog.h"
#include "main/insurers/subvsansp.h"
#include "main/insurers/tabgesell1.h"
#include "main/schema/builders.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/grid/browser.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/typingnotice.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/singlelineedit.h"
#include "platform/os/paths.h"
#include "platform/os/profile.h"
#include "platform/os/recordingdesktop.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/main/insurers/insurertest.h"
#include "tests/support/killedsave.h"
#include "tests/support/recordheld.h"
#include "tests/support/runelsewhere.h"
#include "tests/support/screenshot.h"
#include "tests/support/startedprogram.h"
#include "tests/support/typing.h"

namespace {

using instest::InsurerTest;

class WindowTest : public InsurerTest {
protected:
    void SetUp() override {
        InsurerTest::SetUp();
        build(60, {{"7000", "EIG", "Eigenheim Vers", "Sach"}});
        addAgency({{"GESNR", rt::Value("9")},
                   {"GESELL", rt::Value("Elbtal")},
                   {"SPARTE", rt::Value("Sach")},
                   {"VSFIRMA1", rt::Value("kleine firma ag")},
                   {"VSURLPW", rt::Value("geheim")},
                   {"BEMAIL1", rt::Value("ein.sehr.langer.name@versicherung-elbtal-sach.de")},
                   {"ANGEBOT", rt::Value("Alt")},
                   {"NOTIZEN", rt::Value("alte Notiz")}});
    }
    // The window standing on the insurer and category.
    DTAGESELL& openOn(const std::string& gesell, const std::string& sparte) {
        GETSETGLOBAL("GESELLSCHAFT", rt::padR(gesell, 15) + sparte);
        return openWindow();
    }
    template <class Page>
    Page* page(const char* name) {
        return dynamic_cast<Page*>(window_->selectPage(name));
    }
    std::string current(const char* field) {
        return rt::trim(window_->DB()->fieldGet(field).asString());
    }
};

TEST_F(WindowTest, OpensOnTheCallersInsurerOrTheFirstRealRowAndOnTheChosenPage) {
    GETSETGLOBAL("GESELLSCHAFT", "Nordstern");
    DTAGESELL& w = openWindow(rt::Value(5));
    EXPECT_EQ(current("GESELL"), "Nordstern");
    EXPECT_EQ(w.selectedTab(), "TABVERTRAEGE");
    EXPECT_EQ(w.caption(), "Gesellschaften");
    EXPECT_EQ(rt::Value(GETSETGLOBAL("DURSPRUNG")).asString(), "G");
    GETSETGLOBAL("GESELLSCHAFT", "Gibt es nicht");
    w.TOTOP();
    EXPECT_NE(w.DB()->recNo(), 1u);
    EXPECT_FALSE(current("GESELL").empty());
    w.SKIPPREVIOUS();
    EXPECT_NE(w.DB()->recNo(), 1u);
    closeWindow();
    openWindow(rt::Value(7));
    EXPECT_EQ(window_->selectedTab(), "TABVERTRAEGES");
    closeWindow();
    openWindow();
    EXPECT_EQ(window_->selectedTab(), "TABBROWSER");
}

// A colleague who opens the insurers while another workstation's reorganisation holds the office
// is told so once, not that a file cannot be read; the window neither builds its list nor stays
// behind empty, and opened again after the run it shows the insurers.
TEST_F(WindowTest, AnInsurerWindowOpenedDuringAReorganisationSaysSoAndOpensAfterIt) {
    schema::refuseTablesBeingReorganised();
    {
        testsupport::RunElsewhere run({folder_});
        ASSERT_TRUE(run.held());
        const testsupport::TellsRefusals tells;
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok,
                         "wird gerade reorganisiert; bitte versuchen Sie es in "
                         "einigen Minuten erneut.");
        auto* colleague = new DTAGESELL(nullptr, rt::Value());
        EXPECT_FALSE(colleague->DB()->used()) << "nothing of the insurers is opened meanwhile";
        EXPECT_FALSE(colleague->DBA()->used());
        EXPECT_NE(colleague->caption().find("wird gerade reorganisiert"), std::string::npos)
            << colleague->caption();
        colleague->show();
        EXPECT_TRUE(colleague->isDestroyed()) << "the window went as it was shown";
        QApplication::processEvents();  // its deferred deletion
        EXPECT_EQ(script.shown().size(), 1u) << "told once";
    }
    dbf::dbSettings().openRefusal = nullptr;

    gui::test::ModalScript none;
    DTAGESELL& w = openOn("Elbtal", "Sach");
    EXPECT_TRUE(w.DB()->used());
    EXPECT_TRUE(w.DBA()->used());
    EXPECT_FALSE(w.tableUnread());
    EXPECT_EQ(w.caption(), "Gesellschaften");
    EXPECT_EQ(current("GESELL"), "Elbtal");
    EXPECT_EQ(agency("Elbtal", "Sach", "VSFIRMA1"), "kleine firma ag") << "the run kept the record";
    EXPECT_FALSE(std::filesystem::exists(file("Reorganisation.lck"))) << "the mark goes with it";
    closeWindow();
}

// The agency records damaged, the error box answered by default (the open fails): the window
// says which file it could not read, once, its pages take no typing, and closing it writes
// nothing into the file, as the clerk has been told.
TEST_F(WindowTest, AWindowOverUnreadAgencyRecordsSaysSoAndTakesNoTyping) {
    {
        // A header length that no table can have.
        std::fstream f(file("GesellA.dbf"), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(8);
        f.write("\x01\x00", 2);
    }
    const auto bytes = [this] {
        std::ifstream in(file("GesellA.dbf"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    const rt::ErrorHandler previous =
        rt::setErrorHandler([](rt::ErrorObject&) { return rt::ErrorAnswer::byDefault(); });
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok,
                     "Die Datei GesellA.dbf konnte nicht gelesen werden.\r\nDas Fenster zeigt "
                     "deshalb keine Daten und nimmt keine Eingaben an");
    DTAGESELL& w = openOn("Elbtal", "Sach");
    rt::setErrorHandler(previous);
    EXPECT_TRUE(w.tableUnread());
    EXPECT_FALSE(w.DBA()->used());
    EXPECT_EQ(w.caption(), "Gesellschaften - nur Ansicht: GesellA.dbf konnte nicht gelesen werden");
    auto* office = page<insurers::TABGESELL1>("TABGESELL1");
    ASSERT_NE(office, nullptr);
    testsupport::typeInto(*office, "SLEVSFIRMA1", "neue Firma");
    EXPECT_EQ(rt::trim(office->control("SLEVSFIRMA1")->text()), "");
    closeWindow();
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(script.shown().size(), 1u) << "told once";
}

// The shipped list's placeholder row (record 1, no name) is no blank line on top of the column
// view, with or without a category chosen, and after the own insurers were edited.
TEST_F(WindowTest, TheColumnViewListsEveryInsurerAndNoPlaceholderRow) {
    DTAGESELL& w = openWindow();
    int insurers = 0;
    int kv = 0;
    {
        dbf::DbServer list;
        ASSERT_TRUE(list.open(file("GesTemp.dbf"), true, true));
        list.goTo(1);
        ASSERT_EQ(rt::trim(list.fieldGet("GESELL").asString()), "");
        for (list.goTop(); !list.eof(); list.skip(1)) {
            if (list.recNo() == 1) continue;
            ++insurers;
            kv += rt::left(list.fieldGet("SPARTE").asString(), 2) == "KV";
        }
    }
    ASSERT_GT(kv, 0);
    ASSERT_EQ(w.selectedTab(), "TABBROWSER");
    auto* columns = page<fw::TABBROWSER>("TABBROWSER");
    ASSERT_NE(columns, nullptr);
    grid::Browser& grid = columns->BROWSER();
    const auto expectNoBlankRow = [&](int rows) {
        EXPECT_EQ(grid.rowCount(), rows);
        for (int row = 1; row <= grid.rowCount(); ++row) {
            EXPECT_NE(grid.recNoOfRow(row), 1u) << row;
            EXPECT_FALSE(rt::trim(grid.cellText(row, 3)).empty()) << row;  // GESELL
        }
    };
    expectNoBlankRow(insurers);
    EXPECT_TRUE(grid.GoTop());
    EXPECT_NE(w.DB()->recNo(), 1u);

    auto* office = page<insurers::TABGESELL1>("TABGESELL1");
    office->control("CMBGESELLSELEKTION")->setText("Krankenversicherer");
    office->LISTBOXSELECT(gui::ControlEvent{office->control("CMBGESELLSELEKTION")});
    ASSERT_EQ(w.CSPARTE(), "KV");
    w.selectPage("TABBROWSER");
    expectNoBlankRow(kv);
}

TEST_F(WindowTest, LookingAtTheInsurerChangesNothingStored) {
    DTAGESELL& w = openOn("Elbtal", "Sach");
    for (const char* name : {"TABGESELL1", "TABBETREUER", "TABHV", "TABNOTIZEN"}) {
        w.selectPage(name);
        w.DB()->skip(1);
        w.DB()->skip(-1);
    }
    auto* office = page<insurers::TABGESELL1>("TABGESELL1");
    ASSERT_NE(office, nullptr);
    // The agency records created on the way are not kept locked: another workstation can
    // write them while this window is open.
    {
        dbf::DbServer other;
        ASSERT_TRUE(other.open(file("GesellA.dbf"), true));
        other.goBottom();
        ASSERT_FALSE(other.eof());
        EXPECT_TRUE(other.rlock());
        other.unlock();
    }
    auto* password = office->control<gui::SingleLineEdit>("SLEVSURLPW");
    EXPECT_TRUE(password->isPassword());
    EXPECT_TRUE(password->isReadOnly());
    closeWindow();
    EXPECT_EQ(agency("Elbtal", "Sach", "VSFIRMA1"), "kleine firma ag");
    EXPECT_EQ(agency("Elbtal", "Sach", "VSURLPW"), "geheim");
    EXPECT_EQ(agency("Elbtal", "Sach", "BEMAIL1"),
              "ein.sehr.langer.name@versicherung-elbtal-sach.de");
    // Rows merely passed got their agency record, with only the key fields.
    EXPECT_EQ(agency("Hanseatica", "KV", "VSFIRMA1"), "");
}

TEST_F(WindowTest, EditsOnThePagesReachTheAgencyRecord) {
    DTAGESELL& w = openOn("Elbtal", "Sach");
    auto* office = page<insurers::TABGESELL1>("TABGESELL1");
    office->control("SLEVSORT")->setText("Dresden");
    office->PSHPASSWORT();
    office->control("SLEVSURLPW")->setText("neuesPW");
    auto* manager = page<insurers::TABBETREUER>("TABBETREUER");
    manager->control("SLEBNAME2")->setText("Brandt");
    auto* head = page<insurers::TABHV>("TABHV");
    head->control("SLEAGENTURNR1")->setText("4711");
    EXPECT_TRUE(head->control("VERWTEL1C")->isVisible());  // no contact telephone yet
    head->control("SLEANTEL1")->setText("0351 1234");
    EXPECT_FALSE(head->control("VERWTEL1C")->isVisible());
    EXPECT_TRUE(head->control("VERWTEL2C")->isVisible());
    (void)w;
    closeWindow();
    EXPECT_EQ(agency("Elbtal", "Sach", "VSORT"), "Dresden");
    EXPECT_EQ(agency("Elbtal", "Sach", "VSURLPW"), "neuesPW");
    EXPECT_EQ(agency("Elbtal", "Sach", "BNAME2"), "Brandt");
    EXPECT_EQ(agency("Elbtal", "Sach", "AGENTURNR1"), "4711");
    EXPECT_EQ(agency("Elbtal", "Sach", "ANTEL1"), "0351 1234");
}

TEST_F(WindowTest, DepartmentContactsAreKeptOnEveryWayOut) {
    struct Way {
        const char* name;
        std::function<void(DTAGESELL&)> close;
    };
    const Way ways[] = {
        {"Ctrl+F4", [](DTAGESELL& w) { w.FENSTERSCHLIESSEN(); }},
        {"close box", [](DTAGESELL& w) { w.close(); }},
        {"Schließen", [](DTAGESELL& w) { w.selectPage("TABGESELL1")->runCommand("PSHOK"); }},
        {"Alle schliessen", [](DTAGESELL& w) { w.destroy(); }},
        {"move",
         [](DTAGESELL& w) {
             w.DB()->skip(1);
             w.destroy();
         }},
    };
    int n = 0;
    for (const Way& way : ways) {
        DTAGESELL& w = openOn("Elbtal", "Sach");
        auto* office = page<insurers::TABGESELL1>("TABGESELL1");
        gui::Control* name = office->contacts()->control("ANGEBOT");
        name->setText("Kontakt " + std::to_string(++n));
        name->setValueChanged(true);
        way.close(w);
        closeWindow();
        EXPECT_EQ(agency("Elbtal", "Sach", "ANGEBOT"), "Kontakt " + std::to_string(n)) << way.name;
    }
}

TEST_F(WindowTest, NotesTakeTheStampOnTop) {
    openOn("Elbtal", "Sach");
    auto* notes = page<insurers::TABNOTIZEN>("TABNOTIZEN");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->control("TXTSPARTE")->text(), ":");
    EXPECT_EQ(notes->control("MLE1")->text(), "alte Notiz");
    notes->PSHDATUM();
    closeWindow();
    EXPECT_EQ(agency("Elbtal", "Sach", "NOTIZEN"), "17.03.2026 um 09:30:00 -> \r\nalte Notiz");
}

TEST_F(WindowTest, CategoryFilterAndDeletingAskFirst) {
    DTAGESELL& w = openOn("Elbtal", "Sach");
    auto* office = page<insurers::TABGESELL1>("TABGESELL1");
    office->control("CMBGESELLSELEKTION")->setText("Krankenversicherer");
    office->LISTBOXSELECT(gui::ControlEvent{office->control("CMBGESELLSELEKTION")});
    EXPECT_EQ(w.CSPARTE(), "KV");
    EXPECT_EQ(w.caption(), "Krankenversicherungsgesellschaften");
    w.GOTOP();
    EXPECT_EQ(current("SPARTE"), "KV");
    const std::string name = current("GESELL");

    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::No, "Den Versicherer");
    w.DATENSATZLOESCHEN();
    EXPECT_EQ(script.shown().back().text,
              "Den Versicherer " + current("GESNR") + " " + name + "  löschen ?");
    EXPECT_EQ(script.shown().back().onReturn, gui::BoxAnswer::No);
    EXPECT_EQ(current("GESELL"), name);
    script.expectBox(gui::BoxAnswer::Yes, "Den Versicherer");
    w.DATENSATZLOESCHEN();
    EXPECT_TRUE(w.DB()->deleted());
    EXPECT_EQ(agency(name, "KV", "GESELL"), "(no record)");
    closeWindow();

    GETSETGLOBAL("GESELLSCHAFT", "Eigenheim Vers");
    openWindow();
    script.expectBox(gui::BoxAnswer::Ok, "Eigene Gesellschaften bitte");
    window_->DATENSATZLOESCHEN();
    EXPECT_FALSE(window_->DB()->deleted());
}

// How often the working list names the insurer in the category, deleted rows left out.
int listed(const std::string& folder, const std::string& gesell, const std::string& sparte) {
    dbf::DbServer t;
    if (!t.open(folder + "GesTemp.dbf", true, true)) return -1;
    int rows = 0;
    for (t.goTop(); !t.eof(); t.skip(1))
        rows += rt::trim(t.fieldGet("GESELL").asString()) == gesell &&
                rt::trim(t.fieldGet("SPARTE").asString()) == sparte;
    return rows;
}

// An insurer's deletion killed at each kind of its writes (the agency record, the list's row,
// the journal), in a process of its own (the window made there), then the next start: the
// insurer is listed with its agency record, or both are gone.
TEST_F(WindowTest, AKilledDeletionIsAfterTheNextStartWholeOrNotAtAll) {
    openOn("Elbtal", "Sach");  // the working list as the window builds it
    closeWindow();
    const auto state = [&] {
        return agency("Elbtal", "Sach", "VSFIRMA1") + " | " +
               std::to_string(listed(folder_, "Elbtal", "Sach"));
    };
    const killedsave::Rounds rounds = killedsave::killAtEachKindOfWrite(
        folder_, {"gesella.dbf", "gestemp.dbf", "vertrag.dbu"},
        [&] {
            DTAGESELL& w = openOn("Elbtal", "Sach");
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Yes, "Den Versicherer");
            w.DATENSATZLOESCHEN();
            return listed(folder_, "Elbtal", "Sach") == 0;
        },
        state);
    EXPECT_EQ(killedsave::problems(rounds), "");
    EXPECT_EQ(rounds.before, "kleine firma ag | 1");
    EXPECT_EQ(rounds.after, "(no record) | 0");
    EXPECT_GT(rounds.killed, 2);
}

// Another workstation (a process of its own) holds the insurer's row of the working list while
// the clerk deletes it: the agency record, deleted first, comes back, the clerk is told, and the
// insurer stays as it was. Once the other lets go, both go.
TEST_F(WindowTest, ADeletionRefusedByAnotherWorkstationLeavesTheInsurerWhole) {
    DTAGESELL& w = openOn("Elbtal", "Sach");
    testsupport::RecordHeldElsewhere other(folder_ + "GesTemp.dbf", w.DB()->recNo());
    ASSERT_TRUE(other.held());
    rt::ErrorHandler previous =
        rt::setErrorHandler([](rt::ErrorObject&) { return rt::ErrorAnswer::byDefault(); });
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Yes, "Den Versicherer")
        .expectBox(gui::BoxAnswer::Ok, "Der Versicherer wurde nicht gelöscht.");
    w.DATENSATZLOESCHEN();
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_EQ(agency("Elbtal", "Sach", "VSFIRMA1"), "kleine firma ag");
    EXPECT_EQ(listed(folder_, "Elbtal", "Sach"), 1);
    EXPECT_FALSE(w.DB()->deleted());

    other.letGo();
    script.expectBox(gui::BoxAnswer::Yes, "Den Versicherer");
    w.DATENSATZLOESCHEN();
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_EQ(agency("Elbtal", "Sach", "VSFIRMA1"), "(no record)");
    EXPECT_EQ(listed(folder_, "Elbtal", "Sach"), 0);
    rt::setErrorHandler(std::move(previous));
}

TEST_F(WindowTest, OwnInsurersDialogAsksBeforeDeletingAndKeepsEachOwnRowOnce) {
    openOn("Eigenheim Vers", "Sach");
    auto* head = page<insurers::TABHV>("TABHV");
    ASSERT_NE(head, nullptr);
    gui::test::ModalScript script;
    script.expectDialog("DLGEIGENEVR", [](gui::DialogWindow& d) {
        auto& dialog = static_cast<insurers::DLGEIGENEVR&>(d);
        dialog.PSHNEU();
        EXPECT_EQ(dialog.control("SLEGESNR")->text(), "7001");
        dialog.control("SLEGESELL")->setText("Zweite Eigene");
        dialog.control("CMBSPARTE")->setText("LV");
        dialog.PSHGOTOP();
        dialog.PSHOK();
    });
    head->PSHEIGENE();
    closeWindow();
    EXPECT_EQ(column("GesellEi.dbf", "GESELL"),
              (std::vector<std::string>{"Eigenheim Vers", "Zweite Eigene"}));

    openOn("Eigenheim Vers", "Sach");
    script.expectDialog("DLGEIGENEVR", [&](gui::DialogWindow& d) {
        auto& dialog = static_cast<insurers::DLGEIGENEVR&>(d);
        script.expectBox(gui::BoxAnswer::No, "Löschen");
        dialog.PSHLOESCHEN();
        // Return answers No: a hasty key deletes nothing.
        EXPECT_EQ(script.shown().back().onReturn, gui::BoxAnswer::No);
        EXPECT_EQ(rt::trim(dialog.control("SLEGESELL")->text()), "Eigenheim Vers");
        script.expectBox(gui::BoxAnswer::Yes, "Löschen");
        dialog.PSHLOESCHEN();
        dialog.close();
    });
    page<insurers::TABHV>("TABHV")->PSHEIGENE();
    const std::vector<std::string> list = [&] {
        std::vector<std::string> names;
        dbf::DbServer* db = window_->DB();
        db->clearFilter();
        for (db->goTop(); !db->eof(); db->skip(1))
            if (db->fieldGet("EIGENE").asLogic()) names.push_back(current("GESELL"));
        return names;
    }();
    EXPECT_EQ(list, (std::vector<std::string>{"Zweite Eigene"}));
    EXPECT_EQ(agency("Eigenheim Vers", "Sach", "GESELL"), "(no record)");
}

// The category of an own insurer holds six characters: typing into its list stops there, told
// once, so that the user sees what is stored; a longer one the list holds is refused in words
// naming the box and the dialog stays on the row with the text, never stored cut.
// Another workstation (a process of its own) holds the own insurer's agency record while the
// clerk deletes the own insurer: neither goes, and the clerk is told; once the other lets go,
// both go.
TEST_F(WindowTest, AnOwnInsurersDeletionRefusedByAnotherWorkstationLeavesItWhole) {
    addAgency({{"GESNR", rt::Value("7000")},
               {"GESELL", rt::Value("Eigenheim Vers")},
               {"SPARTE", rt::Value("Sach")}});
    openOn("Eigenheim Vers", "Sach");
    std::uint32_t record = 0;
    {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(file("GesellA.dbf"), true, true));
        for (t.goTop(); !t.eof() && record == 0; t.skip(1))
            if (rt::trim(t.fieldGet("GESELL").asString()) == "Eigenheim Vers") record = t.recNo();
    }
    ASSERT_NE(record, 0u);
    testsupport::RecordHeldElsewhere other(file("GesellA.dbf"), record);
    ASSERT_TRUE(other.held());
    rt::ErrorHandler previous =
        rt::setErrorHandler([](rt::ErrorObject&) { return rt::ErrorAnswer::byDefault(); });
    gui::test::ModalScript script;
    script.expectDialog("DLGEIGENEVR", [&](gui::DialogWindow& d) {
        auto& dialog = static_cast<insurers::DLGEIGENEVR&>(d);
        script.expectBox(gui::BoxAnswer::Yes, "Löschen")
            .expectBox(gui::BoxAnswer::Ok, "Die eigene Gesellschaft wurde nicht gelöscht.");
        dialog.PSHLOESCHEN();
        EXPECT_EQ(rt::trim(dialog.control("SLEGESELL")->text()), "Eigenheim Vers");
        EXPECT_EQ(column("GesellEi.dbf", "GESELL"), std::vector<std::string>{"Eigenheim Vers"});
        EXPECT_EQ(agency("Eigenheim Vers", "Sach", "GESELL"), "Eigenheim Vers");
        other.letGo();
        script.expectBox(gui::BoxAnswer::Yes, "Löschen");
        dialog.PSHLOESCHEN();
        dialog.close();
    });
    page<insurers::TABHV>("TABHV")->PSHEIGENE();
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_TRUE(column("GesellEi.dbf", "GESELL").empty());
    EXPECT_EQ(agency("Eigenheim Vers", "Sach", "GESELL"), "(no record)");
    rt::setErrorHandler(std::move(previous));
}

TEST_F(WindowTest, OwnInsurersDialogRefusesACategoryWiderThanItsField) {
    openOn("Eigenheim Vers", "Sach");
    auto* head = page<insurers::TABHV>("TABHV");
    ASSERT_NE(head, nullptr);
    gui::test::ModalScript script;
    script.expectDialog("DLGEIGENEVR", [&](gui::DialogWindow& d) {
        auto& dialog = static_cast<insurers::DLGEIGENEVR&>(d);
        dialog.control("CMBSPARTE")->setText("Krankenversicherung");
        script.expectBox(gui::BoxAnswer::Ok, "Der Text im Feld „Sparte“ ist zu lang");
        dialog.PSHVOR();
        EXPECT_EQ(script.shown().back().text, gui::textTooLongNotice(6, "Sparte", 19));
        EXPECT_EQ(dialog.control("CMBSPARTE")->text(), "Krankenversicherung");
        EXPECT_EQ(rt::trim(dialog.control("SLEGESELL")->text()), "Eigenheim Vers");
        testsupport::typeInto(dialog, "CMBSPARTE", "^ASach");
        dialog.PSHNEU();
        dialog.control("SLEGESELL")->setText("Dritte Eigene");
        script.expectBox(gui::BoxAnswer::Ok, "höchstens 6 Zeichen");
        testsupport::typeInto(dialog, "CMBSPARTE", "^AKrankenversicherung");
        EXPECT_EQ(dialog.control("CMBSPARTE")->text(), "Kranke");
        dialog.PSHOK();
    });
    head->PSHEIGENE();
    closeWindow();
    EXPECT_EQ(column("GesellEi.dbf", "SPARTE"), (std::vector<std::string>{"Sach", "Kranke"}));
}

TEST_F(WindowTest, StatisticsPanelFollowsTheSwitch) {
    testdata::appendContracts(folder_, {{{"GESELL", rt::Value("Elbtal")},
                                         {"VERSSPARTE", rt::Value("Hausrat")},
                                         {"VERTRAG", rt::Value("Eigen")},
                                         {"ZAHLWEISE", rt::Value("1/1")},
                                         {"WAEHRUNG", rt::Value("EUR")},
                                         {"BEITRAG", rt::Value(100.0)},
                                         {"JAHRNETTO", rt::Value(90.0)}}});
    openOn("Elbtal", "Sach");
    auto* head = page<insurers::TABHV>("TABHV");
    insurers::SUBINFOG* info = head->info();
    EXPECT_EQ(info->control("TXTJNETTODM")->text(), "---");
    EXPECT_EQ(os::getProfileString(file("Tarvik.ini"), "Info", "AnzeigeG", ""), "Nein");
    head->control<gui::CheckBox>("CHKINFOG")->click();
    EXPECT_TRUE(insurers::contractInfoSwitch());
    EXPECT_EQ(head->control("CHKINFOG")->text(), "Vertragsinfo - Aus");
    EXPECT_EQ(os::getProfileString(file("Tarvik.ini"), "Info", "AnzeigeG", ""), "Ja");
    const customers::PortfolioTotals& t = info->totals();
    EXPECT_GT(t.own + t.foreign + t.endangered + t.openClaims, 0);
    EXPECT_EQ(info->control("TXTJNETTODM")->text(), "EUR " + rt::germanAmount(t.yearlyNet));
    EXPECT_EQ(info->control("TXTANZAHLVEIGEN")->text(), std::to_string(t.own));
    head->INFOPASSIV();
    EXPECT_EQ(info->control("TXTANZAHLVEIGEN")->text(), "---");
}

TEST_F(WindowTest, PrintingHandsTheChoiceToTheRecordSheet) {
    struct Call {
        int mode = -1;
        rt::Value choice;
        std::string insurer;
    };
    Call call;
    shell::registerDialog("RPTGESELL1", [&](gui::Window* owner, const shell::Arguments& a) {
        call.mode = static_cast<int>(a.at(0).asNumber());
        call.choice = a.at(1);
        auto* data = dynamic_cast<gui::DataWindow*>(owner);
        call.insurer =
            data != nullptr ? rt::trim(data->server()->fieldGet("GESELL").asString()) : "";
        return call.mode;
    });
    DTAGESELL& w = openOn("Elbtal", "Sach");
    gui::test::ModalScript script;
    script.expectDialog("DLGDRUCKAUSGESELL", [](gui::DialogWindow& d) {
        EXPECT_EQ(d.control("CHKSTAMMDATEN")->text(), "Stammdaten der Elbtal         ");
        d.control<gui::CheckBox>("CHKSTAMMALLE")->click();
        EXPECT_FALSE(d.control<gui::CheckBox>("CHKSTAMMDATEN")->isChecked());
        d.control<gui::PushButton>("PSHPREVIEW")->click();
    });
    w.DATENSATZDRUCKEN();
    EXPECT_EQ(w.selectedTab(), "TABGESELL1");
    EXPECT_EQ(call.mode, 2);
    ASSERT_TRUE(call.choice.isArray());
    ASSERT_EQ(call.choice.asArray()->size(), 7u);
    EXPECT_TRUE((*call.choice.asArray())[2].asLogic());
    EXPECT_EQ(call.insurer, "Elbtal");

    call = Call{};
    script.expectDialog("DLGDRUCKAUSGESELL", [](gui::DialogWindow& d) {
        d.control<gui::PushButton>("PSHABBRUCH")->click();
    });
    w.DATENSATZDRUCKEN();
    EXPECT_EQ(call.mode, -1);
    EXPECT_EQ(w.ADRUCKAUSWAHL().asArray()->size(), 6u);
    EXPECT_EQ(current("GESELL"), "Elbtal");
    shell::registerDialog("RPTGESELL1", {});
}

TEST_F(WindowTest, SerialLetterDataFromTheOfficePageGoesToTheChosenDepartment) {
    DTAGESELL& w = openOn("Elbtal", "Sach");
    w.selectPage("TABGESELL1");
    gui::test::ModalScript script;
    script.expectDialog("DLGDRUCKAUSGESELL", [](gui::DialogWindow& d) {
        EXPECT_EQ(d.caption(), "Druckauswahl Gesellschaften für Serienbriefe");
        EXPECT_TRUE(d.control("RDBVERTRIEB")->isVisible());
        d.control<gui::RadioButton>("RDBVERTRIEB")->click();
        d.control<gui::CheckBox>("CHKSTAMMALLE")->click();
        d.control<gui::PushButton>("PSHDRUCKEN")->click();
    });
    script.expectBox(gui::BoxAnswer::Ok, "Steuerdatei 'Uber.txt'");
    w.DATEITEXTVERARBEITUNG();
    EXPECT_EQ(w.CDRUCKAUSWAHLABTEILUNG(), "Vertrieb");
    std::ifstream in(file("Uber.txt"), std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(data.rfind("A,Firma1,Firma2,Strasse,Ort,Briefanrede,\r\n", 0), 0u);
    EXPECT_NE(data.find("\"kleine firma ag\""), std::string::npos) << data;
    EXPECT_EQ(current("GESELL"), "Elbtal");
}

TEST_F(WindowTest, TheSoftwareStartsAsItsOwnProcessWithoutChangingTheFolder) {
    // The stored path holds 40 characters: a short folder of its own.
    const std::string base = "/tmp/insw" + std::to_string(::getpid()) + "/";
    const std::string program = base + "Tarif Prg/tarif.sh";
    std::filesystem::create_directories(base + "Tarif Prg");
    { std::ofstream(program) << "#!/bin/sh\n"; }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    openOn("Elbtal", "Sach");
    auto* office = page<insurers::TABGESELL1>("TABGESELL1");
    EXPECT_TRUE(office->control("VERWD1")->isVisible());
    os::RecordingDesktop fake;
    os::ScopedDesktop guard(fake);
    const testsupport::ScratchFolder clerk("sachbearbeiter");
    const std::string previous = os::setWindowsFolder(clerk.string());
    const std::string before = std::filesystem::current_path().string();
    gui::test::ModalScript script;
    script
        .expectDialog("DLGSOFTWARE",
                      [&](gui::DialogWindow& d) {
                          d.control("SLEDOSPFAD")->setText(program);
                          d.runCommand("PSHSTART");
                          d.runCommand("PSHOK");
                      })
        .expectBox(gui::BoxAnswer::Yes, program);
    office->PSHSOFTWARE();
    os::setWindowsFolder(previous);
    ASSERT_EQ(fake.calls().size(), 1u);
    EXPECT_EQ(fake.calls()[0].target, program);
    EXPECT_TRUE(fake.calls()[0].arguments.empty());
    EXPECT_EQ(fake.calls()[0].workingFolder, base + "Tarif Prg");
    EXPECT_EQ(std::filesystem::current_path().string(), before);
    EXPECT_TRUE(office->control("VERWD11")->isVisible());
    EXPECT_EQ(agency("Elbtal", "Sach", "DOSPFAD"), program);
    std::filesystem::remove_all(base);

    script.expectBox(gui::BoxAnswer::Ok, " nicht gefunden !");
    EXPECT_FALSE(insurers::SOFTWARESTART(nullptr, folder_ + "fehlt.exe"));
    EXPECT_EQ(fake.calls().size(), 1u);
}

// The agency table lies in the office's folders, which every workstation, a backup and other
// programs write: a software path planted there, even a script inside the office, starts only
// once the clerk of this workstation confirmed it; "Nein" starts nothing and says so.
TEST_F(WindowTest, APlantedSoftwarePathStartsOnlyAsTheClerkConfirmsIt) {
    std::filesystem::create_directories(folder_ + "Texte");
    const std::string planted = folder_ + "Texte/tarif.sh";
    { std::ofstream(planted) << "#!/bin/sh\n"; }
    std::filesystem::permissions(planted, std::filesystem::perms::owner_all);
    {
        dbf::DbServer agencies;
        ASSERT_TRUE(agencies.open(file("GesellA.dbf")));
        for (agencies.goTop(); !agencies.eof(); agencies.skip()) {
            if (rt::trim(agencies.fieldText("GESELL")) != "Elbtal") continue;
            ASSERT_TRUE(agencies.rlock());
            agencies.fieldPut("DOSPFAD", rt::Value("TEXTE\\TARIF.SH"));
            ASSERT_TRUE(agencies.commit());
            agencies.unlock();
        }
    }
    openOn("Elbtal", "Sach");
    auto* office = page<insurers::TABGESELL1>("TABGESELL1");
    os::RecordingDesktop fake;
    os::ScopedDesktop guard(fake);
    const testsupport::ScratchFolder clerk("sachbearbeiter");
    const std::string previous = os::setWindowsFolder(clerk.string());
    gui::test::ModalScript script;
    script
        .expectDialog("DLGSOFTWARE",
                      [&](gui::DialogWindow& d) {
                          EXPECT_EQ(d.control("SLEDOSPFAD")->text(), "TEXTE\\TARIF.SH");
                          d.runCommand("PSHSTART");
                          EXPECT_TRUE(fake.calls().empty());
                          d.runCommand("PSHSTART");
                          d.runCommand("PSHOK");
                      })
        .expectBox(gui::BoxAnswer::No, "„" + folder_ + "TEXTE/TARIF.SH“")
        .expectBox(gui::BoxAnswer::Ok, "nicht gestartet")
        .expectBox(gui::BoxAnswer::Yes, "GesellA.dbf");
    office->PSHSOFTWARE();
    os::setWindowsFolder(previous);
    EXPECT_EQ(script.shown().at(1).onReturn, gui::BoxAnswer::No);
    ASSERT_EQ(fake.calls().size(), 1u);
    EXPECT_EQ(fake.calls()[0].target, planted);
}

// What the clerk confirmed is what runs, started for real: the insurer's software changed since,
// replaced by a link, or exchanged while the box waits is asked about again and "Nein" starts
// nothing; unchanged, it starts without a word. The file each version writes shows which ran.
TEST_F(WindowTest, AConfirmedSoftwareChangedSinceIsAskedAboutAgainAndNeinStartsNothing) {
    // The stored path holds 40 characters: a short folder of its own.
    const std::string base = "/tmp/insk" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(base);
    const std::string program = base + "tarif.sh";
    const std::string marker = base + "gestartet";
    const auto write = [](const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::trunc) << text;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    };
    const std::string original = "#!/bin/sh\necho original > gestartet\n";
    write(program, original);
    write(base + "fremd.sh", "#!/bin/sh\necho fremd > gestartet\n");
    const auto ran = [&marker] { return testsupport::writtenByStartedProgram(marker); };
    openOn("Elbtal", "Sach");
    auto* office = page<insurers::TABGESELL1>("TABGESELL1");
    const testsupport::ScratchFolder clerk("sachbearbeiter");
    const std::string previous = os::setWindowsFolder(clerk.string());
    gui::test::ModalScript script;
    // "Starten" in the path dialog, the boxes the script expects next answering what it asks.
    const auto typedAndStarted = [&] {
        script.expectDialog("DLGSOFTWARE", [&](gui::DialogWindow& d) {
            d.control("SLEDOSPFAD")->setText(program);
            d.runCommand("PSHSTART");
            d.runCommand("PSHOK");
        });
    };
    typedAndStarted();
    script.expectBox(gui::BoxAnswer::Yes, "„" + program + "“");
    office->PSHSOFTWARE();
    EXPECT_EQ(ran(), "original\n");

    const std::function<void()> changes[] = {
        [&] { write(program, "#!/bin/sh\necho geaendert > gestartet\n"); },
        [&] {
            std::filesystem::remove(program);
            std::filesystem::create_symlink(base + "fremd.sh", program);
        },
    };
    for (const std::function<void()>& change : changes) {
        change();
        typedAndStarted();
        script.expectBox(gui::BoxAnswer::No, "geändert, seit es an diesem Arbeitsplatz")
            .expectBox(gui::BoxAnswer::Ok, "wurde nicht gestartet");
        office->PSHSOFTWARE();
        std::filesystem::remove(program);
        write(program, original);
    }
    write(program, "#!/bin/sh\necho geaendert > gestartet\n");
    typedAndStarted();
    script.expectBox(gui::BoxAnswer::Yes, "geändert", [&] { write(program, "#!/bin/sh\n"); })
        .expectBox(gui::BoxAnswer::No, "geändert")
        .expectBox(gui::BoxAnswer::Ok, "wurde nicht gestartet");
    office->PSHSOFTWARE();
    EXPECT_FALSE(std::filesystem::exists(marker));
    // The program as confirmed starts without a word.
    write(program, original);
    typedAndStarted();
    office->PSHSOFTWARE();
    EXPECT_EQ(ran(), "original\n");
    os::setWindowsFolder(previous);
    std::filesystem::remove_all(base);
}

// The contract's premium dialog reaches the path dialog by name with insurer and category: it
// edits that agency record, and says so when there is none.
TEST_F(WindowTest, TheSoftwarePathIsReachedByNameForAnInsurerAndCategory) {
    openOn("Elbtal", "Sach");
    gui::test::ModalScript script;
    script.expectDialog("DLGSOFTWARE", [&](gui::DialogWindow& d) {
        EXPECT_NE(d.caption().find("Elbtal Sach"), std::string::npos) << d.caption();
        d.control("SLEDOSPFAD")->setText("C:\\Tarif\\tarif.exe");
        d.runCommand("PSHOK");
    });
    shell::runDialog("DLGSOFTWARE", nullptr, {rt::Value("Elbtal"), rt::Value("Sach")});
    EXPECT_EQ(agency("Elbtal", "Sach", "DOSPFAD"), "C:\\Tarif\\tarif.exe");
    script.expectBox(gui::BoxAnswer::Ok, "noch keine Verwaltungsdaten");
    EXPECT_EQ(shell::runDialog("DLGSOFTWARE", nullptr, {rt::Value("Nirgendwo"), rt::Value("Sach")}),
              0);
}

// The office page of an insurer with its agency record, as build/screenshots/ keeps it: the
// insurer and the agency's firm in their fields, the password hidden.
TEST_F(WindowTest, TheOfficePageShowsTheInsurerAndItsAgency) {
    DTAGESELL& w = openOn("Elbtal", "Sach");
    auto* office = page<insurers::TABGESELL1>("TABGESELL1");
    ASSERT_NE(office, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(w.caption(), "Gesellschaften");
    EXPECT_EQ(w.selectedTab(), "TABGESELL1");
    EXPECT_EQ(current("GESELL"), "Elbtal");
    EXPECT_EQ(rt::trim(office->control("SLEVSFIRMA1")->text()), "kleine firma ag");
    auto* password = office->control<gui::SingleLineEdit>("SLEVSURLPW");
    EXPECT_TRUE(password->isPassword());
    EXPECT_TRUE(testsupport::screenshot(w, "insurer_window"));
}

// Two clerks on one insurer's agency record: the first has the insurer window open and types
// into a box of a page, the contacts panel or the software path dialog; the second (a table
// server of its own on the folder) saves another box meanwhile. Both boxes are kept. A box both
// changed keeps what was saved first, and the first clerk is told in German what was not saved
// when the window or dialog saves.
void saveAgencyElsewhere(const std::string& folder, const char* field, const std::string& text) {
    dbf::DbServer t;
    ASSERT_TRUE(t.open(folder + "GesellA.dbf"));
    for (t.goTop(); !t.eof(); t.skip(1))
        if (rt::trim(t.fieldGet("GESELL").asString()) == "Elbtal" &&
            rt::trim(t.fieldGet("SPARTE").asString()) == "Sach")
            break;
    ASSERT_FALSE(t.eof());
    ASSERT_TRUE(t.fieldPut(field, rt::Value(text)));
    ASSERT_TRUE(t.commit());
    t.close();
}

// How the first clerk types text into the insurer window: the dialogs it goes through come
// first in the script, then what told() expects; otherSaves runs while the first clerk's record
// is read and not yet saved.
struct InsurerClerk {
    gui::test::ModalScript& script;
    std::function<void()> told;
    std::function<void()> otherSaves;
};
using InsurerTyping = void (*)(insurers::TABGESELL1& office, const std::string& text,
                               const InsurerClerk& clerk);

void typeOnOfficePage(insurers::TABGESELL1& office, const std::string& text,
                      const InsurerClerk& clerk) {
    clerk.told();
    clerk.otherSaves();
    office.control("SLEVSORT")->setText(text);
    office.control("SLEVSORT")->setValueChanged(true);
}

void typeOnContactsPanel(insurers::TABGESELL1& office, const std::string& text,
                         const InsurerClerk& clerk) {
    clerk.told();
    clerk.otherSaves();
    gui::Control* name = office.contacts()->control("ANGEBOT");
    name->setText(text);
    name->setValueChanged(true);
}

void typeSoftwarePath(insurers::TABGESELL1& office, const std::string& text,
                      const InsurerClerk& clerk) {
    clerk.script.expectDialog("DLGSOFTWARE", [&](gui::DialogWindow& d) {
        clerk.otherSaves();
        d.control("SLEDOSPFAD")->setText(text);
        d.runCommand("PSHOK");
    });
    clerk.told();
    office.PSHSOFTWARE();
    // The dialog tells what it could not save when it saves, not the window later.
    EXPECT_EQ(clerk.script.pending(), 0u);
}

struct InsurerTwoClerksCase {
    const char* way;
    InsurerTyping type;
    const char* firstField;
    const char* firstText;
    const char* secondField;
    const char* secondText;
    const char* lostLine;  // the message's line for the input not saved, or nullptr
};

class InsurerTwoClerks : public WindowTest,
                         public ::testing::WithParamInterface<InsurerTwoClerksCase> {};

TEST_P(InsurerTwoClerks, BothChangesAreKeptAndABoxBothChangedIsTold) {
    const InsurerTwoClerksCase& c = GetParam();
    openOn("Elbtal", "Sach");
    auto* office = page<insurers::TABGESELL1>("TABGESELL1");
    gui::test::ModalScript script;
    const InsurerClerk clerk{script,
                             [&] {
                                 if (c.lostLine != nullptr)
                                     script.expectBox(gui::BoxAnswer::Ok, "anderen Arbeitsplatz");
                             },
                             [&] { saveAgencyElsewhere(folder_, c.secondField, c.secondText); }};
    c.type(*office, c.firstText, clerk);
    closeWindow();
    ASSERT_EQ(script.pending(), 0u) << c.way;
    if (c.lostLine != nullptr) {
        const std::string text = script.shown().back().text;
        EXPECT_NE(text.find(c.lostLine), std::string::npos) << text;
    }
    EXPECT_EQ(agency("Elbtal", "Sach", c.secondField), c.secondText) << c.way;
    if (c.lostLine == nullptr) {
        EXPECT_EQ(agency("Elbtal", "Sach", c.firstField), c.firstText) << c.way;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, InsurerTwoClerks,
    ::testing::Values(InsurerTwoClerksCase{"office page", typeOnOfficePage, "VSORT", "Dresden",
                                           "ANGEBOT", "Frau Kurz", nullptr},
                      InsurerTwoClerksCase{"office page, same box", typeOnOfficePage, "VSORT",
                                           "Dresden", "VSORT", "Pirna", "\"Dresden\""},
                      InsurerTwoClerksCase{"contacts panel", typeOnContactsPanel, "ANGEBOT",
                                           "Herr Lang", "VSORT", "Pirna", nullptr},
                      InsurerTwoClerksCase{"contacts panel, same box", typeOnContactsPanel,
                                           "ANGEBOT", "Herr Lang", "ANGEBOT", "Frau Kurz",
                                           "Angebot Ansprechpartner: \"Herr Lang\""},
                      InsurerTwoClerksCase{"software path", typeSoftwarePath, "DOSPFAD",
                                           "C:\\Tarif\\neu.exe", "VSORT", "Pirna", nullptr},
                      InsurerTwoClerksCase{"software path, same box", typeSoftwarePath, "DOSPFAD",
                                           "C:\\Tarif\\neu.exe", "DOSPFAD", "C:\\Tarif\\alt.exe",
                                           "Anwendungs-Pfad: \"C:\\Tarif\\neu.exe\""}));

}  // namespace
