// The owner-drawn push buttons: their states and repaint requests, Return and clicks, groups,
// the icon and bitmap assign rules, and what they paint (rendered into an image).

#include "framework/commission/fwctlpushbutton.h"
#include "framework/systemcolor.h"
#include "platform/gui/commandtable.h"
#include "platform/gui/dialogwindow.h"
#include "tests/framework/fwtest.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using fwc::IconButtonPaint;
using fwc::MLPUSHBUTTON;
using fwc::MLPUSHBUTTONBMP;
using fwc::MLPUSHBUTTONICON;
using Face = IconButtonPaint::Face;

// A modeless dialog, whose default button Return would press.
class ButtonWindow : public gui::DialogWindow, public fwc::PushButtonOwner {
    // Pairs with the TARVIK_COMMAND_TABLE below the class, which binds the names "PSHOK" and
    // "PSHDEFAULT" to the two counting methods. A button whose name has no row there has nothing
    // to run, and the Return test relies on that.
    TARVIK_COMMANDS
public:
    ButtonWindow() : gui::DialogWindow(nullptr, false) {}
    void PSHOK() { ++okRuns; }
    void PSHDEFAULT() { ++defaultRuns; }
    // Keeps plain addresses in the order the buttons register. The window owns the controls, so an
    // entry is good only as long as its button lives.
    void REGISTERCONTROL(MLPUSHBUTTON& b) override { registered.push_back(&b); }

    // Builds the control with this window as its owner and hands it over to addControl. What comes
    // back is the object just created, so the cast down to T holds. The default size of 80 by 24
    // matters: the expected rectangles and the corner pixel (79, 23) in the tests below are worked
    // out from it.
    template <class T>
    T& add(int id, const char* name, gui::Rect bounds = {10, 10, 80, 24}) {
        auto& b = static_cast<T&>(addControl(std::make_unique<T>(*this, id, name)));
        b.setGeometry(bounds);
        return b;
    }

    int okRuns = 0;
    int defaultRuns = 0;
    std::vector<MLPUSHBUTTON*> registered;
};

TARVIK_COMMAND_TABLE(ButtonWindow, gui::DialogWindow, {"PSHOK", &ButtonWindow::PSHOK},
                     {"PSHDEFAULT", &ButtonWindow::PSHDEFAULT})

QPixmap solid(const QColor& c, int w = 32, int h = 32) {
    // The default of 32 by 32 is larger than a 24 pixel high button, so an icon made here has to
    // be scaled before it fits.
    QPixmap p(w, h);
    p.fill(c);
    return p;
}

// Renders the control afresh on each call, so the colour belongs to its present state. The
// coordinates count from the control's own top left corner, not the window's.
QColor pixel(const gui::Control& c, int x, int y) {
    return c.widget()->grab().toImage().pixelColor(x, y);
}

QColor sys(int index) {
    const gui::Color c = fw::SYSTEMCOLOR(index);
    return QColor(c.red, c.green, c.blue);
}

// Paints the button (as the desktop does when it shows it) and returns what the paint drew.
const IconButtonPaint& painted(MLPUSHBUTTONICON& b) {
    // grab() paints at once, without the window being shown, so lastPaint() describes the current
    // state. The result is a reference: a test that goes on to change the button and paint again
    // should copy it first.
    b.widget()->grab();
    return b.lastPaint();
}

// The tests keep the returned event in a variable because DISPATCH takes it by reference and can
// write a result into it, as the GETDLGCODE check shows.
fw::WinEvent setState(std::uintptr_t wParam) {
    return fw::WinEvent{fwc::bm::SETSTATE, wParam};
}

TEST(MlPushButton, RegistersWithItsOwnerAndStartsInItsState) {
    ButtonWindow window;
    auto& icon = window.add<MLPUSHBUTTONICON>(100, "PSHOK");
    auto& bmp = window.add<MLPUSHBUTTONBMP>(101, "PSHBILD");
    EXPECT_EQ(window.registered, (std::vector<MLPUSHBUTTON*>{&icon, &bmp}));
    EXPECT_TRUE(icon.MOUSEOUTSIDE()) << "an icon button starts with the pointer outside";
    EXPECT_TRUE(icon.NOTYETPAINTED());
    EXPECT_FALSE(bmp.MOUSEOUTSIDE()) << "a bitmap button counts the pointer as over it";
    // The casts give both pointers one type, which the braced list needs before the loop can run
    // over it.
    for (MLPUSHBUTTON* b : {static_cast<MLPUSHBUTTON*>(&icon), static_cast<MLPUSHBUTTON*>(&bmp)}) {
        EXPECT_FALSE(b->BUTTONDOWN());
        EXPECT_FALSE(b->INFOCUS());
        EXPECT_FALSE(b->BUTTONDISABLED());
        EXPECT_FALSE(b->mouseSensitive());
        EXPECT_TRUE(b->GROUPLIST().empty());
    }
    // A plain gui::Window is no PushButtonOwner, so construction has to succeed without anyone to
    // register with.
    gui::Window plain;
    auto& alone = static_cast<MLPUSHBUTTON&>(
        plain.addControl(std::make_unique<MLPUSHBUTTONICON>(plain, 100, "PSHX")));
    EXPECT_EQ(alone.name(), "PSHX") << "an owner without REGISTERCONTROL is not asked";
}

TEST(MlPushButton, GroupsHoldEachSymbolOnce) {
    ButtonWindow window;
    auto& b = window.add<MLPUSHBUTTONICON>(100, "PSHOK");
    // Three assignments leave two entries, because "Toolbar" and "TOOLBAR" are the same symbol.
    // Symbols are kept in upper case, which is why the list at the end reads "STATUS" although
    // "Status" was assigned.
    b.ASSIGN2GROUP("Toolbar");
    b.ASSIGN2GROUP("TOOLBAR");
    b.ASSIGN2GROUP("Status");
    EXPECT_EQ(b.GROUPLIST().size(), 2u);
    EXPECT_TRUE(b.ISINGROUP("toolbar"));
    EXPECT_FALSE(b.ISINGROUP("Fehlt"));
    // Removing a symbol that was never assigned changes nothing.
    b.REMOVEFROMGROUP("Fehlt");
    EXPECT_EQ(b.GROUPLIST().size(), 2u);
    b.REMOVEFROMGROUP("toolbar");
    EXPECT_EQ(b.GROUPLIST(), (std::vector<std::string>{"STATUS"}));
}

TEST(MlPushButton, SetStateRepaintsOnlyOnAChange) {
    ButtonWindow window;
    auto& b = window.add<MLPUSHBUTTONICON>(100, "PSHOK");
    // The repaint counts are running totals. Only 1 and 0 switch the state, and a repeated value
    // adds no repaint. 2 leaves the button down and 7 leaves it up, so the whole value counts and
    // not just its lowest bit: by that bit, 2 would release the button and 7 would press it.
    struct Step {
        std::uintptr_t wParam;
        bool down;
        int repaints;
    } steps[] = {{1, true, 1},  {1, true, 1},  {2, true, 1},
                 {0, false, 2}, {0, false, 2}, {7, false, 2}};
    for (const Step& s : steps) {
        fw::WinEvent e = setState(s.wParam);
        EXPECT_EQ(b.DISPATCH(e), 0);
        EXPECT_EQ(b.BUTTONDOWN(), s.down) << "wParam " << s.wParam;
        EXPECT_EQ(b.repaintRequests(), s.repaints) << "wParam " << s.wParam;
    }
    // The button claims Return for itself, answering 1 and setting a result. Tab is not claimed,
    // so it stays free for moving between controls.
    fw::WinEvent ret{fw::wm::GETDLGCODE, std::uintptr_t(gui::key::Return)};
    EXPECT_EQ(b.DISPATCH(ret), 1);
    EXPECT_EQ(ret.result, fw::DLGC_WANTALLKEYS);
    fw::WinEvent tab{fw::wm::GETDLGCODE, std::uintptr_t(gui::key::Tab)};
    EXPECT_EQ(b.DISPATCH(tab), 0);
    EXPECT_EQ(tab.result, 0);
}

TEST(MlPushButton, MouseClicksPressTheButtonAndReachTheOwner) {
    ButtonWindow window;
    auto& b = window.add<MLPUSHBUTTONICON>(100, "PSHOK");
    b.setText("&OK");
    fwtest::activate(window);
    fwtest::mouse(b.widget(), QEvent::MouseButtonPress, {20, 10}, Qt::LeftButton);
    EXPECT_TRUE(b.BUTTONDOWN());
    // The release is only required to add to this count. The exact number of repaints during a
    // real click is left open.
    const int afterPress = b.repaintRequests();
    fwtest::mouse(b.widget(), QEvent::MouseButtonRelease, {20, 10}, Qt::LeftButton);
    EXPECT_FALSE(b.BUTTONDOWN());
    EXPECT_GT(b.repaintRequests(), afterPress);
    EXPECT_EQ(window.okRuns, 1) << "the click runs the method named after the button";

    fwtest::mouse(b.widget(), QEvent::MouseButtonPress, {20, 10}, Qt::RightButton);
    EXPECT_FALSE(b.BUTTONDOWN()) << "the right button does not press it";
}

TEST(MlPushButton, ReturnRunsTheOwnersMethodInsteadOfTheDefaultButton) {
    ButtonWindow window;
    auto& deflt = window.add<gui::PushButton>(99, "PSHDEFAULT", {100, 10, 80, 24});
    deflt.setDefault(true);
    auto& ok = window.add<MLPUSHBUTTONICON>(100, "PSHOK");
    // "PSHOHNE" has no row in the command table, so this button covers the case where Return finds
    // no method to run.
    auto& other = window.add<MLPUSHBUTTONICON>(101, "PSHOHNE", {10, 40, 80, 24});
    fwtest::activate(window);
    ok.setFocus();
    fwtest::settle();
    // Everything after this depends on the button having the focus, so the test stops here if it
    // does not.
    ASSERT_TRUE(ok.INFOCUS());
    fwtest::key(ok.widget(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(window.okRuns, 1);
    // Space presses the button while it is held and clicks it when released.
    QKeyEvent spaceDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // Press and release are sent as separate events so that the held state can be checked between
    // them.
    QApplication::sendEvent(ok.widget(), &spaceDown);
    EXPECT_TRUE(ok.BUTTONDOWN());
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(ok.widget(), &spaceUp);
    EXPECT_FALSE(ok.BUTTONDOWN());
    EXPECT_EQ(window.okRuns, 2);

    other.setFocus();
    fwtest::settle();
    fwtest::key(other.widget(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(window.okRuns, 2) << "an owner without the method: nothing happens";
    EXPECT_EQ(window.defaultRuns, 0) << "the button keeps Return from the default button";
    // The counter-check: it proves that the default button does react to Return in this window.
    // Without it, the zero in defaultRuns above could just mean that the default button never
    // works.
    auto& plain = window.add<gui::PushButton>(102, "PSHANDERS", {10, 70, 80, 24});
    plain.setFocus();
    fwtest::settle();
    fwtest::key(plain.widget(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(window.defaultRuns, 1) << "from a plain button Return reaches the default button";
    EXPECT_FALSE(ok.INFOCUS());
}

TEST(MlPushButton, EnableDisableAndThePointer) {
    ButtonWindow window;
    auto& b = window.add<MLPUSHBUTTONICON>(100, "PSHOK");
    b.DISABLE();
    EXPECT_TRUE(b.BUTTONDISABLED());
    EXPECT_FALSE(b.isEnabled());
    EXPECT_EQ(b.repaintRequests(), 1);
    b.DISABLE();
    EXPECT_EQ(b.repaintRequests(), 1) << "no change, no repaint";
    b.ENABLE();
    EXPECT_FALSE(b.BUTTONDISABLED());
    EXPECT_EQ(b.repaintRequests(), 2);
    b.disable();  // as a window that switches all its controls does
    EXPECT_TRUE(b.BUTTONDISABLED()) << "the face follows the control's state";
    b.enable();
    EXPECT_FALSE(b.BUTTONDISABLED());

    // The count starts again here because the enable and disable calls above may have asked for
    // repaints of their own.
    const int before = b.repaintRequests();
    b.MOUSEENTER();
    b.MOUSEEXIT();
    EXPECT_EQ(b.repaintRequests(), before) << "without MOUSESENSITIVE the pointer is ignored";
    b.MOUSESENSITIVE(true);
    // The button follows the pointer itself.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(b.widget(), &enter);
    EXPECT_FALSE(b.MOUSEOUTSIDE());
    EXPECT_EQ(b.repaintRequests(), before + 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b.widget(), &leave);
    EXPECT_TRUE(b.MOUSEOUTSIDE());
    EXPECT_EQ(b.repaintRequests(), before + 2);
    b.MOUSEENTER();
    EXPECT_FALSE(b.MOUSEOUTSIDE());
    fw::WinEvent press = setState(1);
    b.DISPATCH(press);
    // Taken after the press, which itself asks for a repaint. Leaving while pressed still updates
    // MOUSEOUTSIDE, but must not add to this count.
    const int pressed = b.repaintRequests();
    b.MOUSEEXIT();
    EXPECT_TRUE(b.MOUSEOUTSIDE());
    EXPECT_EQ(b.repaintRequests(), pressed) << "no repaint while pressed";
}

TEST(MlPushButtonIcon, IconAssignsFillEmptyStatesAndRepaintOnlyWhenItShows) {
    ButtonWindow window;
    auto& b = window.add<MLPUSHBUTTONICON>(100, "PSHOK");
    // The tests tell pixmaps apart by cacheKey(). Copies of a QPixmap share the key, so equal keys
    // mean the very same picture and not merely one that looks alike.
    const QPixmap up = solid(Qt::red);
    const QPixmap down = solid(Qt::blue);
    b.ICONUP(up);
    EXPECT_EQ(b.repaintRequests(), 0) << "not painted yet";
    for (const QPixmap* p : {&b.iconDown(), &b.iconDisabled(), &b.iconHilight()})
        EXPECT_EQ(p->cacheKey(), up.cacheKey()) << "the up icon serves all four states";
    // The other states were filled by the ICONUP call and are no longer empty, so this assignment
    // has nothing left to fill and touches just its own state.
    b.ICONDOWN(down);
    EXPECT_EQ(b.iconDown().cacheKey(), down.cacheKey());
    EXPECT_EQ(b.iconDisabled().cacheKey(), up.cacheKey()) << "only the pressed icon changes";

    painted(b);
    EXPECT_FALSE(b.NOTYETPAINTED());
    // From here the total rises by three: one for ICONUP while the button is enabled, one for
    // DISABLE and one for ICONDISABLED while it is disabled. The ICONUP call after DISABLE adds
    // none, as that icon is then hidden. Assigning the pixmap that is already set still counts
    // when it shows.
    const int base = b.repaintRequests();
    b.ICONDOWN(down);
    EXPECT_EQ(b.repaintRequests(), base) << "the pressed icon does not show";
    b.ICONDISABLED(down);
    EXPECT_EQ(b.repaintRequests(), base);
    b.ICONUP(up);
    EXPECT_EQ(b.repaintRequests(), base + 1);
    b.DISABLE();
    b.ICONUP(up);
    b.ICONDISABLED(up);
    EXPECT_EQ(b.repaintRequests(), base + 3) << "disable and the disabled icon repaint";

    auto& fresh = window.add<MLPUSHBUTTONICON>(101, "PSHNEU");
    fresh.ICONDOWN(down);
    EXPECT_EQ(fresh.iconUp().cacheKey(), down.cacheKey()) << "an empty up icon is filled";
}

TEST(MlPushButtonIcon, FacesIconsAndTextOfEachState) {
    ButtonWindow window;
    auto& b = window.add<MLPUSHBUTTONICON>(100, "PSHOK");
    b.setText("OK");
    const QPixmap up = solid(QColor(255, 0, 255));
    const QPixmap down = solid(QColor(0, 0, 255));
    const QPixmap hilight = solid(QColor(0, 255, 0));
    b.ICONUP(up);
    b.ICONDOWN(down);
    b.ICONHILIGHT(hilight);

    // Normal: the raised face over the whole button, the icon resized to the height.
    IconButtonPaint p = painted(b);
    EXPECT_EQ(p.face, Face::Raised);
    EXPECT_FALSE(p.outline);
    EXPECT_EQ(p.iconKey, up.cacheKey());
    EXPECT_EQ(p.iconRect, (gui::Rect{4, 2, 20, 20}));
    // The icon is 24 - 4 = 20 pixels square and starts at x 4, so the text begins at 4 + 20 = 24.
    // Its width of 80 - 24 - 4 = 52 leaves four pixels free on the right.
    EXPECT_EQ(p.textRect, (gui::Rect{24, 2, 52, 19}));
    EXPECT_FALSE(p.focusRect);
    EXPECT_EQ(pixel(b, 4, 2), QColor(255, 0, 255));
    // The last pixel of the icon: 4 + 20 - 1 = 23 across and 2 + 20 - 1 = 21 down.
    EXPECT_EQ(pixel(b, 23, 21), QColor(255, 0, 255));
    EXPECT_EQ(pixel(b, 79, 23), sys(21)) << "dark shadow at the bottom right";

    // Focused: outline, the highlight icon, a focus rectangle, the text one pixel in.
    b.FOCUSCHANGE(gui::FocusChangeEvent{&b, true});
    p = painted(b);
    EXPECT_TRUE(p.outline);
    EXPECT_EQ(p.face, Face::Raised);
    EXPECT_EQ(p.iconKey, hilight.cacheKey());
    // One pixel in on each side: x goes from 24 to 25 and the width from 52 to 50, y from 2 to 3
    // and the height from 19 to 17.
    EXPECT_EQ(p.textRect, (gui::Rect{25, 3, 50, 17}));
    EXPECT_TRUE(p.focusRect);
    EXPECT_EQ(pixel(b, 0, 0), sys(fw::syscolor::ButtonText));
    EXPECT_EQ(pixel(b, 79, 23), sys(fw::syscolor::ButtonText));

    // Pressed as well: pushed face, the pressed icon in the same place, the text in by one more.
    fw::WinEvent press = setState(1);
    b.DISPATCH(press);
    p = painted(b);
    EXPECT_EQ(p.face, Face::Pushed);
    EXPECT_EQ(p.iconKey, down.cacheKey());
    EXPECT_EQ(p.iconRect, (gui::Rect{4, 2, 20, 20}));
    // Only the left and top edges move. The right edge stays at 25 + 50 = 26 + 49 = 75 and the
    // bottom at 3 + 17 = 4 + 16 = 20.
    EXPECT_EQ(p.textRect, (gui::Rect{26, 4, 49, 16}));
    EXPECT_EQ(pixel(b, 4, 2), QColor(0, 0, 255));
}

TEST(MlPushButtonIcon, TextColourAndTheEmbossedCaptionOfADisabledButton) {
    ButtonWindow window;
    auto& b = window.add<MLPUSHBUTTONICON>(100, "PSHOK", {0, 0, 120, 30});
    b.setText("Speichern");
    b.BUTTONTEXTCOLOR(0);
    const gui::Color system = fw::SYSTEMCOLOR(fw::syscolor::ButtonText);
    EXPECT_EQ(painted(b).textColor, system) << "0 is the system colour, not black";
    EXPECT_FALSE(painted(b).embossed);

    // The red part sits in the lowest byte of the number, so 255 becomes {255, 0, 0}.
    b.BUTTONTEXTCOLOR(255);  // red
    const IconButtonPaint& p = painted(b);
    EXPECT_EQ(p.textColor, (gui::Color{255, 0, 0}));
    const QImage image = b.widget()->grab().toImage();
    int reddish = 0;
    for (int y = p.textRect.y; y < p.textRect.y + p.textRect.height; ++y)
        for (int x = p.textRect.x; x < p.textRect.x + p.textRect.width; ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limits are loose because smoothed letter edges blend with the face behind them.
            // Only clearly red pixels are counted.
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++reddish;
        }
    EXPECT_GT(reddish, 10) << "the caption is drawn in the colour";

    b.DISABLE();
    EXPECT_TRUE(painted(b).embossed);
    // The disabled look wins over the red set above.
    EXPECT_EQ(painted(b).textColor, fw::SYSTEMCOLOR(fw::syscolor::ButtonShadow));

    auto& empty = window.add<MLPUSHBUTTONICON>(101, "PSHLEER");
    empty.FOCUSCHANGE(gui::FocusChangeEvent{&empty, true});
    EXPECT_EQ(painted(empty).textRect, (gui::Rect{})) << "no caption, no text, no focus mark";
    EXPECT_FALSE(painted(empty).focusRect);
    EXPECT_EQ(painted(empty).iconKey, 0) << "no icon, nothing in its place";
}

TEST(MlPushButtonIcon, FlatButtons) {
    ButtonWindow window;
    auto& b = window.add<MLPUSHBUTTONICON>(100, "PSHOK");
    const QPixmap up = solid(Qt::red);
    const QPixmap hilight = solid(Qt::green);
    b.ICONUP(up);
    b.ICONHILIGHT(hilight);
    b.FLATBUTTON(true);
    EXPECT_EQ(painted(b).face, Face::Flat);
    b.MOUSEENTER();
    EXPECT_EQ(painted(b).face, Face::Flat) << "without MOUSESENSITIVE: never a frame";
    b.FOCUSCHANGE(gui::FocusChangeEvent{&b, true});
    EXPECT_EQ(painted(b).face, Face::Raised) << "focused: the frame shows";
    b.FOCUSCHANGE(gui::FocusChangeEvent{&b, false});

    b.MOUSESENSITIVE(true);
    // Puts the pointer in a known place, whatever the earlier MOUSEENTER left behind.
    b.MOUSEEXIT();
    EXPECT_EQ(painted(b).face, Face::Flat);
    EXPECT_EQ(painted(b).iconKey, up.cacheKey());
    b.MOUSEENTER();
    EXPECT_EQ(painted(b).face, Face::Raised);
    EXPECT_EQ(painted(b).iconKey, hilight.cacheKey());
    b.MOUSEEXIT();
    EXPECT_EQ(painted(b).face, Face::Flat);

    b.DRAWFLATFRAME(true);
    EXPECT_EQ(painted(b).face, Face::FlatFrame);
    EXPECT_EQ(pixel(b, 0, 0), sys(fw::syscolor::ButtonShadow));

    // Disabled first, then pressed and entered, so that each trigger for another face is tried
    // against the disabled state.
    b.DISABLE();
    fw::WinEvent press = setState(1);
    b.DISPATCH(press);
    b.MOUSEENTER();
    EXPECT_EQ(painted(b).face, Face::FlatFrame) << "a disabled flat button is flat in every state";

    auto& raised = window.add<MLPUSHBUTTONICON>(101, "PSHNORMAL");
    raised.MOUSESENSITIVE(true);
    const int before = raised.repaintRequests();
    raised.MOUSEENTER();
    EXPECT_EQ(raised.repaintRequests(), before + 1);
    EXPECT_EQ(painted(raised).face, Face::Raised) << "repainted without a visible change";
}

TEST(MlPushButtonIcon, FaceBitmapsTakeThePlaceOfTheFace) {
    ButtonWindow window;
    auto& b = window.add<MLPUSHBUTTONICON>(100, "PSHOK");
    b.BMPUP(solid(QColor(10, 200, 10), 8, 8));
    EXPECT_EQ(painted(b).face, Face::Bitmap);
    EXPECT_EQ(pixel(b, 0, 0), QColor(10, 200, 10)) << "stretched over the whole button";
    EXPECT_EQ(pixel(b, 79, 23), QColor(10, 200, 10));
    b.BMPDOWN(solid(QColor(200, 10, 10), 8, 8));
    fw::WinEvent press = setState(1);
    b.DISPATCH(press);
    painted(b);
    EXPECT_EQ(pixel(b, 40, 12), QColor(200, 10, 10)) << "the pressed face bitmap";
    // This button never received the focus, so pressing alone is enough to bring the outline.
    EXPECT_EQ(pixel(b, 0, 0), sys(fw::syscolor::ButtonText)) << "inside the outline";
}

TEST(MlPushButtonBmp, TheStateBitmapFillsTheWholeButton) {
    ButtonWindow window;
    auto& b = window.add<MLPUSHBUTTONBMP>(100, "PSHBILD", {0, 0, 60, 20});
    const QColor up(200, 0, 0), down(0, 200, 0), focus(0, 0, 200), disable(90, 90, 90),
        hilight(200, 200, 0);
    b.BITMAPUP(solid(up, 10, 10));
    b.BITMAPDOWN(solid(down, 10, 10));
    b.BITMAPFOCUS(solid(focus, 10, 10));
    b.BITMAPDISABLE(solid(disable, 10, 10));
    b.BITMAPHILIGHT(solid(hilight, 10, 10));
    // Two opposite corners and the centre must all match, so a frame, an outline or a bitmap left
    // at its 10 by 10 size would fail.
    auto shows = [&](const QColor& c) {
        return pixel(b, 0, 0) == c && pixel(b, 59, 19) == c && pixel(b, 30, 10) == c;
    };
    EXPECT_TRUE(shows(up));
    b.MOUSESENSITIVE(true);
    EXPECT_TRUE(shows(hilight)) << "the pointer counts as over it until it first leaves";
    b.MOUSEEXIT();
    EXPECT_TRUE(shows(up));
    // From here each step adds a state without clearing the one before, which shows the order of
    // precedence: focus over up, pressed over focus, disabled over pressed.
    b.FOCUSCHANGE(gui::FocusChangeEvent{&b, true});
    EXPECT_TRUE(shows(focus));
    fw::WinEvent press = setState(1);
    b.DISPATCH(press);
    EXPECT_TRUE(shows(down));
    b.DISABLE();
    EXPECT_TRUE(shows(disable));

    auto& single = window.add<MLPUSHBUTTONBMP>(101, "PSHEINS", {0, 30, 60, 20});
    // The only bitmap assigned. It has to fill the empty states as well, or the disabled button at
    // the end would have nothing to show.
    single.BITMAPUP(solid(up, 10, 10));
    single.FOCUSCHANGE(gui::FocusChangeEvent{&single, true});
    fw::WinEvent press2 = setState(1);
    single.DISPATCH(press2);
    single.DISABLE();
    EXPECT_EQ(pixel(single, 30, 10), up) << "one bitmap serves every state";
}

}  // namespace
