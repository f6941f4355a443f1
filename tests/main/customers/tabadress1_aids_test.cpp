// The field aids of the address page in the real customer window: the lookup lists with their
// maintenance and input width, the profession code, the salutation rules, the address filter,
// the advertising-mail box and the birth-date check.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/dlgdatentabelle.h"
#include "framework/mendata.h"
#include "main/customers/dtaadress.h"
#include "main/customers/tabadress1.h"
#include "main/shell/globalstore.h"
#include "main/shell/sharedlists.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/menu.h"
#include "platform/gui/toolbar.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/strings.h"
#include "tests/main/customers/custtables.h"
#include "tests/main/customers/customertest.h"
#include "tests/support/press.h"
#include "tests/support/typing.h"

namespace {

using custtest::CustomerTest;

class AddressAids : public CustomerTest {
protected:
    gui::ComboBox& box(const char* name) const { return *page().control<gui::ComboBox>(name); }
    std::vector<std::string> items(const char* name) const {
        std::vector<std::string> out;
        out.reserve(static_cast<std::size_t>(box(name).itemCount()));
        for (int i = 0; i < box(name).itemCount(); ++i) out.push_back(box(name).itemText(i));
        return out;
    }
    void choose(const char* name, const std::string& text) {
        const int position = box(name).findItem(text);
        ASSERT_GE(position, 0) << text;
        box(name).chooseItem(position);
    }
    void addRows(const char* table, const char* index, const std::vector<std::string>& rows) {
        dbf::DbServer s;
        custtest::Tables::open(s, file(table), file(index));
        for (const std::string& r : rows) custtest::appendRow(s, {{"TABINHALT", r}});
    }
    // Writes a field of a record before the window opens (as another workstation would).
    void preset(std::uint32_t record, const char* name, const std::string& text) {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(file("Adressen.dbf")));
        s.goTo(record);
        ASSERT_TRUE(s.rlock());
        s.fieldPut(name, rt::Value(text));
        s.commit();
        s.unlock();
    }
    int inputWidth(const char* name) const {
        const gui::ComboBox& combo = box(name);
        return combo.isEditable() ? combo.maxLength() : -1;
    }
};

TEST_F(AddressAids, TitlesAndOriginsAreListedAndMaintainedFromThePage) {
    build(4);
    addRows("TabTitel.DBF", "TabTitel.NTX", {"Prof.", "Dr."});
    addRows("TabUrsp.DBF", "TabUrsp.NTX", {"Messe", "Empfehlung"});
    openWindow();
    EXPECT_EQ(items("TITEL"), (std::vector<std::string>{" ", "Dr.", "Prof."}));
    EXPECT_EQ(items("URSPRUNG"), (std::vector<std::string>{" ", "Empfehlung", "Messe"}));
    box("TITEL").setText("Prof.");

    page().runCommand("PSHTITEL");
    fw::DLGDATENTABELLE* dialog = nullptr;
    for (gui::Window* w : page().children())
        if (auto* d = dynamic_cast<fw::DLGDATENTABELLE*>(w)) dialog = d;
    ASSERT_NE(dialog, nullptr);
    dialog->PSHNEU();
    dialog->control("SLEEINGABE")->setText("Dipl.-Kfm.");
    dialog->PSHOK();  // saves the entry
    dialog->PSHOK();  // closes and refills the page's list
    EXPECT_EQ(items("TITEL"), (std::vector<std::string>{" ", "Dipl.-Kfm.", "Dr.", "Prof."}));
    EXPECT_EQ(box("TITEL").text(), "Prof.");
}

// Titles have 25 characters in the lookup table, 17 in the selection table: typing stops at the
// width of the field the page writes, instead of the text being cut when stored.
TEST_F(AddressAids, LookupInputStopsAtTheWidthOfTheTargetField) {
    build(4, /*selection=*/true);
    openWindow();
    for (const char* name : {"TITEL", "URSPRUNG"}) {
        const auto spec = window_->DB()->fieldInfo(window_->DB()->fieldPos(name));
        ASSERT_TRUE(spec.has_value());
        EXPECT_EQ(inputWidth(name), spec->length) << name;
    }
    closeWindow();
    openWindow(/*selection=*/true);
    EXPECT_EQ(inputWidth("TITEL"), 17);
    // A longer title the program puts in (a list entry of 25) stays whole in the box, and the
    // page refuses to store it in words naming the box rather than cutting it.
    box("TITEL").setText("Univ.-Prof. Dr. Dr. h.c. X");
    EXPECT_EQ(box("TITEL").text(), "Univ.-Prof. Dr. Dr. h.c. X");
    box("TITEL").setValueChanged(true);
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "ist zu lang: er hat 26 Zeichen.\r\nEs sind höchstens 17");
    EXPECT_FALSE(page().writeControl(box("TITEL")));
}

// The "..." beside Titel as a clerk uses it: a title longer than the table's 25 characters is
// cut with a word, a character no table holds is refused by name before anything is appended,
// and the corrected entry is the one row the table gains.
TEST_F(AddressAids, TheTitleListTakesAnEntryWholeOrRefusesItWithoutARow) {
    build(4);
    addRows("TabTitel.DBF", "TabTitel.NTX", {"Dr."});
    openWindow();
    page().control<gui::PushButton>("PSHTITEL")->click();
    fw::DLGDATENTABELLE* dialog = nullptr;
    for (gui::Window* w : page().children())
        if (auto* d = dynamic_cast<fw::DLGDATENTABELLE*>(w)) dialog = d;
    ASSERT_NE(dialog, nullptr);
    const auto stored = [this] {
        std::vector<std::string> rows;
        dbf::DbServer s;
        EXPECT_TRUE(s.open(file("TabTitel.DBF")));
        for (std::uint32_t r = 1; r <= s.lastRec(); ++r) {
            s.goTo(r);
            rows.push_back((s.deleted() ? "*" : "") + rt::rtrim(s.fieldText("TABINHALT")));
        }
        return rows;
    };

    const std::string longTitle = "Univ.-Prof. Dr. Dr. h.c. mult. Dipl.-Ing. (FH).";  // 47
    ASSERT_EQ(longTitle.size(), 47u);
    QApplication::clipboard()->setText(QString::fromStdString(longTitle));
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "ersten 25 Zeichen")
        .expectBox(gui::BoxAnswer::Ok, "Das Zeichen „Ł“ kann in der Tabelle");
    testsupport::press(*dialog, "PSHNEU");
    testsupport::typeInto(*dialog, "SLEEINGABE", "^V");
    EXPECT_EQ(dialog->control("SLEEINGABE")->text(), longTitle.substr(0, 25));
    testsupport::typeInto(*dialog, "SLEEINGABE", "^A");
    testsupport::typeInto(*dialog, "SLEEINGABE", "Mag. – Łódź");
    testsupport::press(*dialog, "PSHOK");
    EXPECT_EQ(stored(), (std::vector<std::string>{"Dr."})) << "a refused entry appends no row";
    EXPECT_EQ(dialog->LNEU(), 1);
    EXPECT_EQ(dialog->control("SLEEINGABE")->text(), "Mag. - Łódź");

    testsupport::typeInto(*dialog, "SLEEINGABE", "^A");
    testsupport::typeInto(*dialog, "SLEEINGABE", "Mag. - Lodz");
    testsupport::press(*dialog, "PSHOK");
    EXPECT_EQ(stored(), (std::vector<std::string>{"Dr.", "Mag. - Lodz"}));
    EXPECT_EQ(dialog->LNEU(), 0);
    testsupport::press(*dialog, "PSHOK");
    EXPECT_EQ(items("TITEL"), (std::vector<std::string>{" ", "Dr.", "Mag. - Lodz"}));
}

TEST_F(AddressAids, StatusChoicesDeriveTheProfessionCode) {
    build(4);
    preset(2, "BSTATUS1", "Student");
    openWindow();
    dbf::DbServer& db = *window_->DB();

    choose("BSTATUS1", "Mediziner");
    EXPECT_EQ(items("BSTATUS2"), BERUFEG);
    EXPECT_EQ(db.fieldGet("BSTATUS1").asString().substr(0, 9), "Mediziner");
    EXPECT_EQ(page().professionCode(), "G");
    choose("BSTATUS2", "Zahnarzt angest.");
    EXPECT_EQ(rt::trim(db.fieldGet("BERUFNR").asString()), "GD");

    // A group without subdivisions keeps the list it had; a choice of status A clears status B.
    choose("BSTATUS1", "Angestellter");
    EXPECT_EQ(items("BSTATUS2"), BERUFEG);
    EXPECT_EQ(rt::trim(db.fieldGet("BSTATUS2").asString()), "");

    choose("BSTATUS1", "Hausfrau");
    EXPECT_EQ(rt::trim(db.fieldGet("BERUFNR").asString()), "H");

    // The next record's status A brings its own status-B list.
    choose("BSTATUS1", "Beamter");
    window_->runCommand("SKIPNEXT");
    EXPECT_EQ(page().control("TXTINFO")->text(), "200002");
    EXPECT_EQ(box("BSTATUS1").text(), "Student");
    EXPECT_EQ(items("BSTATUS2"), BERUFEJ);
    EXPECT_EQ(field("200001", "BSTATUS1"), "Beamter");
}

TEST_F(AddressAids, FirmSalutationIsRefusedWhileFamilyDataAreRecordedElseSwitchesTheLayout) {
    build(4);
    openWindow();  // customer 200001: married, spouse and children
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Achtung! Der Familienstand ist gefüllt!");
        choose("ANREDE", "Firma");
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].title, "QUENDOR");
    }
    EXPECT_TRUE(page().control("TITEL")->isEnabled());
    EXPECT_EQ(page().control("TXTVNAME")->text(), "Vorname:");

    dbf::DbServer& db = *window_->DB();
    for (const char* name : {"FMST", "EHEGATTE", "KIND1"}) db.fieldPut(name, rt::Value(""));
    choose("ANREDE", "An");
    EXPECT_FALSE(page().control("TITEL")->isEnabled());
    EXPECT_EQ(page().control("TXTVNAME")->text(), "Firma1:");
    EXPECT_EQ(db.fieldGet("ANREDE").asString().substr(0, 2), "An");

    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok,
                     "Achtung! Erfassen Sie den Mann auf dieser Seite und "
                     "die Ehefrau unter Familie.");
    choose("ANREDE", "Eheleute");
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(page().control("TXTVNAME")->text(), "Vorname:");
}

TEST_F(AddressAids, FilterListSetsAndClearsTheFilterWithItsMenuItem) {
    build(9);
    const std::string town = customers_[0].ort;
    int inTown = 0;
    for (const auto& c : customers_) inTown += c.ort == town ? 1 : 0;
    {
        dbf::DbServer f;
        ASSERT_TRUE(f.open(file("Filter.dbf")));
        custtest::appendRow(
            f, {{"BEZ", "Ortsfilter"}, {"FILTER1", "ORT = '" + town + "'"}, {"SELECT", "T"}});
        custtest::appendRow(f,
                            {{"BEZ", "Niemand"}, {"FILTER1", "ORT = 'Atlantis'"}, {"SELECT", "T"}});
    }
    openWindow();
    gui::Menu* menu = window_->menu();
    ASSERT_NE(menu, nullptr);

    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok,
                     "Filter:  Ortsfilter  " + std::to_string(inTown) + "  Einträge vorhanden !");
    choose("CMBFILTER", "Ortsfilter");
    EXPECT_EQ(page().NFILTERS(), inTown);
    EXPECT_TRUE(menu->isItemChecked(fw::mendata::DATEIFILTER));
    ASSERT_NE(menu->toolBar(), nullptr);
    EXPECT_TRUE(menu->toolBar()->isItemPressed(fw::mendata::DATEIFILTER));
    EXPECT_EQ(box("CMBFILTER").text(), "Ortsfilter");

    script.expectBox(gui::BoxAnswer::Ok, "Filter:  Niemand  keine Einträge vorhanden !");
    choose("CMBFILTER", "Niemand");
    EXPECT_FALSE(menu->isItemChecked(fw::mendata::DATEIFILTER));
    EXPECT_FALSE(menu->toolBar()->isItemPressed(fw::mendata::DATEIFILTER));
    // The list is put back on "all records" (by its item: the edit shows the choice until the
    // user's selection has ended).
    EXPECT_EQ(box("CMBFILTER").currentItem(), box("CMBFILTER").findItem(" alle Datensätze"));
    EXPECT_EQ(page().NFILTERS(), 9);
    EXPECT_EQ(script.shown().size(), 2u);
    // A customer another workstation adds meanwhile is counted by the next print choice.
    {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(file("Adressen.dbf")));
        for (const char* index :
             {"Adressnr.ntx", "Adrename.ntx", "Adresort.ntx", "Adresplz.ntx", "Adresstr.ntx"})
            ASSERT_TRUE(s.setIndex(file(index))) << index;
        custtest::appendRow(s, {{"ADRESSNR", "900001"}, {"NNAME", "Neumann"}});
    }
    EXPECT_EQ(page().NFILTERS(), 10);
}

TEST_F(AddressAids, AdvertisingMailBoxAndBirthDateCheck) {
    build(4);
    openWindow();
    dbf::DbServer& db = *window_->DB();
    auto* mail = page().control<gui::CheckBox>("WERBEMAIL");
    const bool before = mail->isChecked();
    mail->click();
    EXPECT_EQ(db.fieldGet("WERBEMAIL").asLogic(), !before);
    EXPECT_EQ(mail->textColor(), !before ? gui::colors::red : gui::colors::black);

    // The clock stands at 17.03.2026.
    gui::Control* date = page().control("GEBDAT");
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"17.03.2026", true},
                 {"18.03.2026", false},
                 {"01.01.1890", true},
                 {"31.12.1889", false},
                 {"  .  .    ", true}};
    for (const auto& c : cases) {
        gui::test::ModalScript script;
        if (!c.accepted)
            script.expectBox(gui::BoxAnswer::Ok,
                             "Bitte überprüfen Sie das eingegebene "
                             "Geburtsdatum!");
        date->setText(c.text);
        page().EDITFOCUSCHANGE({date, false});
        EXPECT_EQ(script.shown().size(), c.accepted ? 0u : 1u) << c.text;
        if (!c.accepted) {
            EXPECT_EQ(script.shown()[0].title, "Hinweis");
            EXPECT_EQ(date->text(), c.text);
        }
    }
}

TEST_F(AddressAids, ChoosingAContactPersonMarksItForTheFirm) {
    build(10);
    GETSETGLOBAL("GESELLADRESSNR", "200005");  // row 4: a firm with contacts
    openWindow();
    ASSERT_GE(customers_[4].contacts, 2);
    gui::ComboBox& list = box("CMBGF");
    ASSERT_EQ(list.itemCount(), 1 + customers_[4].contacts);
    const std::string second = list.itemText(2);
    list.chooseItem(2);
    const auto gf = GETSETGLOBAL("GF").asArray();
    ASSERT_NE(gf, nullptr);
    ASSERT_EQ(gf->size(), std::size_t(1 + customers_[4].contacts));
    EXPECT_EQ((*gf)[1].asString()[0], ' ');
    EXPECT_EQ((*gf)[2].asString(), "X200005" + second);
}

}  // namespace
