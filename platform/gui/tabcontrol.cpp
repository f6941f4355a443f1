// The tabs over QTabWidget, each with an embedded window as page shown while it is selected.
#include "platform/gui/tabcontrol.h"

#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

#include <vector>

#include "platform/gui/bitmaps.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/qtconvert.h"
#include "platform/gui/window.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace gui {

namespace {

// Runs a QTabWidget whose pages are client areas of windows or plain placeholder widgets. Each
// tab's data holds its symbol and picture number, and the lookups by symbol go through tabIndex.
// Parts::shown remembers the page last shown, because Qt has already switched when currentChanged
// arrives: shownPageWritten must first write the old page's edits, then syncPages hides the old
// window and shows the new one. Changes made under ProgramSet skip the signal handler, so such
// code calls syncPages itself where the page has to follow.
QTabWidget& tabs(QWidget* w) {
    // The cast is unchecked; it holds because the constructor gives Control a QTabWidget.
    return *static_cast<QTabWidget*>(w);
}

// The window whose client area the widget is, nullptr for a plain widget.
Window* pageOf(QWidget* widget) {
    Window* w = Window::of(widget);
    return w != nullptr && w->clientWidget() == widget ? w : nullptr;
}

// Tab data: the symbol and the picture number.
QVariant tabData(std::string_view symbol, int image) {
    return QVariantList{detail::qs(symbol), image};
}

}  // namespace

struct TabControl::Parts {
    std::vector<QIcon> images;
    QPointer<QWidget> shown;  // the page widget whose window was last shown
};

TabControl::TabControl(Window& owner, int id, std::string_view name)
    : Control(owner, id, name, new QTabWidget), tabParts_(std::make_unique<Parts>()) {
    QObject::connect(&tabs(widget()), &QTabWidget::currentChanged, context(), [this] {
        // Without this return, a switch made by the program would run the write check and report a
        // tab selection as if the user had clicked.
        if (settingByProgram()) return;
        rt::runFromLoop([this] {
            // A page with an entry its table refuses keeps the user, and the entry: its tab
            // comes back, and the refused field has the focus again (told once already).
            if (!shownPageWritten()) {
                {
                    // Going back to the old tab fires currentChanged again; the guard keeps that
                    // from re-entering this handler.
                    ProgramSet program(*this);
                    tabs(widget()).setCurrentWidget(tabParts_->shown);
                }
                shownPageWritten();  // the field is visible again: it takes the focus now
                return;
            }
            // Pages are switched before the notification, so whoever hears it finds the new page's
            // window shown.
            syncPages();
            notifyTabSelect();
        });
    });
}

TabControl::~TabControl() = default;

// True when the page last shown has nothing to write or its edits were written; false when an
// entry was refused. With no page shown yet, or a placeholder, there is nothing to write. Call it
// before syncPages, which overwrites shown.
bool TabControl::shownPageWritten() {
    Window* leaving = tabParts_->shown != nullptr ? pageOf(tabParts_->shown) : nullptr;
    return leaving == nullptr || writeEdits(*leaving);
}

void TabControl::syncPages() {
    QWidget* now = tabs(widget()).currentWidget();
    if (now == tabParts_->shown.data()) return;
    QWidget* before = tabParts_->shown;
    // Recorded before hide and show, so a nested call during either one sees the new page and
    // returns at once.
    tabParts_->shown = now;
    if (Window* p = before != nullptr ? pageOf(before) : nullptr) p->hide();
    if (Window* p = now != nullptr ? pageOf(now) : nullptr) p->show();
}

void TabControl::appendTab(std::string_view symbol, std::string_view caption, Window* page,
                           int image) {
    // The first tab added to an empty QTabWidget becomes current and fires currentChanged; the
    // guard keeps that from counting as a user's choice. The page's window is not shown through
    // syncPages here.
    ProgramSet program(*this);
    QTabWidget& t = tabs(widget());
    QWidget* w = page != nullptr ? page->clientWidget() : new QWidget;
    const int i = t.addTab(w, detail::qs(caption));
    // The symbol has to be stored before setTabImage, which finds the tab by it. The picture
    // number starts at 0 and changes only if a known picture is set.
    t.tabBar()->setTabData(i, tabData(symbol, 0));
    if (image > 0) setTabImage(symbol, image);
}

void TabControl::deleteTab(std::string_view symbol) {
    const int i = tabIndex(symbol);
    if (i < 0) return;
    ProgramSet program(*this);
    QTabWidget& t = tabs(widget());
    QWidget* w = t.widget(i);
    t.removeTab(i);
    // removeTab does not delete the page widget. A window's client area is left alone, while a
    // placeholder has no other owner and is deleted here.
    if (pageOf(w) == nullptr) delete w;
}

int TabControl::tabCount() const {
    return tabs(widget()).count();
}

// Compares without regard to case and trims the symbol asked for, so " kunde " finds "Kunde". The
// first match wins; -1 means there is none, and the callers test for it.
int TabControl::tabIndex(std::string_view symbol) const {
    const std::string key = rt::upper(rt::alltrim(symbol));
    for (int i = 0; i < tabCount(); ++i)
        if (rt::upper(tabSymbol(i)) == key) return i;
    return -1;
}

std::string TabControl::tabSymbol(int index) const {
    const QVariantList d = tabs(widget()).tabBar()->tabData(index).toList();
    return d.isEmpty() ? std::string() : detail::str(d.front().toString());
}

std::string TabControl::tabCaption(std::string_view symbol) const {
    const int i = tabIndex(symbol);
    return i >= 0 ? detail::str(tabs(widget()).tabText(i)) : std::string();
}

void TabControl::setTabCaption(std::string_view symbol, std::string_view caption) {
    const int i = tabIndex(symbol);
    if (i >= 0) tabs(widget()).setTabText(i, detail::qs(caption));
}

Window* TabControl::page(std::string_view symbol) const {
    return pageAt(tabIndex(symbol));
}

Window* TabControl::pageAt(int index) const {
    QWidget* w = index >= 0 ? tabs(widget()).widget(index) : nullptr;
    return w != nullptr ? pageOf(w) : nullptr;
}

// Swaps a tab's page by removing the tab and inserting it again at the same index. A null page
// puts in an empty placeholder.
void TabControl::setPage(std::string_view symbol, Window* page) {
    const int i = tabIndex(symbol);
    if (i < 0) return;
    ProgramSet program(*this);
    QTabWidget& t = tabs(widget());
    // Everything the tab carries is read before removeTab, which discards it along with the tab.
    const bool wasCurrent = t.currentIndex() == i;
    QWidget* old = t.widget(i);
    const QString caption = t.tabText(i);
    const QIcon icon = t.tabIcon(i);
    const QString tip = t.tabToolTip(i);
    const QVariant data = t.tabBar()->tabData(i);
    t.removeTab(i);
    QWidget* w = page != nullptr ? page->clientWidget() : new QWidget;
    t.insertTab(i, w, icon, caption);
    t.setTabToolTip(i, tip);
    t.tabBar()->setTabData(i, data);
    if (Window* p = pageOf(old)) {
        // A replaced window is only hidden and stays alive; a placeholder is deleted.
        p->hide();
    } else {
        if (tabParts_->shown.data() == old) tabParts_->shown = nullptr;
        delete old;
    }
    // Removing the current tab made Qt select a neighbour, so the selection is put back and the
    // new page's window shown.
    if (wasCurrent) {
        t.setCurrentIndex(i);
        syncPages();
    }
}

void TabControl::selectTab(std::string_view symbol) {
    selectTab(tabIndex(symbol));
}

// Selecting by program leaves the old page only if its edits could be written; otherwise the tab
// stays as it is. An index out of range, such as -1 for an unknown symbol, is ignored. No tab
// selection is notified.
void TabControl::selectTab(int index) {
    if (index < 0 || index >= tabCount()) return;
    // Checked before the switch, while the old page is still visible and a refused field can take
    // the focus.
    if (index != selectedIndex() && !shownPageWritten()) return;
    ProgramSet program(*this);
    tabs(widget()).setCurrentIndex(index);
    syncPages();
}

std::string TabControl::selectedTab() const {
    const int i = selectedIndex();
    return i >= 0 ? tabSymbol(i) : std::string();
}

int TabControl::selectedIndex() const {
    return tabs(widget()).currentIndex();
}

Window* TabControl::currentPage() const {
    return pageAt(selectedIndex());
}

// Acts like a user's click: a disabled control or tab is ignored, and setCurrentIndex runs without
// ProgramSet, so the signal handler does the write check, the page switch and the notification.
void TabControl::chooseTab(std::string_view symbol) {
    const int i = tabIndex(symbol);
    QTabWidget& t = tabs(widget());
    if (i < 0 || !t.isEnabled() || !t.isTabEnabled(i)) return;
    // Qt fires no currentChanged for the tab that is already current, so the handler's last two
    // steps are done here.
    if (i == t.currentIndex()) {
        syncPages();
        notifyTabSelect();
    } else {
        t.setCurrentIndex(i);
    }
}

void TabControl::addImage(const QPixmap& picture) {
    // Pictures are only appended, so a number once given keeps its picture.
    tabParts_->images.emplace_back(picture);
}
void TabControl::addImage(std::string_view bitmapName) {
    addImage(bitmap(bitmapName));
}
int TabControl::imageCount() const {
    return int(tabParts_->images.size());
}

void TabControl::setTabImage(std::string_view symbol, int image) {
    const int i = tabIndex(symbol);
    if (i < 0) return;
    QTabWidget& t = tabs(widget());
    // Picture numbers start at 1: with three pictures, 3 takes images[2], while 0 or 4 clears the
    // icon and stores 0.
    const bool known = image >= 1 && image <= imageCount();
    t.setTabIcon(i, known ? tabParts_->images[std::size_t(image - 1)] : QIcon());
    // The tab data is replaced as a whole, so the symbol is written back with the number.
    t.tabBar()->setTabData(i, tabData(tabSymbol(i), known ? image : 0));
}

int TabControl::tabImage(std::string_view symbol) const {
    const int i = tabIndex(symbol);
    if (i < 0) return 0;
    const QVariantList d = tabs(widget()).tabBar()->tabData(i).toList();
    // The number is the second entry of the tab data; a tab without it answers 0, the same as one
    // without a picture.
    return d.size() > 1 ? d.at(1).toInt() : 0;
}

void TabControl::setTipText(std::string_view symbol, std::string_view text) {
    const int i = tabIndex(symbol);
    if (i >= 0) tabs(widget()).setTabToolTip(i, detail::qs(text));
}

std::string TabControl::tipText(std::string_view symbol) const {
    const int i = tabIndex(symbol);
    return i >= 0 ? detail::str(tabs(widget()).tabToolTip(i)) : std::string();
}

}  // namespace gui
