#pragma once
// The owner-drawn push buttons of the commission program's class library: MLPUSHBUTTON keeps
// the visual state (pressed, focused, disabled, pointer over it), answers the Return key and
// carries group names; MLPUSHBUTTONBMP shows one of five state bitmaps stretched over the whole
// button; MLPUSHBUTTONICON draws a raised, pushed or flat face (or a face bitmap), an icon at the
// left and the caption beside it. The stock buttons (fwctlstockbuttons.h) derive from the icon
// button.
//
// State and repaints. Each change of a state flag that shows asks for a repaint (REPAINT: the
// button's area is painted again at the next paint cycle):
//
//   flag            set by                           cleared by                  repaint
//   BUTTONDOWN      left button down, BM_SETSTATE 1  left button up, BM_SETSTATE 0   always; for
//                   (Space: the press signal)        (Space: the release signal)    BM_SETSTATE
//                                                                                   on change
//   INFOCUS         focus gained                     focus lost                     always
//   BUTTONDISABLED  DISABLE (or the control disabled) ENABLE (or enabled)           on change
//   MOUSEOUTSIDE    MOUSEEXIT (pointer leaves)       MOUSEENTER (pointer enters)    only while
//                                                                                   MOUSESENSITIVE,
//                                                                                   not focused or
//                                                                                   pressed
//
// The button follows the pointer itself: its widget's enter and leave events call MOUSEENTER
// and MOUSEEXIT. Return on a focused button is the button's (as a control that wants every key):
// it runs the owner's method named after the button when the owner has one, and otherwise does
// nothing; the form's default button does not see it. A click still reaches the owner as any
// push button's does (BUTTONCLICK, then the method named after the button).
//
// Every property is assign-only, as the class library offers it; the readers beside them are
// for the painting and for tests. Pictures are shared values (QPixmap): the same picture may
// serve several buttons, and a null picture draws nothing in its place.

#include <QPixmap>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/winmessage.h"
#include "platform/gui/color.h"
#include "platform/gui/geometry.h"
#include "platform/gui/pushbutton.h"

class QPainter;

namespace fwc {

class MLPUSHBUTTON;

// A window that wants to hear of its owner-drawn buttons derives from this too (asked by a
// dynamic cast when a button is constructed).
class PushButtonOwner {
public:
    virtual ~PushButtonOwner() = default;
    virtual void REGISTERCONTROL(MLPUSHBUTTON&) {}
};

// Message numbers of DISPATCH beyond framework/winmessage.h.
namespace bm {
inline constexpr unsigned SETSTATE = 243;  // BM_SETSTATE: wParam 1 pressed, 0 released
inline constexpr unsigned PAINT = 15;      // WM_PAINT
}  // namespace bm

// Stretches the whole bitmap over the rectangle (pixels of the painter); nothing for a null one.
void DRAWBITMAP(QPainter& dc, const gui::Rect& rect, const QPixmap& bitmap);

class MLPUSHBUTTON : public gui::PushButton {
public:
    MLPUSHBUTTON(gui::Window& owner, int id, std::string_view name = {});
    ~MLPUSHBUTTON() override;

    // --- messages -----------------------------------------------------------------------------
    // BM_SETSTATE: shows the button pressed (wParam 1) or released (0) when that changes it;
    // other wParams change nothing. WM_PAINT: EXPOSE with a painter on the button, answer 0.
    // WM_GETDLGCODE for Return: result DLGC_WANTALLKEYS, answer 1. Anything else: 0, the
    // platform button's handling.
    long DISPATCH(fw::WinEvent& event);

    // --- events -------------------------------------------------------------------------------
    void MOUSEBUTTONDOWN(const gui::MouseEvent& event) override;
    virtual void MOUSEBUTTONUP(const gui::MouseEvent& event);
    void FOCUSCHANGE(const gui::FocusChangeEvent& event) override;
    void KEYDOWN(gui::KeyEvent& event) override;
    // Paints the button; MLPUSHBUTTON itself paints nothing.
    virtual void EXPOSE(QPainter& dc);
    void ENABLE();
    void DISABLE();
    void MOUSEENTER();
    void MOUSEEXIT();

    // --- groups (symbols, any case) -------------------------------------------------------------
    void ASSIGN2GROUP(std::string_view symbol);
    bool ISINGROUP(std::string_view symbol) const;
    void REMOVEFROMGROUP(std::string_view symbol);

    void MOUSESENSITIVE(bool on) { mouseSensitive_ = on; }

    // --- state, for painting and tests --------------------------------------------------------
    bool BUTTONDOWN() const { return buttonDown_; }
    bool INFOCUS() const { return inFocus_; }
    bool BUTTONDISABLED() const { return buttonDisabled_; }
    bool MOUSEOUTSIDE() const { return mouseOutside_; }
    bool NOTYETPAINTED() const { return notYetPainted_; }
    bool mouseSensitive() const { return mouseSensitive_; }
    const std::vector<std::string>& GROUPLIST() const { return groups_; }
    // How often the button asked to be painted again.
    int repaintRequests() const { return repaints_; }

protected:
    // Asks for the button's area to be painted again.
    void REPAINT();

    bool buttonDown_ = false;
    bool inFocus_ = false;
    bool buttonDisabled_ = false;
    bool mouseOutside_ = false;
    bool notYetPainted_ = false;
    bool mouseSensitive_ = false;

private:
    class Widget;
    // The control was enabled or disabled other than through ENABLE and DISABLE (a window that
    // switches all its controls): the flag follows, so that the face shows it.
    void enabledChanged(bool enabled);

    std::vector<std::string> groups_;
    int repaints_ = 0;
};

class MLPUSHBUTTONBMP : public MLPUSHBUTTON {
public:
    MLPUSHBUTTONBMP(gui::Window& owner, int id, std::string_view name = {});

    // BITMAPUP also fills the four others where they are empty; BITMAPDOWN also fills BITMAPUP
    // when it is empty; the other three store only.
    void BITMAPUP(const QPixmap& bitmap);
    void BITMAPDOWN(const QPixmap& bitmap);
    void BITMAPFOCUS(const QPixmap& bitmap) { focus_ = bitmap; }
    void BITMAPDISABLE(const QPixmap& bitmap) { disable_ = bitmap; }
    void BITMAPHILIGHT(const QPixmap& bitmap) { hilight_ = bitmap; }

    void EXPOSE(QPainter& dc) override;
    // The bitmap of the state (disabled, pressed, focused, pointer over a mouse-sensitive
    // button, else up) stretched over the whole button; no caption, frame or focus mark.
    void DRAWTHEBUTTON(QPainter& dc);
    // The bitmap the state shows (a null picture when none is set).
    const QPixmap& stateBitmap() const;

private:
    QPixmap up_, down_, focus_, disable_, hilight_;
};

// What the last paint of an icon button drew, for tests and for a window that lays out around
// the caption.
struct IconButtonPaint {
    enum class Face { Raised, Pushed, Flat, FlatFrame, Bitmap };
    Face face = Face::Raised;
    bool outline = false;    // the dark outline of a focused or pressed button
    qint64 iconKey = 0;      // QPixmap::cacheKey of the icon drawn, 0 for none
    gui::Rect iconRect;      // where the icon was drawn (empty for none)
    gui::Rect textRect;      // the caption's rectangle (empty when no caption was drawn)
    gui::Color textColor;    // colour of the caption (of its top copy when embossed)
    bool embossed = false;   // disabled caption: highlight copy shifted, shadow copy on top
    bool focusRect = false;  // a focus rectangle around textRect
};

class MLPUSHBUTTONICON : public MLPUSHBUTTON {
public:
    // Caption flags of TEXTSTYLE (the desktop's text-drawing flags).
    static constexpr std::uint32_t DT_LEFT = 0x00;
    static constexpr std::uint32_t DT_CENTER = 0x01;
    static constexpr std::uint32_t DT_RIGHT = 0x02;
    static constexpr std::uint32_t DT_VCENTER = 0x04;
    static constexpr std::uint32_t DT_BOTTOM = 0x08;
    static constexpr std::uint32_t DT_WORDBREAK = 0x10;
    static constexpr std::uint32_t DT_SINGLELINE = 0x20;
    static constexpr std::uint32_t DT_NOPREFIX = 0x800;

    MLPUSHBUTTONICON(gui::Window& owner, int id, std::string_view name = {});

    // ICONUP also fills ICONDOWN, ICONDISABLED and ICONHILIGHT where they are empty, and
    // repaints when the button was painted before and is neither pressed nor disabled.
    void ICONUP(const QPixmap& icon);
    // Also fills ICONUP when empty; repaints when painted before, pressed and not disabled.
    void ICONDOWN(const QPixmap& icon);
    // Repaints when painted before and disabled.
    void ICONDISABLED(const QPixmap& icon);
    void ICONHILIGHT(const QPixmap& icon) { iconHilight_ = icon; }
    // BMPUP also fills BMPDOWN when empty, and the other way round.
    void BMPUP(const QPixmap& bitmap);
    void BMPDOWN(const QPixmap& bitmap);
    void LEFTICONBORDER(std::uint32_t x) { leftIconBorder_ = x; }
    void TOPICONBORDER(std::uint32_t y) { topIconBorder_ = y; }
    // 0: the desktop's button-text colour (so black is never set this way).
    void BUTTONTEXTCOLOR(std::uint32_t colorRef) { textColor_ = colorRef; }
    void FLATBUTTON(bool on) { flat_ = on; }
    void DRAWFLATFRAME(bool on) { flatFrame_ = on; }
    void ALLOWICONRESIZE(bool on) { iconResize_ = on; }
    void TEXTSTYLE(std::uint32_t flags) { textStyle_ = flags; }
    void ICONSIZE(gui::Size size) { iconSize_ = size; }

    void EXPOSE(QPainter& dc) override;
    void DRAWTHEBUTTON(QPainter& dc);

    const IconButtonPaint& lastPaint() const { return lastPaint_; }
    const QPixmap& iconUp() const { return iconUp_; }
    const QPixmap& iconDown() const { return iconDown_; }
    const QPixmap& iconDisabled() const { return iconDisabled_; }
    const QPixmap& iconHilight() const { return iconHilight_; }
    bool allowIconResize() const { return iconResize_; }
    gui::Size iconSize() const { return iconSize_; }

private:
    QPixmap iconUp_, iconDown_, iconDisabled_, iconHilight_;
    std::uint32_t leftIconBorder_ = 4;
    std::uint32_t topIconBorder_ = 2;
    std::uint32_t textColor_ = 0;
    bool flat_ = false;
    bool flatFrame_ = false;
    bool iconResize_ = true;
    std::uint32_t textStyle_ = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    gui::Size iconSize_{32, 32};
    QPixmap bmpUp_, bmpDown_;
    IconButtonPaint lastPaint_;
};

}  // namespace fwc
