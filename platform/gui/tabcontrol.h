#pragma once
// TabControl: tabs, each with a symbol (the program's name for it, compared in any case), a
// caption, an optional picture and tooltip, and a page: an embedded window shown below the
// tabs while its tab is selected.
//
// A page is left (by the user or the program) only when the entries typed into it can be
// written (writeEdits); a refused entry keeps its page in front.
//
// Switching pages calls hide() of the page that goes and show() of the page that comes, so a
// page may do its work there (take its table when shown, let go when hidden). A tab appended
// without a page shows an empty area until setPage gives it one. The user's selection sends
// TABSELECT to the owner after the pages were switched; selectTab from the program sends none.
// Pictures come from the control's image list, numbered from 1 (0: no picture).

#include <string>
#include <string_view>

#include "platform/gui/control.h"

class QPixmap;

namespace gui {

class TabControl : public Control {
public:
    TabControl(Window& owner, int id, std::string_view name = {});
    ~TabControl() override;
    ControlKind kind() const override { return ControlKind::TabControl; }
    // The selected tab's symbol ("" for none); setText selects the tab of that symbol.
    std::string text() const override { return selectedTab(); }
    void setText(std::string_view symbol) override { selectTab(symbol); }

    void appendTab(std::string_view symbol, std::string_view caption, Window* page = nullptr,
                   int image = 0);
    void deleteTab(std::string_view symbol);
    int tabCount() const;
    // -1 when no tab has the symbol.
    int tabIndex(std::string_view symbol) const;
    std::string tabSymbol(int index) const;
    std::string tabCaption(std::string_view symbol) const;
    void setTabCaption(std::string_view symbol, std::string_view caption);

    // The tab's page; nullptr while it has none.
    Window* page(std::string_view symbol) const;
    Window* pageAt(int index) const;
    // Puts page behind the tab in place of the one there, which is hidden but not deleted.
    // When the tab is selected, the new page is shown.
    void setPage(std::string_view symbol, Window* page);

    void selectTab(std::string_view symbol);
    void selectTab(int index);
    std::string selectedTab() const;
    int selectedIndex() const;
    Window* currentPage() const;
    // Selects the tab as the user does (TABSELECT follows).
    void chooseTab(std::string_view symbol);

    void addImage(const QPixmap& picture);
    void addImage(std::string_view bitmapName);
    int imageCount() const;
    void setTabImage(std::string_view symbol, int image);
    int tabImage(std::string_view symbol) const;
    void setTipText(std::string_view symbol, std::string_view text);
    std::string tipText(std::string_view symbol) const;

private:
    struct Parts;
    void syncPages();
    // Writes the entries of the page in front; false when one was refused.
    bool shownPageWritten();

    std::unique_ptr<Parts> tabParts_;
};

}  // namespace gui
