#pragma once
// StatusBar: the shell's status line. On the left the control-text area (the description of
// the control with the focus, set by the windows); on the right named items ("LAND",
// "WAEHRUNG"). While the user goes through a menu, the highlighted item's description covers
// the control text for a moment (message).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/geometry.h"

class QStatusBar;

namespace gui {

class StatusBar {
public:
    explicit StatusBar(QStatusBar* bar);
    ~StatusBar();
    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;

    // Adds an item (names compare in any case); width in pixels, 0 to fit its text. Adding a
    // name twice changes nothing.
    void addItem(std::string_view name, int width = 0, std::string_view text = {});
    bool hasItem(std::string_view name) const;
    void setItemText(std::string_view name, std::string_view text);
    std::string itemText(std::string_view name) const;
    void setControlText(std::string_view text);
    std::string controlText() const;
    // A passing message over the control text ("" removes it).
    void setMessage(std::string_view text);
    std::string message() const;

    QStatusBar* widget() const;
    // The items' names in the order they were added, and the rectangle an item covers in
    // pixels of the status bar (nullopt for no such item).
    std::vector<std::string> itemNames() const;
    std::optional<Rect> itemBoundingBox(std::string_view name) const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace gui
