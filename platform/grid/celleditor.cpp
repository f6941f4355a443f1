// The default cell editor of the grids: loading it from the model keeps what the user typed.

#include "platform/grid/celleditor.h"

#include <QLineEdit>

namespace grid {

void CellEditor::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // Typed text stays; so does the selection over an unchanged value that lets typing
        // replace it.
        if (line->isModified() || line->text() == index.data(Qt::EditRole).toString()) return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

}  // namespace grid
