// The general edit: look from the value store, entry and exit checks, field-to-field keys.
#include "framework/slestandard.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "framework/fieldowner.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/controllabel.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/later.h"
#include "platform/gui/menu.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/typedtext.h"
#include "platform/gui/window.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace fw {

namespace {

// Runs a form's text field: window messages enter through the hook into DISPATCH, which calls the
// entry and exit blocks, moves between fields and opens the context menu. FOCUSCHANGE then sets
// colours, overwrite mode and caret, using the window-return flag that DISPATCH left for it.
// __SCATTER loads the field from the owner's bound column and __GATHER writes it back. Focus moves
// and the caret reset are posted for later, so that they run after the event that asked for them.
// The look kept here is one static object shared by all these fields.
EditLook& lookStore() {
    static EditLook look;
    return look;
}

// Moves the keyboard focus to the next (or previous) field of the form that takes the focus by
// Tab, wrapping around at the end, as the dialog manager's next-field request does.
void moveFieldFocus(QWidget* surface, bool forward) {
    QWidget* start = QApplication::focusWidget();
    // This runs deferred, so the focus may have left the form or the surface may be gone by now;
    // then nothing moves.
    if (surface == nullptr || start == nullptr || !surface->isAncestorOf(start)) return;
    QWidget* w = start;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        // The focus chain is a ring: coming back to the start means no other field qualifies, and
        // the focus stays where it is.
        if (w == nullptr || w == start) return;
        if (surface->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->focusProxy() == nullptr) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

// Anything but a logical true counts as false, so an exit block that returns a number, a text or
// nothing rejects the field.
bool isTrue(const rt::Value& v) {
    return v.isLogic() && v.asLogic();
}

}  // namespace

// The text a menu item shows, without access-key marks and without what follows a tab:
// "Sa&ve\tCtrl+S" gives "Save", "A && B" gives "A & B".
std::string captionOf(std::string_view itemText) {
    std::string out;
    for (std::size_t i = 0; i < itemText.size(); ++i) {
        const char c = itemText[i];
        if (c == '\t') break;
        if (c == '&') {
            // "&&" shows one "&"; a single "&" only marks the access key.
            if (i + 1 < itemText.size() && itemText[i + 1] == '&') {
                out.push_back('&');
                ++i;
            }
            continue;
        }
        out.push_back(c);
    }
    return out;
}

void setEditLook(const EditLook& look) {
    lookStore() = look;
}

const EditLook& editLook() {
    return lookStore();
}

SLESTANDARD::SLESTANDARD(gui::Window& owner, int id, std::string_view name)
    : gui::SingleLineEdit(owner, id, name),
      hook_(*this, [this](WinEvent& e) { return DISPATCH(e); }) {
    // The font is taken once, here; a look set later does not change the font of a field that
    // already exists.
    if (editLook().EDITFONT) setFont(*editLook().EDITFONT);
}

SLESTANDARD::~SLESTANDARD() = default;

// Blocks are kept in the order given, and KEYUP runs the first match only, so a second block for
// the same key code never runs.
SLESTANDARD& SLESTANDARD::SETKEY(int keyCode, Block block) {
    keys_.emplace_back(keyCode, std::move(block));
    return *this;
}

SLESTANDARD& SLESTANDARD::SETRIGHTMOUSEKEY(Block block) {
    rightMouseBlock_ = std::move(block);
    return *this;
}

void SLESTANDARD::READONLY(bool readOnly) {
    setReadOnly(readOnly);
    setBackground(look().BRUSHNOTFOCUS);
}

void SLESTANDARD::PICTURE(std::string_view picture) {
    setPicture(picture);
    // Also drops a change flagged before the call, so set the picture before the user edits.
    setValueChanged(false);
}

void SLESTANDARD::FIELDSPEC(const std::optional<dbf::FieldSpec>& spec) {
    fieldSpec_ = spec;
    if (spec) setValueType(spec->type);
}

// The field's own specification wins over the bound column's. 0 means the type is unknown, which
// FOCUSCHANGE treats like a text field.
char SLESTANDARD::fieldType() const {
    if (fieldSpec_) return fieldSpec_->type;
    if (const auto* dw = dynamic_cast<const gui::DataWindow*>(&owner())) {
        if (const int pos = dw->boundField(*this)) {
            if (const std::optional<dbf::FieldSpec> spec = dw->server()->fieldInfo(pos))
                return spec->type;
        }
    }
    return 0;
}

// Answering 1 ends the handling here; 0 lets the edit go on with the message.
long SLESTANDARD::DISPATCH(WinEvent& e) {
    switch (e.message) {
        case wm::COMMAND:
            // A command of the context menu (notification 0, no control).
            if ((e.wParam >> 16) == 0 && e.lParam == 0) pasteCaption(int(e.wParam & 0xFFFF));
            return 0;
        case wm::SETFOCUS:
            // Must be read before entered_ is set: the first entry is no return, even when it
            // comes with the window's activation.
            windowReturn_ = e.lParam == kWindowFocus && entered_;
            entered_ = true;
            if (whenBlock_) whenBlock_(*this);
            return 0;
        case wm::KILLFOCUS: {
            if (!validBlock_) return 0;
            const bool valid = isTrue(validBlock_(*this));
            auto* fieldOwner = dynamic_cast<FieldOwner*>(&owner());
            // The owner is told of both outcomes, before a rejected field takes the focus back.
            if (fieldOwner != nullptr) fieldOwner->VALID(valid);
            if (valid) return 0;
            owner().setCurrentControl(this);
            setFocus();
            return 1;
        }
        case wm::KEYDOWN: {
            const int code = int(e.wParam);
            if (code == gui::key::Down) {
                postNextField(true);
            } else if (code == gui::key::Up) {
                postNextField(false);
            } else if (code == gui::key::Apps ||
                       (code == gui::key::F1 && (e.modifiers & gui::modifier::Shift) != 0)) {
                // The menu shows instead of the desktop's own reaction to these keys.
                if (contextMenu() != nullptr) {
                    const QWidget* w = widget();
                    const QPoint at = w->mapToGlobal(QPoint(0, w->height()));
                    showContextMenu({at.x(), at.y()});
                    return 1;
                }
            }
            return 0;
        }
        case wm::GETDLGCODE:
            if (e.wParam == std::uintptr_t(gui::key::Return)) postNextField(true);
            return 0;
        case wm::RBUTTONDOWN: {
            // The edit's own reaction to the press is suppressed; the right-mouse block runs.
            gui::MouseEvent m;
            m.position = {e.x(), e.y()};
            // The same point counted from the bottom edge: in a field 20 high, y 0 becomes 19 and
            // y 19 becomes 0.
            m.yUp = size().height - 1 - e.y();
            m.button = gui::MouseButton::Right;
            m.buttons = 2;
            m.modifiers = e.modifiers;
            MOUSEBUTTONDOWN(m);
            return 1;
        }
        case wm::CONTEXTMENU: {
            if (contextMenu() == nullptr) return 0;
            // -1 marks a request without a mouse position, as from the keyboard; the menu then
            // opens at the field's lower left corner.
            if (e.lParam == -1) {
                const QWidget* w = widget();
                const QPoint at = w->mapToGlobal(QPoint(0, w->height()));
                showContextMenu({at.x(), at.y()});
            } else {
                showContextMenu({e.x(), e.y()});
            }
            return 1;
        }
        default:
            return 0;
    }
}

void SLESTANDARD::KEYUP(gui::KeyEvent& event) {
    gui::SingleLineEdit::KEYUP(event);
    for (auto& [code, block] : keys_) {
        if (code != event.key) continue;
        if (block) block(*this);
        break;
    }
}

void SLESTANDARD::MOUSEBUTTONDOWN(const gui::MouseEvent& event) {
    gui::SingleLineEdit::MOUSEBUTTONDOWN(event);
    if (event.button == gui::MouseButton::Right && rightMouseBlock_) rightMouseBlock_(*this);
}

void SLESTANDARD::FOCUSCHANGE(const gui::FocusChangeEvent& event) {
    gui::SingleLineEdit::FOCUSCHANGE(event);
    const char type = fieldType();
    // A read-only field keeps the unfocused colour even while it has the focus.
    if (event.gotFocus && !isReadOnly()) {
        setBackground(look().BRUSHFOCUS);
        setOverwrite(type == 'N' || type == 'D');
    } else {
        setBackground(look().BRUSHNOTFOCUS);
    }
    // The caret goes to the start on a real entry, but stays where the user left it when only the
    // window was activated again. Reading the flag clears it, so it covers one focus change.
    if (event.gotFocus && type != 'N' && !std::exchange(windowReturn_, false)) {
        // After the edit's own focus handling, which may select the whole text.
        gui::later(context(), [this] { setSelection(0, 0); });
    }
}

void SLESTANDARD::__SCATTER() {
    auto* dw = dynamic_cast<gui::DataWindow*>(&owner());
    const int pos = dw != nullptr ? dw->boundField(*this) : 0;
    if (pos > 0) {
        dbf::DbServer& server = *dw->server();
        const std::optional<dbf::FieldSpec> spec = server.fieldInfo(pos);
        const char type = spec ? spec->type : 'C';
        rt::Value v = server.fieldGet(pos);
        if (v.isString()) v = rt::Value(rt::rtrim(v.asString()));
        setValueType(type);
        if (type == 'N' && picture().empty() && spec)
            setText(rt::alltrim(rt::germanStr(v.asNumber(), spec->length, spec->decimals)));
        else
            setValue(v);
        setValueChanged(false);
        return;
    }
    // An unbound field gets its type's empty value only while it shows nothing; text already there
    // is kept.
    if (text().empty() && fieldSpec_) {
        const char type = fieldSpec_->type;
        setValue(type == 'M' ? rt::Value(std::string()) : rt::emptyValue(type));
    }
}

bool SLESTANDARD::__GATHER() {
    auto* dw = dynamic_cast<gui::DataWindow*>(&owner());
    // An unbound field has nothing to write, which counts as success.
    if (dw == nullptr || dw->boundField(*this) == 0) return true;
    return dw->writeControl(*this);
}

void SLESTANDARD::showContextMenu(gui::Point screenPosition) {
    popupContextMenu(*this, screenPosition, [this](WinEvent& e) { return DISPATCH(e); });
}

void SLESTANDARD::pasteCaption(int itemId) {
    const gui::Menu* menu = contextMenu();
    if (menu == nullptr || !menu->hasItem(itemId)) return;
    std::u32string caption =
        QString::fromStdString(captionOf(menu->itemText(itemId))).toStdU32String();
    // Worked on as UTF-32, so that offsets count characters and an umlaut is one position, not two
    // bytes.
    std::u32string t = QString::fromStdString(text()).toStdU32String();
    const std::size_t start = std::min(std::size_t(selectionStart()), t.size());
    const std::size_t length = std::min(std::size_t(selectionLength()), t.size() - start);
    // With "Max", the caret at 3 and the caption "Muster", a blank is put in front: the text
    // becomes "Max Muster" and the caret lands at 3 + 7 = 10.
    if (start > 0 && t[start - 1] != U' ') caption.insert(caption.begin(), U' ');
    t.replace(start, length, caption);
    // A caption that does not fit is refused in words, never cut (nor the text behind it).
    if (maxLength() > 0 && t.size() > std::size_t(maxLength())) {
        gui::infoBox(&owner(), "Hinweis",
                     gui::cutPasteNotice(std::size_t(maxLength()), 0, gui::controlLabel(*this)));
        return;
    }
    setText(QString::fromStdU32String(t).toStdString());
    setValueChanged(true);
    setCaretPosition(int(std::min(start + caption.size(), t.size())));
}

void SLESTANDARD::postNextField(bool forward) {
    // The guarded pointer turns null if the form is destroyed before the posted call runs, and
    // moveFieldFocus then returns at once.
    QPointer<QWidget> surface = owner().surface();
    gui::later(surface.data(), [surface, forward] { moveFieldFocus(surface, forward); });
}

}  // namespace fw
