// The edit of several lines over QPlainTextEdit, with CR LF line ends in its text.
#include "platform/gui/multilineedit.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include "platform/gui/qtconvert.h"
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

}  // namespace

MultiLineEdit::MultiLineEdit(Window& owner, int id, std::string_view name)
    : Control(owner, id, name, new QPlainTextEdit) {
    edit(widget()).setTabChangesFocus(true);
    QObject::connect(&edit(widget()), &QPlainTextEdit::textChanged, context(), [this] {
        QPlainTextEdit& e = edit(widget());
        if (!settingByProgram() && maxLength_ > 0 && e.toPlainText().size() > maxLength_) {
            // Refuse what goes beyond the limit: cut it off where the caret stands.
            ProgramSet program(*this);
            QTextCursor c = e.textCursor();
            const int excess = int(e.toPlainText().size()) - maxLength_;
            c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, excess);
            c.removeSelectedText();
            return;
        }
        if (!settingByProgram()) rt::runFromLoop([this] { notifyEditChange(true); });
    });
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
        if (maxLength_ > 0 && s.size() > maxLength_) s.truncate(maxLength_);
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

void MultiLineEdit::setMaxLength(int length) {
    maxLength_ = length > 0 ? length : 0;
}

}  // namespace gui
