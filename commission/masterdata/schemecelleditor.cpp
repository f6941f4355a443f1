// The broker and scheme grids' cell editors: fixed choices, and numbers as every grid takes them.

#include "commission/masterdata/schemecelleditor.h"

#include <QComboBox>

namespace prov {

// Serves two kinds of cell through one class, told apart by whether choices_ holds anything. With
// choices, createEditor makes a combo box, setEditorData selects the cell's text in it and
// setModelData writes the selection back. Without them, all three calls pass to grid::CellEditor,
// so an empty list of choices behaves like number().
SchemeCellEditor* SchemeCellEditor::choices(std::vector<std::string> choices, TextHandler chosen,
                                            QObject* parent) {
    auto* editor = new SchemeCellEditor(parent);
    editor->choices_ = std::move(choices);
    editor->chosen_ = std::move(chosen);
    return editor;
}

SchemeCellEditor* SchemeCellEditor::number(QObject* parent) {
    return new SchemeCellEditor(parent);
}

QWidget* SchemeCellEditor::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    if (choices_.empty()) return grid::CellEditor::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    for (const std::string& choice : choices_) combo->addItem(QString::fromStdString(choice));
    return combo;
}

void SchemeCellEditor::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (combo == nullptr) {
        // A typed number: what the user began to type stays when the grid shows its rows again.
        grid::CellEditor::setEditorData(editor, index);
        return;
    }
    const QString current = index.data(Qt::EditRole).toString().trimmed();
    // findText() gives -1 for a text outside the choices. That case and an empty cell both select
    // the first choice, which setModelData then writes if the edit is committed.
    const int found = current.isEmpty() ? 0 : combo->findText(current);
    combo->setCurrentIndex(found < 0 ? 0 : found);
}

void SchemeCellEditor::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QString text = combo->currentText();
        // The order matters: the handler runs only after the model has accepted the text, and it
        // may be unset.
        if (model->setData(index, text, Qt::EditRole) && chosen_) chosen_(text.toStdString());
        return;
    }
    grid::CellEditor::setModelData(editor, model, index);
}

}  // namespace prov
