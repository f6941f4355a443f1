#pragma once
// MLTITEL: the base of the title bars that head many dialogs and pages — a strip across the
// top of a form with a title text and, on its left, an optional icon, painted by the program.
// MLTITEL keeps text, font, icon, colours and a list of group symbols and draws icon and text;
// it paints no background, so it is never used by itself: MLGRADIENTTITEL (the one the windows
// use) and MLGRAYTITEL add the background.
//
// A form reserves the strip as a row naming the class ({.kind = ControlKind::CustomControl,
// .className = "MLGRADIENTTITEL"}); registerTitleBarClasses() lets the form builder make the
// title bar for such a row. The window then sets the text and asks for a repaint, by name:
//
//   fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Datensicherung");
//
// Setting a property stores it and repaints nothing; REFRESH (or any other repaint) shows it.

#include <QPixmap>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/color.h"
#include "platform/gui/customcontrol.h"

class QPainter;

namespace fw {

class MLTITEL;

// A window that wants to hear of its title bars derives from this too. The title bar asks its
// owner window by a dynamic cast; a form's layout class that is still under construction is not
// yet its behaviour class, so only a window that builds its title bars itself hears of them.
class TitleBarOwner {
public:
    virtual ~TitleBarOwner() = default;
    // A title bar of the window has just been constructed (its own defaults set).
    virtual void REGISTERCONTROL(MLTITEL&) {}
    // The user pressed a mouse button on a title bar of the window.
    virtual void ONMOUSEINTITELDOWN(MLTITEL&) {}
};

// Lets forms name the classes MLTITEL, MLGRADIENTTITEL and MLGRAYTITEL in their rows. Runs
// once by itself when the program links the title bars; calling it again does no harm.
void registerTitleBarClasses();

class MLTITEL : public gui::CustomControl {
public:
    // bounds: place and size on the owner's surface, in pixels (the form builder places a
    // title bar again from its row). The font height starts as the height minus 6 pixels; a
    // bar lower than 7 pixels starts with a font height of 1.
    MLTITEL(gui::Window& owner, int id, const gui::Rect& bounds, std::string_view name = {});
    ~MLTITEL() override;

    // --- properties: each assignment stores the value and returns it ---------------------------
    // Face name of the font, "Arial" at first.
    const std::string& FONT(std::string_view faceName);
    // Height of the font's character cell in pixels.
    std::uint32_t FONTHEIGHT(std::uint32_t height);
    // "Titel" at first.
    const std::string& TITEL(std::string_view title);
    // (250, 250, 250) at first.
    gui::Color TEXTCOLOR(gui::Color color);
    // Drawn left of the text; a null picture for none (the start).
    const QPixmap& ICON(const QPixmap& icon);
    // (0, 0, 0) at first. Not painted: a gradient title bar takes it as its end colour when it
    // is constructed, and only then.
    gui::Color BACKGROUNDCOLOR(gui::Color color);

    // Readers for the window and tests.
    const std::string& fontFace() const { return fontFace_; }
    std::uint32_t fontHeight() const { return fontHeight_; }
    const std::string& title() const { return title_; }
    gui::Color titleColor() const { return textColor_; }
    const QPixmap& icon() const { return icon_; }
    gui::Color backgroundColor() const { return backgroundColor_; }
    const std::vector<std::string>& groups() const { return groups_; }

    // The text of a control is the title.
    std::string text() const override { return title_; }
    void setText(std::string_view text) override { TITEL(text); }

    // --- groups of symbols (any case) -----------------------------------------------------------
    // Adds the symbol unless it is there already.
    void ASSIGN2GROUP(std::string_view symbol);
    bool ISINGROUP(std::string_view symbol) const;
    // Removes the symbol; an absent one changes nothing.
    void REMOVEFROMGROUP(std::string_view symbol);

    // Asks the owner to repaint the rectangle the title bar covers.
    void REFRESH();

    // --- events
    // ----------------------------------------------------------------------------------- The
    // control's own handling, then the owner's ONMOUSEINTITELDOWN when it has one.
    void MOUSEBUTTONDOWN(const gui::MouseEvent& event) override;
    // The mouse came over the title bar or left it. Default: nothing.
    virtual void MOUSEENTER() {}
    virtual void MOUSEEXIT() {}
    // Paints the title bar. MLTITEL paints nothing; the subclasses paint their background and
    // then the text (PAINTTEXT).
    virtual void EXPOSE(QPainter& dc);

    // Draws the icon and the text over whatever is there: icon at (3, 3) stretched to a square
    // of the height minus 6, text as one line centred from top to bottom, from x = 5 without
    // icon and x = 8 + (height - 6) with one. The text is drawn in the text colour where that
    // reads well on the ground beneath it (contrast 4.5 at least, gui::kReadableContrast);
    // where it would not, in black or white, whichever reads better there.
    void PAINTTEXT(QPainter& dc);
    // The colour the text is drawn in: the text colour, or black or white where that would
    // not read on the ground between x = from and x = to.
    gui::Color readableTextColor(int from, int to) const;

protected:
    // The colour the bar paints at x (its ground under the text); the background colour here.
    virtual gui::Color groundAt(int x) const;
    // The colour of a first copy of the text drawn 2 pixels left of and 1 below the text (the
    // grey title bar's shadow); nothing: no first copy.
    virtual std::optional<gui::Color> shadowCopyColor() const { return std::nullopt; }

private:
    std::string fontFace_;
    std::uint32_t fontHeight_ = 0;
    std::string title_;
    gui::Color textColor_;
    QPixmap icon_;
    std::vector<std::string> groups_;
    gui::Color backgroundColor_;
};

// Sets the text of the window's title bar `name` (any case) and asks for its repaint; returns
// the bar. A window without a title bar of that name (no control, or one of another class) is
// left as it is: nothing is set and the result is nullptr.
MLTITEL* setTitleBar(gui::Window& window, std::string_view name, std::string_view text);

}  // namespace fw
