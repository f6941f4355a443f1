// The quick search through the main window over the shared test data: the dialog's groups,
// the three endings of a search (one hit opens the record's window, several go to the result
// window, none says so and leaves the hand-over flag alone), and the result window's sorting
// and hand-over of customers, contracts (the contract page opens the contract), insurers and
// account managers.

#include <QApplication>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/tabstandard.h"
#include "main/contracts/tabvertraege.h"
#include "main/customers/dtaadress.h"
#include "main/search/dlgschnellsuche.h"
#include "main/search/dtaschnellsucheauswahl.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/winshell.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/column.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/main/contracts/contractwindowtest.h"
#include "tests/support/formcheck.h"
#include "tests/support/screenshot.h"

namespace {

using search::DLGSCHNELLSUCHE;
using search::DTASCHNELLSUCHEAUSWAHL;

const char* const kAllFields[] = {
    "SLEPKNACHNAME", "SLEPKKDNR",     "SLEPKPLZ",          "SLEPKORT",       "SLEFKNAME12",
    "SLEFKANSP",     "SLEVTGVNR",     "SLEVTGORT",         "SLESCHADENNR",   "SLEINTSCHADENNR",
    "SLEGESELLNAME", "SLEGESELLANSP", "SLEGESELLBETREUER", "SLEBETRNACHNAME"};

class QuickSearchWindows : public ctrtest::ContractWindowTest {
protected:
    void SetUp() override {
        ContractWindowTest::SetUp();
        build(12, 3, 40);
        testdata::appendContracts(folder_, {{{"ADRESSNR", "200003"},
                                             {"NNAME", "Schäfer"},
                                             {"V_NR", 501},
                                             {"VERSSPARTE", "Kraftfahrt"},
                                             {"VERSNR", "KF-501"},
                                             {"ORT_S_FZKZ", "B-QS 77"}}});
        dbf::DbServer details;
        ASSERT_TRUE(details.open(folder_ + "GesellA.dbf", false));
        ASSERT_TRUE(details.setIndex(folder_ + "GesellA.ntx"));
        for (const char* category : {"Sach", "LV"}) {
            ASSERT_TRUE(details.append());
            details.fieldPut("GESELL", "Elbtal");
            details.fieldPut("SPARTE", category);
        }
        ASSERT_TRUE(details.commit());
        details.close();
        for (const char* cls : {"DTAGESELL", "DTAVERMITTLER"}) {
            shell::registerWindowClass(cls, [this, cls](gui::Window&, const shell::Arguments& a) {
                opened_.push_back(std::string(cls) + " " +
                                  rt::ntrim(a.empty() ? 0 : a[0].asNumber(), 0));
                return static_cast<gui::Window*>(nullptr);
            });
        }
        search::registerQuickSearch();
        main_ = std::make_unique<WINSHELL>(nullptr, false);
    }
    void TearDown() override {
        for (const char* cls : {"DTASCHNELLSUCHEAUSWAHL", "DTAADRESS"})
            for (int i = 0; i < 3; ++i)
                if (gui::Window* w = main_->FINDCHILDCLASS(cls)) w->destroy();
        // The search may have ended and gone with its window (a search that found hits):
        // only a dialog still among the main window's children is there to be destroyed.
        const std::vector<gui::Window*> open = main_->children();
        if (dialog_ != nullptr && std::find(open.begin(), open.end(), dialog_) != open.end() &&
            !dialog_->isDestroyed())
            dialog_->destroy();
        QApplication::processEvents();
        main_.reset();
        shell::clearServiceRegistry();
        ContractWindowTest::TearDown();
    }

    // The quick search as the main window's command opens it.
    DLGSCHNELLSUCHE& openSearch() {
        main_->DATEISCHNELLSUCHE();
        dialog_ = nullptr;
        for (gui::Window* child : main_->children())
            if (auto* d = dynamic_cast<DLGSCHNELLSUCHE*>(child); d && !d->isDestroyed())
                dialog_ = d;
        EXPECT_NE(dialog_, nullptr);
        return *dialog_;
    }
    void type(const char* field, const char* text) {
        dialog_->control<gui::SingleLineEdit>(field)->setText(text);
    }
    void search() { dialog_->control<gui::PushButton>("PSHSUCHEN")->click(); }
    DTASCHNELLSUCHEAUSWAHL* results() const {
        return dynamic_cast<DTASCHNELLSUCHEAUSWAHL*>(
            main_->FINDCHILDCLASS("DTASCHNELLSUCHEAUSWAHL"));
    }
    DTAADRESS* customerWindow() const {
        return dynamic_cast<DTAADRESS*>(main_->FINDCHILDCLASS("DTAADRESS"));
    }
    std::string shownCustomer() const {
        DTAADRESS* w = customerWindow();
        return w == nullptr ? std::string() : rt::trim(w->DB()->fieldGet("ADRESSNR").asString());
    }
    static std::vector<std::string> column(grid::Browser& b, int n) {
        std::vector<std::string> values;
        for (int r = 1; r <= b.rowCount(); ++r) values.push_back(rt::alltrim(b.cellText(r, n)));
        return values;
    }
    void screenshot(gui::Window& window, const char* name) {
        QApplication::processEvents();
        EXPECT_TRUE(testsupport::screenshot(window, name));
    }

    std::unique_ptr<WINSHELL> main_;
    DLGSCHNELLSUCHE* dialog_ = nullptr;
    std::vector<std::string> opened_;
};

// Typing into one group locks the others until "&Verwerfen"; the first filled field of the
// group is the criterion (the place before the postcode); a field of blanks counts as empty.
TEST_F(QuickSearchWindows, GroupsLockEachOtherAndTheFirstFilledFieldIsSearched) {
    EXPECT_TRUE(main_->commandAvailable("DATEISCHNELLSUCHE"));
    EXPECT_TRUE(main_->commandAvailable("SCHNELLSUCHEAUSWAHL"));
    DLGSCHNELLSUCHE& d = openSearch();
    EXPECT_EQ(d.caption(), "Tarvik - Schnellsuche");
    EXPECT_FALSE(d.control("PSHSUCHEN")->isEnabled());
    for (const char* f : kAllFields) EXPECT_TRUE(d.control(f)->isEnabled()) << f;

    type("SLEPKPLZ", "50667");
    type("SLEPKORT", "Köln");
    EXPECT_EQ(d.topic(), "PK");
    EXPECT_EQ(d.criterion(), search::QuickCriterion::PKORT);
    EXPECT_EQ(d.searchText(), "Köln");
    EXPECT_TRUE(d.control("PSHSUCHEN")->isEnabled());
    EXPECT_TRUE(d.control("SLEPKNACHNAME")->isEnabled());
    for (const char* f : {"SLEFKNAME12", "SLEVTGORT", "SLEGESELLANSP", "SLEBETRNACHNAME"})
        EXPECT_FALSE(d.control(f)->isEnabled()) << f;

    type("SLEPKORT", "   ");
    EXPECT_EQ(d.criterion(), search::QuickCriterion::PKPLZ);
    type("SLEPKPLZ", "");
    EXPECT_FALSE(d.control("PSHSUCHEN")->isEnabled());
    EXPECT_FALSE(d.control("SLEVTGVNR")->isEnabled());

    d.control<gui::PushButton>("PSHVERWERFEN")->click();
    for (const char* f : kAllFields) {
        EXPECT_TRUE(d.control(f)->isEnabled()) << f;
        EXPECT_EQ(rt::alltrim(d.control<gui::SingleLineEdit>(f)->text()), "") << f;
    }
    EXPECT_FALSE(d.control("PSHSUCHEN")->isEnabled());
    EXPECT_EQ(d.control<gui::SingleLineEdit>("SLEPKKDNR")->picture(), "999999");
    EXPECT_EQ(d.control<gui::SingleLineEdit>("SLEPKPLZ")->picture(), "99999");
}

// One hit opens the customer window on it, in name order, and the dialog closes; the surname
// is found whatever case its umlaut is typed in.
TEST_F(QuickSearchWindows, OneHitOpensTheCustomerWindowOnIt) {
    for (const char* typed : {"kÖhler", "KöH"}) {
        openSearch();
        type("SLEPKNACHNAME", typed);
        search();
        EXPECT_TRUE(dialog_->isDestroyed()) << typed;
        ASSERT_NE(customerWindow(), nullptr) << typed;
        EXPECT_EQ(shownCustomer(), "200009") << typed;
        EXPECT_EQ(customerWindow()->DB()->order(), 2);
        EXPECT_EQ(SCHNELLSUCHEADRESSE, 0);
        customerWindow()->destroy();
        QApplication::processEvents();
    }
}

// Nothing found: the message names what was sought, the dialog stays as it was, and neither
// the hand-over flag nor the customer number is touched.
TEST_F(QuickSearchWindows, NoHitSaysSoAndHandsNothingOver) {
    GETSETGLOBAL("GESELLADRESSNR", "200002");
    DLGSCHNELLSUCHE& d = openSearch();
    type("SLEPKNACHNAME", " zander ");
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok,
                         "Der von Ihnen gesuchte Nachname «zander» wurde nicht gefunden!");
        search();
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].title, "Hinweis zur Suche...");
    }
    EXPECT_FALSE(d.isDestroyed());
    EXPECT_TRUE(d.control("PSHSUCHEN")->isEnabled());
    EXPECT_FALSE(d.control("SLEVTGVNR")->isEnabled());
    EXPECT_EQ(SCHNELLSUCHEADRESSE, 0);
    EXPECT_EQ(GETSETGLOBAL("GESELLADRESSNR").asString(), "200002");
    EXPECT_EQ(customerWindow(), nullptr);
    EXPECT_EQ(results(), nullptr);
}

// Several customers go to the result window, which lists them by surname; the row chosen
// there opens in the customer window.
TEST_F(QuickSearchWindows, SeveralHitsAreListedAndTheChosenCustomerOpens) {
    DLGSCHNELLSUCHE& d = openSearch();
    type("SLEPKNACHNAME", "müller");
    search();
    EXPECT_TRUE(d.isDestroyed());
    DTASCHNELLSUCHEAUSWAHL* list = results();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->caption(), "Tarvik-Schnellsuche");
    EXPECT_EQ(list->control("TXTTREFFER")->text(), "Es wurden 2 Einträge gefunden!");
    EXPECT_EQ(list->control("GRPAUSWAHL")->text(), "Nachname = 'müller'");
    grid::Browser& b = *list->browser();
    ASSERT_EQ(b.rowCount(), 2);
    std::vector<std::string> numbers = column(b, 1);
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<std::string>{"200001", "200002"}));
    EXPECT_EQ(column(b, 3), (std::vector<std::string>{"Müller", "Müller"}));
    EXPECT_EQ(b.GetOpenColumn(1)->Caption(), "Adress-\nNummer:");
    EXPECT_EQ(SCHNELLSUCHEADRESSE, 0);

    ASSERT_TRUE(b.SetCurrentRow(2));
    const std::string chosen = rt::alltrim(b.cellText(2, 1));
    list->CELLDOUBLECLICK({&b, 2, 3});
    EXPECT_TRUE(list->isDestroyed());
    EXPECT_EQ(shownCustomer(), chosen);
    EXPECT_EQ(customerWindow()->DB()->order(), 2);
}

// A hit's whole name shows: the surname column is as wide as the longest name it lists.
TEST_F(QuickSearchWindows, AHitsLongNameShowsWhole) {
    const std::string whole = "Müller-Lüdenscheidt-Wolkenstein";
    testdata::renameCustomer(folder_, "200001", whole);
    openSearch();
    type("SLEPKNACHNAME", "müller");
    search();
    DTASCHNELLSUCHEAUSWAHL* list = results();
    ASSERT_NE(list, nullptr);
    grid::Browser& b = *list->browser();
    ASSERT_EQ(b.rowCount(), 2);
    const std::vector<std::string> names = column(b, 3);
    EXPECT_NE(std::find(names.begin(), names.end(), whole), names.end());
    for (const gui::test::Misfit& m : gui::test::misfits(*list))
        ADD_FAILURE() << gui::test::describe("DTASCHNELLSUCHEAUSWAHL", m);
}

// A place/plate hit is listed even alone; "&Gehe zu" opens the customer on the contract page,
// which opens that contract once.
TEST_F(QuickSearchWindows, PlateHitOpensTheContractOnTheContractPage) {
    openSearch();
    type("SLEVTGORT", "b-qs");
    search();
    DTASCHNELLSUCHEAUSWAHL* list = results();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->control("TXTTREFFER")->text(), "Es wurden 1 Einträge gefunden!");
    EXPECT_EQ(column(*list->browser(), 8), std::vector<std::string>{"B-QS 77"});
    int opened = 0;
    {
        gui::test::ModalScript script;
        script.expectDialog("DLGTABVERTRAEGE", [&](gui::DialogWindow& dialog) {
            auto* page = dynamic_cast<contracts::TABVERTRAEGE*>(
                customerWindow()->TABCONTROL().GETPAGESYM("TABVERTRAEGE"));
            ASSERT_NE(page, nullptr);
            opened = page->markedContract();
            dialog.endDialog(0);
        });
        list->control<gui::PushButton>("PSHGEHEZU")->click();
    }
    EXPECT_EQ(opened, 501);
    EXPECT_EQ(SCHNELLSUCHEVERTRAG, 0);
    EXPECT_EQ(shownCustomer(), "200003");
    EXPECT_EQ(customerWindow()->selectedTab(), "TABVERTRAEGE");
}

// A claim number found leads to the claim: the customer's contract page marks the claim's
// contract in its list and shows that claim in the contract's claims, not the contract's first.
TEST_F(QuickSearchWindows, AClaimNumberMarksItsContractAndShowsTheClaim) {
    {
        dbf::DbServer claims;
        ASSERT_TRUE(claims.open(folder_ + "Schaden.dbf", false));
        for (const char* index : {"Schaden.ntx", "Schaden2.ntx"})
            ASSERT_TRUE(claims.setIndex(folder_ + index));
        for (const int number : {1, 2}) {
            ASSERT_TRUE(claims.append());
            claims.fieldPut("ADRESSNR", "200003");
            claims.fieldPut("NNAME", "Schäfer");
            claims.fieldPut("V_NR", rt::Value(501));
            claims.fieldPut("SCHADZAHL", rt::Value(number));
            claims.fieldPut("VERSSPARTE", "Kraftfahrt");
            claims.fieldPut("SCHADENNR", "S-77-" + std::to_string(number));
        }
        ASSERT_TRUE(claims.commit());
    }
    openSearch();
    type("SLESCHADENNR", "s-77-2");
    int marked = 0;
    std::string shownClaim;
    {
        gui::test::ModalScript script;
        script.expectDialog("DLGTABSCHADEN", [&](gui::DialogWindow& dialog) {
            auto* page = dynamic_cast<contracts::TABVERTRAEGE*>(
                customerWindow()->TABCONTROL().GETPAGESYM("TABVERTRAEGE"));
            ASSERT_NE(page, nullptr);
            marked = page->markedContract();
            const int row = page->listView().selectedRow();
            EXPECT_GE(row, 0) << "the contract marked in the list";
            for (gui::Window* child : dialog.children())
                if (gui::Control* c = child->control("CMBSCHADZAHL")) shownClaim = c->text();
            dialog.endDialog(0);
        });
        search();
    }
    EXPECT_EQ(marked, 501);
    EXPECT_EQ(rt::trim(shownClaim), "2. Schaden");
    EXPECT_EQ(SCHNELLSUCHEVERTRAG, 0);
    EXPECT_EQ(SCHNELLSUCHESCHADEN, 0);
    EXPECT_EQ(customerWindow()->selectedTab(), "TABVERTRAEGE");
}

// A customer window open already on its address page turns to the contract page, which opens
// the chosen contract of the customer handed over.
TEST_F(QuickSearchWindows, PlateHitTurnsAnOpenCustomerWindowToTheContract) {
    GETSETGLOBAL("GESELLADRESSNR", "200001");
    main_->DATEIADRESSEN(rt::Value(1));
    ASSERT_NE(customerWindow(), nullptr);
    EXPECT_EQ(customerWindow()->selectedTab(), "TABADRESS1");
    openSearch();
    type("SLEVTGORT", "B-QS 7");
    search();
    ASSERT_NE(results(), nullptr);
    int opened = 0;
    {
        gui::test::ModalScript script;
        script.expectDialog("DLGTABVERTRAEGE", [&](gui::DialogWindow& dialog) {
            auto* page = dynamic_cast<contracts::TABVERTRAEGE*>(
                customerWindow()->TABCONTROL().GETPAGESYM("TABVERTRAEGE"));
            ASSERT_NE(page, nullptr);
            opened = page->markedContract();
            dialog.endDialog(0);
        });
        results()->PSHGEHEZU();
    }
    EXPECT_EQ(opened, 501);
    EXPECT_EQ(SCHNELLSUCHEVERTRAG, 0);
    EXPECT_EQ(shownCustomer(), "200003");
    EXPECT_EQ(customerWindow()->selectedTab(), "TABVERTRAEGE");
}

// Insurer hits go to the insurer window, a single account manager straight to the broker
// window, each with its key in the value store as stored.
TEST_F(QuickSearchWindows, InsurersAndAccountManagersOpenTheirWindows) {
    openSearch();
    type("SLEGESELLNAME", "elb");
    search();
    DTASCHNELLSUCHEAUSWAHL* list = results();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(column(*list->browser(), 2), (std::vector<std::string>{"LV", "Sach"}));
    list->PSHGEHEZU();
    EXPECT_EQ(GETSETGLOBAL("GESELLSCHAFT").asString(), rt::padR("Elbtal", 15));

    openSearch();
    type("SLEBETRNACHNAME", "HÄBER");
    search();
    EXPECT_EQ(GETSETGLOBAL("VERMITTLERADRESSE").asString(), rt::padR("V100", 10));
    EXPECT_EQ(opened_, (std::vector<std::string>{"DTAGESELL 1", "DTAVERMITTLER 1"}));
    EXPECT_EQ(customerWindow(), nullptr);
}

// The result window over a small hit list: a caption that sorts orders ascending and takes
// the sort colour, one that does not sort changes nothing; rows stay shaded alternately; the
// window grows with its grid and keeps its buttons at the lower right.
TEST_F(QuickSearchWindows, ResultWindowSortsByCaptionAndFollowsItsSize) {
    const auto row = [](double rec, const char* nr, const char* anrede, const char* name,
                        const char* plz) {
        return rt::Value::array({rec, nr, anrede, name, "Vorname", "Straße 1", plz, "Ort"});
    };
    const rt::Value hits = rt::Value::array({row(1, "200001", "Herr", "Weiß", "80331"),
                                             row(2, "200002", "Frau", "Braun", "50667"),
                                             row(3, "200003", "Herr", "Anker", "90402")});
    // A window of its own on the desktop (the main window is not shown here), so that its
    // frame really changes size.
    auto* list = new DTASCHNELLSUCHEAUSWAHL(
        nullptr, rt::Value(rt::Symbol("PK")), rt::Value(rt::Symbol("PKNACHNAME")), "a",
        search::columnArray(search::QuickCriterion::PKNACHNAME), hits);
    list->deleteWhenDestroyed();
    list->show();
    grid::Browser& b = *list->browser();
    const auto color = [&b](int n) { return b.GetOpenColumn(n)->CaptionView().foreground; };
    const gui::Color sort{255, 0, 0};
    EXPECT_EQ(column(b, 3), (std::vector<std::string>{"Anker", "Braun", "Weiß"}));
    EXPECT_EQ(color(3), sort);

    list->CAPTIONCLICK({&b, 0, 2});  // "Anrede:"
    EXPECT_EQ(column(b, 3), (std::vector<std::string>{"Anker", "Braun", "Weiß"}));
    EXPECT_EQ(color(3), sort);

    for (int click = 0; click < 2; ++click) {
        list->CAPTIONCLICK({&b, 0, 6});  // "PLZ:"
        EXPECT_EQ(column(b, 6), (std::vector<std::string>{"50667", "80331", "90402"}));
        EXPECT_EQ(color(6), sort);
        EXPECT_NE(color(3), sort);
        EXPECT_EQ(list->sortField(), "PLZ");
    }
    EXPECT_FALSE(b.rowBackground(1).has_value());
    EXPECT_TRUE(b.rowBackground(2).has_value());
    EXPECT_FALSE(b.rowBackground(3).has_value());

    const gui::Rect grid0 = b.geometry();
    const gui::Rect button0 = list->control("PSHOK")->geometry();
    const gui::Rect title0 = list->control("CCUEBERSCHRIFT")->geometry();
    const gui::Size size0 = list->clientSize();
    const gui::Size frame0 = list->size();
    list->setSize({frame0.width + 120, frame0.height + 80});
    QApplication::processEvents();
    const gui::Size size1 = list->clientSize();
    const int dx = size1.width - size0.width;
    const int dy = size1.height - size0.height;
    ASSERT_GT(dx, 0);
    EXPECT_EQ(b.geometry().width, grid0.width + dx);
    EXPECT_EQ(b.geometry().height, grid0.height + dy);
    EXPECT_EQ(b.geometry().y, grid0.y);
    EXPECT_EQ(list->control("PSHOK")->geometry().x, button0.x + dx);
    EXPECT_EQ(list->control("PSHOK")->geometry().y, button0.y + dy);
    EXPECT_EQ(list->control("CCUEBERSCHRIFT")->geometry().y, title0.y);
    EXPECT_EQ(list->control("CCUEBERSCHRIFT")->geometry().width, title0.width + dx);

    list->control<gui::PushButton>("PSHOK")->click();
    EXPECT_TRUE(list->isDestroyed());
    EXPECT_EQ(customerWindow(), nullptr);
}

// The quick search with its result window, for the eye.
// A surname begun in the dialog and the hits listed, both kept in build/screenshots/: the other
// groups locked while one is typed into, every listed surname begins as typed.
TEST_F(QuickSearchWindows, ABegunSurnameAndItsHits) {
    DLGSCHNELLSUCHE& d = openSearch();
    type("SLEPKNACHNAME", "Sch");
    // Set by the program the caret stands behind the blanks of the mask; typed it would not.
    d.control<gui::SingleLineEdit>("SLEPKNACHNAME")->setCaretPosition(3);
    EXPECT_EQ(d.topic(), "PK");
    EXPECT_EQ(d.searchText(), "Sch");
    EXPECT_TRUE(d.control("PSHSUCHEN")->isEnabled());
    EXPECT_FALSE(d.control("SLEVTGORT")->isEnabled());
    screenshot(d, "quick_search");
    search();
    DTASCHNELLSUCHEAUSWAHL* list = results();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->caption(), "Tarvik-Schnellsuche");
    EXPECT_EQ(list->control("GRPAUSWAHL")->text(), "Nachname = 'Sch'");
    grid::Browser& b = *list->browser();
    ASSERT_GE(b.rowCount(), 2);
    EXPECT_EQ(list->control("TXTTREFFER")->text(),
              "Es wurden " + std::to_string(b.rowCount()) + " Einträge gefunden!");
    for (const std::string& surname : column(b, 3))
        EXPECT_EQ(rt::upper(surname.substr(0, 3)), "SCH") << surname;
    screenshot(*list, "quick_search_results");
}

}  // namespace
