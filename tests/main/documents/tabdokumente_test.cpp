// The document register page in the real customer window: the rows of the customer in front
// with their icons, the two filters, the chosen columns, sorting by a header click, and the
// buttons that open, preview, rename and delete.

#include "main/documents/tabdokumente.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <fstream>
#include <iterator>

#include "framework/tabstandard.h"
#include "main/customers/dtaadress.h"
#include "main/shell/globalstore.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/winshell.h"
#include "platform/gui/commandtable.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/combobox.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/singlelineedit.h"
#include "tests/main/documents/doctest.h"
#include "tests/support/formcheck.h"
#include "tests/support/scratchfolder.h"

namespace {

using documents::TABDOKUMENTE;

class TabDokumenteTest : public doctest::DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        const std::string first = customers_.at(0).number;
        addDocument({{"ADRESSNR", rt::Value(first)},
                     {"DATUM", rt::Value(rt::makeDate(2026, 1, 10))},
                     {"DOKTITEL", rt::Value("Angebot Hausrat")},
                     {"VERSSPARTE", rt::Value("Hausrat")},
                     {"VERSANDART", rt::Value("Brief")},
                     {"ABLAGE", rt::Value("Kunden/angebot.rtf")}});
        addDocument({{"ADRESSNR", rt::Value(first)},
                     {"DATUM", rt::Value(rt::makeDate(2025, 2, 5))},
                     {"DOKTITEL", rt::Value("Kündigung")},
                     {"VERSSPARTE", rt::Value("Leben")},
                     {"VERSANDART", rt::Value("Fax")}});
        addDocument({{"ADRESSNR", rt::Value(first)},
                     {"DATUM", rt::Value(rt::makeDate(2026, 3, 1))},
                     {"DOKTITEL", rt::Value("Notiz")},
                     {"VERSANDART", rt::Value("Kurier")}});
        addDocument({{"ADRESSNR", rt::Value(customers_.at(1).number)},
                     {"DOKTITEL", rt::Value("Anderer Kunde")}});
        addDocument({{"ADRESSNR", rt::Value("")}, {"DOKTITEL", rt::Value("Ohne Kunde")}});
    }

    TABDOKUMENTE& page() {
        const bool opened = window_ != nullptr;
        DTAADRESS& window = opened ? *window_ : openCustomerWindow();
        if (!opened) window.DB()->goTo(1);  // the first customer, row 1 of the builder
        window.TABCONTROL().SELECTTAB("TABDOKUMENTE");
        auto* p = dynamic_cast<TABDOKUMENTE*>(window.TABCONTROL().CURRENTPAGE());
        EXPECT_NE(p, nullptr);
        return *p;
    }
    std::vector<std::string> column(TABDOKUMENTE& p, const std::string& field) {
        const auto& fields = p.columnFields();
        const auto c =
            static_cast<int>(std::find(fields.begin(), fields.end(), field) - fields.begin());
        std::vector<std::string> texts;
        texts.reserve(static_cast<std::size_t>(p.list().rowCount()));
        for (int r = 0; r < p.list().rowCount(); ++r) texts.push_back(p.list().rowText(r, c));
        return texts;
    }
    int rowOf(TABDOKUMENTE& p, const std::string& title) {
        const auto titles = column(p, "DOKTITEL");
        return static_cast<int>(std::find(titles.begin(), titles.end(), title) - titles.begin());
    }
};

TEST_F(TabDokumenteTest, ListsTheCustomersDocumentsWithIcons) {
    TABDOKUMENTE& p = page();
    EXPECT_EQ(p.kind(), "ADRESS");
    // The shipped customer layout: its columns in the order of their keys.
    EXPECT_EQ(p.columnFields(),
              (std::vector<std::string>{"DOKNR", "DATUM", "DOKTITEL", "VERSSPARTE", "GESELL",
                                        "VERSANDART", "WVDATUM"}));
    EXPECT_EQ(column(p, "DOKNR"), (std::vector<std::string>{"1", "2", "3"}));
    // Headed in German, and every caption, a document number and a date of the field's full
    // width fit their columns (the first caption was cut to "OKNR").
    EXPECT_EQ(p.list().columnCaption(0), "Dok.-Nr.");
    EXPECT_EQ(p.list().columnCaption(1), "Datum");
    for (const gui::test::Misfit& m : gui::test::misfits(p))
        EXPECT_EQ(m.control.find('['), std::string::npos) << gui::test::describe("TABDOKUMENTE", m);
    EXPECT_EQ(column(p, "DATUM"),
              (std::vector<std::string>{"10.01.2026", "05.02.2025", "01.03.2026"}));
    auto* tree = qobject_cast<QTreeWidget*>(p.list().widget());
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(tree->topLevelItem(0)->icon(0).isNull());  // Brief
    EXPECT_FALSE(tree->topLevelItem(1)->icon(0).isNull());  // Fax
    EXPECT_TRUE(tree->topLevelItem(2)->icon(0).isNull());   // a kind of its own: none
    EXPECT_EQ(p.control("TXTNAME")->text(), customers_.at(0).anrede + " " + customers_.at(0).nname);

    // The next customer: the page follows the record.
    window_->DB()->goTo(2);
    EXPECT_EQ(column(p, "DOKTITEL"), (std::vector<std::string>{"Anderer Kunde"}));
}

// A title of the field's full width shows whole and in sight: each column is as wide as what it
// shows, so the ones no document of the customer fills (insurer, resubmission) give their room
// to the title.
TEST_F(TabDokumenteTest, ALongTitleShowsWholeWhileEmptyColumnsGiveUpTheirRoom) {
    const std::string title = "Kündigung der Hausratversicherung zum Ablauf mit Frist 3 Mon";
    ASSERT_EQ(title.size(), 61u);  // sixty characters, one of them two bytes
    addDocument({{"ADRESSNR", rt::Value(customers_.at(0).number)},
                 {"DATUM", rt::Value(rt::makeDate(2026, 4, 1))},
                 {"DOKTITEL", rt::Value(title)},
                 {"VERSANDART", rt::Value("Brief")}});
    TABDOKUMENTE& p = page();
    ASSERT_GE(rowOf(p, title), 0);
    for (const gui::test::Misfit& m : gui::test::misfits(p))
        EXPECT_EQ(m.control.find('['), std::string::npos) << gui::test::describe("TABDOKUMENTE", m);
    auto* tree = qobject_cast<QTreeWidget*>(p.list().widget());
    ASSERT_NE(tree, nullptr);
    const QHeaderView* header = tree->header();
    const auto& fields = p.columnFields();
    const int titles = int(std::find(fields.begin(), fields.end(), "DOKTITEL") - fields.begin());
    EXPECT_LE(header->sectionPosition(titles) + header->sectionSize(titles),
              tree->width() - 2 * tree->frameWidth())
        << "the title in sight";
    // The insurer column holds nothing: it keeps no more than its caption needs.
    const int insurer = int(std::find(fields.begin(), fields.end(), "GESELL") - fields.begin());
    EXPECT_LE(header->sectionSize(insurer),
              header->fontMetrics().horizontalAdvance(
                  QString::fromStdString(p.list().columnCaption(insurer))) +
                  20);
}

TEST_F(TabDokumenteTest, FiltersNarrowTheRows) {
    TABDOKUMENTE& p = page();
    auto* dispatch = p.control<gui::ComboBox>("CMBVERSANDART");
    dispatch->chooseItem(dispatch->findItem("Fax"));
    EXPECT_EQ(column(p, "DOKTITEL"), (std::vector<std::string>{"Kündigung"}));
    EXPECT_EQ(GETSETGLOBAL("VERSANDARTSELEKTIONADRESS").asString(), "Fax");
    dispatch->chooseItem(dispatch->findItem("alle"));
    EXPECT_EQ(p.list().rowCount(), 3);
    // The line chosen on the contract list of the same window narrows this page too.
    GETSETGLOBAL("VERSSPARTESELEKTIONADRESS", rt::Value("Hausrat"));
    p.REFRESH();
    EXPECT_EQ(column(p, "DOKTITEL"), (std::vector<std::string>{"Angebot Hausrat"}));
}

TEST_F(TabDokumenteTest, HeaderClicksSortAndTurnTheDirection) {
    TABDOKUMENTE& p = page();
    const auto& fields = p.columnFields();
    const int datum =
        static_cast<int>(std::find(fields.begin(), fields.end(), "DATUM") - fields.begin());
    const int gesell =
        static_cast<int>(std::find(fields.begin(), fields.end(), "GESELL") - fields.begin());
    p.list().clickColumn(datum);
    EXPECT_EQ(column(p, "DOKNR"), (std::vector<std::string>{"2", "1", "3"}));
    EXPECT_TRUE(GETSETGLOBAL("SORT").asLogic());
    p.list().clickColumn(datum);
    EXPECT_EQ(column(p, "DOKNR"), (std::vector<std::string>{"3", "1", "2"}));
    EXPECT_FALSE(GETSETGLOBAL("SORT").asLogic());
    // Not a sortable column: the date order chosen last, in the direction now set.
    p.list().clickColumn(gesell);
    EXPECT_EQ(column(p, "DOKNR"), (std::vector<std::string>{"2", "1", "3"}));
    // A refresh sorts by number again, in the current direction (now descending).
    p.REFRESH();
    EXPECT_EQ(column(p, "DOKNR"), (std::vector<std::string>{"3", "2", "1"}));
}

TEST_F(TabDokumenteTest, OpensTheSelectedDocumentInTheWordProcessor) {
    std::vector<std::string> opened;
    shell::registerWindowClass("RTFEDITOR", [&opened](gui::Window&, const shell::Arguments& a) {
        opened.push_back(a.at(0).asString());
        return static_cast<gui::Window*>(nullptr);
    });
    TABDOKUMENTE& p = page();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Bitte klicken Sie zuerst ein Dokument an!");
    p.control<gui::PushButton>("PSHBEARBEITEN")->click();
    EXPECT_TRUE(opened.empty());

    // The path comes from the register row, although the layout does not show ABLAGE.
    p.list().doubleClickRow(rowOf(p, "Angebot Hausrat"));
    EXPECT_EQ(opened, (std::vector<std::string>{file("Texte/Kunden/angebot.rtf")}));

    script.expectBox(gui::BoxAnswer::Ok, "Es können nur gespeicherte Dokumente bearbeitet werden!");
    p.list().chooseRow(rowOf(p, "Kündigung"));
    p.PSHBEARBEITEN();
    EXPECT_EQ(opened.size(), 1u);

    // The preview goes to the print report by its registered name; unregistered it does
    // nothing.
    p.list().chooseRow(rowOf(p, "Angebot Hausrat"));
    p.PSHVORSCHAU();
    std::vector<std::string> previewed;
    shell::registerDialog("RTFREPORT", [&previewed](gui::Window*, const shell::Arguments& a) {
        previewed.push_back(a.at(0).asString());
        return 1;
    });
    p.list().chooseRow(rowOf(p, "Angebot Hausrat"));
    p.PSHVORSCHAU();
    EXPECT_EQ(previewed, (std::vector<std::string>{file("Texte/Kunden/angebot.rtf")}));
}

// A register row may come from a backup, another workstation or another program: a document
// it files outside the office is opened (read, and saved from the editor) only once the clerk of
// this workstation confirmed its place, the question naming the full path; "Nein" opens nothing
// and says so, the file stays as it was. A name that climbs out of the texts folder is refused
// without a question.
TEST_F(TabDokumenteTest, ADocumentFiledOutsideOpensOnlyAsTheClerkConfirmsIt) {
    const testsupport::ScratchFolder outside("aussen");
    const std::string secret = outside.file("geheim.rtf");
    std::ofstream(secret, std::ios::binary) << "{\\rtf1 geheim}";
    const std::string first = customers_.at(0).number;
    addDocument({{"ADRESSNR", rt::Value(first)},
                 {"DOKTITEL", rt::Value("Von draussen")},
                 {"ABLAGE", rt::Value(secret)}});
    addDocument({{"ADRESSNR", rt::Value(first)},
                 {"DOKTITEL", rt::Value("Hinaufgeklettert")},
                 {"ABLAGE", rt::Value("Kunden\\..\\..\\..\\" + outside.path().filename().string() +
                                      "\\geheim.rtf")}});
    std::vector<std::string> opened;
    shell::registerWindowClass("RTFEDITOR", [&opened](gui::Window&, const shell::Arguments& a) {
        opened.push_back(a.at(0).asString());
        return static_cast<gui::Window*>(nullptr);
    });
    std::vector<std::string> previewed;
    shell::registerDialog("RTFREPORT", [&previewed](gui::Window*, const shell::Arguments& a) {
        previewed.push_back(a.at(0).asString());
        return 1;
    });
    TABDOKUMENTE& p = page();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::No, secret)
        .expectBox(gui::BoxAnswer::Ok, "weder gelesen noch geschrieben")
        .expectBox(gui::BoxAnswer::No, secret)
        .expectBox(gui::BoxAnswer::Ok, "weder gelesen noch geschrieben");
    p.list().chooseRow(rowOf(p, "Von draussen"));
    p.control<gui::PushButton>("PSHBEARBEITEN")->click();
    p.list().chooseRow(rowOf(p, "Von draussen"));
    p.control<gui::PushButton>("PSHVORSCHAU")->click();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(previewed.empty());
    EXPECT_EQ(script.shown().at(0).onReturn, gui::BoxAnswer::No);

    script.expectBox(gui::BoxAnswer::Ok, "führt mit „..“");
    p.list().chooseRow(rowOf(p, "Hinaufgeklettert"));
    p.control<gui::PushButton>("PSHBEARBEITEN")->click();
    EXPECT_TRUE(opened.empty());

    // "Ja": opened, and from then on the place is confirmed at this workstation.
    script.expectBox(gui::BoxAnswer::Yes, secret);
    p.list().chooseRow(rowOf(p, "Von draussen"));
    p.control<gui::PushButton>("PSHBEARBEITEN")->click();
    p.list().chooseRow(rowOf(p, "Von draussen"));
    p.control<gui::PushButton>("PSHVORSCHAU")->click();
    EXPECT_EQ(opened, (std::vector<std::string>{secret}));
    EXPECT_EQ(previewed, (std::vector<std::string>{secret}));
    std::ifstream in(secret, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\\rtf1 geheim}");
}

TEST_F(TabDokumenteTest, RenamesAndDeletesThroughItsDialogs) {
    TABDOKUMENTE& p = page();
    gui::test::ModalScript script;
    script.expectDialog("DLGDOKRENAME", [](gui::DialogWindow& d) {
        EXPECT_EQ(d.control("SLEDOKTITELALT")->text(), "Kündigung");
        d.control("SLEDOKTITELNEU")->setText("  Kündigung Lebensversicherung ");
        d.control<gui::PushButton>("PSHOK")->click();
    });
    p.list().chooseRow(rowOf(p, "Kündigung"));
    p.control<gui::PushButton>("PSHUMBENENNEN")->click();
    EXPECT_EQ(document(2).text.at("DOKTITEL"), "Kündigung Lebensversicherung");
    EXPECT_EQ(rowOf(p, "Kündigung Lebensversicherung"), 1);

    script.expectDialog("DLGDOKLOESCHEN", [](gui::DialogWindow& d) {
        EXPECT_FALSE(d.control("RDBALLE")->isEnabled());
        d.control<gui::CheckBox>("CHKABLAGEN")->click();
        d.control<gui::PushButton>("PSHLOESCHEN")->click();
    });
    p.list().chooseRow(rowOf(p, "Notiz"));
    p.control<gui::PushButton>("PSHLOESCHEN")->click();
    EXPECT_FALSE(document(3).present);
    EXPECT_EQ(p.list().rowCount(), 2);
}

// After the column chooser the page reads its layout record again: a column shown there now
// appears, with its cells, at the place its key gives it.
TEST_F(TabDokumenteTest, ChosenColumnsAreReadAgainAfterTheChooser) {
    TABDOKUMENTE& p = page();
    gui::test::ModalScript script;
    script.expectDialog("DLGSPALTENWAHL", [this](gui::DialogWindow& d) {
        dbf::DbServer layouts;
        ASSERT_TRUE(layouts.open(file("SpaltenD.dbf")));
        ASSERT_TRUE(layouts.goTo(1));
        layouts.fieldPut("ABLAGE", rt::Value("120 0 "));   // key " 0": the first column
        layouts.fieldPut("WVDATUM", rt::Value("010 71"));  // hidden
        ASSERT_TRUE(layouts.commit());
        layouts.close();
        d.endDialog(0);
    });
    p.control<gui::PushButton>("PSHSPALTEN")->click();
    EXPECT_EQ(p.columnFields(), (std::vector<std::string>{"ABLAGE", "DOKNR", "DATUM", "DOKTITEL",
                                                          "VERSSPARTE", "GESELL", "VERSANDART"}));
    EXPECT_EQ(p.list().columnCount(), 7);
    EXPECT_EQ(column(p, "ABLAGE"), (std::vector<std::string>{"Kunden/angebot.rtf", "", ""}));
}

// An insurer window as the main window lists it: counts the refresh requests it receives.
class InsurerStandIn : public gui::Window {
public:
    explicit InsurerStandIn(gui::Window* owner) : gui::Window(owner) {}
    static const gui::CommandTable& classCommands() {
        static const gui::CommandTable table = gui::CommandTable::of<InsurerStandIn>(
            "DTAGESELL", &gui::Window::classCommands(),
            {{"REFRESHDOKUMENTE", &InsurerStandIn::REFRESHDOKUMENTE}});
        return table;
    }
    const gui::CommandTable& commands() const override { return classCommands(); }
    void REFRESHDOKUMENTE() { ++refreshed; }
    int refreshed = 0;
};

// Under the main window: a refresh reaches the open insurer window, and a document opens through
// the main window's word-processor command.
TEST_F(TabDokumenteTest, UnderTheMainWindow) {
    std::vector<std::string> opened;
    shell::registerWindowClass("RTFEDITOR", [&opened](gui::Window&, const shell::Arguments& a) {
        opened.push_back(a.at(0).asString());
        return static_cast<gui::Window*>(nullptr);
    });
    auto main = std::make_unique<WINSHELL>(nullptr, false);
    InsurerStandIn insurer(main.get());
    main->REGISTERCHILD(&insurer);
    window_ = new DTAADRESS(main.get(), rt::Value(1));
    window_->show();
    TABDOKUMENTE& p = page();
    const int before = insurer.refreshed;
    gui::test::ModalScript script;
    script.expectDialog("DLGDOKRENAME", [](gui::DialogWindow& d) {
        d.control("SLEDOKTITELNEU")->setText("Angebot");
        d.control<gui::PushButton>("PSHOK")->click();
    });
    p.list().chooseRow(rowOf(p, "Angebot Hausrat"));
    p.PSHUMBENENNEN();
    EXPECT_GT(insurer.refreshed, before);
    p.list().doubleClickRow(rowOf(p, "Angebot"));
    EXPECT_EQ(opened, (std::vector<std::string>{file("Texte/Kunden/angebot.rtf")}));
    main->UNREGISTERCHILD(&insurer);
    closeCustomerWindow();
}

TEST_F(TabDokumenteTest, CloseEndsTheCustomerWindow) {
    TABDOKUMENTE& p = page();
    p.control<gui::PushButton>("PSHOK")->click();
    EXPECT_TRUE(window_->isDestroyed());
}

// The page in the customer window, as build/screenshots/ keeps it: the page in front, the
// customer's three documents listed and the customer named above them.
TEST_F(TabDokumenteTest, ThePageInFrontListsTheCustomersDocuments) {
    TABDOKUMENTE& p = page();
    EXPECT_EQ(window_->selectedTab(), "TABDOKUMENTE");
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(column(p, "DOKTITEL"),
              (std::vector<std::string>{"Angebot Hausrat", "Kündigung", "Notiz"}));
    EXPECT_EQ(p.control("TXTNAME")->text(), customers_.at(0).anrede + " " + customers_.at(0).nname);
    screenshot(*window_, "documents_register_page");
}

}  // namespace
