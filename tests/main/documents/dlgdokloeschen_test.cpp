// The delete dialog's removals: the marked row, all rows of an owner and rows up to a day, each
// with and without the other filings; bulk removals only after Yes, owners matched exactly,
// undated rows never "before" a day, and no file touched.

#include "main/documents/dlgdokloeschen.h"

#include <filesystem>
#include <fstream>

#include "platform/gui/checkbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/radiobutton.h"
#include "main/documents/register.h"
#include "tests/main/documents/doctest.h"

namespace {

using documents::DeleteRequest;
using documents::DLGDOKLOESCHEN;

class DokLoeschenTest : public doctest::DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        customer_ = customers_.at(0).number;
        const rt::Date days[] = {rt::makeDate(2026, 1, 5), rt::makeDate(2026, 2, 1),
                                 rt::makeDate(2026, 3, 1), rt::Date()};
        for (std::uint32_t n = 1; n <= 4; ++n)
            addDocument({{"DOKNR", rt::Value(n)},
                         {"ADRESSNR", rt::Value(customer_)},
                         {"GESELL", rt::Value("Harle Leben")},
                         {"VERMITTNR", rt::Value("BT07")},
                         {"DATUM", rt::Value(days[n - 1])},
                         {"ABLAGE", rt::Value("brief.rtf")}});
        // Owners whose keys begin like the ones above, and a row without any owner.
        addDocument({{"DOKNR", rt::Value(5)},
                     {"ADRESSNR", rt::Value(customer_.substr(0, 5))},
                     {"GESELL", rt::Value("Harle Leben AG")},
                     {"VERMITTNR", rt::Value("BT070")},
                     {"DATUM", rt::Value(rt::makeDate(2026, 1, 1))}});
        addDocument({{"DOKNR", rt::Value(6)}});
        // The document lies in the texts folder, where the register names it by its name.
        std::filesystem::create_directories(documents::textsFolder(folders()));
        std::ofstream(letter()) << "{\\rtf1 x}";
        addBroker({{"BETREUNR", rt::Value("BT07")},
                   {"VNAME", rt::Value("Ute")},
                   {"NNAME", rt::Value("Lorenz")}});
    }
    std::unique_ptr<DLGDOKLOESCHEN> open(const DeleteRequest& r) {
        return std::make_unique<DLGDOKLOESCHEN>(nullptr, r, folders());
    }
    DeleteRequest forOwner(const char* kind) const {
        DeleteRequest r;
        r.kind = kind;
        r.customer = customer_;
        r.insurer = "Harle Leben";
        r.betreuer = "BT07";
        return r;
    }
    std::vector<std::uint32_t> present() const {
        std::vector<std::uint32_t> numbers;
        for (std::uint32_t n = 1; n <= 6; ++n)
            if (document(n).present) numbers.push_back(n);
        return numbers;
    }
    std::string letter() const { return documents::textsFolder(folders()) + "brief.rtf"; }
    std::string customer_;
};

TEST_F(DokLoeschenTest, MarkedRowDeletedOrDetached) {
    DeleteRequest r = forOwner("Adress");
    r.rowSelected = true;
    r.number = 2;
    auto detach = open(r);
    EXPECT_FALSE(detach->control("RDBALLE")->isEnabled());
    EXPECT_FALSE(detach->control("RDBDATUM")->isEnabled());
    EXPECT_TRUE(detach->control<gui::RadioButton>("RDBAKTUELL")->isChecked());
    detach->PSHLOESCHEN();
    // Unticked: the customer key only; the row stays under its insurer and Betreuer.
    EXPECT_EQ(document(2).text.at("ADRESSNR"), "");
    EXPECT_EQ(document(2).text.at("GESELL"), "Harle Leben");

    r.number = 3;
    auto remove = open(r);
    remove->control<gui::CheckBox>("CHKABLAGEN")->click();
    remove->PSHLOESCHEN();
    EXPECT_FALSE(document(3).present);
    EXPECT_TRUE(std::ifstream(letter()).good());  // the file stays
}

TEST_F(DokLoeschenTest, AllDocumentsOfAnOwnerAfterYesOnly) {
    struct Case {
        const char* kind;
        bool everywhere;
        const char* question;
    };
    const Case cases[] = {
        {"Adress", true, "alle Dokumente des Kunden\r\n"},
        {"Gesell", false, "alle Dokumente zur Gesellschaft\r\nHarle Leben löschen?"},
        {"Vermitt", true, "alle Dokumente zum Betreuer\r\nBT07 Ute Lorenz\r\neinschließlich"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        gui::test::ModalScript script;
        auto no = open(forOwner(c.kind));
        EXPECT_EQ(no->control("RDBALLE")->isEnabled(), true);
        if (c.everywhere) no->control<gui::CheckBox>("CHKABLAGEN")->click();
        script.expectBox(gui::BoxAnswer::No, c.question);
        no->PSHLOESCHEN();
        EXPECT_EQ(present().size(), 6u);
        EXPECT_EQ(no->removed(), 0);
        EXPECT_EQ(script.shown().back().buttons, gui::BoxButtons::YesNo);
    }
    gui::test::ModalScript script;
    auto yes = open(forOwner("Gesell"));
    script.expectBox(gui::BoxAnswer::Yes, "Harle Leben");
    yes->PSHLOESCHEN();
    EXPECT_EQ(yes->removed(), 4);
    // "Harle Leben AG" begins with the key but is another insurer: it keeps its row.
    EXPECT_EQ(document(5).text.at("GESELL"), "Harle Leben AG");
    for (std::uint32_t n = 1; n <= 4; ++n) EXPECT_EQ(document(n).text.at("GESELL"), "");
}

TEST_F(DokLoeschenTest, AnEmptyOwnerKeyRemovesNothing) {
    DeleteRequest r = forOwner("Adress");
    r.customer = "  ";
    auto dialog = open(r);
    dialog->control<gui::CheckBox>("CHKABLAGEN")->click();
    dialog->PSHLOESCHEN();  // no question: nothing to remove
    EXPECT_EQ(present().size(), 6u);
}

TEST_F(DokLoeschenTest, UpToADayKeepsUndatedRows) {
    gui::test::ModalScript script;
    auto dialog = open(forOwner("Vermitt"));
    dialog->control<gui::RadioButton>("RDBDATUM")->click();
    EXPECT_TRUE(dialog->control("SLEDOKDATUM")->isEnabled());
    dialog->control("SLEDOKDATUM")->setText("01.02.2026");
    dialog->control<gui::CheckBox>("CHKABLAGEN")->click();
    EXPECT_FALSE(dialog->control("SLEDOKDATUM")->isEnabled());  // still used
    script.expectBox(gui::BoxAnswer::Yes, "bis einschließlich 01.02.2026");
    dialog->PSHLOESCHEN();
    EXPECT_EQ(present(), (std::vector<std::uint32_t>{3, 4, 5, 6}));

    // An empty date removes nothing and says so.
    auto empty = open(forOwner("Vermitt"));
    empty->control<gui::RadioButton>("RDBDATUM")->click();
    script.expectBox(gui::BoxAnswer::Ok, "gültiges Datum");
    empty->PSHLOESCHEN();
    EXPECT_FALSE(empty->isEnded());
    EXPECT_EQ(present(), (std::vector<std::uint32_t>{3, 4, 5, 6}));
}

}  // namespace
