// What every data window adds: validity flag, modal mode, read-only switch, pop-up menu.
#include "framework/dtaabstract.h"

#include <QApplication>
#include <QCursor>
#include <QMenuBar>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "framework/changedelsewhere.h"
#include "framework/shellhooks.h"
#include "framework/slestandard.h"
#include "framework/tablebrowseview.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/controllabel.h"
#include "platform/gui/menu.h"
#include "platform/gui/multilineedit.h"
#include "platform/gui/richedit.h"
#include "platform/gui/screen.h"
#include "platform/gui/shellwindow.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/statusbar.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace fw {

namespace {

bool setEditReadOnly(gui::Control& control, bool readOnly) {
    if (auto* sle = dynamic_cast<SLESTANDARD*>(&control)) {
        sle->READONLY(readOnly);
        return true;
    }
    if (auto* sle = dynamic_cast<gui::SingleLineEdit*>(&control)) {
        sle->setReadOnly(readOnly);
        return true;
    }
    if (auto* mle = dynamic_cast<gui::MultiLineEdit*>(&control)) {
        mle->setReadOnly(readOnly);
        return true;
    }
    if (auto* rich = dynamic_cast<gui::RichEdit*>(&control)) {
        rich->setReadOnly(readOnly);
        return true;
    }
    return false;
}

// Whether the control is an edit, and one that is read-only already.
std::optional<bool> editReadOnly(const gui::Control& control) {
    if (const auto* sle = dynamic_cast<const gui::SingleLineEdit*>(&control))
        return sle->isReadOnly();
    if (const auto* mle = dynamic_cast<const gui::MultiLineEdit*>(&control))
        return mle->isReadOnly();
    if (const auto* rich = dynamic_cast<const gui::RichEdit*>(&control)) return rich->isReadOnly();
    return std::nullopt;
}

// The windows of the same level as `window`, itself included: the windows of its owner placed
// as it is (the document windows of a shell, the pages and sub-forms of a window), or, for a
// window without owner, the program's top-level windows without owner.
std::vector<gui::Window*> sameLevel(const gui::Window& window) {
    std::vector<gui::Window*> list;
    if (gui::Window* owner = window.owner()) {
        for (gui::Window* w : owner->children())
            if (!w->isDestroyed() && w->placement() == window.placement()) list.push_back(w);
        return list;
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        gui::Window* w = gui::Window::of(top);
        if (w != nullptr && w->frameWidget() == top && w->owner() == nullptr && !w->isDestroyed())
            list.push_back(w);
    }
    return list;
}

// Both servers are on the same table file. Paths compare after resolving links and dots, so
// that "./Kunde.dbf" and the absolute path of the same file are one table.
bool sameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    const auto ca = std::filesystem::weakly_canonical(a, ec);
    if (ec) return a == b;
    const auto cb = std::filesystem::weakly_canonical(b, ec);
    if (ec) return a == b;
    return ca == cb;
}

// The control shows the field's value (texts without trailing blanks).
bool showsValue(const gui::Control& control, const rt::Value& field) {
    const rt::Value v = control.value();
    switch (field.type()) {
        case rt::ValueType::String:
            return rt::rtrim(v.isString() ? v.asString() : control.text()) ==
                   rt::rtrim(field.asString());
        case rt::ValueType::Number: {
            const double shown = v.isNumber() ? v.asNumber() : rt::germanVal(control.text());
            return std::fabs(shown - field.asNumber()) < 1e-9;
        }
        case rt::ValueType::Date:
            return (v.isDate() ? v.asDate() : rt::ctod(control.text())) == field.asDate();
        case rt::ValueType::Logic:
            return !v.isLogic() || v.asLogic() == field.asLogic();
        default:
            return true;
    }
}

// Reads the current record again from the file and shows it to the server's clients.
void rereadRecord(dbf::DbServer& server) {
    server.goTo(server.recNo());
}

void refreshView(gui::DataWindow& window, const std::string& changedFile) {
    dbf::DbServer* server = window.server();
    if (server == nullptr || !server->used() || !sameFile(changedFile, server->path())) return;
    if (window.currentView() == gui::DataWindow::View::Form) {
        rereadRecord(*server);
    } else if (auto* view = dynamic_cast<TableBrowseView*>(window.browser())) {
        view->refresh();
    } else if (QWidget* browser = window.browser()) {
        browser->update();
    }
}

std::map<const dbf::DbServer*, const FieldSpecSource*>& fieldSpecServers() {
    static std::map<const dbf::DbServer*, const FieldSpecSource*> servers;
    return servers;
}

}  // namespace

FieldSpecServer::FieldSpecServer(dbf::FileSystem* fs) : dbf::DbServer(fs) {
    fieldSpecServers()[this] = this;
}

FieldSpecServer::~FieldSpecServer() {
    fieldSpecServers().erase(this);
}

const FieldSpecSource* fieldSpecSourceOf(const dbf::DbServer* server) {
    const auto it = fieldSpecServers().find(server);
    return it != fieldSpecServers().end() ? it->second : nullptr;
}

TARVIK_COMMAND_TABLE(DTAABSTRACT, gui::DataWindow)

DTAABSTRACT::DTAABSTRACT(gui::Window* owner, int resourceId, dbf::DbServer* server)
    : gui::DataWindow(owner), resourceId_(resourceId) {
    if (server != nullptr) use(server);
}

DTAABSTRACT::~DTAABSTRACT() = default;

// --- validity ------------------------------------------------------------------------------------

void DTAABSTRACT::VALID(bool valid) {
    setCloseEnabled(valid);
    valid_ = valid;
}

bool DTAABSTRACT::QUERYCLOSE(const gui::Event&) {
    return valid_;
}

bool DTAABSTRACT::ENDWINDOW() {
    close();
    return valid_;
}

void DTAABSTRACT::CLOSE(const gui::Event& event) {
    if (modal_) SETMODAL(false);
    gui::DataWindow::CLOSE(event);
}

void DTAABSTRACT::destroy() {
    if (modal_ && !isDestroyed()) SETMODAL(false);
    gui::DataWindow::destroy();
}

// --- read-only and modal mode -------------------------------------------------------------------

void DTAABSTRACT::SETREADONLY() {
    readOnly_ = true;
    gui::Control* remembered = currentControl();
    for (gui::Control* c : controls()) {
        if (const std::optional<bool> edit = editReadOnly(*c)) {
            // An edit read-only by its form stays so when the window is given back.
            if (!*edit &&
                std::find(madeReadOnly_.begin(), madeReadOnly_.end(), c) == madeReadOnly_.end()) {
                setEditReadOnly(*c, true);
                madeReadOnly_.push_back(c);
            }
        } else {
            c->holdReadOnly(true);
        }
        c->setFocus();
    }
    if (remembered != nullptr) remembered->setFocus();
    for (gui::DataWindow* panel : SUBFORMS())
        if (auto* data = dynamic_cast<DTAABSTRACT*>(panel)) data->SETREADONLY();
}

void DTAABSTRACT::SETREADWRITE() {
    readOnly_ = false;
    const std::vector<gui::Control*> made = std::exchange(madeReadOnly_, {});
    for (gui::Control* c : controls()) {
        if (!editReadOnly(*c))
            c->holdReadOnly(false);
        else if (std::find(made.begin(), made.end(), c) != made.end())
            setEditReadOnly(*c, false);
    }
    for (gui::DataWindow* panel : SUBFORMS())
        if (auto* data = dynamic_cast<DTAABSTRACT*>(panel)) data->SETREADWRITE();
}

void DTAABSTRACT::SETMODAL(bool modal) {
    for (gui::Window* w : sameLevel(*this)) w->setEnabled(!modal);
    enable();
    modal_ = modal;
}

// --- pop-up menu ---------------------------------------------------------------------------------

void DTAABSTRACT::POPUPMENU(std::unique_ptr<gui::Menu> menu) {
    popupMenu_ = std::move(menu);
}

void DTAABSTRACT::MOUSEBUTTONDOWN(const gui::MouseEvent& event) {
    gui::DataWindow::MOUSEBUTTONDOWN(event);
    if (event.button == gui::MouseButton::Right && popupMenu_) SHOWPOPUP();
}

void DTAABSTRACT::SHOWPOPUP() {
    if (!popupMenu_) return;
    const QPoint at = QCursor::pos();
    popupMenu_->showPopup(*this, {at.x(), at.y()}, int(popupMenuNo_), true);
}

void DTAABSTRACT::MENUCOMMAND(const gui::MenuCommandEvent& event) {
    if (!popupMenu_) return;
    const std::string name = popupMenu_->commandName(event.itemId);
    if (name.empty()) return;
    if (const gui::CommandTable::Handler* h = commands().find(name)) {
        if (!commitEdits()) return;
        (*h)(*this);
        return;
    }
    gui::Window* o = owner();
    if (o == nullptr) return;
    if (const gui::CommandTable::Handler* h = o->commands().find(name)) {
        if (!commitEdits()) return;
        (*h)(*o);
    }
}

// --- showing and refreshing ---------------------------------------------------------------------

void DTAABSTRACT::show(gui::ShowState state) {
    bindFieldSpecs();
    gui::DataWindow::show(state);
}

// Binding to field specs. Runs only for a server that offers a non-empty FIELDSPECS.
// For each control, in order, the first spec of the control's name:
// 1. the control takes the field spec (an edit reads its text as the field's type);
// 2. its description and help context stay its own where it has them, else they are the
//    spec's;
// 3. when description and help context are not both empty, the control's hyperlabel becomes
//    the field spec's name and caption with them; otherwise it keeps its hyperlabel.
// Afterwards the window hears "moved to the first record", so that it shows the record.
void DTAABSTRACT::bindFieldSpecs() {
    const FieldSpecSource* source = fieldSpecSourceOf(server());
    if (source == nullptr) return;
    const std::vector<FieldSpecEntry> specs = source->FIELDSPECS();
    if (specs.empty()) return;
    for (gui::Control* c : controls()) {
        const std::string name = rt::upper(c->name());
        const FieldSpecEntry* match = nullptr;
        for (const FieldSpecEntry& e : specs) {
            if (rt::upper(e.name) == name) {
                match = &e;
                break;
            }
        }
        if (match == nullptr) continue;
        if (auto* sle = dynamic_cast<SLESTANDARD*>(c))
            sle->FIELDSPEC(match->spec);
        else if (auto* edit = dynamic_cast<gui::SingleLineEdit*>(c))
            edit->setValueType(match->spec.type);
        const gui::HyperLabel& own = c->hyperLabel();
        const std::string description =
            own.description.empty() ? match->hyperLabel.description : own.description;
        const std::string help =
            own.helpContext.empty() ? match->hyperLabel.helpContext : own.helpContext;
        if (!(description + help).empty())
            c->hyperLabel() = gui::HyperLabel{match->hyperLabel.name, match->hyperLabel.caption,
                                              description, help};
    }
    NOTIFY(dbf::Notification::GoTop, rt::Value());
}

void DTAABSTRACT::REFRESH(gui::Window* changed) {
    auto* other = dynamic_cast<gui::DataWindow*>(changed);
    if (other == nullptr || other->server() == nullptr || !other->server()->used()) return;
    const std::string file = other->server()->path();
    refreshView(*this, file);
    for (gui::DataWindow* sub : SUBFORMS()) refreshView(*sub, file);
}

std::vector<gui::DataWindow*> DTAABSTRACT::SUBFORMS() const {
    std::vector<gui::DataWindow*> list;
    for (gui::Window* w : children()) {
        if (w->isDestroyed() || w->placement() != gui::Placement::Embedded) continue;
        if (auto* dw = dynamic_cast<gui::DataWindow*>(w)) list.push_back(dw);
    }
    return list;
}

int DTAABSTRACT::CHANGEDCONTROL() const {
    const std::vector<gui::Control*> list = controls();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->valueChanged()) return int(i) + 1;
    return 0;
}

// --- help, keys, notifications -------------------------------------------------------------------

void DTAABSTRACT::HELPREQUEST(const HelpRequestEvent& event) {
    if (!event.helpContext.empty() || hyperLabel_.helpContext.empty()) return;
    if (ShellHooks* hooks = shellHooks(GETSHELL(*this))) hooks->showHelp(hyperLabel_.helpContext);
}

DTAABSTRACT& DTAABSTRACT::SETKEY(int key, rt::Value value) {
    keys_.emplace_back(key, std::move(value));
    return *this;
}

// Leaving the record. The changed controls go into the record buffer and the buffer into the
// file now, while the window can still refuse: the table would otherwise write it after the
// clients agreed and drop it when the write fails (a record locked by another user).
bool DTAABSTRACT::NOTIFY(dbf::Notification code, const rt::Value& description) {
    if (code != dbf::Notification::IntentToMove) return gui::DataWindow::NOTIFY(code, description);
    if (!writeControls()) return false;
    dbf::DbServer* s = server();
    if (s == nullptr) return true;
    // A read-only window took no entry, and the record it shows may be another workstation's
    // (without this one's lock): whatever stands in the buffer is dropped, never written.
    if (readOnly_) {
        s->discardChanges();
        return true;
    }
    if (s->commit()) {
        tellWriteConflicts(*s);
        return true;
    }
    markUnsavedControls();
    return false;
}

// A window that saves its record without leaving it (a button, a command, a number changed)
// says at once what another workstation's change kept out, while the record it names is the
// one on the screen; left for the next move, it would be told late or for another record.
bool DTAABSTRACT::commitRecord(dbf::DbServer* other) {
    dbf::DbServer* s = other != nullptr ? other : server();
    if (s == nullptr || !s->used()) return false;
    const bool own = s == server();
    if (own && !gui::writeEdits(*this)) return false;
    if (!s->commit()) {
        if (own) markUnsavedControls();
        return false;
    }
    tellWriteConflicts(*s);
    // The record as stored holds the other workstation's changes too: this window and its
    // panels on the server show them, so that a later write never puts back what they showed.
    std::vector<gui::DataWindow*> windows = SUBFORMS();
    windows.push_back(this);
    for (gui::DataWindow* w : windows) {
        if (w->server() != s) continue;
        bool stale = false;
        for (gui::Control* c : w->controls()) {
            const int field = w->boundField(*c);
            stale = stale || (field != 0 && !showsValue(*c, s->fieldGet(field)));
        }
        if (stale) w->refreshControls();
    }
    return true;
}

bool DTAABSTRACT::tellWriteConflicts(dbf::DbServer& server) {
    const std::vector<dbf::WriteConflict> conflicts = server.takeWriteConflicts();
    if (conflicts.empty()) return false;
    tellChangedElsewhere(conflicts);
    return true;
}

void DTAABSTRACT::tellChangedElsewhere(const std::vector<dbf::WriteConflict>& conflicts) {
    // The box may lie on a panel of the window.
    std::vector<gui::DataWindow*> windows = SUBFORMS();
    windows.insert(windows.begin(), this);
    // A box bound by the field's name, or an edit named after it ("SLEVSORT" for "VSORT").
    const auto label = [&windows](std::string_view field) {
        std::string name(field);
        for (const gui::DataWindow* w : windows) {
            for (const std::string& box : {name, "SLE" + name, "MLE" + name, "CMB" + name}) {
                const gui::Control* c = w->control(box);
                if (c == nullptr) continue;
                if (std::string shown = gui::controlLabel(*c); !shown.empty()) return shown;
            }
        }
        return name;
    };
    reportChangedElsewhere(this, "Speichern", "Der Datensatz", lostInputs(conflicts, label));
}

// A refused write drops the record's changes from the buffer. Every bound control that shows
// something else than the record then counts as changed again, so that the next attempt writes
// it once more; this also covers controls written before the move was asked for.
void DTAABSTRACT::markUnsavedControls() {
    dbf::DbServer* s = server();
    if (s == nullptr || !s->used()) return;
    for (gui::Control* c : controls()) {
        const int field = boundField(*c);
        if (field != 0 && !showsValue(*c, s->fieldGet(field))) c->setValueChanged(true);
    }
}

void DTAABSTRACT::reportFocusedControl(const gui::FocusChangeEvent& event) const {
    if (!event.gotFocus || event.control == nullptr || owner() == nullptr) return;
    gui::ShellWindow* shell = GETSHELL(*owner());
    if (shell == nullptr || shell->statusBar() == nullptr) return;
    shell->statusBar()->setControlText(event.control->hyperLabel().description);
}

// --- functions on windows and controls ----------------------------------------------------------

gui::ShellWindow* GETSHELL(const gui::Window& window) {
    return window.shell();
}

bool CALLFROMSELF(const gui::Window& window) {
    const std::vector<rt::ActivationInfo> stack = rt::activationStack();
    if (stack.empty()) return false;
    const std::string routine = rt::upper(stack.front().procName);
    for (const gui::CommandTable* t = &window.commands(); t != nullptr; t = t->base()) {
        const std::string prefix = rt::upper(t->className()) + ":";
        if (routine.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

bool CENTERWINDOW(gui::Window& window) {
    QWidget* frame = window.frameWidget();
    if (frame == nullptr) return false;
    window.setOrigin(gui::centredOrigin({gui::screenWidth(), gui::screenHeight()}, window.size()));
    frame->update();
    return true;
}

bool EDITSETREADONLY(gui::Control& control) {
    return setEditReadOnly(control, true);
}

bool EDITSETREADWRITE(gui::Control& control) {
    return setEditReadOnly(control, false);
}

std::vector<ChildObject> GETALLCONTROLS(const gui::Window& window) {
    std::vector<ChildObject> list;
    QWidget* surface = window.surface();
    if (surface == nullptr) return list;
    const std::vector<gui::Control*> controls = window.controls();
    for (QObject* o : surface->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w == nullptr) continue;
        ChildObject child;
        for (gui::Control* c : controls) {
            if (c->widget() == w) {
                child.control = c;
                break;
            }
        }
        if (child.control == nullptr) {
            gui::Window* embedded = gui::Window::of(w);
            if (embedded != nullptr && embedded->clientWidget() == w) child.window = embedded;
        }
        list.push_back(child);
    }
    return list;
}

int GETCAPTIONY() {
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

int GETFRAMEY() {
    return QApplication::style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
}

int GETMENUY() {
    QMenuBar bar;
    bar.addMenu(QStringLiteral("&Datei"));
    return bar.sizeHint().height();
}

bool ISENABLED(const gui::Window& window) {
    return window.isEnabled();
}

bool ISENABLED(const gui::Control& control) {
    return control.isEnabled();
}

}  // namespace fw
