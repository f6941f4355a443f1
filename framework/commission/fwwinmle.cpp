// The multi-line edit's focus look and caption insertion from its menu; the read-only radio button.

#include "framework/commission/fwwinmle.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include "framework/slestandard.h"
#include "platform/gui/menu.h"
#include "platform/runtime/error.h"

namespace fwc {

namespace {

QPlainTextEdit& edit(QWidget* w) {
    // The cast is unchecked: w must be non-null and really be a QPlainTextEdit.
    return *static_cast<QPlainTextEdit*>(w);
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
}

}  // namespace

// --- MLESTANDARD -------------------------------------------------------------------------------

MLESTANDARD::MLESTANDARD(gui::Window& owner, int id, std::string_view name)
    : gui::MultiLineEdit(owner, id, name),
      hook_(*this, [this](fw::WinEvent& e) { return DISPATCH(e); }) {
    if (fw::editLook().EDITFONT) setFont(*fw::editLook().EDITFONT);
}

MLESTANDARD::~MLESTANDARD() = default;

void MLESTANDARD::READONLY(bool readOnly) {
    setReadOnly(readOnly);
    setBackground(fw::editLook().BRUSHNOTFOCUS);
}

void MLESTANDARD::FOCUSCHANGE(const gui::FocusChangeEvent& event) {
    gui::MultiLineEdit::FOCUSCHANGE(event);
    // Here the edit's own read-only flag decides, whereas CMBSTANDARD asks its owner window.
    setBackground(event.gotFocus && !isReadOnly() ? fw::editLook().BRUSHFOCUS
                                                  : fw::editLook().BRUSHNOTFOCUS);
}

long MLESTANDARD::DISPATCH(fw::WinEvent& event) {
    // The high word tells a menu command from other commands: wParam 0x0000012C inserts the
    // caption of entry 300, while 0x0001012C is left alone.
    if (event.message == fw::wm::COMMAND && (event.wParam >> 16) == 0 && event.lParam == 0) {
        insertCaption(int(event.wParam & 0xFFFF));
    } else if (event.message == fw::wm::KEYDOWN &&
               (event.wParam == std::uintptr_t(gui::key::Apps) ||
                (event.wParam == std::uintptr_t(gui::key::F1) &&
                 (event.modifiers & gui::modifier::Shift) != 0))) {
        // Without a context menu the key does nothing here.
        if (contextMenu() != nullptr) {
            const QPoint at = widget()->mapToGlobal(QPoint(0, 0));
            showContextMenu({at.x(), at.y()});
        }
    }
    return 0;
}

void MLESTANDARD::showContextMenu(gui::Point screenPosition) {
    fw::popupContextMenu(*this, screenPosition, [this](fw::WinEvent& e) { return DISPATCH(e); });
}

void MLESTANDARD::insertCaption(int itemId) {
    const gui::Menu* menu = contextMenu();
    // Command ids that are not in this edit's menu are ignored, so a foreign menu command inserts
    // nothing.
    if (menu == nullptr || !menu->hasItem(itemId)) return;
    QString caption = QString::fromStdString(fw::captionOf(menu->itemText(itemId)));
    caption.replace(QLatin1Char(';'), QLatin1Char('\n'));  // a line break of the edit
    QPlainTextEdit& e = edit(widget());
    QTextCursor cursor = e.textCursor();
    // With a selection this is its first position, because the insertion replaces the selected
    // text and the character before it becomes the neighbour. For the text "abc" with the caret at
    // 3, the caption "x;y" goes in as a blank, "x", a line break and "y"; after "abc " no blank is
    // added.
    const int start = cursor.selectionStart();
    // The plain text shows paragraph ends as line feeds, which isBlank recognises, so a caption at
    // the start of a line gets no blank.
    const QString text = e.toPlainText();
    // At the very start of the text there is no character before the caret: no blank either.
    if (start > 0 && start <= text.size() && !isBlank(text.at(start - 1)))
        caption.prepend(QLatin1Char(' '));
    cursor.insertText(caption);
    // textCursor() handed out a copy, so the moved cursor must be set back for the visible caret
    // to stand after the inserted text.
    e.setTextCursor(cursor);
}

}  // namespace fwc
