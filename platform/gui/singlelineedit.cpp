// The one-line edit over QLineEdit: picture, overwrite, password, and its typed value.
#include "platform/gui/singlelineedit.h"

#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <memory>

#include "platform/gui/controllabel.h"
#include "platform/gui/datepaste.h"
#include "platform/gui/editrules.h"
#include "platform/gui/later.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/typedtext.h"
#include "platform/gui/window.h"
#include "platform/gui/qtconvert.h"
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
    // The text before the change being made (textChanged notes it after textEdited).
    const QString& textBefore() const { return textBefore_; }
    void noteText() { textBefore_ = text(); }
    // A key past the width: told once while the user stays in the field, not at every key that
    // follows.
    void tellWidth(const std::string& notice) { tellOnce(widthTold_, notice); }
    // A character a picture does not take where it was typed: told once too.
    void tellRefused(const std::string& notice) { tellOnce(refusedTold_, notice); }
    // The line edit's own handling of a loss of the focus that the edit refused.
    void leaveFocus(QFocusEvent* e) { QLineEdit::focusOutEvent(e); }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (edit_ != nullptr && !isReadOnly() && e->matches(QKeySequence::Paste)) {
            pasteClipboard();
            return;
        }
        if (edit_ == nullptr || isReadOnly() || !edit_->rules_->active()) {
            QLineEdit::keyPressEvent(e);
            return;
        }
        const Qt::KeyboardModifiers mods =
            e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (e->matches(QKeySequence::Cut)) {
            copy();
            apply([](const EditRules& r, EditState& s) {
                return s.selectionLength > 0 && r.erase(s, true);
            });
        } else if (mods == Qt::NoModifier &&
                   (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)) {
            const bool backward = e->key() == Qt::Key_Backspace;
            apply([backward](const EditRules& r, EditState& s) { return r.erase(s, backward); });
        } else if (const QString typed = keyTypedText(*e); !typed.isEmpty()) {
            // Whatever modifier made the character (AltGr of a German keyboard too).
            typeKeyText(typed);
        } else {
            QLineEdit::keyPressEvent(e);
            // End goes to the end of what stands in a picture field, not behind its padding.
            if (e->key() == Qt::Key_End && !(e->modifiers() & Qt::ShiftModifier))
                keepCaretInEntry();
        }
    }

    // What an input method commits (a compose sequence, a dead key, a character a keyboard
    // tool sends without a key of its own, a word of several characters) is typed as a key's
    // text: under the same rules, taken whole or refused, never cut or grown past the width
    // afterwards.
    void inputMethodEvent(QInputMethodEvent* e) override {
        if (edit_ == nullptr || isReadOnly() || !edit_->rules_->active() ||
            !takeInputCommit(
                *e, *this, [this](const QString& text) { typeKeyText(text); },
                [this](QInputMethodEvent& rest) { QLineEdit::inputMethodEvent(&rest); }))
            QLineEdit::inputMethodEvent(e);
    }

    // Text dropped from elsewhere is pasted where it was dropped.
    void dropEvent(QDropEvent* e) override {
        if (edit_ != nullptr && !isReadOnly() && edit_->rules_->active())
            if (const std::optional<QString> dropped = takeDrop(*e, *this)) {
                pasteDropped(*dropped);
                return;
            }
        QLineEdit::dropEvent(e);
    }

    void mousePressEvent(QMouseEvent* e) override {
        // The first click into an edit entered without the mouse (Tab, the program, a window
        // shown with the focus in it) selects it as a click that enters it does, as long as
        // nothing was typed since: the clerk who clicks into the figure that a dialog opened
        // with and types replaces it.
        if (clickSelects_ && text() == entryText_ &&
            (e->button() == Qt::LeftButton || e->button() == Qt::RightButton))
            selectOnRelease_ = true;
        clickSelects_ = false;
        // A right click that selects a number or date edit does so at once: its release goes to
        // the context menu, and "Einfügen" there then gives what Ctrl+V gives.
        if (e->button() == Qt::RightButton && selectOnRelease_) {
            selectOnRelease_ = false;
            selectAll();
        }
        QLineEdit::mousePressEvent(e);
    }

    // A click (or the focus) in a picture field puts the caret no further than the end of what
    // stands in it: the blanks the picture pads an empty or short entry with are no place to
    // type at, and typing there would land behind them or be refused.
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLineEdit::mouseReleaseEvent(e);
        // The click that entered a number or date edit selects it, unless it dragged a
        // selection of its own. In a number every such click does: a figure typed after a
        // second click replaces the number instead of merging into it (238,00 and 119,00
        // typed never give 119238,00).
        const bool number = edit_ != nullptr && edit_->valueType_ == 'N' && !edit_->isPassword();
        if ((selectOnRelease_ || (number && e->button() == Qt::LeftButton)) && !hasSelectedText())
            selectAll();
        selectOnRelease_ = false;
        runCaret_ = -1;
        keepCaretInEntry();
    }
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        if (changesStay(*e)) widthTold_ = refusedTold_ = false;
        const bool first = !entered_;
        entered_ = true;
        if (edit_ != nullptr && edit_->selectsOnEntry()) {
            switch (e->reason()) {
                case Qt::MouseFocusReason:
                    // The press that follows places the caret; the release selects.
                    selectOnRelease_ = true;
                    break;
                case Qt::TabFocusReason:
                case Qt::BacktabFocusReason:
                case Qt::ShortcutFocusReason:
                case Qt::OtherFocusReason:
                    selectAll();
                    clickSelects_ = true;
                    break;
                case Qt::ActiveWindowFocusReason:
                    // The window shown with the focus in the edit; coming back to the window
                    // later keeps the caret where the user left it.
                    if (first) {
                        selectAll();
                        clickSelects_ = true;
                    }
                    break;
                default:
                    break;
            }
        }
        entryText_ = text();
        runCaret_ = -1;
        keepCaretInEntry();
    }
    void focusOutEvent(QFocusEvent* e) override {
        // A pop-up or another window taking the focus for a while is no leaving.
        if (changesStay(*e)) {
            clickSelects_ = false;
            widthTold_ = refusedTold_ = false;
        }
        QLineEdit::focusOutEvent(e);
    }
    // A read-only edit shows the window's colour behind its text, as the desktop's read-only
    // fields do, so that nobody types into a field that takes no input; an edit given a
    // background of its own keeps it.
    void changeEvent(QEvent* e) override {
        QLineEdit::changeEvent(e);
        if (e->type() != QEvent::ReadOnlyChange || edit_ == nullptr || edit_->background()) return;
        const QPalette defaults = QApplication::palette(this);
        QPalette p = palette();
        p.setColor(QPalette::Base,
                   defaults.color(isReadOnly() ? QPalette::Window : QPalette::Base));
        setPalette(p);
    }
    // "Einfügen" of the context menu takes the same road as Ctrl+V.
    void contextMenuEvent(QContextMenuEvent* e) override {
        const std::unique_ptr<QMenu> menu(createStandardContextMenu());
        if (QAction* entry = linePasteEntry(*menu)) {
            QObject::disconnect(entry, nullptr, this, nullptr);
            QObject::connect(entry, &QAction::triggered, this, [this] {
                if (edit_ == nullptr)
                    paste();
                else if (!isReadOnly())
                    pasteClipboard();
            });
        }
        menu->exec(e->globalPos());
    }

private:
    // Ctrl+V and the context menu's "Einfügen" take one road: a number edit reads the pasted
    // amount itself, a text edit takes what fits, a picture takes all or nothing.
    void pasteClipboard() { pasteDropped(QGuiApplication::clipboard()->text()); }

    void tellOnce(bool& told, const std::string& notice) {
        if (told || edit_ == nullptr) return;
        told = true;
        rt::runFromLoop([&] { infoBox(&edit_->owner(), "Hinweis", notice); });
    }

    // A paste or a drop of that text at the caret.
    void pasteDropped(const QString& clip) {
        if (edit_->pasteText(detail::str(clip))) return;
        if (edit_->rules_->date()) {
            pasteIntoDate(clip);
            return;
        }
        if (edit_->takesText()) {
            pasteText(clip);
            return;
        }
        if (!edit_->rules_->active()) {
            insert(clip);
            return;
        }
        std::u32string pasted = clip.toStdU32String();
        if (pasteRefused(pasted)) return;
        apply([&pasted](const EditRules& r, EditState& s) {
            bool any = false;
            for (char32_t c : pasted) any = r.type(s, c) || any;
            return any;
        });
    }

    // The text of a key (or of an input method's commit) typed at the caret under the edit's
    // rules.
    void typeKeyText(const QString& typed) {
        if (edit_->takesText()) {
            TextInput in;
            apply([&](const EditRules& r, EditState& s) {
                in = typeText(r, s, typed, width(), *edit_);
                return in.changed;
            });
            if (in.notice) tellWidth(*in.notice);
            return;
        }
        // A picture's refusal is told as a text edit's is: a key past the width, or a
        // character its place does not take, never dropped without a word.
        const std::u32string text = typed.toStdU32String();
        EditRules::Refusal refused = EditRules::Refusal::None;
        char32_t refusedKey = 0;
        apply([&](const EditRules& r, EditState& s) {
            bool any = false;
            for (char32_t c : text) {
                if (r.type(s, c)) {
                    any = true;
                } else if (refused == EditRules::Refusal::None) {
                    refused = r.refusal(s, c);
                    refusedKey = c;
                }
            }
            return any;
        });
        if (refused == EditRules::Refusal::PastWidth)
            tellWidth(typedPastWidthNotice(width(), controlLabel(*edit_)));
        else if (refused == EditRules::Refusal::NotHere)
            tellRefused(typedRefusedNotice(refusedKey, controlLabel(*edit_)));
    }

    // A paste into a date edit: the date pasted, or the date as it was and a word why.
    void pasteIntoDate(const QString& clipboard) {
        const DatePaste pasted = pasteDate(*edit_->rules_, state(), clipboard.toStdU32String());
        if (!pasted.state) {
            rt::runFromLoop([&] { infoBox(&edit_->owner(), "Hinweis", pasted.notice); });
            return;
        }
        apply([&pasted](const EditRules&, EditState& s) {
            const bool changed = s.text != pasted.state->text;
            s = *pasted.state;
            return changed;
        });
    }

    // A paste into a text edit: as much of the text as the edit takes, and one notice when
    // that is not all of it.
    void pasteText(const QString& clipboard) {
        TextInput in;
        apply([&](const EditRules& r, EditState& s) {
            in = gui::pasteText(r, s, clipboard, width(), *edit_);
            return in.changed;
        });
        if (in.notice) infoBox(&edit_->owner(), "Hinweis", *in.notice);
    }

    // The characters the field holds: its maximum length, or its picture's.
    std::size_t width() const {
        const EditRules& rules = *edit_->rules_;
        return rules.maxLength() != 0 ? rules.maxLength()
               : rules.hasTemplate()  ? rules.picture().mask.size()
                                      : 0;
    }

    // A paste into a picture goes in whole or not at all: a character the picture does not
    // take there (a letter in a postcode) or that no longer fits refuses the paste with a word
    // and the edit keeps what it held, instead of the character being dropped unseen. The
    // blanks and line breaks that come along around a copied value are left out. Dates have
    // rules of their own.
    bool pasteRefused(std::u32string& pasted) {
        const EditRules& rules = *edit_->rules_;
        if (!rules.hasTemplate() || rules.date()) return false;
        const auto around = [](char32_t c) {
            return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n';
        };
        while (!pasted.empty() && around(pasted.back())) pasted.pop_back();
        std::size_t lead = 0;
        while (lead < pasted.size() && around(pasted[lead])) ++lead;
        pasted.erase(0, lead);
        EditState s = state();
        for (char32_t c : pasted) {
            if (rules.type(s, c)) continue;
            const std::string notice = pasteNotice(rules, pasted, c, controlLabel(*edit_));
            rt::runFromLoop([&] { infoBox(&edit_->owner(), "Hinweis", notice); });
            return true;
        }
        return false;
    }

    // Why the paste is refused: the first character the picture takes nowhere, or, when it
    // would take it elsewhere, that the text is too long.
    static std::string pasteNotice(const EditRules& rules, const std::u32string& pasted,
                                   char32_t refused, const std::string& label) {
        const std::string field = label.empty() ? "dieses Feld" : "das Feld „" + label + "“";
        const std::string text = "Der eingefügte Text \"" + fromU32(pasted) + "\" ";
        const std::string nothing = "\r\nEs wurde nichts eingefügt.";
        const rt::EditPicture& picture = rules.picture();
        bool takenElsewhere = false;
        for (std::size_t p = 0; p < picture.mask.size() && !takenElsewhere; ++p)
            takenElsewhere = picture.isEditable(p) && picture.accept(p, refused) != 0;
        if (takenElsewhere) return text + "ist für " + field + " zu lang." + nothing;
        const std::string what =
            refused == U' '    ? "das Leerzeichen"
            : refused == U'\t' ? "der Tabulator"
            : refused == U'\r' || refused == U'\n'
                ? "der Zeilenumbruch"
                : "das Zeichen \"" + fromU32(std::u32string(1, refused)) + "\"";
        return text + "passt nicht in " + field + ": " + what + " ist hier nicht möglich." +
               nothing;
    }

    EditState state() const {
        EditState s;
        s.text = text().toStdU32String();
        s.cursor = std::size_t(cursorPosition());
        if (hasSelectedText()) {
            s.selectionStart = std::size_t(selectionStart());
            s.selectionLength = std::size_t(selectedText().size());
        }
        return s;
    }

    void keepCaretInEntry() {
        if (edit_ == nullptr || !edit_->rules_->hasTemplate() || hasSelectedText()) return;
        const QString shown = text();
        int end = int(shown.size());
        while (end > 0 && shown.at(end - 1) == QLatin1Char(' ')) --end;
        if (cursorPosition() > end) setCursorPosition(end);
    }

    template <class Op>
    void apply(Op op) {
        EditState s = state();
        if (!hasSelectedText() && runCaret_ == cursorPosition() && runText_ == text()) s.run = run_;
        const bool changed = op(*edit_->rules_, s);
        if (changed) {
            setText(QString::fromStdU32String(s.text));
            setCursorPosition(int(s.cursor));
        }
        run_ = std::move(s.run);
        runText_ = text();
        runCaret_ = cursorPosition();
        if (!changed) return;
        // A key press reaches here from Qt.
        rt::runFromLoop([this] { edit_->notifyEditChange(true); });
    }

    SingleLineEdit* edit_;
    QString textBefore_;
    // A key past the width, a character its place refuses, was told since the user entered the
    // field.
    bool widthTold_ = false;
    bool refusedTold_ = false;
    bool selectOnRelease_ = false;
    bool entered_ = false;
    // Entered without the mouse: the first click selects too, while the text is still the one
    // the edit was entered with.
    bool clickSelects_ = false;
    QString entryText_;
    // The keys typed in a row (EditState::run), and the text and caret they left: a run goes
    // on while nothing but typing moved the caret.
    std::u32string run_;
    QString runText_;
    int runCaret_ = -1;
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
            // Changed the line edit's own way (a road no key, commit, drop or paste takes): the
            // text as a paste would give it, and never grown past the field's width, which
            // puts back the text before and says so.
            const QString plain = typedText(t, true);
            const QString& before = edit().textBefore();
            const std::size_t width = rules_->maxLength();
            const std::size_t length = plain.toStdU32String().size();
            if (width != 0 && length > width && length > before.toStdU32String().size()) {
                const qsizetype grown = t.size() - before.size();
                const int caret =
                    int(std::clamp<qsizetype>(edit().cursorPosition() - grown, 0, before.size()));
                edit().setText(before);
                edit().setCursorPosition(caret);
                edit().tellWidth(typedPastWidthNotice(width, controlLabel(*this)));
                return;
            }
            if (plain != t) {
                const int caret = int(typedText(t.left(edit().cursorPosition()), true).size());
                edit().setText(plain);
                edit().setCursorPosition(caret);
            }
        }
        rt::runFromLoop([this] { notifyEditChange(true); });
    });
    // After textEdited: the text an edit began from is still there to be put back.
    QObject::connect(&edit(), &QLineEdit::textChanged, context(), [this] { edit().noteText(); });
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
            // A typed text is read as every number edit reads it ("1.234.567" is a million and
            // more); one that is no number is refused before it is written.
            if (!rules_->hasTemplate()) {
                if (const std::optional<rt::TypedNumber> n = rt::readTypedNumber(t))
                    return rt::Value(n->value);
                return rt::Value(rt::germanVal(rt::alltrim(t)));
            }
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

bool SingleLineEdit::isDateEdit() const {
    return rules_->date();
}

bool SingleLineEdit::takesText() const {
    if (valueType_ == 'N' || valueType_ == 'D' || valueType_ == 'L' || rules_->date()) return false;
    // A picture of digit places ("@R 99999", "999.999,99") holds a number or a code.
    const std::u32string& mask = rules_->picture().mask;
    return std::none_of(mask.begin(), mask.end(),
                        [](char32_t c) { return c == U'9' || c == U'#'; });
}

bool SingleLineEdit::selectsOnEntry() const {
    return !isPassword() && (isDateEdit() || valueType_ == 'N');
}

std::optional<std::string> SingleLineEdit::dateNotice() const {
    const std::string shown = text();
    // A date the program showed and the user left alone stays, whatever its year.
    if (!valueChanged() && !rt::ctod(shown).isEmpty()) return std::nullopt;
    return wrongDateNotice(shown);
}

bool SingleLineEdit::refuseWrongDate() {
    if (!isDateEdit() || isReadOnly()) return false;
    const std::optional<std::string> notice = dateNotice();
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
    if (dateNotice()) {
        setFocus();
        // The notice comes once the event that took the focus is done, so that a click on a
        // button stays a whole click: OK then says it itself (and this one is dropped), Cancel
        // closes the window without a word.
        const int before = singlelineeditDateNotices;
        later(context(), [this, before] {
            if (singlelineeditDateNotices == before && widget()->isVisible()) refuseWrongDate();
        });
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
