// The file dialogs the desktop driver shows: Qt's own dialog, its size and date columns written
// in German and as wide as what they show.
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QStyle>
#include <QTreeView>

#include "platform/gui/modaldriver.h"
#include "platform/gui/qtconvert.h"

namespace gui::detail {

namespace {

// The columns of Qt's file list, in the order its model gives them.
enum FileColumn { kNameColumn = 0, kSizeColumn = 1, kTypeColumn = 2, kDateColumn = 3 };

constexpr char kGermanColumnsProperty[] = "tarvik.germanColumns";

// The file list's model writes sizes and dates in the language of the desktop ("379 bytes",
// "16 Dec 2025 10:00:52"), whatever the program's language is; these two are written here.
class GermanFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        const int column = index.column();
        if (files == nullptr || role != Qt::DisplayRole ||
            (column != kSizeColumn && column != kDateColumn))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (column == kSizeColumn)
            return files->isDir(source) ? QString() : fileSizeText(files->size(source));
        return fileDateText(files->lastModified(source));
    }
};

}  // namespace

QString fileSizeText(std::int64_t bytes) {
    return QLocale(QLocale::German, QLocale::Germany)
        .formattedDataSize(qint64(bytes), 1, QLocale::DataSizeTraditionalFormat);
}

QString fileDateText(const QDateTime& modified) {
    return modified.isValid() ? modified.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

void showGermanFileColumns(QFileDialog& dialog) {
    // Qt's file list in columns is there only where the dialog is Qt's own, not the desktop's.
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (list == nullptr || dialog.property(kGermanColumnsProperty).toBool()) return;
    dialog.setProperty(kGermanColumnsProperty, true);
    dialog.setProxyModel(new GermanFileColumns(&dialog));
    // The places on the left ("Computer", the home folder) whole as well.
    if (auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar")))
        places->setMinimumWidth(places->sizeHintForColumn(0) + 2 * places->frameWidth() +
                                places->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    for (const int column : {kSizeColumn, kTypeColumn, kDateColumn})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

namespace {

// Gives every file dialog of the program German columns when it is shown, also those Qt opens
// itself (the print dialog's choice of the output file).
class GermanFileDialogs : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QFileDialog*>(watched)) showGermanFileColumns(*dialog);
        return false;
    }
};

}  // namespace

void showGermanFileColumnsEverywhere() {
    QCoreApplication* app = QCoreApplication::instance();
    const QString name = QStringLiteral("tarvikGermanFileDialogs");
    if (app == nullptr || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    auto* watcher = new GermanFileDialogs(app);
    watcher->setObjectName(name);
    app->installEventFilter(watcher);
}

std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const FileRequest& request,
                                            bool save) {
    QString start = qs(request.folder);
    if (!request.fileName.empty())
        start = request.folder.empty() ? qs(request.fileName)
                                       : start + QLatin1Char('/') + qs(request.fileName);
    QStringList filters;
    for (const FileFilter& f : request.filters)
        filters << qs(f.description) + QStringLiteral(" (") + qs(f.patterns) + QStringLiteral(")");
    auto dialog = std::make_unique<QFileDialog>(parent, qs(request.caption), start,
                                                filters.join(QStringLiteral(";;")));
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    // A file that exists is asked about by the caller, in its own words: the clerk is asked once.
    if (save) dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    showGermanFileColumns(*dialog);
    return dialog;
}

std::string chosenFile(const QFileDialog& dialog) {
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? std::string() : str(files.front());
}

}  // namespace gui::detail
