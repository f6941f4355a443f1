#pragma once
// AATARVIK: the small application icon that the backup dialog, the comparison-program chooser
// and the mail dialog use as their window icon, large and small. One picture of 32 x 32 pixels
// in 16 colours, drawn in code and known to the window layer's pictures as "AATARVIK".

#include <QIcon>
#include <QPixmap>

namespace gui {
class Window;
}  // namespace gui

namespace fw {

class AATARVIK {
public:
    AATARVIK();

    const QIcon& icon() const { return icon_; }
    QPixmap pixmap() const;
    // Sets the icon as the window's icon (ICON and ICONSM: the desktop scales the one picture).
    void applyTo(gui::Window& window) const;

private:
    QIcon icon_;
};

}  // namespace fw
