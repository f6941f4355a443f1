// A clerk at one of the real programs, for the road tests that start the program as it is built
// and look at how it ends. Preloaded into the program (LD_PRELOAD), this library starts with the
// program's QApplication and works through the steps of the file that TARVIK_CLERK_STEPS names,
// one a line, fields apart by "|", with keys and clicks as Qt takes them from a keyboard and a
// mouse:
//
//   box|TEXT|BUTTON          a message box saying TEXT: click its button BUTTON
//   type|TEXT                type TEXT into the field that has the focus
//   key|KEYS                 press keys ("Tab", "Return", "Ctrl+F4") where the focus is
//   menu|POPUP|ITEM[|ITEM]   the main window's menu by keyboard: open POPUP as Alt and its letter
//                            does, then each ITEM by its underlined letter
//   click|POPUP|ITEM[|ITEM]  the same with the mouse
//   window|TITLE             wait for a window whose title holds TITLE
//   close|TITLE              close that window with its close box
//
// Texts compare without "&" and without the key text behind a tab. Each step waits up to 60
// seconds (TARVIK_CLERK_SECONDS) for what it acts on; a step that finds nothing, and a message
// box no step expects, end the program at once with exit code 70 and say why on stderr. Once
// every step is done ("clerk: N steps done"), the program goes on alone: the last steps end it
// as the clerk does.

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

namespace {

constexpr int kStepMilliseconds = 60000;

QString plain(QString text) {
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) text.truncate(tab);
    return text.remove(QLatin1Char('&')).trimmed();
}

// What is on the screen, for the message of a step that found nothing to act on.
QString windowsShown() {
    QStringList titles;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        titles << "\"" + top->windowTitle() + "\" (" + top->metaObject()->className() + ")";
        for (QMdiSubWindow* sub : top->findChildren<QMdiSubWindow*>())
            if (sub->isVisible()) titles << "\"" + sub->windowTitle() + "\" (document window)";
    }
    return titles.join(QStringLiteral(", "));
}

[[noreturn]] void giveUp(int step, const QString& line, const QString& why) {
    std::fprintf(stderr, "clerk: step %d (%s): %s; shown: %s\n", step, qPrintable(line),
                 qPrintable(why), qPrintable(windowsShown()));
    std::fflush(stderr);
    std::_Exit(70);
}

QWidget* visibleWindowTitled(const QString& title) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        if (top->windowTitle().contains(title)) return top;
        for (QMdiSubWindow* sub : top->findChildren<QMdiSubWindow*>())
            if (sub->isVisible() && sub->windowTitle().contains(title)) return sub;
    }
    return nullptr;
}

QMessageBox* visibleBox() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible())
            return box;
    return nullptr;
}

QMenuBar* mainMenuBar() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(top); main != nullptr && main->isVisible())
            return main->menuBar();
    return nullptr;
}

QAction* actionNamed(const QList<QAction*>& actions, const QString& text) {
    for (QAction* a : actions)
        if (!a->isSeparator() && a->isVisible() && plain(a->text()) == text) return a;
    return nullptr;
}

// The underlined letter of an item's text.
QChar accessKey(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < text.size() ? text.at(at + 1) : QChar();
}

Qt::Key keyOfLetter(QChar letter) {
    return Qt::Key(letter.toUpper().unicode());
}

class Clerk : public QObject {
public:
    Clerk(QStringList steps, QObject* parent) : QObject(parent), steps_(std::move(steps)) {
        connect(&tick_, &QTimer::timeout, this, [this] { look(); });
        tick_.start(20);
        clock_.start();
    }

private:
    // What one look finds to do for the step in hand, or nothing yet.
    using Act = std::function<void()>;

    void look() {
        if (busy_ || step_ >= steps_.size()) return;
        const QStringList f = steps_[step_].split(QLatin1Char('|'));
        if (QMessageBox* box = visibleBox(); box != nullptr && f.value(0) != QLatin1String("box"))
            giveUp(step_ + 1, steps_[step_], "a message box nobody expects: " + box->text());
        std::optional<Act> act = find(f);
        if (!act) {
            if (clock_.elapsed() > stepMilliseconds_)
                giveUp(step_ + 1, steps_[step_], QStringLiteral("nothing to act on"));
            return;
        }
        std::fprintf(stderr, "clerk: %s\n", qPrintable(steps_[step_]));
        ++step_;
        clock_.restart();
        if (step_ == steps_.size())
            std::fprintf(stderr, "clerk: %lld steps done\n", static_cast<long long>(step_));
        std::fflush(stderr);
        // The act may open a modal window: its own loop runs the next looks meanwhile.
        busy_ = true;
        QTimer::singleShot(0, this, [this, act = std::move(*act)] {
            busy_ = false;
            act();
        });
    }

    std::optional<Act> find(const QStringList& f) {
        const QString what = f.value(0);
        if (what == QLatin1String("box")) return onBox(f.value(1), f.value(2));
        if (what == QLatin1String("type") || what == QLatin1String("key")) {
            QPointer<QWidget> focus = QApplication::focusWidget();
            if (focus == nullptr) return std::nullopt;
            if (what == QLatin1String("type"))
                return Act([focus, text = f.value(1)] {
                    if (focus != nullptr) QTest::keyClicks(focus, text);
                });
            const QKeySequence keys = QKeySequence::fromString(f.value(1));
            if (keys.isEmpty()) giveUp(step_ + 1, steps_[step_], QStringLiteral("no such key"));
            return Act([focus, combination = keys[0]] {
                if (focus != nullptr)
                    QTest::keyClick(focus.data(), combination.key(),
                                    combination.keyboardModifiers());
            });
        }
        if (what == QLatin1String("menu") || what == QLatin1String("click"))
            return onMenu(f.mid(1), what == QLatin1String("click"));
        if (what == QLatin1String("window")) {
            if (visibleWindowTitled(f.value(1)) == nullptr) return std::nullopt;
            return Act([] {});
        }
        if (what == QLatin1String("close")) {
            QPointer<QWidget> w = visibleWindowTitled(f.value(1));
            if (w == nullptr) return std::nullopt;
            return Act([w] {
                if (w != nullptr) w->close();
            });
        }
        giveUp(step_ + 1, steps_[step_], QStringLiteral("no such step"));
    }

    std::optional<Act> onBox(const QString& text, const QString& buttonText) {
        QMessageBox* box = visibleBox();
        if (box == nullptr) return std::nullopt;
        if (!box->text().contains(text))
            giveUp(step_ + 1, steps_[step_], "another message box: " + box->text());
        for (QAbstractButton* b : box->buttons()) {
            if (plain(b->text()) != buttonText) continue;
            QPointer<QAbstractButton> button = b;
            return Act([button] {
                if (button != nullptr) QTest::mouseClick(button, Qt::LeftButton);
            });
        }
        giveUp(step_ + 1, steps_[step_], "the box has no button " + buttonText);
    }

    // The items of the main window's menu bar: by keyboard, the pop-up opens as its access key
    // opens it and each item is chosen by its underlined letter, as a clerk types them; by mouse,
    // each is clicked where it is shown.
    std::optional<Act> onMenu(const QStringList& path, bool byMouse) {
        QMenuBar* bar = mainMenuBar();
        if (bar == nullptr || QApplication::activeModalWidget() != nullptr) return std::nullopt;
        QAction* popup = actionNamed(bar->actions(), path.value(0));
        if (popup == nullptr || !popup->isEnabled() || popup->menu() == nullptr)
            return std::nullopt;
        QPointer<QMenuBar> barAlive = bar;
        return Act([this, barAlive, popupAction = QPointer<QAction>(popup), path, byMouse] {
            if (barAlive == nullptr || popupAction == nullptr) return;
            QPointer<QMenu> menu = popupAction->menu();
            if (byMouse)
                QTest::mouseClick(barAlive, Qt::LeftButton, {},
                                  barAlive->actionGeometry(popupAction).center());
            else
                barAlive->setActiveAction(popupAction);
            for (qsizetype n = 1; n < path.size(); ++n) {
                if (menu == nullptr || !menu->isVisible())
                    giveUp(step_, steps_[step_ - 1], "the pop-up did not open: " + path[n - 1]);
                QAction* item = actionNamed(menu->actions(), path[n]);
                if (item == nullptr || !item->isEnabled())
                    giveUp(step_, steps_[step_ - 1], "no item to choose: " + path[n]);
                QPointer<QMenu> next = item->menu();
                if (byMouse)
                    QTest::mouseClick(menu, Qt::LeftButton, {},
                                      menu->actionGeometry(item).center());
                else
                    chooseByKeys(*menu, *item);
                // A sub-menu opens on its own time.
                for (int wait = 0; next != nullptr && !next->isVisible() && wait < 50; ++wait)
                    QTest::qWait(20);
                menu = next;
            }
        });
    }

    // The item's underlined letter when no other item of the pop-up has it; otherwise the arrow
    // keys down to it and Return (Right for a sub-menu), as a clerk does.
    void chooseByKeys(QMenu& menu, QAction& item) {
        const QChar letter = accessKey(item.text()).toUpper();
        int sharing = 0;
        for (QAction* a : menu.actions())
            if (!a->isSeparator() && a->isVisible() && accessKey(a->text()).toUpper() == letter)
                ++sharing;
        if (!letter.isNull() && sharing == 1) {
            QTest::keyClick(&menu, keyOfLetter(letter));
            return;
        }
        for (qsizetype k = 0; k <= menu.actions().size() && menu.activeAction() != &item; ++k)
            QTest::keyClick(&menu, Qt::Key_Down);
        if (menu.activeAction() != &item)
            giveUp(step_, steps_[step_ - 1], "the arrow keys do not reach " + plain(item.text()));
        QTest::keyClick(&menu, item.menu() != nullptr ? Qt::Key_Right : Qt::Key_Return);
    }

    QStringList steps_;
    // Longer under a checker that slows the program down (TARVIK_CLERK_SECONDS).
    qint64 stepMilliseconds_ = qEnvironmentVariableIsSet("TARVIK_CLERK_SECONDS")
                                   ? qEnvironmentVariableIntValue("TARVIK_CLERK_SECONDS") * 1000LL
                                   : kStepMilliseconds;
    qsizetype step_ = 0;
    bool busy_ = false;
    QTimer tick_;
    QElapsedTimer clock_;
};

void startClerk() {
    const QByteArray name = qgetenv("TARVIK_CLERK_STEPS");
    if (name.isEmpty()) return;
    QFile file(QString::fromLocal8Bit(name));
    if (!file.open(QIODevice::ReadOnly)) giveUp(0, QString::fromLocal8Bit(name), "cannot read");
    QStringList steps;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty()) steps.push_back(line.trimmed());
    // Lives as long as the application: the program's own end is what the road test looks at.
    new Clerk(std::move(steps), QCoreApplication::instance());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startClerk)
