// Mapping the program's desktop colour indexes to the roles of Qt's palette.
#include "framework/systemcolor.h"

#include <QGuiApplication>
#include <QPalette>

namespace fw {

namespace {

struct RoleOf {
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The desktop colour indices and the palette roles that stand for them.
constexpr RoleOf kRoles[] = {
    {0, QPalette::Active, QPalette::Button},              // scroll bar
    {1, QPalette::Active, QPalette::Dark},                // desktop background
    {2, QPalette::Active, QPalette::Highlight},           // active caption
    {3, QPalette::Inactive, QPalette::Highlight},         // inactive caption
    {4, QPalette::Active, QPalette::Window},              // menu
    {5, QPalette::Active, QPalette::Base},                // window
    {6, QPalette::Active, QPalette::Shadow},              // window frame
    {7, QPalette::Active, QPalette::WindowText},          // menu text
    {8, QPalette::Active, QPalette::Text},                // window text
    {9, QPalette::Active, QPalette::HighlightedText},     // caption text
    {10, QPalette::Active, QPalette::Mid},                // active border
    {11, QPalette::Inactive, QPalette::Mid},              // inactive border
    {12, QPalette::Active, QPalette::Dark},               // application workspace
    {13, QPalette::Active, QPalette::Highlight},          // highlight
    {14, QPalette::Active, QPalette::HighlightedText},    // highlighted text
    {15, QPalette::Active, QPalette::Button},             // button face
    {16, QPalette::Active, QPalette::Dark},               // button shadow
    {17, QPalette::Disabled, QPalette::Text},             // grey text
    {18, QPalette::Active, QPalette::ButtonText},         // button text
    {19, QPalette::Inactive, QPalette::HighlightedText},  // inactive caption text
    {20, QPalette::Active, QPalette::Light},              // button highlight
    {21, QPalette::Active, QPalette::Shadow},             // dark 3D shadow
    {22, QPalette::Active, QPalette::Midlight},           // 3D light
    {23, QPalette::Active, QPalette::ToolTipText},        // tooltip text
    {24, QPalette::Active, QPalette::ToolTipBase},        // tooltip background
    {26, QPalette::Active, QPalette::Link},               // hot-tracked item
    {27, QPalette::Active, QPalette::Highlight},          // gradient of the active caption
    {28, QPalette::Inactive, QPalette::Highlight},        // gradient of the inactive caption
    {29, QPalette::Active, QPalette::Highlight},          // highlighted menu item
    {30, QPalette::Active, QPalette::Window},             // menu bar
};

gui::Color lookUp(int index) {
    for (const RoleOf& r : kRoles) {
        if (r.index != index) continue;
        const QColor c = QGuiApplication::palette().color(r.group, r.role);
        return gui::Color::rgb(std::uint8_t(c.red()), std::uint8_t(c.green()),
                               std::uint8_t(c.blue()));
    }
    return gui::colors::black;
}

}  // namespace

SYSTEMCOLOR::SYSTEMCOLOR(int index) : gui::Color(lookUp(index)) {}

}  // namespace fw
