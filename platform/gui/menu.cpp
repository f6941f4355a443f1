// Building the menu bar and pop-ups from rows, and item texts, states and commands by id.
#include "platform/gui/menu.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "platform/gui/accelerator.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/qtconvert.h"
#include "platform/gui/toolbar.h"
#include "platform/gui/window.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace gui {

namespace detail {

// The property by which the actions of the menu's Qt menus name their item.
constexpr char kMenuItemProperty[] = "tarvik.menuItem";

int itemOfAction(const QAction* action) {
    const QVariant v = action != nullptr ? action->property(kMenuItemProperty) : QVariant();
    return v.isValid() ? v.toInt() : 0;
}

// What the open pop-ups of the menu answer themselves. F1: the pop-ups close and the menu is
// asked for the help of the highlighted item, or of the pop-up itself when nothing in it is
// highlighted. A click on an item greyed for a reason: the pop-ups close and the reason is told,
// so that the clerk learns why the command is not at hand where he chose it.
class MenuPopupEvents : public QObject {
public:
    explicit MenuPopupEvents(Menu& menu) : menu_(menu) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* popup = qobject_cast<QMenu*>(watched);
        if (popup == nullptr) return false;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            return mouse->button() == Qt::LeftButton &&
                   toldWhyGreyed(popup, popup->actionAt(mouse->position().toPoint()));
        }
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier ||
            !menu_.hasHelpHandler())
            return false;
        int id = itemOfAction(popup->activeAction());
        if (id == 0) id = itemOfAction(popup->menuAction());
        closeAll(popup);
        if (id != 0) rt::runFromLoop([&] { menu_.requestHelp(id); });
        return true;
    }

private:
    static void closeAll(QMenu* popup) {
        for (QWidget* w = popup; auto* open = qobject_cast<QMenu*>(w); w = open->parentWidget())
            open->hide();
    }

    bool toldWhyGreyed(QMenu* popup, const QAction* action) {
        const int id = itemOfAction(action);
        if (id == 0 || action->isEnabled() || menu_.greyedWhy(id).empty()) return false;
        const std::string why = menu_.greyedWhy(id);
        closeAll(popup);
        rt::runFromLoop([&] { infoBox(menu_.window(), "Hinweis", why); });
        return true;
    }

    Menu& menu_;
};

}  // namespace detail

struct Menu::Item {
    int level = 1;
    int id = 0;
    std::string text;
    std::string command;
    std::string description;
    std::string helpContext;
    bool separator = false;
    bool popup = false;
    bool enabled = true;
    bool checked = false;
    std::string greyedWhy;
    QPointer<QAction> action;
};

struct Menu::Parts {
    explicit Parts(Menu& menu) : popupEvents(menu) {}
    detail::MenuPopupEvents popupEvents;
    // What the Qt menus' signals reach the menu through: they reach it only while it lives.
    QObject receiver;
    // The pop-ups of the menu bar; they go once the menu went and the event in hand is done
    // (see ~Menu).
    std::vector<QPointer<QMenu>> bar;
};

Menu::Menu(std::span<const MenuRow> rows) : parts_(std::make_unique<Parts>(*this)) {
    // Every row is checked before the first Qt menu is made, so that a refused menu leaves none.
    int previous = -1;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int level = rows[k].level;
        if (level < 0 || level > previous + 1)
            throw std::invalid_argument("menu row " + std::to_string(k) +
                                        " is not inside a pop-up");
        previous = level;
    }
    std::vector<QMenu*> open;  // open[level] = the pop-up that takes rows of level + 1
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const MenuRow& r = rows[k];
        open.resize(std::size_t(r.level));

        Item item;
        item.level = r.level;
        item.id = r.id;
        item.text = r.text != nullptr ? r.text : "";
        item.command = r.command != nullptr ? r.command : "";
        item.description = r.description != nullptr ? r.description : "";
        item.helpContext = r.helpContext != nullptr ? r.helpContext : "";
        item.separator = r.text == nullptr && r.level > 0;
        item.popup = r.level == 0 || (k + 1 < rows.size() && rows[k + 1].level > r.level);
        item.enabled = (r.flags & menuflag::Disabled) == 0;
        item.checked = (r.flags & menuflag::Checked) != 0;

        QAction* action = nullptr;
        if (item.popup) {
            QMenu* m = nullptr;
            if (r.level == 0) {
                m = new QMenu(detail::qs(item.text));
                parts_->bar.emplace_back(m);
                QObject::connect(m, &QMenu::aboutToShow, &parts_->receiver, [this] {
                    if (window_ == nullptr) return;
                    rt::runFromLoop([this] {
                        RT_ACTIVATION(window_->className() + ":MENUINIT");
                        window_->MENUINIT(Event{});
                    });
                });
            } else {
                m = open.back()->addMenu(detail::qs(item.text));
            }
            m->installEventFilter(&parts_->popupEvents);
            open.push_back(m);
            action = m->menuAction();
        } else if (item.separator) {
            action = open.back()->addSeparator();
        } else {
            action = open.back()->addAction(detail::qs(item.text));
            const int id = item.id;
            QObject::connect(action, &QAction::triggered, &parts_->receiver, [this, id] {
                if (const Item* i = find(id)) rt::runFromLoop([&] { trigger(*i, window_, false); });
            });
        }
        action->setStatusTip(detail::qs(item.description));
        action->setProperty(detail::kMenuItemProperty, item.id);
        action->setEnabled(item.enabled);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        item.action = action;
        items_.push_back(std::move(item));
    }
}

Menu::~Menu() {
    // A menu may go while one of its items runs: its command replaced the window's menu, or
    // closed the window. Qt is then still inside the pop-up's handling of the key or click that
    // chose the item, and goes on using the pop-up once the command returns. So the pop-ups go
    // once the event in hand is done (a modal box the command opens meanwhile does not count);
    // their items reach nothing from now on, since the receiver of their signals goes with the
    // menu.
    for (const QPointer<QMenu>& m : parts_->bar) {
        if (m == nullptr) continue;
        m->hide();
        m->deleteLater();
    }
}

const Menu::Item* Menu::find(int id) const {
    if (id == 0) return nullptr;
    for (const Item& i : items_)
        if (i.id == id && !i.separator) return &i;
    return nullptr;
}

Menu::Item* Menu::find(int id) {
    return const_cast<Item*>(static_cast<const Menu*>(this)->find(id));
}

bool Menu::hasItem(int id) const {
    return find(id) != nullptr;
}

std::vector<int> Menu::itemIds() const {
    std::vector<int> ids;
    for (const Item& i : items_)
        if (!i.separator && !i.popup) ids.push_back(i.id);
    return ids;
}

std::string Menu::itemText(int id) const {
    const Item* i = find(id);
    return i != nullptr ? i->text : std::string();
}

void Menu::setItemText(int id, std::string_view text) {
    if (Item* i = find(id)) {
        i->text = std::string(text);
        if (i->action) i->action->setText(detail::qs(text));
    }
}

std::string Menu::commandName(int id) const {
    const Item* i = find(id);
    return i != nullptr && !i->popup ? i->command : std::string();
}

std::string Menu::description(int id) const {
    const Item* i = find(id);
    return i != nullptr ? i->description : std::string();
}

std::string Menu::helpContext(int id) const {
    const Item* i = find(id);
    return i != nullptr ? i->helpContext : std::string();
}

bool Menu::requestHelp(int id) {
    const auto at = std::find_if(items_.begin(), items_.end(),
                                 [id](const Item& i) { return i.id == id && !i.separator; });
    if (id == 0 || at == items_.end() || !helpHandler_) return false;
    // The item's own context, else that of the pop-ups that hold it, nearest first: a pop-up
    // is the nearest row above with a lower level.
    std::string context;
    int level = at->level + 1;
    for (auto it = std::make_reverse_iterator(at + 1); it != items_.rend(); ++it) {
        if (it->level >= level || it->separator) continue;
        level = it->level;
        if (!rt::alltrim(it->helpContext).empty()) {
            context = it->helpContext;
            break;
        }
        if (level == 0) break;
    }
    // Copied: the handler may change the menu.
    const HelpHandler handler = helpHandler_;
    handler(id, context);
    return true;
}

int Menu::itemId(std::string_view command) const {
    const std::string key = rt::upper(command);
    for (const Item& i : items_)
        if (!i.separator && !i.popup && rt::upper(i.command) == key) return i.id;
    return 0;
}

void Menu::setItemEnabled(int id, bool enabled) {
    if (Item* i = find(id)) {
        i->enabled = enabled;
        if (enabled) i->greyedWhy.clear();
        if (i->action) i->action->setEnabled(enabled);
    }
    if (toolBar_) toolBar_->setItemEnabled(id, enabled);
}

void Menu::disableItem(int id, std::string_view why) {
    setItemEnabled(id, false);
    if (Item* i = find(id)) i->greyedWhy = why;
}

std::string Menu::greyedWhy(int id) const {
    const Item* i = find(id);
    return i != nullptr ? i->greyedWhy : std::string();
}

bool Menu::isItemEnabled(int id) const {
    const Item* i = find(id);
    return i != nullptr && i->enabled;
}

void Menu::setItemChecked(int id, bool checked) {
    if (Item* i = find(id)) {
        i->checked = checked;
        if (i->action) {
            i->action->setCheckable(true);
            i->action->setChecked(checked);
        }
    }
}

bool Menu::isItemChecked(int id) const {
    const Item* i = find(id);
    return i != nullptr && i->checked;
}

int Menu::popupCount() const {
    return int(parts_->bar.size());
}

std::string Menu::popupText(int position) const {
    int n = 0;
    for (const Item& i : items_)
        if (i.level == 0 && n++ == position) return i.text;
    return std::string();
}

void Menu::setAccelerator(std::unique_ptr<Accelerator> accelerator) {
    accelerator_ = std::move(accelerator);
    if (accelerator_) detail::listenForAccelerators();
}

void Menu::setToolBar(std::unique_ptr<ToolBar> toolBar) {
    toolBar_ = std::move(toolBar);
    if (!toolBar_) return;
    toolBar_->setMenu(this);
    for (int id : toolBar_->itemIds())
        if (hasItem(id)) toolBar_->setItemEnabled(id, isItemEnabled(id));
}

bool Menu::choose(int id) {
    const Item* i = find(id);
    if (i == nullptr || i->popup || !i->enabled || window_ == nullptr) return false;
    trigger(*i, window_, false);
    return true;
}

void Menu::trigger(const Item& item, Window* target, bool asMenuCommand) {
    if (target == nullptr) return;
    if (asMenuCommand) {
        RT_ACTIVATION(target->className() + ":MENUCOMMAND");
        target->MENUCOMMAND(MenuCommandEvent{item.id, item.command, this});
    } else {
        target->runMenuItem(item.id, this);
    }
}

void Menu::showPopup(Window& target, Point screenPosition, int position, bool asMenuCommand) {
    // A menu of its own for this showing, so that its items know where they go.
    auto* popup = new QMenu;
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->installEventFilter(&parts_->popupEvents);
    std::vector<QMenu*> open{popup};
    int base = 0;  // level of the rows that go straight into `popup`
    bool inside = position < 0;
    int bar = -1;
    Window* t = &target;
    for (const Item& i : items_) {
        if (i.level == 0) {
            ++bar;
            inside = position < 0 || bar == position;
            base = position < 0 ? 0 : 1;
            if (position >= 0) {
                // F1 with nothing highlighted asks for the help of the pop-up shown.
                if (inside) popup->menuAction()->setProperty(detail::kMenuItemProperty, i.id);
                continue;
            }
        }
        if (!inside) continue;
        const int depth = i.level - base;
        open.resize(std::size_t(depth) + 1);
        QMenu* into = open.back();
        if (i.popup) {
            open.push_back(into->addMenu(detail::qs(i.text)));
            open.back()->setEnabled(i.enabled);
            open.back()->menuAction()->setProperty(detail::kMenuItemProperty, i.id);
            open.back()->installEventFilter(&parts_->popupEvents);
        } else if (i.separator) {
            into->addSeparator();
        } else {
            QAction* a = into->addAction(detail::qs(i.text));
            a->setProperty(detail::kMenuItemProperty, i.id);
            a->setEnabled(i.enabled);
            a->setStatusTip(detail::qs(i.description));
            if (i.checked) {
                a->setCheckable(true);
                a->setChecked(true);
            }
            const int id = i.id;
            // The pop-up stays open on its own: the menu or the window may go meanwhile.
            const QPointer<QObject> menuAlive(&parts_->receiver);
            const QPointer<QWidget> targetAlive(t->clientWidget());
            QObject::connect(
                a, &QAction::triggered, popup,
                [this, id, t, asMenuCommand, menuAlive, targetAlive] {
                    if (menuAlive == nullptr || targetAlive == nullptr || t->isDestroyed()) return;
                    if (const Item* item = find(id))
                        rt::runFromLoop([&] { trigger(*item, t, asMenuCommand); });
                });
        }
    }
    popup->popup(detail::toQPoint(screenPosition));
}

std::vector<QMenu*> Menu::popupMenus() const {
    std::vector<QMenu*> list;
    for (const QPointer<QMenu>& m : parts_->bar) list.push_back(m);
    return list;
}

}  // namespace gui
