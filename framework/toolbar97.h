#pragma once
// TOOLBAR97: the data windows' button bar, drawn flat on a background the program paints in
// the desktop's menu colour instead of the toolbar's own.
//
// Made without arguments (as the data-window menu makes it) the toolbar is flat: its background
// is a brush of SYSTEMCOLOR(4), the menu colour, which it paints itself under the buttons; its
// style always has the flat-buttons bit and never the wrapping bit. Made with flat = false it
// is an ordinary toolbar: background and style requests go to the toolbar unchanged.
//
// Ownership: the toolbar's state lives with its widget, so that a TOOLBAR97 handed to a
// gui::Menu (which deletes it as a gui::ToolBar) leaves nothing behind.

#include <cstdint>

#include "platform/gui/toolbar.h"

class QBrush;
class QEvent;
class QPainter;
class QRect;

namespace fw {

class ResourceBitmap;

namespace detail {
class FlatToolBarState;
}

// Style bits of the toolbar.
namespace toolbarstyle {
inline constexpr std::uint32_t Wrapable = 0x0200;  // buttons may wrap into further rows
inline constexpr std::uint32_t Flat = 0x0800;      // buttons without a frame until pointed at
}  // namespace toolbarstyle

class TOOLBAR97 : public gui::ToolBar {
public:
    // bitmap: the strip the buttons' pictures come from (IMAGECOUNT pictures of equal width),
    // or none yet.
    explicit TOOLBAR97(const ResourceBitmap* bitmap = nullptr, bool flat = true);
    ~TOOLBAR97() override;

    bool isFlat() const;
    // Pictures in the strip given at construction (0 without).
    int IMAGECOUNT() const;

    // The brush the background is painted with (no brush for a toolbar that is not flat until
    // one is assigned).
    const QBrush& BACKGROUND() const;
    // Flat: a brush (anything but Qt::NoBrush) becomes the background and the toolbar repaints;
    // no brush is ignored. Not flat: the toolbar's own background becomes the brush, which is
    // also stored. Returns the stored background.
    const QBrush& BACKGROUND(const QBrush& brush);

    // One event of the toolbar's widget. Flat: a paint event is answered by painting the
    // background (_PAINT) and the toolbar's own panel is not drawn over it; the buttons paint
    // themselves on top as always. Returns true when the event is handled here.
    bool DISPATCH(QEvent& event);

    // Adds the style bits (enable) or removes them. Flat, adding: the flat bit is always added
    // and the wrapping bit always removed.
    void SETSTYLE(std::uint32_t style, bool enable = true);
    std::uint32_t style() const;

    // Fills the update rectangle with the background. Every button the rectangle touches is
    // drawn again over it by the toolbar, also one whose edges both lie outside the rectangle.
    void _PAINT(QPainter& dc, const QRect& updateRect);

private:
    void applyStyle();

    detail::FlatToolBarState* state_;  // owned by the toolbar's widget
};

}  // namespace fw
