// Qt's own dialogs in German: the translations every main() installs, and the print, file and
// folder dialogs the desktop driver shows with them, opened for real (offscreen).

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLocale>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QTreeView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/modaldriver.h"
#include "platform/gui/qttranslations.h"
#include "tests/support/screenshot.h"
#include "tests/support/scratchfolder.h"

namespace {

// The texts of the widgets of one kind in the dialog, mnemonics taken out.
template <class W>
std::vector<std::string> textsOf(const QWidget& dialog, const std::function<QString(W*)>& text) {
    std::vector<std::string> texts;
    // findChildren also descends into nested widgets, so texts of a file dialog embedded in
    // another dialog are found. Widgets hidden within the dialog are left out, and "S&peichern" is
    // returned as "Speichern".
    for (W* w : dialog.findChildren<W*>())
        if (w->isVisibleTo(&dialog))
            texts.push_back(text(w).remove(QLatin1Char('&')).toStdString());
    return texts;
}

std::vector<std::string> buttonTexts(const QWidget& dialog) {
    // Tool buttons are not QPushButtons, so the small icon buttons of a file dialog do not turn up
    // here.
    return textsOf<QPushButton>(dialog, [](QPushButton* b) { return b->text(); });
}

std::vector<std::string> labelTexts(const QWidget& dialog) {
    return textsOf<QLabel>(dialog, [](QLabel* l) { return l->text(); });
}

bool has(const std::vector<std::string>& texts, const std::string& text) {
    // Whole texts are compared: "Suchen in" would not match a label that reads "Suchen in:".
    for (const std::string& t : texts)
        if (t == text) return true;
    return false;
}

std::string joined(const std::vector<std::string>& texts) {
    std::string all;
    // For failure messages: "Drucken" and "Abbrechen" become "[Drucken] [Abbrechen] ", so an empty
    // text or a stray blank can be seen.
    for (const std::string& t : texts) all += "[" + t + "] ";
    return all;
}

// Runs `look` on the modal dialog the desktop driver shows, then closes it as the user's
// "Abbrechen" would.
void whenShown(const std::function<void(QDialog&)>& look) {
    // Call this before the call that opens the dialog, since that one blocks until the dialog
    // closes. look is captured by copy because the caller's function object may be gone when the
    // timer fires.
    QTimer::singleShot(0, [look] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no dialog shown";
            return;
        }
        // A fatal assertion inside look leaves only look. reject() still follows, so the blocked
        // call returns and the test goes on.
        look(*dialog);
        dialog->reject();
    });
}

TEST(QtTranslations, MissingTranslationsLeaveTheProgramRunning) {
    const testsupport::ScratchFolder empty("gui");
    // One folder does not exist and the other is empty. Neither holds a translation, and the call
    // answers false for both together.
    EXPECT_FALSE(
        gui::detail::installQtTranslationsFrom({empty.string() + "/fehlt", empty.string()}));
    // The dialogs are still there, in whatever language Qt has.
    QPrinter printer(QPrinter::HighResolution);
    // The print dialog is built without being run, which is enough to read back the PDF it offers.
    const auto dialog = gui::detail::makePrintDialog(nullptr, printer, empty.string() + "/a.pdf");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(gui::detail::offeredPdfFile(*dialog), empty.string() + "/a.pdf");
}

class QtDialogsTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test looks for German texts
    // without the translations.
    void SetUp() override { ASSERT_TRUE(gui::installQtTranslations()); }
    // The desktop driver is in place from the fixture's construction to its destruction, so each
    // test opens real dialogs and has to close them itself, mostly through whenShown.
    gui::ScopedModalDriver real_{gui::desktopModalDriver()};
};

TEST_F(QtDialogsTest, TranslationsAreInstalledOnceFromQtsFolder) {
    EXPECT_FALSE(gui::qtTranslationsFolder().empty());
    // SetUp has already installed them. The repeated call still answers true, so callers need not
    // know whether they are the first.
    EXPECT_TRUE(gui::installQtTranslations());
    // The standard buttons every Qt widget offers speak German now.
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().toStdString(), "Abbrechen");
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text().remove('&').toStdString(), "Speichern");
    // Numbers and dates Qt writes itself are German, whatever the desktop's language.
    EXPECT_EQ(QLocale().toString(210.0, 'f', 2).toStdString(), "210,00");
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 13), QStringLiteral("d. MMMM")).toStdString(),
              "13. Dezember");
    QDoubleSpinBox size;
    size.setDecimals(2);
    // The range has to come before the value: a QDoubleSpinBox ends at 99.99 by default and would
    // cut 210 down to that.
    size.setRange(0, 1000);
    size.setValue(210.0);
    EXPECT_EQ(size.text().toStdString(), "210,00");
}

TEST_F(QtDialogsTest, PrintDialogSpeaksGermanAndOffersTheProposedPdf) {
    const testsupport::ScratchFolder dir("gui");
    const std::string proposal = dir.string() + "/Report Adressen.pdf";
    QPrinter printer(QPrinter::HighResolution);
    // Set inside the callback and checked at the end. Without it the test would pass even if the
    // expectations in the callback had never run.
    bool looked = false;
    whenShown([&](QDialog& dialog) {
        looked = true;
        const auto buttons = buttonTexts(dialog);
        EXPECT_TRUE(has(buttons, "Drucken")) << joined(buttons);
        EXPECT_TRUE(has(buttons, "Abbrechen")) << joined(buttons);
        // The English texts are ruled out as well, since a half-translated dialog could show a
        // German and an English button side by side.
        EXPECT_FALSE(has(buttons, "Print")) << joined(buttons);
        EXPECT_FALSE(has(buttons, "Cancel")) << joined(buttons);
        const auto groups = textsOf<QGroupBox>(dialog, [](QGroupBox* g) { return g->title(); });
        EXPECT_TRUE(has(groups, "Drucker")) << joined(groups);
        EXPECT_FALSE(has(groups, "Printer")) << joined(groups);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Drucken");
        // The driver hands out a plain QDialog. The cast also proves that this is Qt's print
        // dialog, which offeredPdfFile needs.
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(gui::detail::offeredPdfFile(*print), proposal);
        testsupport::screenshot(&dialog, "qt_print_dialog_german");
    });
    // Blocks until whenShown's callback rejects the dialog, hence false.
    EXPECT_FALSE(gui::modalDriver().printerSetup(nullptr, printer, proposal));
    EXPECT_TRUE(looked);
    // Cancelled: nothing went onto the printer.
    EXPECT_TRUE(printer.outputFileName().isEmpty());
}

TEST_F(QtDialogsTest, PrintDialogWithoutProposalKeepsItsOwn) {
    QPrinter printer(QPrinter::HighResolution);
    // With an empty proposal the dialog offers the file name the printer already carries, instead
    // of clearing it.
    printer.setOutputFileName(QStringLiteral("/tmp/eigene.pdf"));
    const auto dialog = gui::detail::makePrintDialog(nullptr, printer, {});
    EXPECT_EQ(gui::detail::offeredPdfFile(*dialog), "/tmp/eigene.pdf");
}

TEST_F(QtDialogsTest, SaveFileDialogSpeaksGerman) {
    const testsupport::ScratchFolder dir("gui");
    bool looked = false;
    whenShown([&](QDialog& dialog) {
        looked = true;
        const auto labels = labelTexts(dialog);
        // These labels can be read because the dialog is made of Qt widgets. A native file dialog
        // would have none to find.
        EXPECT_TRUE(has(labels, "Suchen in:")) << joined(labels);
        EXPECT_TRUE(has(labels, "Dateiname:")) << joined(labels);
        EXPECT_FALSE(has(labels, "Look in:")) << joined(labels);
        EXPECT_FALSE(has(labels, "File name:")) << joined(labels);
        const auto buttons = buttonTexts(dialog);
        EXPECT_TRUE(has(buttons, "Speichern")) << joined(buttons);
        EXPECT_TRUE(has(buttons, "Abbrechen")) << joined(buttons);
        // A file that exists is asked about once, by the program in its own words.
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_TRUE(files->testOption(QFileDialog::DontConfirmOverwrite));
        testsupport::screenshot(&dialog, "qt_save_file_dialog_german");
    });
    gui::FileRequest request;
    request.caption = "Datei speichern";
    request.folder = dir.string();
    request.fileName = "Brief.rtf";
    request.filters = {{"Textdateien", "*.rtf"}};
    // The rejected dialog gives no file, even though the request proposed the name "Brief.rtf".
    EXPECT_FALSE(gui::modalDriver().saveFile(nullptr, request).has_value());
    EXPECT_TRUE(looked);
}

// The file list writes sizes and dates in German, whatever the desktop's language, and its
// size, type and date columns are as wide as what they show.
TEST_F(QtDialogsTest, FileListColumnsAreGermanAndShowTheirTextsWhole) {
    const testsupport::ScratchFolder dir("gui");
    const std::string file = dir.string() + "/Brief.rtf";
    // The stream is a temporary and closes at the end of this statement. The 379 bytes are on disk
    // before the time is set below, and no later write can change that time again.
    std::ofstream(file) << std::string(379, 'x');
    const QDateTime modified(QDate(2025, 12, 16), QTime(10, 0, 52));
    {
        QFile f(QString::fromStdString(file));
        // ReadWrite without Truncate keeps the content, so the size stays 379. The time can be set
        // only while the file is open, and the block closes it before the dialog reads the folder.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(gui::detail::fileSizeText(379).toStdString(), "379 Bytes");
    // A kilobyte is 1024 bytes here: 1536 / 1024 = 1.5. The 379 above stay below that and are
    // given in bytes.
    EXPECT_EQ(gui::detail::fileSizeText(1536).toStdString(), "1,5 kB");
    // The seconds are dropped, not rounded: 10:00:52 is written as 10:00.
    EXPECT_EQ(gui::detail::fileDateText(modified).toStdString(), "16.12.2025 10:00");

    gui::FileRequest request;
    request.caption = "Datei öffnen";
    request.folder = dir.string();
    request.filters = {{"Dokumente", "*.rtf"}};
    const std::unique_ptr<QFileDialog> dialog =
        gui::detail::makeFileDialog(nullptr, request, false);
    // The columns belong to the detail view, whose tree is looked up below by its object name.
    dialog->setViewMode(QFileDialog::Detail);
    dialog->resize(700, 400);
    dialog->show();
    auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(list, nullptr);
    QAbstractItemModel* model = list->model();
    // The folder is read in the background.
    QModelIndex row;
    // At most 200 rounds of up to 20 ms, so about four seconds before the test gives up. The root
    // is asked for in each round because the view may get it while the folder loads. A row counts
    // only when both its name and its German size are there.
    for (int tries = 0; tries < 200 && !row.isValid(); ++tries) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        const QModelIndex root = list->rootIndex();
        for (int r = 0; r < model->rowCount(root); ++r)
            if (model->index(r, 0, root).data().toString() == QStringLiteral("Brief.rtf") &&
                model->index(r, 1, root).data().toString() == QStringLiteral("379 Bytes"))
                row = model->index(r, 0, root);
    }
    ASSERT_TRUE(row.isValid()) << "the file is listed with its German size";
    EXPECT_EQ(row.siblingAtColumn(3).data().toString().toStdString(), "16.12.2025 10:00");
    const auto headers = [&](int column) {
        return model->headerData(column, Qt::Horizontal).toString().toStdString();
    };
    EXPECT_EQ(headers(1), "Größe");
    EXPECT_EQ(headers(3), "Änderungsdatum");
    // Handles what was queued since the row appeared, before the column widths are measured.
    QApplication::processEvents();
    const QFontMetrics metrics(list->font());
    // Size, type and date; the name in column 0 is not checked. Each column must be at least as
    // wide as both its text and its header, measured in the list's font.
    for (const int column : {1, 2, 3}) {
        SCOPED_TRACE(column);
        const QString text = row.siblingAtColumn(column).data().toString();
        EXPECT_GE(list->columnWidth(column), metrics.horizontalAdvance(text)) << text.toStdString();
        EXPECT_GE(list->columnWidth(column),
                  metrics.horizontalAdvance(QString::fromStdString(headers(column))));
    }
    testsupport::screenshot(dialog.get(), "qt_file_dialog_columns_german");
    dialog->reject();
}

// A file dialog Qt opens itself (the print dialog's choice of its output file) gets the German
// columns as well.
TEST_F(QtDialogsTest, QtsOwnFileDialogsGetTheGermanColumnsToo) {
    const testsupport::ScratchFolder dir("gui");
    // 2048 / 1024 is exactly 2, and the expected "2,0 kB" shows that the decimal is written even
    // when it is zero.
    std::ofstream(dir.string() + "/Liste.pdf") << std::string(2048, 'x');
    std::string size;
    bool looked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no file dialog shown";
            return;
        }
        looked = true;
        auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(list, nullptr);
        // The events are handled inside the timer's callback, so the folder can load while the
        // dialog waits. The loop ends as soon as the file's size column has a text.
        for (int tries = 0; tries < 200 && size.empty(); ++tries) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            const QModelIndex root = list->rootIndex();
            for (int r = 0; r < list->model()->rowCount(root); ++r)
                if (list->model()->index(r, 0, root).data().toString() ==
                    QStringLiteral("Liste.pdf"))
                    size = list->model()->index(r, 1, root).data().toString().toStdString();
        }
        dialog->reject();
    });
    // This goes straight to Qt, past the modal driver. DontUseNativeDialog makes it a QFileDialog
    // of widgets, which the callback can find and search. The call returns once the callback has
    // rejected it.
    QFileDialog::getSaveFileName(nullptr, QStringLiteral("In Datei drucken"),
                                 QString::fromStdString(dir.string() + "/Neu.pdf"), QString(),
                                 nullptr, QFileDialog::DontUseNativeDialog);
    EXPECT_TRUE(looked);
    EXPECT_EQ(size, "2,0 kB");
}

TEST_F(QtDialogsTest, FolderChooserSpeaksGerman) {
    const testsupport::ScratchFolder dir("gui");
    bool looked = false;
    whenShown([&](QDialog& dialog) {
        looked = true;
        // The texts come from the file dialog nested inside the folder dialog; the search through
        // all descendants reaches them.
        const auto labels = labelTexts(dialog);
        EXPECT_TRUE(has(labels, "Suchen in:")) << joined(labels);
        EXPECT_FALSE(has(labels, "Look in:")) << joined(labels);
        const auto buttons = buttonTexts(dialog);
        EXPECT_TRUE(has(buttons, "Auswählen")) << joined(buttons);
        EXPECT_FALSE(has(buttons, "Choose")) << joined(buttons);
        EXPECT_TRUE(has(buttons, "Abbrechen")) << joined(buttons);
        testsupport::screenshot(&dialog, "qt_folder_dialog_german");
    });
    // The options are 0, so no status line is asked for.
    const os::FolderRequest request{"Sicherung", "Bitte wählen Sie das Verzeichnis", dir.string(),
                                    0};
    EXPECT_FALSE(gui::modalDriver().chooseFolder(nullptr, request).has_value());
    EXPECT_TRUE(looked);
}

}  // namespace
