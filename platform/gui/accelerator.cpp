// Key texts to key combinations, and the event filter that runs a window chain's accelerators.
#include "platform/gui/accelerator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

#include <stdexcept>
#include <string>

#include "platform/gui/menu.h"
#include "platform/gui/qtconvert.h"
#include "platform/gui/shellwindow.h"
#include "platform/gui/window.h"
#include "platform/runtime/error.h"

namespace gui {

namespace detail {

// Returns 0 unless the text names exactly one key with its modifiers. Spaces go first, so "Ctrl +
// F4" reads as "Ctrl+F4".
int keyCombination(std::string_view keys) {
    const QString text = qs(keys).remove(QLatin1Char(' '));
    const QKeySequence seq = QKeySequence::fromString(text, QKeySequence::PortableText);
    // An empty text counts 0 keys and "Ctrl+K,Ctrl+C" counts 2, so both are refused before the
    // first key is used.
    if (seq.count() != 1 || seq[0].key() == Qt::Key_unknown) return 0;
    // Qt reads what it does not know as some key; only a text it writes back the same way
    // names one.
    if (seq.toString(QKeySequence::PortableText).compare(text, Qt::CaseInsensitive) != 0) return 0;
    return seq[0].toCombined();
}

namespace {

// The windows whose accelerators a key pressed in `w` may run, nearest first.
std::vector<Window*> acceleratorChain(Window* w) {
    std::vector<Window*> chain;
    for (; w != nullptr; w = w->owner()) {
        chain.push_back(w);
        // Embedded windows pass the key on to their owner; the first window that is not embedded
        // is still included and ends the climb.
        if (w->placement() != Placement::Embedded) break;
    }
    // An MDI child adds its shell last, so the child's own accelerators win over the shell's.
    if (!chain.empty() && chain.back()->placement() == Placement::MdiChild)
        if (ShellWindow* s = chain.back()->shell()) chain.push_back(s);
    return chain;
}

class AcceleratorFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == 0 || key->key() == Qt::Key_unknown) return false;
        // The keypad flag is dropped because the comparison in itemFor is exact: Ctrl with the
        // keypad's 5 must equal plain Ctrl+5.
        const int combination =
            QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key()))
                .toCombined();
        for (Window* w : acceleratorChain(Window::of(static_cast<QWidget*>(watched)))) {
            Menu* menu = w->menu();
            if (menu == nullptr || menu->accelerator() == nullptr) continue;
            const int item = menu->accelerator()->itemFor(combination);
            if (item == 0) continue;
            // An item the menu does not contain runs as well; only one that is present but
            // disabled is held back.
            if (menu->isItemEnabled(item) || !menu->hasItem(item))
                rt::runFromLoop([&] { w->runMenuItem(item, menu); });
            // The key is consumed even when its item is disabled, so no outer window's accelerator
            // runs in its place.
            return true;
        }
        return false;
    }
};

}  // namespace

void listenForAccelerators() {
    static bool listening = false;
    // Without an application the flag stays false, so a later call can still install the filter.
    if (listening || QCoreApplication::instance() == nullptr) return;
    QCoreApplication::instance()->installEventFilter(
        new AcceleratorFilter(QCoreApplication::instance()));
    listening = true;
}

}  // namespace detail

// The first row with a missing or unreadable key text throws, so no accelerator table exists with
// rows left out.
Accelerator::Accelerator(std::span<const AcceleratorRow> rows) {
    for (const AcceleratorRow& r : rows) {
        const int combination = r.keys != nullptr ? detail::keyCombination(r.keys) : 0;
        if (combination == 0)
            throw std::invalid_argument(std::string("accelerator key not understood: ") +
                                        (r.keys != nullptr ? r.keys : "(none)"));
        keys_.emplace_back(combination, r.itemId);
    }
}

// The first matching row wins when a combination is listed twice. Since 0 means no match, the
// event filter treats an item id of 0 as unbound.
int Accelerator::itemFor(int keyCombination) const {
    for (const auto& [keys, item] : keys_)
        if (keys == keyCombination) return item;
    return 0;
}

int Accelerator::itemFor(std::string_view keys) const {
    const int combination = detail::keyCombination(keys);
    return combination != 0 ? itemFor(combination) : 0;
}

}  // namespace gui
