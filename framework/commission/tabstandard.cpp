// The tab control whose tabs can be disabled: grey, unclickable and skipped by the keys.

#include "framework/commission/tabstandard.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

#include "platform/gui/event.h"
#include "platform/gui/qtconvert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace fwc {

namespace {

QTabWidget& tabWidget(QWidget* w) {
    return *static_cast<QTabWidget*>(w);
}

std::string symbolKey(std::string_view symbol) {
    return rt::upper(rt::alltrim(symbol));
}

// The virtual-key number of the keys the tab bar moves with; 0 for any other.
int virtualKeyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Home:
            return gui::key::Home;
        case Qt::Key_End:
            return gui::key::End;
        case Qt::Key_Left:
            return gui::key::Left;
        case Qt::Key_Right:
            return gui::key::Right;
        default:
            return 0;
    }
}

}  // namespace

// Sees keys and clicks on the tab bar before the bar itself does.
class TABSTANDARD::KeyAndClickFilter : public QObject {
public:
    explicit KeyAndClickFilter(TABSTANDARD& tabs) : tabs_(tabs) {}

    bool eventFilter(QObject*, QEvent* event) override {
        bool eaten = false;
        if (event->type() == QEvent::KeyPress) {
            const int vk = virtualKeyOf(static_cast<QKeyEvent*>(event)->key());
            if (vk != 0 && !rt::runFromLoop([&] { eaten = tabs_.tabKey(vk); })) return true;
        } else if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                !rt::runFromLoop([&] { eaten = tabs_.tabClick(mouse->position().toPoint()); }))
                return true;
        }
        return eaten;
    }

private:
    TABSTANDARD& tabs_;
};

TABSTANDARD::TABSTANDARD(gui::Window& owner, int id, std::string_view name)
    : fw::TABSTANDARD(owner, id, name),
      keyTable_{{gui::key::Home, First},
                {gui::key::End, Last},
                {gui::key::Right, Next},
                {gui::key::Left, Previous}},
      filter_(std::make_unique<KeyAndClickFilter>(*this)) {
    QTabWidget& t = tabWidget(widget());
    t.tabBar()->installEventFilter(filter_.get());
    // Selections the bar makes on its own (Ctrl+Tab, the mouse wheel) make their page too.
    QObject::connect(&t, &QTabWidget::currentChanged, context(), [this] {
        if (settingByProgram()) return;
        rt::runFromLoop([this] { CHECKPAGE(selectedTab()); });
    });
}

TABSTANDARD::~TABSTANDARD() {
    if (QWidget* w = widget()) tabWidget(w).tabBar()->removeEventFilter(filter_.get());
}

void TABSTANDARD::CHECKPAGE(std::string_view symbol) {
    if (tabIndex(symbol) < 0) return;
    const gui::Window* page = GETPAGESYM(symbol);
    if (page == nullptr || isPlaceholder(page)) CREATEPAGE(symbol, &owner());
}

void TABSTANDARD::SELECTTAB(std::string_view symbol) {
    CHECKPAGE(symbol);
    selectTab(symbol);
}

// --- disabled tabs
// ---------------------------------------------------------------------------------

bool TABSTANDARD::isDisabled(std::string_view symbol) const {
    const std::string key = symbolKey(symbol);
    return std::find(disabled_.begin(), disabled_.end(), key) != disabled_.end();
}

bool TABSTANDARD::ISENABLED(std::string_view symbol) const {
    return !isDisabled(symbol);
}

void TABSTANDARD::paintEnabledState(std::string_view symbol) {
    const int i = tabIndex(symbol);
    if (i < 0) return;
    // The bar paints a disabled tab grey and lets no click select it.
    tabWidget(widget()).tabBar()->setTabEnabled(i, !isDisabled(symbol));
    _UPDATETABBAR(symbol);
}

void TABSTANDARD::DISABLE(std::string_view symbol) {
    if (tabIndex(symbol) < 0 || isDisabled(symbol)) return;
    disabled_.push_back(symbolKey(symbol));
    if (symbolKey(symbol) == symbolKey(selectedTab())) {
        const std::string first = SEARCHTAB(First);
        if (symbolKey(first) != symbolKey(symbol)) SELECTTAB(first);
    }
    paintEnabledState(symbol);
}

void TABSTANDARD::_REMOVEDISABLE(std::string_view symbol) {
    const auto it = std::find(disabled_.begin(), disabled_.end(), symbolKey(symbol));
    if (it != disabled_.end()) disabled_.erase(it);
}

void TABSTANDARD::ENABLE(std::string_view symbol) {
    _REMOVEDISABLE(symbol);
    paintEnabledState(symbol);
}

void TABSTANDARD::DISABLEALLEX(std::string_view spare) {
    for (int i = 0; i < tabCount(); ++i) {
        const std::string symbol = tabSymbol(i);
        if (symbolKey(symbol) != symbolKey(spare)) DISABLE(symbol);
    }
}

void TABSTANDARD::ENABLEALLEX(std::string_view spare) {
    for (int i = 0; i < tabCount(); ++i) {
        const std::string symbol = tabSymbol(i);
        if (symbolKey(symbol) != symbolKey(spare)) ENABLE(symbol);
    }
}

std::string TABSTANDARD::SEARCHTAB(int direction) const {
    const int n = tabCount();
    const std::string selected = selectedTab();
    if (n == 0) return selected;
    const int p = selectedIndex() + 1;
    int from = 0;
    int to = 0;
    switch (direction) {
        case First:
            if (ISENABLED(tabSymbol(0))) return tabSymbol(0);
            from = 1;
            to = n;
            break;
        case Last:
            if (ISENABLED(tabSymbol(n - 1))) return tabSymbol(n - 1);
            from = n;
            to = 1;
            break;
        case Next:
            from = std::min(p + 1, n);
            to = n;
            break;
        case Previous:
            from = std::max(p - 1, 1);
            to = 1;
            break;
        default:
            return selected;
    }
    const int step = to >= from ? 1 : -1;
    for (int pos = from;; pos += step) {
        const std::string symbol = tabSymbol(pos - 1);
        if (ISENABLED(symbol)) return symbol;
        if (pos == to) break;
    }
    return selected;
}

// --- texts, deletion, spacing
// ------------------------------------------------------------------------

bool TABSTANDARD::CHANGETABTEXT(std::string_view symbol, std::string_view text) {
    if (tabIndex(symbol) < 0 || text.empty()) return false;
    setTabCaption(symbol, text);
    return true;
}

std::string TABSTANDARD::GETTABTEXT(std::string_view symbol) const {
    if (tabIndex(symbol) < 0) return {};
    return rt::left(tabCaption(symbol), 127);
}

bool TABSTANDARD::DELETETAB(std::string_view symbol) {
    if (tabIndex(symbol) < 0) return false;
    deleteTab(symbol);
    _REMOVEDISABLE(symbol);
    return true;
}

bool TABSTANDARD::DELETEALLTABS() {
    while (tabCount() > 0) deleteTab(tabSymbol(0));
    disabled_.clear();
    return true;
}

void TABSTANDARD::PADTABS(int width, int height) {
    QTabBar* bar = tabWidget(widget()).tabBar();
    bar->setStyleSheet(QStringLiteral("QTabBar::tab { padding: %1px %2px; }")
                           .arg(std::max(height, 0))
                           .arg(std::max(width, 0)));
    for (int i = 0; i < tabCount(); ++i) {
        const std::string symbol = tabSymbol(i);
        CHANGETABTEXT(symbol, GETTABTEXT(symbol));
    }
    const std::string selected = selectedTab();
    if (!selected.empty()) SELECTTAB(selected);
}

std::string TABSTANDARD::GETSYMITEMFROMPOS(QPoint point) const {
    QTabWidget& t = tabWidget(widget());
    const int i = t.tabBar()->tabAt(t.tabBar()->mapFrom(&t, point));
    return i >= 0 ? tabSymbol(i) : std::string();
}

void TABSTANDARD::_UPDATETABBAR(std::string_view symbol) {
    const int i = tabIndex(symbol);
    if (i < 0) return;
    QTabBar* bar = tabWidget(widget()).tabBar();
    bar->update(bar->tabRect(i));
}

// --- keys and clicks
// ---------------------------------------------------------------------------------

bool TABSTANDARD::tabKey(int virtualKey) {
    if (selectedIndex() < 0) return false;
    const auto it = std::find_if(keyTable_.begin(), keyTable_.end(),
                                 [virtualKey](const auto& k) { return k.first == virtualKey; });
    if (it == keyTable_.end()) return false;
    const std::string target = SEARCHTAB(it->second);
    if (symbolKey(target) != symbolKey(selectedTab())) {
        // A key selects as a click does: the page is made, then the owner hears TABSELECT.
        CHECKPAGE(target);
        chooseTab(target);
    }
    setFocus();
    return true;
}

bool TABSTANDARD::tabClick(QPoint barPoint) {
    const int i = tabWidget(widget()).tabBar()->tabAt(barPoint);
    if (i < 0) return false;
    const std::string symbol = tabSymbol(i);
    if (!ISENABLED(symbol)) return true;
    CHECKPAGE(symbol);
    return false;
}

}  // namespace fwc
