#pragma once
// TABSTANDARD, the commission build: the framework's tab control (pages made when their tab is
// first selected, fw::TABSTANDARD) with tabs that can be disabled.
//
// A disabled tab keeps its place in the tab bar but is painted grey, does not take a click,
// and is skipped by Home, End, Left and Right, which go to the first, last, next or previous
// enabled tab (SEARCHTAB; no wrap-around: Right on the last enabled tab stays there).
// Disabling the selected tab moves the selection to the first enabled tab.
//
// Pages are made on the first selection, however it comes: SELECTTAB from the program, a
// click, or a key. The user's selections reach the owner as TABSELECT, as with the layer's
// tab control.
//
// Symbols of tabs are compared without regard to case.

#include <QPoint>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/tabstandard.h"

namespace fwc {

class TABSTANDARD : public fw::TABSTANDARD {
public:
    // Directions of SEARCHTAB.
    enum Search { First = 1, Next = 2, Previous = 3, Last = 4 };

    TABSTANDARD(gui::Window& owner, int id, std::string_view name = {});
    ~TABSTANDARD() override;

    // Makes the tab's page when it has none or only a placeholder, then selects the tab.
    void SELECTTAB(std::string_view symbol);
    // Makes the tab's page when it has none or only a placeholder.
    void CHECKPAGE(std::string_view symbol);

    // --- disabled tabs --------------------------------------------------------------------------
    // Disables the tab; when it is the selected one, the first enabled tab is selected. A
    // symbol that is no tab, or one disabled already, changes nothing.
    void DISABLE(std::string_view symbol);
    // Enables the tab (also one that was not disabled: it is only painted again).
    void ENABLE(std::string_view symbol);
    // False for a disabled tab; true for any other symbol (the empty one included).
    bool ISENABLED(std::string_view symbol) const;
    // Disables / enables every tab but the spared one (default: the selected tab).
    void DISABLEALLEX(std::string_view spare);
    void DISABLEALLEX() { DISABLEALLEX(selectedTab()); }
    void ENABLEALLEX(std::string_view spare);
    void ENABLEALLEX() { ENABLEALLEX(selectedTab()); }
    // The disabled tabs in the order they were disabled.
    const std::vector<std::string>& disabledTabs() const { return disabled_; }

    // First, next, previous or last enabled tab seen from the selected one; the selected tab
    // when there is none (or for any other direction).
    std::string SEARCHTAB(int direction = First) const;

    // --- tab texts, deletion, spacing -----------------------------------------------------------
    // False without change when the symbol is no tab or the text is empty.
    bool CHANGETABTEXT(std::string_view symbol, std::string_view text);
    // The tab's text, at most 127 characters; "" for a symbol that is no tab.
    std::string GETTABTEXT(std::string_view symbol) const;
    // Removes the tab (and its disabled mark); false when the symbol is no tab.
    bool DELETETAB(std::string_view symbol);
    bool DELETEALLTABS();
    // Room around each tab's text, in pixels (width left and right, height above and below);
    // the texts are written again and the selected tab selected again.
    void PADTABS(int width, int height);
    // The tab at a point of the control (its own coordinates); "" beside the tabs.
    std::string GETSYMITEMFROMPOS(QPoint point) const;
    // Paints the tab again.
    void _UPDATETABBAR(std::string_view symbol);

    // The selected tab's symbol, "" for none.
    std::string selectedTab() const { return gui::TabControl::selectedTab(); }

private:
    class KeyAndClickFilter;
    friend class KeyAndClickFilter;
    // What the filter does with a key going down / a left click on the tab bar; true: eaten.
    bool tabKey(int virtualKey);
    bool tabClick(QPoint barPoint);
    bool isDisabled(std::string_view symbol) const;
    void _REMOVEDISABLE(std::string_view symbol);
    void paintEnabledState(std::string_view symbol);

    // {virtual-key code, search direction}: Home, End, Right, Left.
    std::vector<std::pair<int, int>> keyTable_;
    std::vector<std::string> disabled_;
    std::unique_ptr<KeyAndClickFilter> filter_;
};

}  // namespace fwc
