// The default cell editor of the grids: keeps what the user typed, and keeps the user in a cell
// whose text the grid refuses.

#include "platform/grid/celleditor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>

#include "platform/grid/browsermodel.h"
#include "platform/gui/later.h"

namespace grid {

namespace {

// The cell a line editor edits, kept on the editor: the delegate's event filter sees only it.
constexpr const char* kCellEditorIndex = "tarvikCellIndex";
// Set on an editor whose refused text the view committed before closing it.
constexpr const char* kCellEditorRefused = "tarvikCellRefused";

QPersistentModelIndex cellOf(const QWidget& editor) {
    return editor.property(kCellEditorIndex).value<QPersistentModelIndex>();
}

// Whether a key leaves the cell with its text taken over.
bool commitsCell(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return true;
        default:
            return false;
    }
}

// Whether the focus left the editor for good (not into a pop-up menu of its own).
bool focusLeft(const QLineEdit& line, const QFocusEvent& event) {
    if (event.reason() == Qt::PopupFocusReason) return false;
    for (const QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget())
        if (w == &line) return false;
    return true;
}

}  // namespace

QWidget* CellEditor::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor != nullptr)
        editor->setProperty(kCellEditorIndex, QVariant::fromValue(QPersistentModelIndex(index)));
    return editor;
}

void CellEditor::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // Typed text stays; so does the selection over an unchanged value that lets typing
        // replace it.
        if (line->isModified() || line->text() == index.data(Qt::EditRole).toString()) return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

bool CellEditor::refuses(QLineEdit& line, bool tell) const {
    const QPersistentModelIndex index = cellOf(line);
    const auto* model = dynamic_cast<const detail::BrowserModel*>(index.model());
    if (model == nullptr) return false;
    const std::optional<std::string> notice = model->typedRefusal(index, line.text());
    if (!notice) return false;
    if (tell) {
        toldEditor_ = &line;
        toldText_ = line.text();
        telling_ = true;
        model->tellRefusal(*notice);
        telling_ = false;
    }
    return true;
}

bool CellEditor::eventFilter(QObject* object, QEvent* event) {
    auto* line = qobject_cast<QLineEdit*>(object);
    if (line == nullptr) return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::KeyPress && commitsCell(*static_cast<QKeyEvent*>(event))) {
        if (refuses(*line, true)) return true;
    } else if (event->type() == QEvent::FocusOut) {
        // The message box takes the focus while it is shown: the cell stays open behind it. An
        // editor whose refused text was committed is closing; the user comes back to a new one.
        if (telling_ || line->property(kCellEditorRefused).toBool()) return true;
        // An editor hidden (scrolled out of sight, its grid going) keeps a refused text
        // without a word.
        if (line->isHidden())
            return refuses(*line, false) || QStyledItemDelegate::eventFilter(object, event);
        const bool justTold = toldEditor_ == line && toldText_ == line->text();
        if (focusLeft(*line, *static_cast<QFocusEvent*>(event)) && refuses(*line, !justTold)) {
            line->setFocus();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void CellEditor::setModelData(QWidget* editor, QAbstractItemModel* model,
                              const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr || cellOf(*line) != index) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const bool justTold = toldEditor_ == line && toldText_ == line->text();
    if (!refuses(*line, !justTold)) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    line->setProperty(kCellEditorRefused, true);
    // The view commits before it moves to another cell (a click) and then closes the editor:
    // the user is taken back to the refused cell with the text.
    auto* view = qobject_cast<QAbstractItemView*>(
        editor->parentWidget() != nullptr ? editor->parentWidget()->parentWidget() : nullptr);
    if (view == nullptr) return;
    const QPointer<QAbstractItemView> guard(view);
    const QPersistentModelIndex cell(index);
    const QString text = line->text();
    gui::later(view, [guard, cell, text] {
        if (!guard || !cell.isValid()) return;
        guard->setCurrentIndex(cell);
        guard->edit(cell);
        if (auto* reopened = qobject_cast<QLineEdit*>(guard->indexWidget(cell))) {
            reopened->setText(text);
            reopened->setModified(true);
        }
    });
}

}  // namespace grid
