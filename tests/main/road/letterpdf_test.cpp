// A letter written from the customer window goes out under its own name: the word processor's
// title, the print dialog's proposal and the PDF's title name the customer and the subject,
// never the temporary file the letter was filled into.

#include <gtest/gtest.h>

#include <QPrinter>
#include <QTextEdit>

#include <filesystem>
#include <string>

#include "main/customers/dtaadress.h"
#include "main/documents/childmenu.h"
#include "main/documents/rtfeditor.h"
#include "main/shell/winshell.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/menu.h"
#include "platform/gui/modalscript.h"
#include "tests/main/road/roadtest.h"
#include "tests/platform/report/reporttest.h"
#include "tests/support/scratchfolder.h"

namespace {

class LetterPdf : public roadtest::RoadTest {};

TEST_F(LetterPdf, ALetterIsTitledAndOfferedAsAPdfAfterTheCustomerAndTheSubject) {
    gui::test::ModalScript script;
    app_ = std::make_unique<APP>(folder().string());
    app_->startUp();
    WINSHELL& main = app_->openMainWindow();
    DTAADRESS* customers = recordCustomer(main);
    ASSERT_NE(customers, nullptr);
    documents::RTFEDITOR* editor =
        letterFromTemplate(main, *customers, script, "Terminbestätigung");
    ASSERT_NE(editor, nullptr);
    const std::string title = "Brief an Erika Mustermann - Terminbestätigung";
    EXPECT_EQ(editor->caption(), title);

    const testsupport::ScratchFolder scratch("briefpdf");
    const std::string pdf = (scratch.path() / "brief.pdf").string();
    script.expectPrinterSetup(true, [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf));
    });
    ASSERT_TRUE(editor->menu()->choose(documents::cmd::Drucken));
    ASSERT_FALSE(script.shown().empty());
    const std::filesystem::path offered(script.shown().back().file);
    EXPECT_EQ(offered.filename().string(), title + ".pdf");
    // Offered where the letter itself is filed, the customers' texts folder, not among the
    // office's tables.
    EXPECT_EQ(offered.parent_path().lexically_normal(),
              std::filesystem::path(file(editor->CDOKFOLDER())).lexically_normal().parent_path());
    EXPECT_EQ(reporttest::pdfProperties(pdf).title, title);
    EXPECT_NE(reporttest::pdfText(pdf).find("Erika Mustermann"), std::string::npos);

    // Changed and saved under its number, the letter keeps its name in the window.
    editor->ORICHEDIT()->edit().insertPlainText("Bitte bringen Sie Ihre Police mit. ");
    const std::string filed = file(editor->CDOKFOLDER() + editor->CDOKNAME() + ".RTF");
    script.expectSaveFile(filed).expectDialog("DLGDATEIINFO",
                                              [](gui::DialogWindow& d) { d.endDialog(0); });
    ASSERT_TRUE(editor->menu()->choose(documents::cmd::SpeichernAls));
    EXPECT_EQ(editor->caption(), title);
    editor->destroy();
    customers->destroy();
    processEvents();
}

}  // namespace
