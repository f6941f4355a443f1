// The formatted-text edit over QTextEdit, whose document the RTF level reads and writes.
#include "platform/gui/richedit.h"

#include <QTextEdit>

#include "platform/gui/qtconvert.h"
#include "platform/runtime/error.h"

namespace gui {

namespace {
// Presents a QTextEdit as a control, with CR LF between lines on the outside and a bare line feed
// inside Qt. Changes Qt signals are passed on as edit changes, except while the program itself is
// setting the text.
QTextEdit& richText(QWidget* w) {
    return *static_cast<QTextEdit*>(w);
}
}  // namespace

RichEdit::RichEdit(Window& owner, int id, std::string_view name)
    : Control(owner, id, name, new QTextEdit) {
    richText(widget()).setAcceptRichText(true);
    QObject::connect(&richText(widget()), &QTextEdit::textChanged, context(), [this] {
        if (!settingByProgram()) rt::runFromLoop([this] { notifyEditChange(true); });
    });
}

std::string RichEdit::text() const {
    QString s = richText(widget()).toPlainText();
    // Qt joins lines with a line feed, so two lines "a" and "b" come out as "a\r\nb".
    s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return detail::str(s);
}

void RichEdit::setText(std::string_view text) {
    {
        // The mark ends with this block, before setText sends its own single notification.
        ProgramSet program(*this);
        QString s = detail::qs(text);
        s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        richText(widget()).setPlainText(s);
    }
    notifyEditChange(false);
    // Comes last, so the flag ends up cleared whatever the notification led to.
    setValueChanged(false);
}

QTextDocument* RichEdit::document() const {
    return richText(widget()).document();
}
void RichEdit::setReadOnly(bool readOnly) {
    richText(widget()).setReadOnly(readOnly);
}
bool RichEdit::isReadOnly() const {
    return richText(widget()).isReadOnly();
}

}  // namespace gui
