// The modal driver: the real dialogs' loop, and the script that answers in tests.

#include "platform/gui/dialogwindow.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/singlelineedit.h"
#include "tests/platform/gui/guitest.h"
#include "tests/support/scratchfolder.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QPushButton>
#include <QTimer>

#include <cstdint>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using gui::BoxAnswer;
using gui::BoxButtons;

// A dialog with two ways out: PSHOK copies the edit's text into name and ends it with 1,
// PSHABBRUCH ends it with 0 and leaves name alone. The tests read result() and name after show()
// has returned, so the same class serves the scripted driver and the real loop.
class DLGNAME : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGNAME(gui::Window* owner) : gui::DialogWindow(owner) {
        setCaption("Name eingeben");
        addControl(std::make_unique<gui::SingleLineEdit>(*this, 100, "NAME"));
        addControl(std::make_unique<gui::PushButton>(*this, 101, "PSHOK"));
        addControl(std::make_unique<gui::PushButton>(*this, 102, "PSHABBRUCH"));
    }
    std::string name;
    void PSHOK() {
        // The text is copied before endDialog, so name is filled by the time show() returns. An
        // empty name therefore tells a test that this command did not run.
        name = control("NAME")->text();
        endDialog(1);
    }
    void PSHABBRUCH() { endDialog(0); }
};
// The strings repeat the control names from the constructor. A click on a button finds its method
// through this pairing, so a name changed in one place must change in the other.
TARVIK_COMMAND_TABLE(DLGNAME, gui::DialogWindow, {"PSHOK", &DLGNAME::PSHOK},
                     {"PSHABBRUCH", &DLGNAME::PSHABBRUCH})

void fillAndConfirm(gui::DialogWindow& d) {
    // The text has to be set before the click, because PSHOK reads the edit as soon as it runs.
    // Going through the controls instead of calling PSHOK tests the command table as well.
    d.control("NAME")->setText("Meier");
    d.control<gui::PushButton>("PSHOK")->click();
}

TEST(ModalScript, AnswersInOrderAndRecordsWhatWasShown) {
    gui::test::ModalScript script;
    // Each entry answers one modal call, in this order. The text given to expectBox needs to be
    // just a part of what the box shows, and a box entry without text takes what comes. "dlgname"
    // finds the class DLGNAME, so case does not matter there.
    script.expectBox(BoxAnswer::Yes, "Datensicherung")
        .expectBox(BoxAnswer::Ok)
        .expectDialog("dlgname", fillAndConfirm)
        .expectFolder("/daten/sicherung")
        .expectOpenFile(std::nullopt)
        .expectColor(gui::Color{1, 2, 3})
        .expectPrinterSetup(true, [](QPrinter& p) { p.setCopyCount(3); });

    // No buttons are passed here. The record checked below shows YesNo, which is therefore the
    // default of a question box.
    EXPECT_EQ(gui::questionBox(nullptr, "Datensicherung am Programmende",
                               "Soll vor dem Beenden eine Datensicherung durchgeführt werden?"),
              BoxAnswer::Yes);
    gui::infoBox(nullptr, "Adressverwaltung", "Der Kundensatz ist gesperrt.");
    gui::Window owner;
    DLGNAME dialog(&owner);
    // show() returns once the dialog has ended. The script runs fillAndConfirm in the meantime, so
    // result and name can be read right after it.
    dialog.show();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(dialog.name, "Meier");
    EXPECT_EQ(os::chooseFolder({"Ordner", "Bitte wählen", ""}), "/daten/sicherung")
        << "the os layer's folder choice goes through the driver";
    // A scripted nullopt plays the user who cancels the file dialog.
    EXPECT_EQ(gui::modalDriver().openFile(nullptr, {"Öffnen", "", "", {}}), std::nullopt);
    EXPECT_EQ(gui::modalDriver().chooseColor(nullptr, {}), (gui::Color{1, 2, 3}));
    QPrinter printer;
    // The script's function gets the caller's own printer, so the three copies it sets are still
    // there after the call.
    EXPECT_TRUE(gui::modalDriver().printerSetup(nullptr, printer));
    EXPECT_EQ(printer.copyCount(), 3);

    const std::vector<gui::ShownModal>& shown = script.shown();
    // Two boxes, the dialog, the folder, the file, the colour and the printer make seven. The
    // check is fatal because the lines below index into the list.
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown[0].kind, gui::ModalKind::MessageBox);
    EXPECT_EQ(shown[0].boxKind, gui::BoxKind::Question);
    EXPECT_EQ(shown[0].buttons, BoxButtons::YesNo);
    EXPECT_EQ(shown[0].title, "Datensicherung am Programmende");
    EXPECT_EQ(shown[1].text, "Der Kundensatz ist gesperrt.");
    EXPECT_EQ(shown[1].boxKind, gui::BoxKind::Information);
    EXPECT_EQ(shown[2].kind, gui::ModalKind::Dialog);
    EXPECT_EQ(shown[2].dialogClass, "DLGNAME");
    EXPECT_EQ(shown[2].title, "Name eingeben");
    EXPECT_EQ(shown[3].text, "Bitte wählen");
}

TEST(ModalScript, UnexpectedBoxesFailAndAreCancelled) {
    std::vector<std::string> failures;
    // Failures go into a list instead of failing this test, so their wording can be checked. The
    // guard is declared after the driver and so is destroyed first, while the driver still exists.
    gui::ScriptedModalDriver driver([&](const std::string& m) { failures.push_back(m); });
    gui::ScopedModalDriver guard(driver);

    // Nothing is queued yet, so the box is reported and gets the escape answer of its buttons,
    // here Cancel.
    EXPECT_EQ(gui::questionBox(nullptr, "Frage", "Wirklich?", BoxButtons::YesNoCancel),
              BoxAnswer::Cancel);
    // "Löschen" is found neither in the title "Frage" nor in the text "Speichern?". The default
    // Yes/No box has no Cancel button, so its escape answer is No.
    driver.expectBox(BoxAnswer::Yes, "Löschen");
    EXPECT_EQ(gui::questionBox(nullptr, "Frage", "Speichern?"), BoxAnswer::No)
        << "not the box the script expects: answered with its cancel";
    // This entry does fit the box, but its answer does not: an information box offers no Retry
    // button to press.
    driver.expectBox(BoxAnswer::Retry);
    gui::infoBox(nullptr, "Hinweis", "x");
    // The kinds differ: the script waits for an open dialog and a save dialog comes. The caller
    // gets nullopt, as after a cancel.
    driver.expectOpenFile("/a.rtf");
    EXPECT_EQ(gui::modalDriver().saveFile(nullptr, {}), std::nullopt);

    // Four calls, four failures, in the order of the calls. A count that is off would make the
    // indexes below point at the wrong message.
    ASSERT_EQ(failures.size(), 4u);
    EXPECT_NE(failures[0].find("unexpected message box \"Frage\""), std::string::npos)
        << failures[0];
    EXPECT_NE(failures[1].find("expects \"Löschen\""), std::string::npos) << failures[1];
    EXPECT_NE(failures[2].find("no button \"Wiederholen\""), std::string::npos) << failures[2];
    EXPECT_NE(failures[3].find("expects a open-file dialog"), std::string::npos) << failures[3];
    // An entry that did not fit its call is used up all the same. One wrong box therefore does not
    // shift the answers of the calls after it.
    EXPECT_EQ(driver.pending(), 0u);
}

TEST(ModalScript, DialogsTheScriptDoesNotEndOrExpectAreEndedWithCancel) {
    std::vector<std::string> failures;
    gui::ScriptedModalDriver driver([&](const std::string& m) { failures.push_back(m); });
    gui::ScopedModalDriver guard(driver);
    gui::Window owner;

    // The function fills the edit but clicks nothing. The driver then ends the dialog itself with
    // 0, so show() returns, and "x" stays in the edit because copying it is PSHOK's work.
    driver.expectDialog("DLGNAME", [](gui::DialogWindow& d) { d.control("NAME")->setText("x"); });
    DLGNAME forgotten(&owner);
    forgotten.show();
    EXPECT_TRUE(forgotten.isEnded());
    EXPECT_EQ(forgotten.result(), 0);
    EXPECT_EQ(forgotten.name, "") << "PSHOK never ran";

    // The only entry was used by the first dialog, so this one meets an empty script and is ended
    // without any function being run on it.
    DLGNAME unexpected(&owner);
    unexpected.show();
    EXPECT_TRUE(unexpected.isEnded());
    EXPECT_EQ(unexpected.result(), 0);

    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].find("was not ended by its script"), std::string::npos) << failures[0];
    EXPECT_NE(failures[1].find("unexpected dialog DLGNAME"), std::string::npos) << failures[1];
}

TEST(ModalScript, ABoxInATestWithoutScriptFailsInsteadOfWaiting) {
    // The macro passes if the statement raises exactly one nonfatal failure that contains the
    // given text. That this line returns at all shows that no real loop was entered.
    EXPECT_NONFATAL_FAILURE(gui::infoBox(nullptr, "Hinweis", "niemand antwortet"),
                            "unexpected message box \"Hinweis\"");
}

TEST(ModalScript, FailsTheTestForUnexpectedAndUnusedEntries) {
    // The script lives inside the block. Nothing is queued in it, so the box is the single failure
    // the macro allows and the script's end adds none.
    EXPECT_NONFATAL_FAILURE(
        {
            gui::test::ModalScript script;
            gui::warningBox(nullptr, "Achtung", "Festplatte voll");
        },
        "unexpected message box \"Achtung\"");
    // An unused entry is reported when the script is destroyed. The block's closing brace does
    // that inside the macro, which is how the failure can be caught here.
    EXPECT_NONFATAL_FAILURE(
        {
            gui::test::ModalScript script;
            script.expectFolder("/x");
        },
        "the script still expects: folder dialog");
}

TEST(MessageBoxes, HaveGermanButtonsWithDefaultAndEscape) {
    // One row per set of buttons: the captions in order, the first being the default, and the
    // answer Escape gives. With AbortRetryIgnore these are different buttons: "Abbrechen" is the
    // default, "Ignorieren" the escape.
    struct Case {
        BoxButtons buttons;
        std::vector<std::string> texts;
        BoxAnswer escape;
    } cases[] = {
        {BoxButtons::Ok, {"OK"}, BoxAnswer::Ok},
        {BoxButtons::OkCancel, {"OK", "Abbrechen"}, BoxAnswer::Cancel},
        {BoxButtons::YesNo, {"Ja", "Nein"}, BoxAnswer::No},
        {BoxButtons::YesNoCancel, {"Ja", "Nein", "Abbrechen"}, BoxAnswer::Cancel},
        {BoxButtons::RetryCancel, {"Wiederholen", "Abbrechen"}, BoxAnswer::Cancel},
        {BoxButtons::AbortRetryIgnore,
         {"Abbrechen", "Wiederholen", "Ignorieren"},
         BoxAnswer::Ignore},
    };
    for (const Case& c : cases) {
        gui::MessageBoxRequest r;
        r.kind = gui::BoxKind::Question;
        r.title = "Titel";
        r.text = "Text";
        r.buttons = c.buttons;
        // The box is built but not run, so its buttons can be examined without a loop or an
        // answer.
        const std::unique_ptr<QMessageBox> box = gui::detail::makeMessageBox(nullptr, r);
        std::vector<std::string> texts;
        for (gui::BoxAnswer a : gui::answersOf(c.buttons)) texts.push_back(gui::buttonText(a));
        EXPECT_EQ(texts, c.texts);
        ASSERT_EQ(box->buttons().size(), qsizetype(c.texts.size()));
        EXPECT_EQ(box->defaultButton()->text().toStdString(), c.texts.front());
        EXPECT_EQ(box->escapeButton()->text().toStdString(), gui::buttonText(c.escape));
        EXPECT_EQ(gui::escapeAnswer(c.buttons), c.escape);
        EXPECT_EQ(box->windowTitle().toStdString(), "Titel");
        EXPECT_EQ(box->icon(), QMessageBox::Question);
    }
}

// A box that names thousands of files keeps its text short and the files in a list of its own
// that scrolls: shown, it fits the screen with its button in reach, and the script records the
// files.
TEST(MessageBoxes, ManyItemsScrollInAListAndTheBoxFitsTheScreen) {
    gui::MessageBoxRequest r;
    r.title = "Datenwiederherstellung";
    r.text = "Diese Dateien wurden beiseitegelegt.";
    // The count starts at 0, so the last of the 5788 entries names T5787. The script below looks
    // for that one.
    for (int i = 0; i < 5788; ++i)
        r.items.push_back(
            "/home/buero/Tarvik/Akten/T" + std::to_string(i) +
            "/Brief.rtf wurde beiseitegelegt als .tarvik-restore-beiseitegelegt/Brief.rtf");
    const std::unique_ptr<QMessageBox> box = gui::detail::makeMessageBox(nullptr, r);
    const auto* list = box->findChild<QPlainTextEdit*>(QStringLiteral("items"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isReadOnly());
    // The edit holds one block per line, so this count shows that each item has a line of its own
    // and none was dropped.
    EXPECT_EQ(list->document()->blockCount(), 5788);
    box->show();
    // The sizes compared below are settled only after the box is shown and its pending events are
    // handled.
    QApplication::processEvents();
    const QRect screen = box->screen()->availableGeometry();
    EXPECT_LE(box->frameGeometry().height(), screen.height());
    EXPECT_LE(box->frameGeometry().width(), screen.width());
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0) << "the list does not scroll";
    ASSERT_EQ(box->buttons().size(), 1);
    // A widget's own position is relative to its parent. Mapping it into the box lets contains()
    // check the whole button, not just a corner.
    const QRect button(box->buttons().front()->mapTo(box.get(), QPoint(0, 0)),
                       box->buttons().front()->size());
    EXPECT_TRUE(box->rect().contains(button)) << "the button is out of reach";
    box->hide();

    gui::test::ModalScript script;
    // This text occurs in the last item but in neither title nor text, so a match proves that the
    // script searches the items too.
    script.expectBox(BoxAnswer::Ok, "T5787/Brief.rtf");
    EXPECT_EQ(gui::modalDriver().messageBox(nullptr, r), BoxAnswer::Ok);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].items.size(), 5788u);
}

// The desktop driver: real loops, answered by a click that arrives while they run.
TEST(DesktopDriver, MessageBoxAnswersWithTheClickedButton) {
    gui::ScopedModalDriver real(gui::desktopModalDriver());
    // Set up before the box opens, because questionBox blocks. The zero timer fires once a loop
    // runs, and that is the box's own.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("Nein")) b->click();
    });
    EXPECT_EQ(gui::questionBox(nullptr, "Frage", "Löschen?", BoxButtons::YesNoCancel),
              BoxAnswer::No);
}

// The folder dialog shows the instruction also under a caption of its own, and a status line
// when the options ask for one.
TEST(DesktopDriver, FolderDialogShowsCaptionInstructionAndAskedForStatusLine) {
    // The status line exists only when StatusText is among the options. An empty caption, as in
    // the last row, gives the title "Ordner suchen".
    struct Case {
        const char* caption;
        std::uint16_t options;
        const char* title;
        bool status;
    };
    const Case cases[] = {
        {"Backup-Verzeichnis", os::folderoption::FileSystemOnly, "Backup-Verzeichnis", false},
        {"Backup-Verzeichnis", os::folderoption::FileSystemOnly | os::folderoption::StatusText,
         "Backup-Verzeichnis", true},
        {"", os::folderoption::StatusText, "Ordner suchen", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const os::FolderRequest request{c.caption, "Bitte wählen Sie das Verzeichnis", "/tmp",
                                        c.options};
        const std::unique_ptr<QDialog> dialog = gui::detail::makeFolderDialog(nullptr, request);
        EXPECT_EQ(dialog->windowTitle().toStdString(), c.title);
        const auto* instruction = dialog->findChild<QLabel*>("instruction");
        ASSERT_NE(instruction, nullptr);
        EXPECT_EQ(instruction->text().toStdString(), "Bitte wählen Sie das Verzeichnis");
        // The dialog is not shown here, so isVisible() would be false for each of its widgets.
        // isHidden() tells whether this label was hidden on its own.
        EXPECT_FALSE(instruction->isHidden());
        const auto* status = dialog->findChild<QLabel*>("status");
        EXPECT_EQ(status != nullptr, c.status);
        if (status != nullptr) {
            EXPECT_EQ(status->text().toStdString(), "/tmp");
        }
        const auto* folders = dialog->findChild<QFileDialog*>("folders");
        ASSERT_NE(folders, nullptr);
        EXPECT_EQ(folders->fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(folders->testOption(QFileDialog::ShowDirsOnly));
    }
}

TEST(DesktopDriver, FolderDialogGivesTheFolderItEndedIn) {
    gui::ScopedModalDriver real(gui::desktopModalDriver());
    const testsupport::ScratchFolder dir("gui");
    QString shownTitle;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The title is copied while the dialog is open, for the check after chooseFolder has
        // returned.
        shownTitle = dialog->windowTitle();
        auto* folders = dialog->findChild<QFileDialog*>("folders");
        ASSERT_NE(folders, nullptr);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(folders)->accept();  // the file dialog's own OK
    });
    const os::FolderRequest request{"Sicherung", "Bitte wählen", dir.string(), 0};
    EXPECT_EQ(gui::modalDriver().chooseFolder(nullptr, request), dir.string());
    EXPECT_EQ(shownTitle.toStdString(), "Sicherung");

    // A single-shot timer fires once, so the second run needs its own. The same request now gives
    // nullopt, which keeps a cancel apart from a chosen folder.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    EXPECT_EQ(gui::modalDriver().chooseFolder(nullptr, request), std::nullopt);
}

TEST(DesktopDriver, ModalDialogRunsUntilItsButtonEndsIt) {
    gui::ScopedModalDriver real(gui::desktopModalDriver());
    gui::Window owner;
    DLGNAME dialog(&owner);
    // This runs inside the loop that show() starts, which is why the frame is already visible and
    // the click can end that loop.
    QTimer::singleShot(0, [&dialog] {
        EXPECT_TRUE(dialog.frameWidget()->isVisible());
        fillAndConfirm(dialog);
    });
    dialog.show();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(dialog.name, "Meier");
    EXPECT_FALSE(dialog.frameWidget()->isVisible());

    DLGNAME escaped(&owner);
    // Escape takes the place of a button here and gives the same result as PSHABBRUCH.
    QTimer::singleShot(
        0, [&escaped] { gui::testing::pressKey(escaped.frameWidget(), Qt::Key_Escape); });
    escaped.show();
    EXPECT_TRUE(escaped.isEnded());
    EXPECT_EQ(escaped.result(), 0) << "Escape closes with the result 0";
}

}  // namespace
