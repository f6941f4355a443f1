// The word processor over real files and tables: a filled letter opened, formatted, saved under
// its numbered name with the filing dialog, opened again with its formats, printed to PDF; the
// save and close questions; the paragraph dialog; the format bar following the selection.

#include <QApplication>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "main/documents/childmenu.h"
#include "main/documents/dlgmargins.h"
#include "main/documents/documentclasses.h"
#include "main/documents/documentnumber.h"
#include "main/documents/rtfeditor.h"
#include "main/documents/rtfreplace.h"
#include "main/shell/globalstore.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/menu.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/shellwindow.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/statusbar.h"
#include "platform/gui/toolbar.h"
#include "platform/os/paths.h"
#include "platform/rtf/rtfreader.h"
#include "platform/runtime/strings.h"
#include "tests/main/documents/wordtest.h"
#include "tests/platform/report/reporttest.h"
#include "tests/support/screenshot.h"

namespace {

using documents::RTFEDITOR;
namespace cmd = documents::cmd;

constexpr const char* kTemplate =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs22 "
    "\"ANREDE\"\\par \"NAMEN\"\\par \"STRASSE\"\\par \"ORT\"\\par\\par "
    "\"ANREDETEXT\",\\par\\par wir best\\'e4tigen Ihren Auftrag.\\par\\par "
    "Mit freundlichen Gr\\'fc\\'dfen}";

class EditorTest : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        buildTables();
        documents::registerDocumentClasses();
        main_ = std::make_unique<gui::ShellWindow>();
        main_->enableStatusBar(true);
        main_->setSize({1000, 760});
        main_->show();
    }
    void TearDown() override {
        for (gui::Window* w : main_->mdiChildren()) w->destroy();
        QApplication::processEvents();
        main_.reset();
        shell::clearServiceRegistry();
        DocumentTest::TearDown();
    }

    // The filled customer letter, as the customer window writes it.
    std::string fillLetter() {
        writeText(texts("Brief1.rtf"), kTemplate);
        documents::GeneralLetter l;
        l.templateName = "Brief1.rtf";
        l.anrede = "Herr";
        l.address.vname = "Hans";
        l.address.nname = "Müller";
        l.address.strasse = "Hauptstr. 5";
        l.address.plz = "53111";
        l.address.ort = "Bonn";
        const documents::FilledLetter filled = documents::RTFREPLACE(nullptr, l);
        EXPECT_TRUE(filled);
        return filled.value_or(std::string());
    }
    // As the main window's command opens a file.
    RTFEDITOR& open(const std::string& file, bool readOnly = false) {
        gui::Window* w =
            shell::createWindow("RTFEDITOR", *main_, {rt::Value(file), rt::Value(readOnly)});
        EXPECT_NE(w, nullptr);
        w->show();
        return *static_cast<RTFEDITOR*>(w);
    }
    static QTextEdit& edit(RTFEDITOR& e) { return e.ORICHEDIT()->edit(); }
    // Selects the first occurrence of the text.
    static void select(RTFEDITOR& e, const QString& text) {
        QTextCursor c = e.ORICHEDIT()->document()->find(text);
        ASSERT_FALSE(c.isNull()) << text.toStdString();
        edit(e).setTextCursor(c);
    }
    static void type(RTFEDITOR& e, const QString& text) {
        QTextCursor c = edit(e).textCursor();
        c.movePosition(QTextCursor::End);
        edit(e).setTextCursor(c);
        edit(e).insertPlainText(text);
    }
    static QTextCharFormat formatOf(const QTextDocument& doc, const QString& text) {
        QTextCursor c = doc.find(text);
        EXPECT_FALSE(c.isNull()) << text.toStdString();
        QTextCursor at(c);
        at.setPosition(c.selectionStart() + 1);
        return at.charFormat();
    }

    std::unique_ptr<gui::ShellWindow> main_;
};

TEST_F(EditorTest, FilledLetterEditedSavedFiledReopenedAndPrinted) {
    GETSETGLOBAL("DOKNAMENEU", "K200001HM2026");
    const std::string letter = fillLetter();
    RTFEDITOR& e = open(letter);
    // The window names the document, not the folder it waits in.
    EXPECT_EQ(e.caption(), "Brief");
    EXPECT_FALSE(e.frameWidget()->windowIcon().isNull()) << "the document icon";
    EXPECT_EQ(e.CDOKNAME(), "200001HM2026_0001");
    EXPECT_EQ(e.CDOKFOLDER(), "Texte/Kunden/");
    EXPECT_FALSE(e.LCHANGED());
    // Nothing to save yet, under this name or another.
    EXPECT_FALSE(e.menu()->isItemEnabled(cmd::Speichern));
    EXPECT_FALSE(e.menu()->isItemEnabled(cmd::SpeichernAls));
    EXPECT_FALSE(e.menu()->choose(cmd::SpeichernAls));
    const std::string shown = e.ORICHEDIT()->document()->toPlainText().toStdString();
    EXPECT_NE(shown.find("Herrn\nHans Müller\nHauptstr. 5\n53111 Bonn"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("Sehr geehrter Herr Müller,"), std::string::npos);

    // Formatting: bold from the menu, centred from the format bar, 16 points typed into the
    // size box.
    select(e, "Hans Müller");
    EXPECT_TRUE(e.menu()->choose(cmd::Fett));
    select(e, "Hans Müller");
    EXPECT_TRUE(e.formatBar()->click(cmd::Zentriert));
    select(e, "Hauptstr. 5");
    e.OPOINTSIZECB()->setText("16");
    type(e, "\nPS: Bitte Unterlagen beilegen.");
    EXPECT_TRUE(e.LCHANGED());
    EXPECT_TRUE(e.menu()->isItemEnabled(cmd::Speichern));
    EXPECT_TRUE(e.menu()->isItemEnabled(cmd::SpeichernAls));

    // The format bar shows the selection's format.
    select(e, "Hans Müller");
    EXPECT_TRUE(e.formatBar()->isItemPressed(cmd::Fett));
    EXPECT_TRUE(e.formatBar()->isItemPressed(cmd::Zentriert));
    EXPECT_FALSE(e.formatBar()->isItemPressed(cmd::Linksbuendig));

    // Save as: the numbered name in the customer's folder, then the filing dialog.
    const std::string target = file("Texte/Kunden/200001HM2026_0001.RTF");
    gui::test::ModalScript script;
    script.expectSaveFile(target).expectDialog("DLGDATEIINFO",
                                               [](gui::DialogWindow& d) { d.endDialog(0); });
    EXPECT_TRUE(e.menu()->choose(cmd::SpeichernAls));
    ASSERT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(e.CFILENAME(), target);
    EXPECT_EQ(e.caption(), "200001HM2026_0001.RTF");
    EXPECT_FALSE(e.LCHANGED());
    const auto& asked = script.shown();
    ASSERT_GE(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Speichern als...");

    // Opened again: text and formats survived.
    RTFEDITOR& again = open(target);
    EXPECT_EQ(RTFEDITOR::NRTFEDITORCOUNT(again), 2);
    const QTextDocument& doc = *again.ORICHEDIT()->document();
    EXPECT_NE(doc.toPlainText().indexOf("PS: Bitte Unterlagen beilegen."), -1);
    EXPECT_EQ(formatOf(doc, "Hans Müller").fontWeight(), QFont::Bold);
    EXPECT_EQ(doc.find("Hans Müller").block().blockFormat().alignment() & Qt::AlignHCenter,
              Qt::AlignHCenter);
    EXPECT_EQ(formatOf(doc, "Hauptstr. 5").fontPointSize(), 16);
    EXPECT_NE(formatOf(doc, "Bonn").fontWeight(), QFont::Bold);
    // The next editor window of the same customer proposes the next number.
    EXPECT_EQ(again.CDOKNAME(), "200001HM2026_0002");

    // Printed to a PDF through the print dialog.
    const std::string pdf = file("brief.pdf");
    gui::test::ModalScript printing;
    printing.expectPrinterSetup(true, [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf));
    });
    EXPECT_TRUE(again.menu()->choose(cmd::Drucken));
    const std::string text = reporttest::pdfText(pdf);
    EXPECT_EQ(reporttest::pdfPageCount(text), 1) << text;
    EXPECT_NE(text.find("Hans Müller"), std::string::npos) << text;
    EXPECT_NE(text.find("PS: Bitte Unterlagen beilegen."), std::string::npos);
}

// A letter whose filing was cancelled stays to be filed: "Speichern" writes it where the clerk
// put it and offers the filing again, without the save dialog and its question about the file the
// window wrote itself. Filed, nothing is left to save.
TEST_F(EditorTest, ALetterWhoseFilingWasCancelledIsFiledBySavingAgain) {
    // Filing keeps the document's place among the clerk's confirmed places.
    const std::string settings = os::setWindowsFolder(file("Benutzer"));
    GETSETGLOBAL("DOKNAMENEU", "K200001HM2026");
    RTFEDITOR& e = open(fillLetter());
    type(e, "\nPS: Bitte Unterlagen beilegen.");
    const std::string target = file("Texte/Kunden/200001HM2026_0001.RTF");
    gui::test::ModalScript script;
    script.expectSaveFile(target).expectDialog("DLGDATEIINFO",
                                               [](gui::DialogWindow& d) { d.endDialog(0); });
    EXPECT_TRUE(e.menu()->choose(cmd::SpeichernAls));
    EXPECT_TRUE(e.menu()->isItemEnabled(cmd::Speichern)) << "not filed yet";
    script.expectDialog("DLGDATEIINFO", [](gui::DialogWindow& d) {
        d.control("SLEDOKTITEL")->setText("Unterlagen");
        d.runCommand("PSHOK");
    });
    EXPECT_TRUE(e.menu()->choose(cmd::Speichern));
    EXPECT_FALSE(e.menu()->isItemEnabled(cmd::Speichern));
    // The save dialog and the filing, then the filing alone: no save dialog, no question.
    ASSERT_EQ(script.shown().size(), 3u);
    EXPECT_EQ(script.shown()[2].kind, script.shown()[1].kind);
    dbf::DbServer documents;
    ASSERT_TRUE(documents.open(file("DokVW.dbf")));
    ASSERT_EQ(documents.countVisible(), 1u);
    documents.goTop();
    EXPECT_EQ(rt::trim(documents.fieldGet("DOKTITEL").asString()), "Unterlagen");
    EXPECT_EQ(rt::trim(documents.fieldGet("DOKNAME").asString()), "200001HM2026_0001.RTF");
    os::setWindowsFolder(settings);
}

// A filled letter in the main window with the name made bold and the cursor in the closing, as
// build/screenshots/ keeps it: the letter's text, the bold name, the format bar following the
// cursor to plain text, the letter marked as changed.
TEST_F(EditorTest, AFilledLetterWithABoldNameInTheMainWindow) {
    GETSETGLOBAL("DOKNAMENEU", "K200001HM2026");
    const std::string letter = fillLetter();
    RTFEDITOR& e = open(letter);
    select(e, "Hans Müller");
    EXPECT_TRUE(e.menu()->choose(cmd::Fett));
    select(e, "Mit freundlichen");
    QApplication::processEvents();
    const std::vector<gui::Window*> children = main_->mdiChildren();
    EXPECT_NE(std::find(children.begin(), children.end(), &e), children.end());
    EXPECT_EQ(e.caption(), "Brief");
    const QTextDocument& doc = *e.ORICHEDIT()->document();
    EXPECT_NE(doc.toPlainText().indexOf("Sehr geehrter Herr Müller,"), -1);
    EXPECT_EQ(formatOf(doc, "Hans Müller").fontWeight(), QFont::Bold);
    EXPECT_NE(formatOf(doc, "Mit freundlichen").fontWeight(), QFont::Bold);
    EXPECT_FALSE(e.formatBar()->isItemPressed(cmd::Fett));
    EXPECT_TRUE(e.LCHANGED());
    EXPECT_TRUE(testsupport::screenshot(*main_, "word_processor_letter"));
}

TEST_F(EditorTest, NewTextStartsEmptyInCourier) {
    RTFEDITOR& e = open("Unbenannt 3");
    EXPECT_EQ(e.caption(), "Unbenannt 3");
    EXPECT_EQ(e.CFILENAME(), "Unbenannt 3");
    EXPECT_TRUE(e.ORICHEDIT()->document()->isEmpty());
    EXPECT_EQ(e.OFONTCB()->text(), "Courier New");
    EXPECT_EQ(e.OPOINTSIZECB()->text(), "12");
    // No record in front: no number, the save dialog starts in the program folder.
    EXPECT_EQ(e.CDOKNAME(), "");
    const documents::ParagraphValues p = e.paragraphValues();
    EXPECT_DOUBLE_EQ(p.leftIndent, 283.5);
    EXPECT_DOUBLE_EQ(p.rightIndent, 283.5);
}

TEST_F(EditorTest, CancelledOrRefusedSaveWritesNothingAndKeepsTheChanges) {
    RTFEDITOR& e = open("Unbenannt 1");
    type(e, "Wichtiger Text");
    gui::test::ModalScript script;
    // Save of a new text: the save dialog, cancelled.
    script.expectSaveFile(std::nullopt);
    EXPECT_FALSE(e.SAVE());
    EXPECT_TRUE(e.LCHANGED());
    EXPECT_TRUE(e.ORICHEDIT()->document()->isModified());
    // Save as onto an existing file, answered Nein.
    writeText(file("alt.rtf"), "{\\rtf1 alt}");
    script.expectSaveFile(file("alt.rtf")).expectBox(gui::BoxAnswer::No, "überschreiben");
    EXPECT_FALSE(e.SAVEAS());
    EXPECT_EQ(readText(file("alt.rtf")), "{\\rtf1 alt}");
    EXPECT_TRUE(e.LCHANGED());
    // Into a folder that does not exist: a message, the text stays.
    script.expectSaveFile(file("fehlt/neu.rtf")).expectBox(gui::BoxAnswer::Ok, "gespeichert");
    EXPECT_FALSE(e.SAVEAS());
    EXPECT_TRUE(e.LCHANGED());
    EXPECT_NE(e.ORICHEDIT()->document()->toPlainText().indexOf("Wichtiger Text"), -1);
    const auto& box = script.shown().back();
    EXPECT_EQ(box.title, "Speichern");
}

TEST_F(EditorTest, SavingAFiledDocumentUpdatesItsRegisterDateWithoutADialog) {
    const std::string path = texts("Kunden/200001HM2026_0004.RTF");
    writeText(path, "{\\rtf1 Brief}");
    {
        dbf::DbServer db;
        ASSERT_TRUE(db.open(file("DokVW.dbf")));
        for (const char* index : {"DokVW.ntx", "DokVW2.ntx", "DokVW3.ntx", "DokVW4.ntx",
                                  "DokVW5.ntx", "DokVW6.ntx", "DokVW7.ntx"})
            ASSERT_TRUE(db.setIndex(file(index)));
        ASSERT_TRUE(db.append());
        db.fieldPut("DOKNR", rt::Value(1.0));
        db.fieldPut("ADRESSNR", rt::Value("200001"));
        // Inside the texts folder the register keeps the path relative to it.
        db.fieldPut("ABLAGE", rt::Value("Kunden/200001HM2026_0004.RTF"));
        db.fieldPut("DATUM", rt::Value(rt::makeDate(2025, 1, 2)));
        db.commit();
        db.close();
    }
    // Named as the register may store it: backslashes, another letter case.
    RTFEDITOR& e = open(folder_ + "texte\\kunden\\200001hm2026_0004.rtf");
    EXPECT_EQ(e.CFILENAME(), path);
    type(e, " und mehr");
    gui::test::ModalScript script;  // no dialog
    EXPECT_TRUE(e.menu()->isItemEnabled(cmd::SpeichernAls));
    EXPECT_TRUE(e.menu()->choose(cmd::Speichern));
    EXPECT_FALSE(e.LCHANGED());
    EXPECT_FALSE(e.menu()->isItemEnabled(cmd::Speichern));
    EXPECT_FALSE(e.menu()->isItemEnabled(cmd::SpeichernAls));
    EXPECT_FALSE(e.menu()->toolBar()->isItemEnabled(cmd::Speichern));
    EXPECT_EQ(doctest::plainText(readText(path)), "Brief und mehr");
    // The next change offers both again.
    type(e, ".");
    EXPECT_TRUE(e.menu()->isItemEnabled(cmd::Speichern));
    EXPECT_TRUE(e.menu()->isItemEnabled(cmd::SpeichernAls));
    dbf::DbServer db;
    ASSERT_TRUE(db.open(file("DokVW.dbf")));
    EXPECT_EQ(db.fieldGet("DATUM").asDate(), rt::makeDate(2026, 3, 17));
}

TEST_F(EditorTest, ReadOnlyDocumentIsNeverWrittenOver) {
    const std::string path = file("vorlage.rtf");
    writeText(path, "{\\rtf1 Vorlage}");
    RTFEDITOR& e = open(path, true);
    EXPECT_TRUE(e.ORICHEDIT()->isReadOnly());
    // It cannot change, so a copy under another name is offered from the start.
    EXPECT_TRUE(e.menu()->isItemEnabled(cmd::SpeichernAls));
    gui::test::ModalScript script;
    script.expectSaveFile(std::nullopt);
    EXPECT_FALSE(e.SAVE());
    EXPECT_EQ(readText(path), "{\\rtf1 Vorlage}");
}

TEST_F(EditorTest, AFileThatCannotBeReadOpensAnEmptyNewText) {
    writeText(file("kaputt.rtf"), "kein RTF");
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "kann nicht geöffnet werden");
    RTFEDITOR& e = open(file("kaputt.rtf"));
    EXPECT_EQ(e.CFILENAME(), "Unbenannt");
    type(e, "x");
    script.expectSaveFile(std::nullopt);
    EXPECT_FALSE(e.SAVE());
    EXPECT_EQ(readText(file("kaputt.rtf")), "kein RTF");
}

TEST_F(EditorTest, ClosingAChangedDocumentAsksOnceAndCanBeCancelled) {
    RTFEDITOR& e = open("Unbenannt 1");
    // Unchanged: no question.
    {
        RTFEDITOR& quiet = open("Unbenannt 2");
        gui::test::ModalScript script;
        EXPECT_TRUE(quiet.close());
    }
    type(e, "Text");
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Cancel, "Sie haben das Dokument verändert!");
    EXPECT_TRUE(e.menu()->choose(cmd::Schliessen));
    EXPECT_FALSE(e.isDestroyed());
    // Yes, but the save dialog is cancelled: the window stays, nothing lost.
    script.expectBox(gui::BoxAnswer::Yes, "Möchten Sie die Änderungen jetzt sichern?")
        .expectSaveFile(std::nullopt);
    EXPECT_FALSE(e.close());
    EXPECT_FALSE(e.isDestroyed());
    script.expectBox(gui::BoxAnswer::No, "Schließen");
    EXPECT_TRUE(e.close());
    EXPECT_EQ(script.shown().size(), 4u);
    EXPECT_EQ(script.shown()[0].title, "Schließen");
    EXPECT_EQ(script.shown()[0].buttons, gui::BoxButtons::YesNoCancel);
    EXPECT_EQ(main_->statusBar()->itemText("POSITIONAREA"), "");
}

TEST_F(EditorTest, ParagraphDialogShowsAndSetsTheParagraph) {
    RTFEDITOR& e = open("Unbenannt 1");
    documents::ParagraphValues p;
    p.leftIndent = 567;
    e.setParagraphValues(p);
    gui::test::ModalScript script;
    script.expectDialog("DLGMARGINS", [](gui::DialogWindow& d) {
        auto& m = static_cast<documents::DLGMARGINS&>(d);
        EXPECT_EQ(d.caption(), "Paragraph");
        EXPECT_EQ(m.LEFTMARGINSLE()->text(), " 1,00 cm");
        EXPECT_EQ(m.RIGHTMARGINSLE()->text(), " 0,00 cm");
        EXPECT_EQ(m.ALIGNMENTCB()->text(), "Left");
        m.LEFTMARGINSLE()->setText("2,5 cm");
        m.FIRSTLINESLE()->setText(" 0.50 cm");
        m.ALIGNMENTCB()->setText("right");
        m.OKPB();
    });
    EXPECT_TRUE(e.menu()->choose(cmd::Absatz));
    const documents::ParagraphValues after = e.paragraphValues();
    EXPECT_NEAR(after.leftIndent, 1418, 1);
    EXPECT_NEAR(after.firstLine, 284, 1);
    EXPECT_EQ(after.alignment, 2);
    // Cancel changes nothing.
    script.expectDialog("DLGMARGINS", [](gui::DialogWindow& d) {
        static_cast<documents::DLGMARGINS&>(d).ALIGNMENTCB()->setText("Centre");
        static_cast<documents::DLGMARGINS&>(d).CANCELPB();
    });
    e.PARAGRAPH();
    EXPECT_EQ(e.paragraphValues().alignment, 2);
}

TEST_F(EditorTest, FormatCommandsActOnTheSelection) {
    writeText(file("f.rtf"),
              "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs16 klein\\par\\fs22 elf\\par drei}");
    RTFEDITOR& e = open(file("f.rtf"));
    select(e, "klein");
    EXPECT_EQ(e.OPOINTSIZECB()->text(), " 8");
    select(e, "elf");
    EXPECT_NE(e.OPOINTSIZECB()->findItem("11"), -1);
    EXPECT_EQ(e.OPOINTSIZECB()->text(), "11");
    // Italic and underline flip; the indent goes in and out by a quarter inch.
    e.menu()->choose(cmd::Kursiv);
    EXPECT_TRUE(formatOf(*e.ORICHEDIT()->document(), "elf").fontItalic());
    e.menu()->choose(cmd::Kursiv);
    EXPECT_FALSE(formatOf(*e.ORICHEDIT()->document(), "elf").fontItalic());
    e.formatBar()->click(cmd::Einruecken);
    e.formatBar()->click(cmd::Einruecken);
    EXPECT_NEAR(e.paragraphValues().leftIndent, 720, 1);
    e.formatBar()->click(cmd::Ausruecken);
    EXPECT_NEAR(e.paragraphValues().leftIndent, 360, 1);
    e.formatBar()->click(cmd::Aufzaehlung);
    EXPECT_EQ(e.NUMBERING(), 1);
    EXPECT_TRUE(e.formatBar()->isItemPressed(cmd::Aufzaehlung));
    e.formatBar()->click(cmd::Aufzaehlung);
    EXPECT_EQ(e.NUMBERING(), 0);
    // A face chosen in the font box goes to the selection.
    select(e, "drei");
    e.OFONTCB()->setText("Liberation Serif");
    const QStringList families =
        formatOf(*e.ORICHEDIT()->document(), "drei").fontFamilies().toStringList();
    ASSERT_FALSE(families.isEmpty());
    EXPECT_EQ(families.first(), "Liberation Serif");
    // Copy and cut follow the selection.
    EXPECT_TRUE(e.menu()->isItemEnabled(cmd::Kopieren));
    QTextCursor c = edit(e).textCursor();
    c.clearSelection();
    edit(e).setTextCursor(c);
    EXPECT_FALSE(e.menu()->isItemEnabled(cmd::Kopieren));
    EXPECT_FALSE(e.menu()->isItemEnabled(cmd::Ausschneiden));
    // The position display of the main window: the end of "drei" on the third line.
    EXPECT_EQ(main_->statusBar()->itemText("POSITIONAREA"), "Ln 3 Col 5");
}

// The status bar shows where the caret stands as a clerk counts: the first line and the first
// column are 1.
TEST_F(EditorTest, ThePositionCountsLinesAndColumnsFromOne) {
    writeText(file("p.rtf"), "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 erste\\par zweite Zeile\\par}");
    RTFEDITOR& e = open(file("p.rtf"));
    const auto at = [&](int position) {
        QTextCursor c = edit(e).textCursor();
        c.setPosition(position);
        edit(e).setTextCursor(c);
        return main_->statusBar()->itemText("POSITIONAREA");
    };
    EXPECT_EQ(at(1), "Ln 1 Col 2");
    EXPECT_EQ(at(0), "Ln 1 Col 1");
    EXPECT_EQ(at(6), "Ln 2 Col 1");
    EXPECT_EQ(at(13), "Ln 2 Col 8");
}

TEST_F(EditorTest, TheBarsAndTheMenu) {
    EXPECT_EQ(documents::BUILDTOOLBAR("XYZ")->buttonCount(), 0u);
    const auto editorBar = documents::BUILDTOOLBAR("MENSHELL_VO");
    EXPECT_EQ(editorBar->itemIds(), (std::vector<int>{30814, 24563, 24562, 30807, 30810, 30811,
                                                      30820, 30816, 30817, 30818}));
    EXPECT_EQ(editorBar->tipText(30811), "Druck Vorschau");
    const auto formatBar = documents::BUILDTOOLBAR("CHILDMENU");
    EXPECT_EQ(formatBar->itemIds(),
              (std::vector<int>{30827, 30828, 30829, 30830, 30831, 30832, 30833, 30834, 30835}));
    documents::CHILDMENU m;
    EXPECT_EQ(m.popupCount(), 4);
    EXPECT_EQ(m.popupText(2), "&Ansicht");
    EXPECT_EQ(m.commandName(30805), "DATEINEU");
    EXPECT_EQ(m.accelerator()->itemFor("Ctrl+F4"), 30814);
    EXPECT_EQ(m.accelerator()->itemFor("Alt+F3"), 30820);
}

// Every button of both bars shows a drawn picture (no bare sign, none twice) and says in
// German what it does when the mouse rests on it.
TEST_F(EditorTest, TheBarsShowPicturesWithGermanTooltips) {
    RTFEDITOR& e = open("Unbenannt 1");
    QApplication::processEvents();
    struct Bar {
        QToolBar* widget;
        std::vector<std::string> tips;
    };
    const Bar bars[] = {
        {e.menu()->toolBar()->widget(),
         {"Schließen", "Neuen Text", "Datei öffnen", "Datei speichern", "Drucken", "Druck Vorschau",
          "Suchen", "Ausschneiden", "Kopieren", "Einfügen"}},
        {e.formatBar()->widget(),
         {"Fett", "Kursiv", "Unterstrichen", "Linksbündig", "Zentriert", "Rechtsbündig",
          "Aufzählungszeichen", "Ausrücken", "Einrücken"}},
    };
    std::vector<QImage> pictures;
    for (const Bar& bar : bars) {
        ASSERT_NE(bar.widget, nullptr);
        std::vector<std::string> tips;
        for (QAction* action : bar.widget->actions()) {
            if (action->isSeparator()) continue;
            auto* button = qobject_cast<QToolButton*>(bar.widget->widgetForAction(action));
            ASSERT_NE(button, nullptr);
            tips.push_back(button->toolTip().toStdString());
            SCOPED_TRACE(tips.back());
            const QImage picture = action->icon().pixmap(16, 16).toImage();
            EXPECT_FALSE(testsupport::isBlank(picture));
            // A drawing, not a glyph in one colour with its smoothed edges.
            EXPECT_GE(testsupport::colourCount(picture), 6);
            for (const QImage& other : pictures) EXPECT_NE(picture, other) << "a picture twice";
            pictures.push_back(picture);
        }
        EXPECT_EQ(tips, bar.tips);
    }
    testsupport::screenshot(*main_, "word_processor_toolbars");
}

TEST_F(EditorTest, TheEditorBarGoesWithTheLastEditor) {
    RTFEDITOR& one = open("Unbenannt 1");
    RTFEDITOR& two = open("Unbenannt 2");
    EXPECT_EQ(RTFEDITOR::NRTFEDITORCOUNT(one), 2);
    gui::test::ModalScript script;
    one.close();
    QApplication::processEvents();
    EXPECT_EQ(RTFEDITOR::NRTFEDITORCOUNT(two), 1);
    two.close();
    QApplication::processEvents();
    EXPECT_EQ(RTFEDITOR::NRTFEDITORCOUNT(*main_), 0);
}

// --- numbering -----------------------------------------------------------------------------

class Numbering : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        buildTables();
    }
    documents::DocumentNumber draw(const std::string& key) {
        return documents::drawDocumentNumber(folder_, key);
    }
};

TEST_F(Numbering, EachOwnerKindNumbersInItsOwnRows) {
    struct Case {
        const char* key;
        const char* folder;
        const char* name;
    };
    const Case cases[] = {
        {"K200001MW2004", "Texte/Kunden/", "200001MW2004_0001"},
        {"K200001MW2004", "Texte/Kunden/", "200001MW2004_0002"},
        {"K200002MW2004", "Texte/Kunden/", "200002MW2004_0001"},
        {"G0012ABC2004", "Texte/Gesell/", "0012ABC2004_0001"},
        {"G0012AB2004", "Texte/Gesell/", "0012AB2004_0001"},
        {"G0012AB2004", "Texte/Gesell/", "0012AB2004_0002"},
        {"BB-77MW2004", "Texte/Vermitt/", "B-77MW2004_0001"},
        {"VB-77MW2004", "Texte/Vermitt/", "B-77MW2004_0002"},
        // The windows put the parts at their fields' widths: the padding, and a blank part (a
        // broker without a Betreuer number), are no part of the name.
        {"B            JP2026", "Texte/Vermitt/", "JP2026_0001"},
        {"B            JP2026", "Texte/Vermitt/", "JP2026_0002"},
        {"BV100        JP2026", "Texte/Vermitt/", "V100JP2026_0001"},
        {"G0012AB 2026", "Texte/Gesell/", "0012AB2026_0001"},
        {"", "", ""},
        {"X200001MW2004", "", ""},
    };
    for (const Case& c : cases) {
        const documents::DocumentNumber n = draw(c.key);
        EXPECT_EQ(n.folder, c.folder) << c.key;
        EXPECT_EQ(n.name, c.name) << c.key;
    }
    dbf::DbServer db;
    ASSERT_TRUE(db.open(file("DokName.dbf")));
    EXPECT_EQ(rt::trim(db.fieldGet("ADRESSNR").asString()), "200001");
    EXPECT_EQ(db.fieldGet("INITIAL").asString(), "MW");
    EXPECT_EQ(db.fieldGet("JAHR").asString(), "2004");
    EXPECT_EQ(db.fieldGet("DOKLFDNR").asString(), "0002");
}

TEST_F(Numbering, AfterNineThousandNineHundredNinetyNine) {
    draw("K200001MW2004");
    {
        dbf::DbServer db;
        ASSERT_TRUE(db.open(file("DokName.dbf")));
        db.fieldPut("DOKLFDNR", rt::Value("9999"));
        db.commit();
        db.close();
    }
    EXPECT_EQ(draw("K200001MW2004").name, "200001MW2004_0000");
}

TEST_F(Numbering, WhileAnotherHoldsTheTableNoNumberIsDrawnTwice) {
    EXPECT_EQ(draw("K200001MW2004").name, "200001MW2004_0001");
    dbf::DbServer other;
    ASSERT_TRUE(other.open(file("DokName.dbf")));
    ASSERT_TRUE(other.flock());
    EXPECT_EQ(draw("K200001MW2004").name, "");
    other.unlock();
    EXPECT_EQ(draw("K200001MW2004").name, "200001MW2004_0002");
}

}  // namespace
