// The one-line edit over QLineEdit: picture, overwrite, password, and its typed value.
#include "platform/gui/singlelineedit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QLineEdit>

#include <algorithm>
#include <memory>

#include "platform/gui/editrules.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/window.h"
#include "platform/gui/qtconvert.h"
#include "platform/gui/typedtext.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/strings.h"

namespace gui {

namespace {

std::u32string toU32(std::string_view s) {
    return detail::qs(s).toStdU32String();
}
std::string fromU32(const std::u32string& s) {
    return detail::str(QString::fromStdU32String(s));
}

// The standard context menu's paste entry: named "edit-paste", or, where the entries have no
// names, the one whose text ends with the paste key ("&Einfügen\tCtrl+V").
bool isPasteAction(const QAction& action) {
    if (action.objectName() == QLatin1String("edit-paste")) return true;
    const QString key = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    return !key.isEmpty() && action.text().endsWith(QLatin1Char('\t') + key);
}

// The wrong-date notices shown so far; a notice put off until later is dropped when another
// one came first.
int singlelineeditDateNotices = 0;
// While a notice is up, its box has the focus: that is no second leaving.
bool singlelineeditNoticeUp = false;

}  // namespace

// The widget applies the edit's rules to the keys that type or erase; every other key (caret
// moves, selection, copy) is the line edit's own.
class SingleLineEdit::Widget : public QLineEdit {
public:
    explicit Widget(SingleLineEdit* edit) : edit_(edit) {}
    void forget() { edit_ = nullptr; }
    // The line edit's own handling of a loss of the focus that the edit refused.
    void leaveFocus(QFocusEvent* e) { QLineEdit::focusOutEvent(e); }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (edit_ != nullptr && !isReadOnly() && edit_->takesText() &&
            e->matches(QKeySequence::Paste)) {
            pasteText(QGuiApplication::clipboard()->text());
            return;
        }
        if (edit_ == nullptr || isReadOnly() || !edit_->rules_->active()) {
            QLineEdit::keyPressEvent(e);
            return;
        }
        const Qt::KeyboardModifiers mods =
            e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (e->matches(QKeySequence::Paste)) {
            apply([](const EditRules& r, EditState& s) {
                bool any = false;
                for (char32_t c : QGuiApplication::clipboard()->text().toStdU32String())
                    any = r.type(s, c) || any;
                return any;
            });
        } else if (e->matches(QKeySequence::Cut)) {
            copy();
            apply([](const EditRules& r, EditState& s) {
                return s.selectionLength > 0 && r.erase(s, true);
            });
        } else if (mods == Qt::NoModifier &&
                   (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)) {
            const bool backward = e->key() == Qt::Key_Backspace;
            apply([backward](const EditRules& r, EditState& s) { return r.erase(s, backward); });
        } else if (mods == Qt::NoModifier && !e->text().isEmpty() && e->text().at(0).isPrint()) {
            const std::u32string typed =
                (edit_->takesText() ? typedText(e->text(), true) : e->text()).toStdU32String();
            apply([&typed](const EditRules& r, EditState& s) {
                bool any = false;
                for (char32_t c : typed) any = r.type(s, c) || any;
                return any;
            });
        } else {
            QLineEdit::keyPressEvent(e);
        }
    }

    // The context menu's "Einfügen" pastes as Ctrl+V does.
    void contextMenuEvent(QContextMenuEvent* e) override {
        const std::unique_ptr<QMenu> menu(createStandardContextMenu());
        if (edit_ != nullptr && edit_->takesText()) {
            for (QAction* action : menu->actions()) {
                if (!isPasteAction(*action)) continue;
                QObject::disconnect(action, nullptr, this, nullptr);
                QObject::connect(action, &QAction::triggered, this, [this] {
                    if (edit_ != nullptr)
                        rt::runFromLoop(
                            [this] { pasteText(QGuiApplication::clipboard()->text()); });
                });
            }
        }
        menu->exec(e->globalPos());
    }

    // A click (or the focus) in a picture field puts the caret no further than the end of what
    // stands in it: the blanks the picture pads an empty or short entry with are no place to
    // type at, and typing there would land behind them or be refused.
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLineEdit::mouseReleaseEvent(e);
        keepCaretInEntry();
    }
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        keepCaretInEntry();
    }

private:
    void keepCaretInEntry() {
        if (edit_ == nullptr || !edit_->rules_->hasTemplate() || hasSelectedText()) return;
        const QString shown = text();
        int end = int(shown.size());
        while (end > 0 && shown.at(end - 1) == QLatin1Char(' ')) --end;
        if (cursorPosition() > end) setCursorPosition(end);
    }

    // A paste into a text edit: as much of the text as the edit takes, and one notice when
    // that is not all of it.
    void pasteText(const QString& clipboard) {
        const std::u32string pasted = typedText(clipboard, true).toStdU32String();
        if (pasted.empty()) return;
        std::size_t taken = 0;
        apply([&](const EditRules& r, EditState& s) {
            if (r.active()) {
                for (const char32_t c : pasted) {
                    if (!r.type(s, c)) break;
                    ++taken;
                }
                return taken > 0;
            }
            const bool replaced = s.selectionLength > 0;
            if (replaced) {
                s.text.erase(s.selectionStart, s.selectionLength);
                s.cursor = s.selectionStart;
                s.selectionLength = 0;
            }
            const std::size_t limit = std::size_t(maxLength());
            taken = std::min(pasted.size(), limit > s.text.size() ? limit - s.text.size() : 0);
            s.text.insert(s.cursor, pasted, 0, taken);
            s.cursor += taken;
            return replaced || taken > 0;
        });
        if (taken == pasted.size()) return;
        const EditRules& rules = *edit_->rules_;
        const std::size_t width = rules.maxLength() != 0 ? rules.maxLength()
                                  : rules.hasTemplate()  ? rules.picture().mask.size()
                                                         : std::size_t(maxLength());
        infoBox(&edit_->owner(), "Hinweis", cutPasteNotice(width, taken));
    }

    template <class Op>
    void apply(Op op) {
        EditState s;
        s.text = text().toStdU32String();
        s.cursor = std::size_t(cursorPosition());
        if (hasSelectedText()) {
            s.selectionStart = std::size_t(selectionStart());
            s.selectionLength = std::size_t(selectedText().size());
        }
        if (!op(*edit_->rules_, s)) return;
        setText(QString::fromStdU32String(s.text));
        setCursorPosition(int(s.cursor));
        // A key press reaches here from Qt.
        rt::runFromLoop([this] { edit_->notifyEditChange(true); });
    }

    SingleLineEdit* edit_;
};

// Sees the loss of the focus before the window layer does (it is installed after the layer's
// filter), so that a refused leaving never reaches the window.
class SingleLineEdit::DateGuard : public QObject {
public:
    explicit DateGuard(SingleLineEdit* edit) : QObject(edit->context()), edit_(edit) {
        edit_->widget()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusOut || watched != edit_->widget()) return false;
        auto* focus = static_cast<QFocusEvent*>(event);
        // A pop-up or another window taking the focus for a while is no leaving.
        if (focus->reason() == Qt::PopupFocusReason ||
            focus->reason() == Qt::ActiveWindowFocusReason)
            return false;
        bool accepted = true;
        if (!rt::runFromLoop([&] { accepted = edit_->acceptLeaving(); })) return true;
        if (accepted) return false;
        edit_->edit().leaveFocus(focus);
        return true;
    }

private:
    SingleLineEdit* edit_;
};

SingleLineEdit::SingleLineEdit(Window& owner, int id, std::string_view name)
    : Control(owner, id, name, new Widget(this)), rules_(std::make_unique<EditRules>()) {
    new DateGuard(this);
    // Editing the widget's own way (context-menu paste, undo) still keeps the template.
    QObject::connect(&edit(), &QLineEdit::textEdited, context(), [this](const QString& t) {
        if (rules_->date()) {
            const std::u32string fitted = fixedDateText(t.toStdU32String());
            if (fitted != t.toStdU32String()) {
                const int caret = edit().cursorPosition();
                edit().setText(QString::fromStdU32String(fitted));
                edit().setCursorPosition(caret);
            }
        } else if (rules_->hasTemplate()) {
            const std::u32string fitted = rules_->format(t.toStdU32String());
            if (fitted != t.toStdU32String()) {
                const int caret = edit().cursorPosition();
                edit().setText(QString::fromStdU32String(fitted));
                edit().setCursorPosition(caret);
            }
        } else if (takesText()) {
            // A drop or an input method: the text as a paste would give it.
            const QString plain = typedText(t, true);
            if (plain != t) {
                const int caret = int(typedText(t.left(edit().cursorPosition()), true).size());
                edit().setText(plain);
                edit().setCursorPosition(caret);
            }
        }
        rt::runFromLoop([this] { notifyEditChange(true); });
    });
}

SingleLineEdit::~SingleLineEdit() {
    edit().forget();
}

SingleLineEdit::Widget& SingleLineEdit::edit() const {
    return *static_cast<Widget*>(widget());
}

std::string SingleLineEdit::text() const {
    return detail::str(edit().text());
}

void SingleLineEdit::showText(const std::u32string& text) {
    edit().setText(QString::fromStdU32String(text));
    notifyEditChange(false);
}

void SingleLineEdit::setText(std::string_view text) {
    ProgramSet program(*this);
    showText(rules_->format(toU32(text)));
    setValueChanged(false);
}

rt::Value SingleLineEdit::value() const {
    const std::string t = text();
    switch (valueType_) {
        case 'N': {
            // A picture shows numbers the German way: its points are thousands points.
            if (!rules_->hasTemplate()) return rt::Value(rt::germanVal(rt::alltrim(t)));
            std::string digits;
            for (char c : t) {
                if (c == '.') continue;
                digits.push_back(c == ',' ? '.' : c);
            }
            return rt::Value(rt::val(rt::alltrim(digits)));
        }
        case 'D':
            return rt::Value(rt::ctod(t));
        case 'L': {
            const std::string s = rt::upper(rt::alltrim(t));
            return rt::Value(!s.empty() && (s[0] == 'T' || s[0] == 'Y' || s[0] == 'J'));
        }
        default:
            return rt::Value(fromU32(rules_->unformat(toU32(t))));
    }
}

void SingleLineEdit::setValue(const rt::Value& value) {
    switch (value.type()) {
        case rt::ValueType::Number:
            valueType_ = 'N';
            break;
        case rt::ValueType::Date:
            valueType_ = 'D';
            break;
        case rt::ValueType::Logic:
            valueType_ = 'L';
            break;
        default:
            break;
    }
    updateDateMode();
    if (value.isNil())
        setText("");
    else if (value.isString() && picture_.empty())
        setText(value.asString());
    else
        setText(rt::transform(value, picture_));
}

void SingleLineEdit::setPicture(std::string_view picture) {
    picture_ = std::string(picture);
    rules_->setPicture(picture);
    updateDateMode();
    const std::u32string current = edit().text().toStdU32String();
    const std::u32string fitted = rules_->format(current);
    if (fitted != current) {
        ProgramSet program(*this);
        showText(fitted);
    }
    setValueChanged(false);
}

void SingleLineEdit::setValueType(char type) {
    valueType_ = type;
    updateDateMode();
}

void SingleLineEdit::updateDateMode() {
    rules_->setDate(valueType_ == 'D' &&
                    (picture_.empty() || rules_->picture().mask == U"99.99.9999"));
}

bool SingleLineEdit::takesText() const {
    if (valueType_ == 'N' || valueType_ == 'D' || valueType_ == 'L' || rules_->date()) return false;
    // A picture of digit places ("@R 99999", "999.999,99") holds a number or a code.
    const std::u32string& mask = rules_->picture().mask;
    return std::none_of(mask.begin(), mask.end(),
                        [](char32_t c) { return c == U'9' || c == U'#'; });
}

bool SingleLineEdit::isDateEdit() const {
    return rules_->date();
}

bool SingleLineEdit::refuseWrongDate() {
    if (!isDateEdit() || isReadOnly()) return false;
    const std::optional<std::string> notice = wrongDateNotice(text());
    if (!notice) return false;
    if (singlelineeditNoticeUp) return true;
    singlelineeditNoticeUp = true;
    ++singlelineeditDateNotices;
    setFocus();
    infoBox(&owner(), "Hinweis", *notice);
    singlelineeditNoticeUp = false;
    setFocus();
    return true;
}

bool SingleLineEdit::acceptLeaving() {
    if (!isDateEdit() || isReadOnly() || !widget()->isVisible()) return true;
    if (wrongDateNotice(text())) {
        setFocus();
        // The notice comes once the event that took the focus is done, so that a click on a
        // button stays a whole click: OK then says it itself (and this one is dropped), Cancel
        // closes the window without a word.
        const int before = singlelineeditDateNotices;
        QMetaObject::invokeMethod(
            context(),
            [this, before] {
                if (singlelineeditDateNotices == before && widget()->isVisible()) refuseWrongDate();
            },
            Qt::QueuedConnection);
        return false;
    }
    const std::string typed = text();
    if (typed.find_first_of("0123456789") != std::string::npos) {
        const std::string full = rt::dtoc(rt::ctod(typed));
        if (full != typed) edit().setText(detail::qs(full));
    }
    return true;
}

bool acceptDates(Window& window) {
    for (Control* control : window.controls()) {
        auto* edit = dynamic_cast<SingleLineEdit*>(control);
        if (edit != nullptr && edit->refuseWrongDate()) return false;
    }
    return true;
}

void SingleLineEdit::setOverwrite(bool on) {
    rules_->setOverwrite(on);
}
bool SingleLineEdit::overwrite() const {
    return rules_->overwrite();
}

void SingleLineEdit::setPassword(bool on) {
    edit().setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

bool SingleLineEdit::isPassword() const {
    return edit().echoMode() == QLineEdit::Password;
}

void SingleLineEdit::setMaxLength(int length) {
    // The rules stop typing and pasting at the length; a longer text the program shows stays
    // whole, for the check that stores it to refuse in words rather than the edit to cut it.
    rules_->setMaxLength(length > 0 ? std::size_t(length) : 0);
}

int SingleLineEdit::maxLength() const {
    return int(rules_->maxLength());
}

void SingleLineEdit::setReadOnly(bool readOnly) {
    edit().setReadOnly(readOnly);
}
bool SingleLineEdit::isReadOnly() const {
    return edit().isReadOnly();
}

int SingleLineEdit::caretPosition() const {
    return edit().cursorPosition();
}
void SingleLineEdit::setCaretPosition(int position) {
    edit().setCursorPosition(position);
}

void SingleLineEdit::setSelection(int start, int length) {
    if (length <= 0) {
        edit().deselect();
        edit().setCursorPosition(start);
    } else {
        edit().setSelection(start, length);
    }
}

int SingleLineEdit::selectionStart() const {
    return edit().hasSelectedText() ? edit().selectionStart() : edit().cursorPosition();
}

int SingleLineEdit::selectionLength() const {
    return int(edit().selectedText().size());
}

}  // namespace gui
