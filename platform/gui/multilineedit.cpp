// The edit of several lines over QPlainTextEdit, with CR LF line ends in its text.
#include "platform/gui/multilineedit.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

#include "platform/gui/controllabel.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/qtconvert.h"
#include "platform/gui/typedtext.h"
#include "platform/runtime/error.h"

namespace gui {

namespace {

QPlainTextEdit& edit(QWidget* w) {
    return *static_cast<QPlainTextEdit*>(w);
}

QString toLineFeeds(std::string_view text) {
    QString s = detail::qs(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// The length of the edit's text as its text() gives it: each line break is CR LF. A cursor's
// selection shows a line break as the paragraph separator.
int storedLength(const QString& shown) {
    int n = int(shown.size());
    for (const QChar c : shown)
        if (c == QLatin1Char('\n') || c == QChar::ParagraphSeparator) ++n;
    return n;
}

}  // namespace

// Takes pastes and drops as the edit's rules say (typedText, the maximum length).
class MultiLineEdit::Widget : public QPlainTextEdit {
public:
    explicit Widget(MultiLineEdit* edit) : edit_(edit) {}
    void forget() { edit_ = nullptr; }

protected:
    // At a scaling that puts screen pixels between the form's (150 %), the text area is rounded
    // out to whole screen pixels and paints over the frame's lower line where the box stands
    // half a pixel off: it keeps one pixel clear of the frame's lower and right side then.
    void showEvent(QShowEvent* event) override {
        const qreal ratio = devicePixelRatioF();
        const int clear = ratio != std::floor(ratio) ? 1 : 0;
        setViewportMargins(0, 0, clear, clear);
        QPlainTextEdit::showEvent(event);
    }

    // A key whose text (made plain, a line break as CR LF) no longer fits the maximum length is
    // refused whole and told, once while the user stays in the edit.
    // Whatever modifier made the character (AltGr of a German keyboard too).
    void keyPressEvent(QKeyEvent* e) override {
        const Qt::KeyboardModifiers mods =
            e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        QString typed = keyTypedText(*e);
        if (typed.isEmpty() && mods == Qt::NoModifier && e->text() == QLatin1String("\r"))
            typed = e->text();
        if (!typed.isEmpty() && refusedPastWidth(typed)) return;
        QPlainTextEdit::keyPressEvent(e);
    }
    // What an input method commits is refused whole in the same way, never cut afterwards.
    void inputMethodEvent(QInputMethodEvent* e) override {
        if (!e->commitString().isEmpty() && e->preeditString().isEmpty() &&
            e->replacementLength() == 0 && refusedPastWidth(e->commitString())) {
            // The edit ends a composition it shows.
            QInputMethodEvent ended;
            QPlainTextEdit::inputMethodEvent(&ended);
            e->accept();
            return;
        }
        QPlainTextEdit::inputMethodEvent(e);
    }
    // Whether the typed text, made plain, no longer fits the maximum length; told when so.
    bool refusedPastWidth(const QString& typed) {
        if (edit_ == nullptr || isReadOnly() || edit_->maxLength() <= 0) return false;
        const QString plain = toLineFeeds(detail::str(typedText(typed, false)));
        const int kept = storedLength(toPlainText()) - storedLength(textCursor().selectedText());
        if (kept + storedLength(plain) <= edit_->maxLength()) return false;
        edit_->tellWidth();
        return true;
    }
    void focusOutEvent(QFocusEvent* e) override {
        // A pop-up or another window taking the focus for a while is no leaving.
        if (edit_ != nullptr && changesStay(*e)) edit_->widthTold_ = false;
        QPlainTextEdit::focusOutEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        if (edit_ != nullptr && changesStay(*e)) edit_->widthTold_ = false;
        QPlainTextEdit::focusInEvent(e);
    }

    void insertFromMimeData(const QMimeData* source) override {
        if (edit_ == nullptr || isReadOnly() || source == nullptr || !source->hasText()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        QString pasted = toLineFeeds(detail::str(typedText(source->text(), false)));
        const int all = int(pasted.size());
        if (const int limit = edit_->maxLength(); limit > 0) {
            const int kept =
                storedLength(toPlainText()) - storedLength(textCursor().selectedText());
            while (!pasted.isEmpty() && kept + storedLength(pasted) > limit) pasted.chop(1);
        }
        if (!pasted.isEmpty() || textCursor().hasSelection()) {
            textCursor().insertText(pasted);
            ensureCursorVisible();
        }
        if (pasted.size() < all)
            rt::runFromLoop([this, taken = std::size_t(pasted.size())] {
                infoBox(
                    &edit_->owner(), "Hinweis",
                    cutPasteNotice(std::size_t(edit_->maxLength()), taken, controlLabel(*edit_)));
            });
    }

private:
    MultiLineEdit* edit_;
};

MultiLineEdit::MultiLineEdit(Window& owner, int id, std::string_view name)
    : Control(owner, id, name, new Widget(this)) {
    QPlainTextEdit& e = edit(widget());
    e.setTabChangesFocus(true);
    // Typed characters as the tables hold them ("–" becomes "-"), whatever typed them.
    QObject::connect(e.document(), &QTextDocument::contentsChange, context(),
                     [this](int position, int, int added) {
                         if (settingByProgram() || converting_ || added <= 0) return;
                         converting_ = true;
                         QTextDocument* doc = edit(widget()).document();
                         int end = position + added;
                         for (int i = position; i < end; ++i) {
                             const QChar c = doc->characterAt(i);
                             // A character beyond the first plane (an emoji) is no
                             // typographic one, and its halves are no characters.
                             if (c.isSurrogate()) continue;
                             const QString plain = typedText(QString(c), false);
                             if (plain == QString(c)) continue;
                             QTextCursor at(doc);
                             at.setPosition(i);
                             at.setPosition(i + 1, QTextCursor::KeepAnchor);
                             at.insertText(plain);
                             end += int(plain.size()) - 1;
                             i += int(plain.size()) - 1;
                         }
                         converting_ = false;
                     });
    QObject::connect(&e, &QPlainTextEdit::textChanged, context(), [this] {
        QPlainTextEdit& w = edit(widget());
        if (converting_) return;
        if (!settingByProgram() && maxLength_ > 0 && storedLength(w.toPlainText()) > maxLength_) {
            // Whatever else went beyond the limit (an input method) is taken back where the
            // caret stands, with a word.
            {
                ProgramSet program(*this);
                QTextCursor c = w.textCursor();
                while (storedLength(w.toPlainText()) > maxLength_ && c.position() > 0)
                    c.deletePreviousChar();
            }
            tellWidth();
            return;
        }
        if (!settingByProgram()) rt::runFromLoop([this] { notifyEditChange(true); });
    });
}

void MultiLineEdit::tellWidth() {
    if (widthTold_) return;
    widthTold_ = true;
    rt::runFromLoop([this] {
        infoBox(&owner(), "Hinweis",
                typedPastWidthNotice(std::size_t(maxLength_), controlLabel(*this)));
    });
}

MultiLineEdit::~MultiLineEdit() {
    static_cast<Widget*>(widget())->forget();
}

std::string MultiLineEdit::text() const {
    QString s = edit(widget()).toPlainText();
    s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return detail::str(s);
}

void MultiLineEdit::setText(std::string_view text) {
    {
        ProgramSet program(*this);
        QString s = toLineFeeds(text);
        if (maxLength_ > 0)
            while (storedLength(s) > maxLength_) s.chop(1);
        edit(widget()).setPlainText(s);
    }
    notifyEditChange(false);
    setValueChanged(false);
}

void MultiLineEdit::setReadOnly(bool readOnly) {
    edit(widget()).setReadOnly(readOnly);
}
bool MultiLineEdit::isReadOnly() const {
    return edit(widget()).isReadOnly();
}

void MultiLineEdit::setWordWrap(bool on) {
    edit(widget()).setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void MultiLineEdit::setCaretPosition(int position) {
    QPlainTextEdit& w = edit(widget());
    QTextCursor c = w.textCursor();
    c.setPosition(std::clamp(position, 0, w.document()->characterCount() - 1));
    w.setTextCursor(c);
}

void MultiLineEdit::setMaxLength(int length) {
    maxLength_ = length > 0 ? length : 0;
}

}  // namespace gui
