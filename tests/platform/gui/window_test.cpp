// Windows: placement, the close road, ownership and life, pages of a tab control, focus and
// keys, pointers.

#include "platform/gui/childappwindow.h"
#include "platform/gui/combobox.h"
#include "platform/gui/cursor.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/dialogfit.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/fixedimage.h"
#include "platform/gui/screen.h"
#include "platform/gui/shellwindow.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/tabcontrol.h"
#include "tests/platform/gui/guitest.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

using gui::testing::RecordingWindow;

TEST(Placement, CentredOriginNeverLiesBeyondTheTopLeftCorner) {
    // Each case is worked as (area - item) / 2 per axis, with a negative result raised to 0. 1200
    // wide in 800 gives -200, so x is 0, while 400 high in 600 still gives y 100: the axes are
    // clamped independently.
    struct Case {
        gui::Size area, item;
        gui::Point origin;
    } cases[] = {
        {{800, 600}, {400, 300}, {200, 150}},
        {{800, 600}, {401, 301}, {199, 149}},  // halves rounded down
        {{800, 600}, {800, 600}, {0, 0}},
        {{800, 600}, {1200, 400}, {0, 100}},  // too wide: left edge, still centred vertically
        {{800, 600}, {3000, 3000}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gui::centredOrigin(c.area, c.item), c.origin)
            << c.item.width << "x" << c.item.height;
}

TEST(Placement, WindowsAreCentredInTheirArea) {
    // The expected values come from the real primary screen, so the test holds on a display of any
    // size that leaves room for the small window.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(gui::screenWidth(), screen.width());
    EXPECT_EQ(gui::screenHeight(), screen.height());
    ASSERT_GT(gui::screenWidth(), 0);

    gui::Window small;
    small.setSize({200, 100});
    small.center();
    EXPECT_EQ(small.origin(),
              (gui::Point{(screen.width() - 200) / 2, (screen.height() - 100) / 2}));

    gui::Window huge;
    // Sized relative to the screen so that it is too large on both axes whatever the display.
    // Plain halving would give the origin -250, -150; the clamp makes it 0, 0.
    huge.setSize({screen.width() + 500, screen.height() + 300});
    huge.center();
    EXPECT_EQ(huge.origin(), (gui::Point{0, 0})) << "never off the screen";

    gui::ShellWindow shell;
    shell.setSize({640, 480});
    shell.show();
    gui::ChildAppWindow child(&shell);
    // The client size is far beyond the 640 x 480 shell, so centring in the MDI area has to stop
    // at the corner as well. What is set is the inner area; size() includes the frame and may
    // therefore be larger, but clientSize() must return exactly what was set.
    child.setClientSize({2000, 2000});
    child.show();
    child.center();
    EXPECT_EQ(child.placement(), gui::Placement::MdiChild);
    EXPECT_EQ(child.origin(), (gui::Point{0, 0}));
    EXPECT_GE(child.size().width, 2000) << "the frame is around the client area";
    EXPECT_EQ(child.clientSize(), (gui::Size{2000, 2000}));
}

// A dialog taller (or wider) than the room the screen leaves would be cut by the desktop: it is
// made as large as that room, placed inside it, and its form scrolls, so that the control at
// its bottom edge is reached; typing there still reaches the edit. A dialog that fits keeps its
// size and has nothing to scroll.
TEST(Placement, ADialogLargerThanTheScreenScrollsItsForm) {
    const gui::ScopedScreenSize screen({800, 500});
    struct Case {
        gui::Size form;
        // One form fits in 800 x 500, one is only too high, one only too wide, and the last
        // exceeds both, so each scroll direction is tried alone and together.
        bool scrolls;
    } cases[] = {{{400, 300}, false}, {{400, 700}, true}, {{1000, 300}, true}, {{900, 900}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.form.width) + "x" + std::to_string(c.form.height));
        gui::DialogWindow dialog(nullptr, false);
        dialog.setClientSize(c.form);
        auto& top = dialog.addControl(std::make_unique<gui::SingleLineEdit>(dialog, 1, "OBEN"));
        top.setGeometry({10, 10, 100, 20});
        auto& bottom =
            dialog.addControl(std::make_unique<gui::SingleLineEdit>(dialog, 2, "NOTIZEN"));
        // Leaves a margin of 10 to the right and bottom edges of the form. For the form 400 x 700
        // this puts the edit at 290, 670, well below the 500 rows of the screen, so it can only be
        // reached by scrolling.
        bottom.setGeometry({c.form.width - 110, c.form.height - 30, 100, 20});
        // Taken before show(), because showing is the step that may shrink the frame; the case
        // that fits must come out with this same size.
        const QSize before = dialog.frameWidget()->size();
        dialog.show();
        gui::testing::activate(dialog.frameWidget());
        // The form keeps its size and its controls their places.
        EXPECT_EQ(dialog.clientSize(), c.form);
        EXPECT_EQ(bottom.geometry().y, c.form.height - 30);
        const QWidget* frame = dialog.frameWidget();
        if (!c.scrolls) {
            EXPECT_EQ(frame->size(), before);
        } else {
            // Origin and size are checked together: a dialog that was made small enough but left
            // at its old place could still stick out on the right or at the bottom.
            const gui::Size shown = gui::sizeOnScreen(dialog);
            EXPECT_GE(dialog.origin().x, 0);
            EXPECT_GE(dialog.origin().y, 0);
            EXPECT_LE(dialog.origin().x + shown.width, 800);
            EXPECT_LE(dialog.origin().y + shown.height, 500);
        }
        // Focus is what brings the edit into view, and the events are handled before measuring so
        // that scrolling and layout still pending have been done.
        bottom.setFocus();
        QApplication::processEvents();
        // The caret is in sight (the form scrolled as far as it takes).
        const QRect caret = bottom.widget()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The caret rectangle is in the edit's own coordinates. mapTo carries it up through the
        // parents to the frame, so the scroll offset is included; comparing form coordinates with
        // the frame would miss it.
        const QRect seen(bottom.widget()->mapTo(frame, caret.topLeft()), caret.size());
        EXPECT_TRUE(frame->rect().contains(seen))
            << seen.x() << "," << seen.y() << " in " << frame->width() << "x" << frame->height();
        // QLineEdit inserts the text of the event, not its key code, so the "a" must be given as
        // well.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(bottom.widget(), &key);
        EXPECT_EQ(bottom.text(), "a");
        dialog.endDialog();
    }
}

TEST(Placement, MovingTheFrameTellsTheWindowAndChildWindowsToo) {
    class Moving : public gui::Window {
    public:
        using gui::Window::Window;
        int moves = 0;
        // Only counts the calls; the tests compare the count before and after a move.
        void MOVE(const gui::Event&) override { ++moves; }
    };
    Moving top;
    top.setSize({300, 200});
    top.show();
    QApplication::processEvents();
    // Showing the window may already have reported moves, so the count is taken here and later
    // only has to have grown. The number of reports for one move is left open.
    int before = top.moves;
    // The new origin is relative to the present one, so it differs wherever the desktop placed the
    // window; setting an unchanged position would move nothing.
    top.setOrigin({top.origin().x + 40, top.origin().y + 30});
    QApplication::processEvents();
    EXPECT_GT(top.moves, before);

    gui::ShellWindow shell;
    shell.setSize({640, 480});
    shell.show();
    // An MDI child moves inside the shell: its own frame is what moves.
    class MovingChild : public gui::ChildAppWindow {
    public:
        using gui::ChildAppWindow::ChildAppWindow;
        int moves = 0;
        void MOVE(const gui::Event&) override { ++moves; }
    } moving(&shell);
    moving.setClientSize({200, 100});
    moving.show();
    QApplication::processEvents();
    before = moving.moves;
    moving.setOrigin({moving.origin().x + 25, moving.origin().y + 15});
    QApplication::processEvents();
    EXPECT_GT(moving.moves, before);
}

// A window whose answer to the close question can be set from the test. Both handlers add to the
// event list of the base class, so the list shows which of them ran and in what order. It refuses
// until allow is set.
class Closing : public RecordingWindow {
public:
    using RecordingWindow::RecordingWindow;
    bool allow = false;
    bool QUERYCLOSE(const gui::Event&) override {
        events.push_back("QUERYCLOSE");
        return allow;
    }
    void CLOSE(const gui::Event&) override { events.push_back("CLOSE"); }
};

TEST(Life, CloseAsksQueryCloseAndTheCloseBoxTakesTheSameRoad) {
    Closing w;
    w.show();
    // The refusal in QUERYCLOSE stops the road there: close() returns false, CLOSE is not called,
    // and the window stays visible and alive.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isDestroyed());

    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and be sent a second time further down.
    QCloseEvent box;
    QApplication::sendEvent(w.frameWidget(), &box);
    EXPECT_TRUE(w.isVisible()) << "the close box is refused as well";

    // From here QUERYCLOSE would agree, so only the disabled close box can keep the window open.
    // The list still holds two entries, which shows that the question was not even asked.
    w.setCloseEnabled(false);
    w.allow = true;
    QApplication::sendEvent(w.frameWidget(), &box);
    EXPECT_TRUE(w.isVisible()) << "a disabled close box does nothing";
    EXPECT_EQ(w.events, (std::vector<std::string>{"QUERYCLOSE", "QUERYCLOSE"}));

    // The disabled box binds only the user: close() called from code still asks, gets the consent,
    // calls CLOSE and destroys the window.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(w.events.back(), "CLOSE");
    EXPECT_TRUE(w.isDestroyed());
    EXPECT_FALSE(w.isVisible());
}

TEST(Life, HandedOverWindowsAreDeletedByTheLayer) {
    // Counts its living objects in a variable of the test, which is declared before the shell and
    // the windows and so outlives them all.
    struct Counted : gui::Window {
        Counted(gui::Window* owner, int& alive) : gui::Window(owner), alive_(alive) { ++alive_; }
        ~Counted() override { --alive_; }
        int& alive_;
    };
    int alive = 0;
    auto shell = std::make_unique<gui::ShellWindow>();
    auto* first = new Counted(shell.get(), alive);
    first->deleteWhenDestroyed();
    auto* second = new Counted(shell.get(), alive);
    second->deleteWhenDestroyed();
    // Lives on the stack and is not handed over with deleteWhenDestroyed(), so the shell must not
    // delete it; it only has to let go of it.
    Counted mine(shell.get(), alive);
    EXPECT_EQ(shell->children().size(), 3u);

    first->destroy();
    EXPECT_EQ(alive, 3) << "not while the current event is handled";
    // The deletion waits for the event loop, so that a window can destroy itself from within its
    // own handler. After this call the pointer first must not be used any more.
    QApplication::processEvents();
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(shell->children().size(), 2u);

    shell.reset();  // deletes `second`, lets `mine` go
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(mine.owner(), nullptr);
}

TEST(Life, AnOwnerThatGoesFirstLeavesTheWindowsItDoesNotOwnWhole) {
    auto shell = std::make_unique<gui::ShellWindow>();
    // The page and the document are declared after their owner and would normally go before it.
    // Holding shell and owner by unique_ptr lets the test turn that order round.
    auto owner = std::make_unique<gui::DataWindow>(shell.get());
    gui::DataWindow page(owner.get());
    gui::ChildAppWindow document(owner.get());  // lives in the shell's MDI area
    auto& edit = page.addControl(std::make_unique<gui::SingleLineEdit>(page, 1, "X"));
    document.addControl(std::make_unique<gui::SingleLineEdit>(document, 1, "Y"));
    edit.setText("bleibt");
    EXPECT_EQ(document.placement(), gui::Placement::MdiChild);

    owner.reset();
    EXPECT_EQ(page.owner(), nullptr);
    EXPECT_EQ(document.owner(), nullptr);
    EXPECT_EQ(page.control("X")->text(), "bleibt") << "its widgets were not deleted";
    page.setCaption("noch da");
    EXPECT_EQ(page.caption(), "noch da");

    // The document was still placed in the MDI area of the shell, though its owner had gone
    // already. Losing the shell must turn it into a window of its own that can be filled and
    // shown.
    shell.reset();
    EXPECT_EQ(document.placement(), gui::Placement::TopLevel) << "out of the MDI area";
    document.control("Y")->setText("auch");
    EXPECT_EQ(document.control("Y")->text(), "auch");
    document.show();
    EXPECT_TRUE(document.isVisible());
}

// A page that notes when the tab control shows and hides it.
class Page : public gui::DataWindow {
public:
    // The log is kept by reference and shared by several pages, so their entries fall into one
    // common order. It must outlive the pages, which is why the test declares it first.
    Page(gui::Window* owner, std::vector<std::string>& log, std::string name)
        : gui::DataWindow(owner), log_(log), name_(std::move(name)) {}
    // The entry is written before the base class acts, so the log gives the order of the calls.
    void show(gui::ShowState state = gui::ShowState::Normal) override {
        log_.push_back("show " + name_);
        gui::DataWindow::show(state);
    }
    void hide() override {
        log_.push_back("hide " + name_);
        gui::DataWindow::hide();
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

TEST(TabPages, SwitchingHidesThePageThatGoesAndShowsThePageThatComes) {
    RecordingWindow window;
    auto& tabs = static_cast<gui::TabControl&>(
        window.addControl(std::make_unique<gui::TabControl>(window, 100, "TABCONTROL")));
    std::vector<std::string> log;
    Page first(&window, log, "A");
    Page second(&window, log, "B");
    tabs.appendTab("TABADRESS1", "Adressen", &first);
    tabs.appendTab("TABFIRMA", " Firma ");  // no page yet
    tabs.appendTab("TABBANK", " Bank ", &second);
    window.show();

    // Three switches, but only two TABSELECT events: selectTab changes the page without telling
    // the window, chooseTab also reports it.
    tabs.selectTab("TABADRESS1");
    tabs.chooseTab("TABBANK");
    tabs.chooseTab("TABADRESS1");
    EXPECT_EQ(log, (std::vector<std::string>{"show A", "hide A", "show B", "hide B", "show A"}));
    EXPECT_EQ(window.events,
              (std::vector<std::string>{"TABSELECT TABCONTROL", "TABSELECT TABCONTROL"}));
    EXPECT_TRUE(first.clientWidget()->isVisible());
    EXPECT_FALSE(second.clientWidget()->isVisible());

    // The page of the empty tab is made when it is first selected.
    log.clear();
    // The old page is hidden although there is none to replace it. setPage on the tab that is
    // current then shows the new page at once, without another selection, and the lookup by tab
    // name ignores case.
    tabs.chooseTab("TABFIRMA");
    EXPECT_EQ(tabs.page("TABFIRMA"), nullptr);
    Page made(&window, log, "C");
    tabs.setPage("TABFIRMA", &made);
    EXPECT_EQ(tabs.page("tabfirma"), &made);
    EXPECT_EQ(tabs.tabCaption("TABFIRMA"), " Firma ");
    EXPECT_EQ(log, (std::vector<std::string>{"hide A", "show C"}));
    EXPECT_EQ(tabs.currentPage(), &made);
    EXPECT_TRUE(made.clientWidget()->isVisible());
}

TEST(TabPages, ImagesAndTooltipsPerTab) {
    gui::Window window;
    auto& tabs = static_cast<gui::TabControl&>(
        window.addControl(std::make_unique<gui::TabControl>(window, 100, "TABS")));
    QPixmap form(15, 15);
    form.fill(Qt::red);
    tabs.addImage(form);
    tabs.addImage(form);
    tabs.appendTab("TABADRESS1", "Adressen", nullptr, 1);
    tabs.appendTab("TABBROWSER", "");
    // Images are numbered from 1 and 0 means none. With two images added, 2 is the last valid
    // number and 7 falls back to 0, also replacing the image 1 given when the tab was appended.
    // Tab positions, in contrast, count from 0, with -1 for an unknown name.
    tabs.setTabImage("TABBROWSER", 2);
    tabs.setTabImage("TABADRESS1", 7);
    tabs.setTipText("TABBROWSER", "Spaltendarstellung");
    EXPECT_EQ(tabs.tabImage("TABBROWSER"), 2);
    EXPECT_EQ(tabs.tabImage("TABADRESS1"), 0) << "no such image: none";
    EXPECT_EQ(tabs.tipText("TABBROWSER"), "Spaltendarstellung");
    EXPECT_EQ(tabs.tabIndex("TABBROWSER"), 1);
    EXPECT_EQ(tabs.tabIndex("TABX"), -1);
}

// The keyboard mode of entry pages: Return and the arrow keys move between fields, in the
// window's tab order, also on a page embedded in the window that switched it on; without it
// the keys stay with the field.
TEST(Focus, FieldKeysMoveBetweenFields) {
    RecordingWindow window;
    auto& first = window.addControl(std::make_unique<gui::SingleLineEdit>(window, 1, "VNAME"));
    auto& list = window.addControl(std::make_unique<gui::ComboBox>(window, 2, "ANREDE"));
    static_cast<gui::ComboBox&>(list).addItem("Herr");
    static_cast<gui::ComboBox&>(list).addItem("Frau");
    auto& last = window.addControl(std::make_unique<gui::SingleLineEdit>(window, 3, "NNAME"));
    // The page has its own controls and is never given the mode itself; further down it has to
    // take it from the window it is embedded in.
    RecordingWindow page(&window, gui::Placement::Embedded);
    auto& onPage = page.addControl(std::make_unique<gui::SingleLineEdit>(page, 4, "ORT"));
    page.frameWidget()->show();
    gui::testing::activate(window.frameWidget());
    // Sends the key straight to the widget of the control, whichever control has the focus, so
    // each step must name the field that is expected to hold it.
    const auto press = [](gui::Control& c, Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(c.widget(), &event);
    };

    first.setFocus();
    press(first, Qt::Key_Return);
    EXPECT_TRUE(first.hasFocus()) << "the mode is off";

    // The focus now runs VNAME, ANREDE, NNAME with Return, and Up leads from NNAME back to ANREDE.
    window.setFieldKeys(true);
    press(first, Qt::Key_Return);
    EXPECT_TRUE(list.hasFocus());
    press(list, Qt::Key_Return);
    EXPECT_TRUE(last.hasFocus());
    press(last, Qt::Key_Up);
    EXPECT_TRUE(list.hasFocus());
    press(list, Qt::Key_Up);  // the arrows choose in a drop-down list
    EXPECT_TRUE(list.hasFocus());
    list.setFocus();
    last.setFocus();
    press(last, Qt::Key_Down);
    EXPECT_FALSE(last.hasFocus());

    // A page embedded in the window follows the window's mode.
    EXPECT_TRUE(page.fieldKeysInEffect());
    onPage.setFocus();
    // Key_Enter is the key on the number pad, which Qt tells apart from Key_Return; both have to
    // move on.
    press(onPage, Qt::Key_Enter);
    EXPECT_FALSE(onPage.hasFocus());
    window.setFieldKeys(false);
    EXPECT_FALSE(page.fieldKeysInEffect());
}

TEST(Focus, ControlsReportFocusAndTheWindowKeepsTheCurrentControl) {
    RecordingWindow window;
    auto& a = window.addControl(std::make_unique<gui::SingleLineEdit>(window, 1, "VNAME"));
    auto& b = window.addControl(std::make_unique<gui::SingleLineEdit>(window, 2, "NNAME"));
    gui::testing::activate(window.frameWidget());
    a.setFocus();
    b.setFocus();
    // The whole list is compared, so the order counts too: the control that is left reports the
    // loss before the next one reports the gain.
    EXPECT_EQ(window.events,
              (std::vector<std::string>{"EDITFOCUSCHANGE VNAME got", "EDITFOCUSCHANGE VNAME lost",
                                        "EDITFOCUSCHANGE NNAME got"}));
    EXPECT_EQ(window.currentControl(), &b);
    EXPECT_TRUE(b.hasFocus());
    EXPECT_FALSE(a.hasFocus());
}

TEST(Keys, ControlsMayConsumeAndTheWindowHearsTheRest) {
    class NoDigits : public gui::SingleLineEdit {
    public:
        using gui::SingleLineEdit::SingleLineEdit;
        void KEYDOWN(gui::KeyEvent& e) override {
            // Consuming keeps the digit from being inserted by the edit and from reaching the
            // window.
            if (e.character >= U'0' && e.character <= U'9') e.consume();
        }
    };
    class Listening : public RecordingWindow {
    public:
        std::vector<int> keys;
        void KEYDOWN(gui::KeyEvent& e) override { keys.push_back(e.key); }
    };
    Listening window;
    auto& edit = window.addControl(std::make_unique<NoDigits>(window, 1, "PLZ"));
    auto* line = static_cast<QLineEdit*>(edit.widget());
    // Of the five keys, 1 and 2 are consumed by the handler, a and b are taken by the edit as
    // text, and F5 alone is passed on to the window.
    gui::testing::typeText(line, "a1b2");
    gui::testing::pressKey(line, Qt::Key_F5);
    EXPECT_EQ(edit.text(), "ab");
    EXPECT_EQ(window.keys, (std::vector<int>{gui::key::F1 + 4})) << "the edit leaves F5 alone";
}

TEST(Mouse, PicturesLetTheMouseThroughAndPositionsAlsoCountFromTheBottom) {
    class Hover : public gui::Window {
    public:
        std::vector<gui::MouseEvent> moves;
        void MOUSEMOVE(const gui::MouseEvent& e) override { moves.push_back(e); }
    };
    Hover window;
    auto& picture = window.addControl(std::make_unique<gui::FixedBitmap>(window, 1, "VERWLIN1"));
    // The picture covers columns 10 to 39 and rows 10 to 21, so the point 20, 15 used below lies
    // on it.
    picture.setGeometry({10, 10, 30, 12});
    window.setClientSize({100, 50});
    window.show();
    EXPECT_EQ(window.surface()->childAt(20, 15), nullptr) << "no control takes the mouse there";

    QMouseEvent move(QEvent::MouseMove, QPointF(20, 15), QPointF(20, 15), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // Sent directly to the surface, so this checks the reported position only; that the picture
    // does not catch the mouse is shown by childAt above. yUp is 50 - 1 - 15 = 34.
    QApplication::sendEvent(window.surface(), &move);
    ASSERT_EQ(window.moves.size(), 1u);
    EXPECT_EQ(window.moves[0].position, (gui::Point{20, 15}));
    EXPECT_EQ(window.moves[0].yUp, 34) << "row 15 of 50, counted upwards from row 0 at the bottom";
}

TEST(Appearance, ColoursAndFontsPerControl) {
    gui::Window window;
    auto& label = window.addControl(std::make_unique<gui::FixedBitmap>(window, 1, "X"));
    label.setTextColor(gui::colors::red);
    EXPECT_EQ(label.widget()->palette().color(QPalette::WindowText), QColor(Qt::red));
    label.setBackground(gui::Color{210, 210, 210});
    EXPECT_EQ(label.widget()->palette().color(QPalette::Window), QColor(210, 210, 210));
    // Qt does not paint the palette's background for a child widget by itself, so the colour would
    // stay unseen without this flag. Taking the colour back has to clear the flag too.
    EXPECT_TRUE(label.widget()->autoFillBackground());
    // No value means back to the application's palette, not to the colour set before.
    label.setTextColor(std::nullopt);
    label.setBackground(std::nullopt);
    EXPECT_EQ(label.widget()->palette().color(QPalette::WindowText),
              QApplication::palette(label.widget()).color(QPalette::WindowText));
    EXPECT_FALSE(label.widget()->autoFillBackground());
    label.setFont(gui::Font{"Arial", 14, true});
    // The widget gets another family than the one asked for: Arial is replaced by Liberation Sans.
    EXPECT_EQ(label.widget()->font().family().toStdString(), "Liberation Sans");
    EXPECT_EQ(label.font().pointSize, 14);
    EXPECT_TRUE(label.font().bold);
}

TEST(Cursor, WaitPointerLastsForTheOutermostGuard) {
    // The pointer belongs to the whole application, so this also requires that no earlier test
    // left a wait pointer behind.
    EXPECT_EQ(gui::applicationCursor(), gui::Cursor::Arrow);
    {
        gui::ScopedWaitCursor outer;
        {
            gui::ScopedWaitCursor inner;
            EXPECT_EQ(gui::applicationCursor(), gui::Cursor::Wait);
        }
        // The end of the inner guard must not bring the arrow back while the outer one is still
        // alive.
        EXPECT_EQ(gui::applicationCursor(), gui::Cursor::Wait);
    }
    EXPECT_EQ(gui::applicationCursor(), gui::Cursor::Arrow);
    gui::setWaitCursor(false);  // unpaired: harmless
    EXPECT_EQ(gui::applicationCursor(), gui::Cursor::Arrow);
}

}  // namespace
