/*
 * Supplies a grid's cell editors through Qt's delegate calls: one builds the widget, one loads the
 * cell into it, one writes the result back. A length of 0 selects the combo box of schemes;
 * otherwise Qt's own editor is used and a typed number is checked before it is written. The window
 * supplies the choices and hears of accepted schemes and refused numbers.
 */
#include "commission/masterdata/brokercelleditor.h"

#include <QComboBox>
#include <QLineEdit>

#include "commission/masterdata/brokerrules.h"
#include "commission/masterdata/brokerwindow.h"

namespace prov {

BrokerCellEditor::BrokerCellEditor(DTASTAMMVERMITTLER& window, int length, int decimals,
                                   QObject* parent)
    : QStyledItemDelegate(parent), window_(window), length_(length), decimals_(decimals) {}

QWidget* BrokerCellEditor::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    if (!schemeColumn()) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    for (const std::string& choice : window_.TYPELIST())
        combo->addItem(QString::fromStdString(choice));
    return combo;
}

void BrokerCellEditor::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (combo == nullptr) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QString current = index.data(Qt::EditRole).toString().trimmed();
    // findText gives -1 for a text that is not among the choices; like an empty cell, it then
    // shows entry 0.
    const int found = current.isEmpty() ? 0 : combo->findText(current);
    combo->setCurrentIndex(found < 0 ? 0 : found);
}

void BrokerCellEditor::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QString text = combo->currentText();
        // The window is told only when the model took the value.
        if (model->setData(index, text, Qt::EditRole)) window_.CELLEDIT(text.toStdString());
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor); line != nullptr && !schemeColumn()) {
        const std::string typed = line->text().toStdString();
        if (!brokerNumberFits(brokerTypedNumber(typed), length_, decimals_)) {
            // Returning before setData leaves the cell's former value in the model.
            window_.refuseNumber(typed);
            return;
        }
        model->setData(index, line->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

}  // namespace prov
