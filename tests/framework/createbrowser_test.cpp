// Browser construction: descriptors completed in the caller's list, columns by field, text and
// block with their widths and alignments, the window narrowed to its columns, the INI column
// layout, the column geometry, and the owner protocol of BRWSTANDARD.

#include "framework/createbrowser.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QTableView>

#include "framework/brwstandard.h"
#include "framework/colstandard.h"
#include "framework/inifile.h"
#include "platform/gui/datawindow.h"
#include "tests/framework/datawintest.h"
#include "tests/framework/gframetest.h"

namespace {

using rt::Value;

// Wraps the name as a symbol. Descriptors accept a field as a symbol or as text, and the tests use
// both forms.
Value sym(const char* name) {
    return Value(rt::Symbol(name));
}

Value descriptor(rt::Array elements) {
    return Value::array(std::move(elements));
}

// Returns a reference into the array the value holds, not a copy, so what CREATEBROWSER writes
// into the caller's descriptors can be read through it. The value must hold an array and must
// outlive the reference.
const rt::Array& elementsOf(const Value& v) {
    return *v.asArray();
}

// A window with the owner protocol: it writes down what its browser tells it.
class ListWindow : public gui::DataWindow, public fw::KeyUpOwner, public grid::BrowserOwner {
public:
    // returnKey decides whether the window offers ONRETURNKEYUP by name, so one class can play
    // both kinds of owner.
    explicit ListWindow(gui::Window* owner = nullptr, bool returnKey = false)
        : gui::DataWindow(owner, gui::Placement::TopLevel), returnKey_(returnKey) {}
    // The browser and the window both let go of the server before they are destroyed, because it
    // belongs to the fixture and is shared by several windows. The cast on the null pointer
    // selects the overload of Use.
    ~ListWindow() override {
        if (auto* b = fw::browserOf(*this)) b->Use(static_cast<dbf::DbServer*>(nullptr));
        use(nullptr);
    }
    // Adds one command to those of DataWindow. The static table is built on the first call and
    // shared by all windows of the class.
    static const gui::CommandTable& classCommands() {
        static const gui::CommandTable table =
            gui::CommandTable::of<ListWindow>("LISTWINDOW", &gui::DataWindow::classCommands(),
                                              {{"ONRETURNKEYUP", &ListWindow::ONRETURNKEYUP}});
        return table;
    }
    // With the flag off the method still exists in C++ but is absent from the table, so a lookup
    // by name does not find it.
    const gui::CommandTable& commands() const override {
        return returnKey_ ? classCommands() : gui::DataWindow::classCommands();
    }
    void ONRETURNKEYUP() { heard.push_back("ONRETURNKEYUP"); }
    void ONKEYUP(const std::string& c) override { heard.push_back("ONKEYUP " + c); }
    void CELLDOUBLECLICK(const grid::BrowserEvent&) override { heard.push_back("CELLDOUBLECLICK"); }
    void browserContextMenu(const grid::BrowserEvent&, gui::Point) override {
        heard.push_back("context menu");
    }
    // The calls in the order they arrived. Comparing the whole list also catches calls that came
    // twice or should not have come.
    std::vector<std::string> heard;

private:
    bool returnKey_;
};

// A window that knows none of the browser's events.
class PlainWindow : public gui::DataWindow {
public:
    using gui::DataWindow::DataWindow;
    // The same release of the shared server as in ListWindow.
    ~PlainWindow() override {
        if (auto* b = fw::browserOf(*this)) b->Use(static_cast<dbf::DbServer*>(nullptr));
        use(nullptr);
    }
};

class CreateBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dwtest::makeCustomers(folder, {"Meier", "Schulz", "Zander"});
        ASSERT_TRUE(server.open(path));
    }
    // Must match the unit the browser uses for its widths. The lower bound of 1 keeps a font that
    // reports no average width from turning every column width into zero.
    int charWidth(const fw::BRWSTANDARD& b) const {
        return std::max(1, QFontMetrics(b.view()->font()).averageCharWidth());
    }

    // The settings and the folder are declared before the server, so the server is destroyed first
    // and lets go of its file before the folder is removed.
    gframe::TableSettings settings;
    testsupport::ScratchFolder folder;
    std::string path;
    dbf::DbServer server;
};

TEST_F(CreateBrowserTest, DescriptorsAreCompletedInTheCallersListAndBecomeColumns) {
    ListWindow window;
    window.setSize({1500, 400});
    // A descriptor is {caption, source, width, alignment}, the last two optional. The six entries
    // cover a field as symbol and as text, a width with and without alignment, an alignment
    // without width, and a code block as source.
    rt::Array list{
        descriptor({Value("Name"), sym("NAME")}),
        descriptor({Value("Ort"), Value("ORT"), Value(5)}),
        descriptor({Value("Betrag"), sym("BETRAG"), Value(12), Value(0)}),
        descriptor({Value("Betrag 2"), sym("BETRAG")}),
        descriptor({Value("Betrag 3"), sym("BETRAG"), Value(), Value(3)}),
        descriptor({Value("Block"), Value(rt::CodeBlock([](std::vector<Value>& args) {
                        // The result of the block becomes the text of the cell: the number passed
                        // for row 3 gives "Nr 3".
                        return Value("Nr " + std::to_string(int(args.at(0).asNumber())));
                    })),
                    Value(8)}),
    };
    ASSERT_TRUE(fw::CREATEBROWSER(window, server, list));

    // {caption, field} stands as {caption, field, length} in the caller's list; a descriptor
    // of four elements without width loses its alignment.
    ASSERT_EQ(elementsOf(list[0]).size(), 3u);
    // The missing width was filled in with the length of the NAME field, 20. A width that was
    // given, like the 5 for Ort, is left as it is.
    EXPECT_EQ(elementsOf(list[0])[2].asNumber(), 20);
    EXPECT_EQ(elementsOf(list[1]).size(), 3u);
    EXPECT_EQ(elementsOf(list[2]).size(), 4u);
    // {caption, field, nil, 3} shrinks from four elements to three: the width becomes BETRAG's
    // length, 10, and the 3 is dropped. The column therefore ends up with the alignment of a
    // numeric field instead.
    ASSERT_EQ(elementsOf(list[4]).size(), 3u);
    EXPECT_EQ(elementsOf(list[4])[2].asNumber(), 10);

    fw::BRWSTANDARD* browser = fw::browserOf(window);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(window.server(), &server);
    EXPECT_EQ(window.currentView(), gui::DataWindow::View::Browse);
    ASSERT_EQ(browser->ColumnCount(), 6);
    const int cw = charWidth(*browser);
    struct Expected {
        const char* caption;
        int chars;
        int alignment;
    };
    // -1: never aligned (the grid's automatic rule); 1: right, as every numeric field gets.
    const Expected expected[] = {{"Name", 20, -1},    {"Ort", 5, -1},      {"Betrag", 12, 0},
                                 {"Betrag 2", 10, 1}, {"Betrag 3", 10, 1}, {"Block", 8, -1}};
    // The grid counts its columns from 1 and the array from 0, hence n - 1.
    for (int n = 1; n <= 6; ++n) {
        const grid::Column* c = browser->GetOpenColumn(n);
        const Expected& e = expected[n - 1];
        SCOPED_TRACE(e.caption);
        EXPECT_EQ(c->Caption(), e.caption);
        // The expected pixels come from the characters and the measured font, so the check holds
        // whatever font the machine has.
        EXPECT_EQ(fw::PXLWIDTH(c), std::uint32_t(fw::columnPixels(e.chars, cw)));
        // The explicit 0 of "Betrag" overrides the 1 that the other two BETRAG columns receive.
        EXPECT_EQ(static_cast<int>(c->Alignment()), e.alignment);
    }
    // The field was given as text and is held as a symbol.
    EXPECT_EQ(browser->GetOpenColumn(2)->FieldSym(), rt::Symbol("ORT"));
    EXPECT_EQ(browser->rowCount(), 3);
    EXPECT_EQ(browser->cellText(2, 1), "Schulz");
    EXPECT_EQ(browser->cellText(3, 6), "Nr 3");
}

TEST_F(CreateBrowserTest, TheWindowIsNarrowedToItsColumnsButNeverWidened) {
    // The wanted width is columns + scroll bar + 2, capped at the present width: 500 + 17 + 2 =
    // 519 is used, while 900 + 17 + 2 = 919 stays at 800. With 781 the sum is exactly 800, the
    // border between the two.
    EXPECT_EQ(fw::detail::browserWindowWidth(500, 17, 800), 519);
    EXPECT_EQ(fw::detail::browserWindowWidth(900, 17, 800), 800);
    EXPECT_EQ(fw::detail::browserWindowWidth(781, 17, 800), 800) << "not narrower than it is";

    // The scroll bar's width depends on the style in use, so it is asked for and not written as a
    // number.
    const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    ListWindow wide;
    wide.setSize({1500, 300});
    rt::Array list{descriptor({Value("Name"), sym("NAME")}),
                   descriptor({Value("Ort"), sym("ORT"), Value(12)})};
    ASSERT_TRUE(fw::CREATEBROWSER(wide, server, list));
    const int columns = static_cast<int>(fw::browserOf(wide)->GETWIDTH());
    // Just the width is adjusted; the height of 300 is kept.
    EXPECT_EQ(wide.size(), (gui::Size{2 + columns + scrollBar, 300}));

    ListWindow narrow;
    // The window is smaller than its one column needs, and it keeps its 120 pixels instead of
    // growing.
    narrow.setSize({120, 300});
    rt::Array list2{descriptor({Value("Name"), sym("NAME")})};
    ASSERT_TRUE(fw::CREATEBROWSER(narrow, server, list2));
    EXPECT_EQ(narrow.size().width, 120);
}

TEST_F(CreateBrowserTest, ColumnGeometryIsInPixelsFromTheLeftEdge) {
    ListWindow window;
    window.setSize({1500, 300});
    // An origin other than zero makes visible which results include the window's position:
    // GETCOLORIGIN adds the 40, GETXPOS does not.
    window.setOrigin({40, 30});
    rt::Array list{descriptor({Value("Name"), sym("NAME"), Value(10)}),
                   descriptor({Value("Ort"), sym("ORT"), Value(4)}),
                   descriptor({Value("Betrag"), sym("BETRAG"), Value(7)})};
    ASSERT_TRUE(fw::CREATEBROWSER(window, server, list));
    const fw::BRWSTANDARD& b = *fw::browserOf(window);
    // The widths are read once and the positions checked against their sums, so the column n
    // starts where the widths of columns 1 to n - 1 end. Column 3, for instance, starts at w1 +
    // w2.
    const std::uint32_t w1 = b.GETWIDTH(1), w2 = b.GETWIDTH(2), w3 = b.GETWIDTH(3);
    EXPECT_GT(w1, w2);
    EXPECT_EQ(b.GETXPOS(1), 0u);
    EXPECT_EQ(b.GETXPOS(2), w1);
    EXPECT_EQ(b.GETXPOS(3), w1 + w2);
    EXPECT_EQ(b.GETWIDTH(), w1 + w2 + w3);
    // A column number past the end answers 0 instead of failing.
    EXPECT_EQ(b.GETWIDTH(4), 0u) << "no such column";
    // The x value is counted from the window's own origin, 40 + w1 + w2, while y is 0 although the
    // window lies at 30.
    EXPECT_EQ(b.GETCOLORIGIN(3), (gui::Point{window.origin().x + int(w1 + w2), 0}));
    EXPECT_EQ(b.GETCOLSIZE(2), (gui::Size{int(w2), 20}));
}

TEST_F(CreateBrowserTest, AnEmptyListLeavesTheWindowAsItWas) {
    ListWindow window;
    window.setSize({800, 300});
    rt::Array none;
    // The refusal has to come before anything is changed: no browser exists afterwards, the window
    // is still in form view and its width has not been touched.
    EXPECT_FALSE(fw::CREATEBROWSER(window, server, none));
    EXPECT_EQ(fw::browserOf(window), nullptr);
    EXPECT_EQ(window.currentView(), gui::DataWindow::View::Form);
    EXPECT_EQ(window.size().width, 800);
    // A missing INI file yields no columns and so ends in the same refusal.
    EXPECT_FALSE(fw::CREATEBROWSERINI(window, server, folder / "Fehlt.ini", "Liste"));
}

TEST_F(CreateBrowserTest, TheIniSectionGivesSevenElementsPerColumn) {
    const std::string ini = folder / "Listen.ini";
    // "Spalten" holds the number of columns and "Spalte1" onwards their lines, with the parts
    // separated by commas. That is why the code block in the fourth line writes ';' where it means
    // a comma.
    fw::INIFILE(ini)
        .WRITEINT("Kunden", "Spalten", 5)
        .WRITESTRING("Kunden", "Spalte1", " Name ,  NAME , abc")
        .WRITESTRING("Kunden", "Spalte2", "Ort,ORT,0")
        .WRITESTRING("Kunden", "Spalte3", "Betrag,BETRAG,12,0,5,x,7")
        .WRITESTRING("Kunden", "Spalte4", "Beides,{|s| TRIM(s:NAME) + ';' + Server:ORT},30")
        .WRITESTRING("Kunden", "Spalte5", "Nur Name");

    const rt::Array list = fw::browserColumnsOfIni(server, ini, "Kunden");
    ASSERT_EQ(list.size(), 5u);
    // Each line gives seven elements however many it names, with nil for the rest, so callers can
    // index up to 6 without checking the size.
    for (const Value& d : list) EXPECT_EQ(elementsOf(d).size(), 7u);
    const rt::Array& name = elementsOf(list[0]);
    // The blanks around the parts are stripped, for the caption as well as for the field name.
    EXPECT_EQ(name[0].asString(), "Name");
    ASSERT_TRUE(name[1].isSymbol());
    EXPECT_EQ(name[1].asSymbol().name(), "NAME");
    EXPECT_TRUE(name[2].isNil()) << "\"abc\" is no number";
    EXPECT_TRUE(elementsOf(list[1])[2].isNil()) << "zero";
    const rt::Array& amount = elementsOf(list[2]);
    EXPECT_EQ(amount[2].asNumber(), 12);
    // The line reads 12,0,5,x,7 from the width on. The zero and the "x" both become nil, while 12,
    // 5 and 7 stay at their own positions, so a dropped part does not shift those behind it.
    EXPECT_TRUE(amount[3].isNil());
    EXPECT_EQ(amount[4].asNumber(), 5);
    EXPECT_TRUE(amount[5].isNil());
    EXPECT_EQ(amount[6].asNumber(), 7);
    ASSERT_TRUE(elementsOf(list[3])[1].isBlock()) << "a source with \"{\" is a code block";
    EXPECT_EQ(elementsOf(list[4])[0].asString(), "Nur Name");
    EXPECT_TRUE(elementsOf(list[4])[2].isNil()) << "fields the line does not reach are empty";
}

TEST_F(CreateBrowserTest, CreateBrowserIniBuildsTheBrowserOfTheSection) {
    const std::string ini = folder / "Listen.ini";
    fw::INIFILE(ini)
        .WRITEINT("Kunden", "Spalten", 3)
        .WRITESTRING("Kunden", "Spalte1", "Name,NAME,abc")
        .WRITESTRING("Kunden", "Spalte2", "Betrag,BETRAG,9,0")
        .WRITESTRING("Kunden", "Spalte3", "Beides,{|s| TRIM(s:NAME) + ';' + Server:ORT},30");
    ListWindow window;
    window.setSize({1500, 300});
    // The section was written as "Kunden", so this also shows that its name is found regardless of
    // case.
    ASSERT_TRUE(fw::CREATEBROWSERINI(window, server, ini, "kunden"));
    const fw::BRWSTANDARD& b = *fw::browserOf(window);
    ASSERT_EQ(b.ColumnCount(), 3);
    const int cw = std::max(1, QFontMetrics(b.view()->font()).averageCharWidth());
    // "abc" gave no width, and the column falls back to the 20 characters of NAME.
    EXPECT_EQ(b.GETWIDTH(1), std::uint32_t(fw::columnPixels(20, cw))) << "the field's length";
    EXPECT_EQ(static_cast<int>(b.GetOpenColumn(2)->Alignment()), 1)
        << "an INI column takes its alignment from the field's type, never from field 4";
    EXPECT_EQ(b.cellText(1, 1), "Meier");
    EXPECT_EQ(b.cellText(2, 3), "Schulz,Ort Schulz") << "\";\" stands for \",\"";
}

TEST_F(CreateBrowserTest, ReturnReachesOnReturnKeyUpOrElseTheDoubleClickOfOwnerOrOwnersOwner) {
    ListWindow parent;
    // Declared after its owner, so it is destroyed first and never points to a parent that is
    // gone.
    PlainWindow child(&parent, gui::Placement::TopLevel);
    ListWindow withReturn(nullptr, true);
    ListWindow withoutReturn;
    // The windows are of different classes, so the list type is spelled out to make them pointers
    // to the common base. All three browsers share the one server.
    for (gui::DataWindow* w :
         std::initializer_list<gui::DataWindow*>{&child, &withReturn, &withoutReturn}) {
        rt::Array list{descriptor({Value("Name"), sym("NAME")})};
        ASSERT_TRUE(fw::CREATEBROWSER(*w, server, list));
    }
    // Calls KEYUP directly with a hand-made event. The key code and the character are set
    // separately because a key such as Down has no character.
    const auto release = [](fw::BRWSTANDARD& b, int key, char32_t c) {
        gui::KeyEvent e;
        e.key = key;
        e.character = c;
        b.KEYUP(e);
    };
    release(*fw::browserOf(withReturn), gui::key::Return, U'\r');
    // One entry and no CELLDOUBLECLICK: when the named method is found, the fallback is not used
    // as well.
    EXPECT_EQ(withReturn.heard, (std::vector<std::string>{"ONRETURNKEYUP"}));

    release(*fw::browserOf(withoutReturn), gui::key::Return, U'\r');
    release(*fw::browserOf(withoutReturn), 'A', U'a');
    release(*fw::browserOf(withoutReturn), gui::key::Down, 0);
    // Three releases leave two entries. Return falls back to the double click, 'a' is passed on as
    // a character, and Down with its character 0 is not reported.
    EXPECT_EQ(withoutReturn.heard, (std::vector<std::string>{"CELLDOUBLECLICK", "ONKEYUP a"}));

    // The child knows neither method, so Return goes on to its owner. A real double click takes
    // the same way, which is why the parent hears the same entry twice.
    release(*fw::browserOf(child), gui::key::Return, U'\r');
    fw::browserOf(child)->CELLDOUBLECLICK();
    EXPECT_EQ(parent.heard, (std::vector<std::string>{"CELLDOUBLECLICK", "CELLDOUBLECLICK"}))
        << "a window without the method hands it to its owner";
}

TEST_F(CreateBrowserTest, TheUsersClicksAndKeysInTheGridReachTheOwner) {
    ListWindow window;
    window.setSize({600, 300});
    rt::Array list{descriptor({Value("Name"), sym("NAME")})};
    ASSERT_TRUE(fw::CREATEBROWSER(window, server, list));
    window.show();
    // The window must be shown and laid out first, or the cells would have no proper rectangles to
    // click on.
    QApplication::processEvents();
    QTableView* view = fw::browserOf(window)->view();
    gframe::doubleClickCell(view, 2, 1);
    // The double click also moves the server to the row that was hit, so the owner can act on the
    // current record.
    EXPECT_EQ(server.recNo(), 2u);
    for (const auto& [key, text] : {std::pair{Qt::Key_Return, "\r"}, std::pair{Qt::Key_X, "x"}}) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(view, &release);
    }
    QWidget* vp = view->viewport();
    const QPoint p = view->visualRect(view->model()->index(0, 0)).center();
    // Sent to the viewport because the point is in its coordinates. The model counts from 0, so
    // index(0, 0) is the first cell.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, p, vp->mapToGlobal(p));
    QApplication::sendEvent(vp, &menu);
    EXPECT_EQ(window.heard, (std::vector<std::string>{"CELLDOUBLECLICK", "CELLDOUBLECLICK",
                                                      "ONKEYUP x", "context menu"}))
        << "Return without ONRETURNKEYUP acts as a double click";
}

TEST_F(CreateBrowserTest, AContextMenuRequestWithoutMenuStillReachesTheGrid) {
    ListWindow window;
    rt::Array list{descriptor({Value("Name"), sym("NAME")})};
    ASSERT_TRUE(fw::CREATEBROWSER(window, server, list));
    fw::BRWSTANDARD& b = *fw::browserOf(window);
    ASSERT_EQ(b.contextMenu(), nullptr);
    // The message is built by hand and handed to DISPATCH, without any widget event. With no menu
    // attached it must still be reported as handled and reach the owner.
    fw::BrowserMessage message;
    message.kind = fw::BrowserMessage::Kind::ContextMenu;
    EXPECT_TRUE(b.DISPATCH(message));
    EXPECT_EQ(window.heard, (std::vector<std::string>{"context menu"}));
}

}  // namespace
