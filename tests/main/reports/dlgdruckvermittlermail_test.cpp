// The broker letter dialog over the register TextVor.dbf of the shared test folder, driven
// through the modal script: the template list (broker rows only, sorting by header clicks),
// the three states of the template part, the choice handed to the owner for each way out, the
// edit, retitle and delete commands with their questions, a template whose file is gone, and
// the letter the broker window starts from the choice.

#include "main/reports/dlgdruckvermittlermail.h"

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/mailchoiceowner.h"
#include "main/documents/brokerletter.h"
#include "main/documents/register.h"
#include "main/documents/shippedtemplates.h"
#include "main/documents/rtfeditor.h"
#include "main/shell/globalstore.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/runtime/strings.h"
#include "tests/main/reports/reporttest.h"

namespace {

using reports::DLGDRUCKVERMITTLERMAIL;

// The broker window's part in the exchange: it takes the choice.
class LetterOwner : public gui::Window, public fw::MailChoiceOwner {
public:
    // Keeps the latest choice and counts the calls, so a test can tell a choice handed over once
    // from one handed over again.
    void ADRUCKAUSWAHLMAIL(const rt::Value& choice) override {
        choice_ = choice;
        ++handed_;
    }
    // Holds no array until a choice is handed over; choiceOf() turns that into its "<kein Feld>"
    // mark.
    rt::Value choice_;
    int handed_ = 0;
};

// The three-part array of the exchange in a form that can be compared and printed. single is set
// for one letter, serial for a serial letter, and both are false after a cancel; path is empty
// when no template was chosen.
struct Choice {
    bool single;
    bool serial;
    std::string path;
    // EXPECT_EQ on two choices needs this comparison; it covers all three members.
    bool operator==(const Choice&) const = default;
};

// A value that is no array, or one of another length, becomes a choice with a path no test
// expects. The comparison then fails with a readable text, and no element is read that is not
// there.
Choice choiceOf(const rt::Value& v) {
    if (!v.isArray() || v.asArray()->size() != 3) return {false, false, "<kein Feld>"};
    const rt::Array& a = *v.asArray();
    return {a[0].asLogic(), a[1].asLogic(), a[2].asString()};
}

// Lets GoogleTest print a choice when a comparison fails: a single letter without a template shows
// as {1, 0, ''}. It has to stand in the namespace of Choice to be found.
std::ostream& operator<<(std::ostream& out, const Choice& c) {
    return out << "{" << c.single << ", " << c.serial << ", '" << c.path << "'}";
}

// Sets up a register with five templates, three of them for brokers, and offers helpers to run the
// dialog and look into its list. The tests use the templates' numbers, which follow the order in
// which SetUp adds them.
class BrokerLetterDialogTest : public rpttest::ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        build(4, 0, 6);
        // Set before any template is added: addTemplate() asks documents::programFolders() for the
        // places and hands it no folder of its own.
        GETSETGLOBAL("PATH", folder_);
        GETSETGLOBAL("PATHTEXTE", folder_ + "Texte/");
        // The sort direction is program-wide and header clicks flip it, so it is put back here;
        // otherwise an earlier test could decide whether the first click sorts up or down.
        GETSETGLOBAL("SORT", false);
        // Must come before the templates, because an ofstream creates a file but not the folders
        // above it.
        std::filesystem::create_directories(folder_ + "Texte/Vermitt");
        // Broker templates (two with files, one registered without a stored file) and one
        // template of each other category, which the dialog does not list.
        addTemplate("B", "20250310", "Jahresgespräch", "Jahresgespraech.rtf", true);
        // The register numbers count up as the rows are added: "Jahresgespräch" is 1, this one 2,
        // "Provisionsabrechnung" 3, "Anfrage" 4 and "Entwurf" 5. Adding a template in between
        // would shift the numbers 1 and 3 that tests below rely on.
        addTemplate("K", "20250101", "Kündigung", "Kuendigung.rtf", true);
        addTemplate("B", "20240115", "Provisionsabrechnung", "Provision.rtf", true);
        addTemplate("G", "20250201", "Anfrage", "Anfrage.rtf", true);
        // Without a file its stored path stays empty, the case in which the dialog refuses to
        // edit.
        addTemplate("B", "20260101", "Entwurf", "Entwurf.rtf", false);
        // The program's own broker templates were offered before: their files are there.
        for (const documents::ShippedTemplate& shipped : documents::shippedTemplates())
            if (shipped.type == "B")
                std::ofstream(folder_ + "Texte/Vermitt/" + std::string(shipped.fileName)) << "";
    }

    // Appends a register row; with a file the template is written into the texts folder and
    // its path stored as the register stores it.
    void addTemplate(const char* type, const char* date, const std::string& title,
                     const std::string& name, bool withFile) {
        // A server of its own for each row, opened and closed here, so none is left open when the
        // dialog works on the register.
        dbf::DbServer t;
        ASSERT_TRUE(documents::openTemplateRegister(t, documents::programFolders()));
        // Appends the row and fills in its VORNR; the fields below then go into this new row.
        ASSERT_TRUE(
            documents::appendNumbered(t, "VORNR", documents::kTemplateNumberOrder, nullptr));
        std::string stored;
        if (withFile) {
            // The smallest RTF text that names its title, so that a letter made from it can be
            // recognised by "Text von" and the title.
            const std::string path = folder_ + "Texte/Vermitt/" + name;
            std::ofstream(path) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Text von " << title
                                << "\\par}";
            // Gives the path below the texts folder: for Provision.rtf the register holds
            // "Vermitt/Provision.rtf".
            stored = *documents::storedDocumentPath(path, documents::programFolders());
        }
        t.fieldPut("VORTYP", rt::Value(type));
        // The date comes as year, month and day without separators: "20250310" is listed as
        // 10.03.2025.
        t.fieldPut("DATUM", rt::Value(rt::stod(date)));
        t.fieldPut("TXTVLTITEL", rt::Value(title));
        t.fieldPut("TXTVLDATEI", rt::Value(name));
        t.fieldPut("ABLAGE", rt::Value(stored));
        // Written out before closing, as the dialog reads the register through its own server.
        ASSERT_TRUE(t.commit());
        t.close();
    }

    // Register rows by number: title, or "" for a row that is gone.
    std::map<int, std::string> registerTitles() const {
        // Keyed by VORNR. A deleted row gets no entry: once number 1 is deleted from the five
        // rows, the map holds the four numbers 2 to 5.
        std::map<int, std::string> out;
        // Opened afresh, so the answer comes from the table and not from what the dialog shows.
        dbf::DbServer t;
        EXPECT_TRUE(documents::openTemplateRegister(t, documents::programFolders()));
        for (t.goTop(); !t.eof(); t.skip())
            out[int(t.fieldGet("VORNR").asNumber())] =
                rt::trim(t.fieldGet("TXTVLTITEL").asString());
        t.close();
        return out;
    }

    // The result is dereferenced at once, so the dialog must have a list view of this name.
    static gui::ListView& listOf(gui::DialogWindow& d) {
        return *d.control<gui::ListView>("LVTEXTVORLAGEN");
    }
    // Columns count from 0: the type, the date, the title and the file name. The rows come in the
    // order in which the list shows them.
    static std::vector<std::string> column(gui::DialogWindow& d, int c) {
        std::vector<std::string> out;
        for (int r = 0; r < listOf(d).rowCount(); ++r) out.push_back(listOf(d).rowText(r, c));
        return out;
    }
    // Answers the first row with the title, or -1. Tests look the row up just before they use it,
    // because sorting and refilling can move it.
    static int rowWithTitle(gui::DialogWindow& d, const std::string& title) {
        for (int r = 0; r < listOf(d).rowCount(); ++r)
            if (listOf(d).rowText(r, 2) == title) return r;
        return -1;
    }
    // A click and not setChecked(), so that the dialog reacts as to a user. It flips the box:
    // called a second time it takes the tick away.
    static void tick(gui::DialogWindow& d) { d.control<gui::CheckBox>("CHKVORLAGE")->click(); }
    static bool visible(gui::DialogWindow& d, const char* name) {
        return d.control(name)->isVisible();
    }

    // Runs the dialog as the broker window does and answers its RESULT.
    int run(LetterOwner& owner, gui::ScriptedModalDriver::DialogScript script, int count = 3) {
        // The script lives for this one call, so run() suits dialogs that open no message box;
        // tests that expect one build their own script.
        gui::test::ModalScript modal;
        modal.expectDialog("DLGDRUCKVERMITTLERMAIL", std::move(script));
        // -1 stands for a dialog that gave no result. It differs from 0, a cancel, and 1, a
        // created letter, so a dialog that never ran cannot pass for either.
        return shell::runDialog("DLGDRUCKVERMITTLERMAIL", &owner, {rt::Value(count)}).value_or(-1);
    }

    std::string templateFile(const char* name) const { return folder_ + "Texte/Vermitt/" + name; }
};

// The template part in its three states, as the table of states gives them.
void expectState(gui::DialogWindow& d, bool boxEnabled, bool ticked, int rows) {
    // List, group box and the three command buttons go with the tick: the first two are enabled by
    // it, the buttons become visible. Whether the box itself can be used is a separate matter,
    // given by boxEnabled.
    const bool shown = ticked;
    EXPECT_EQ(d.control("CHKVORLAGE")->isEnabled(), boxEnabled);
    EXPECT_EQ(d.control<gui::CheckBox>("CHKVORLAGE")->isChecked(), ticked);
    EXPECT_EQ(d.control("LVTEXTVORLAGEN")->isEnabled(), shown);
    EXPECT_EQ(d.control("GRPVORLAGEN")->isEnabled(), shown);
    for (const char* name :
         {"GRPVORLAGEBUTTON", "PSHVORBEARBEITEN", "PSHUMBENENNEN", "PSHVORLOESCHEN"})
        EXPECT_EQ(d.control(name)->isVisible(), shown) << name;
    // Without the tick the list is empty, not just disabled.
    EXPECT_EQ(d.control<gui::ListView>("LVTEXTVORLAGEN")->rowCount(), rows);
}

TEST_F(BrokerLetterDialogTest, TemplatePartFollowsTheChoiceOfLetter) {
    LetterOwner owner;
    const int result = run(owner, [](gui::DialogWindow& d) {
        EXPECT_EQ(d.caption(), "Vermittler");
        // The 3 is the default count of run(), not the number of templates.
        EXPECT_EQ(d.control("TXTRECCOUNT")->text(), "( 3 )");
        EXPECT_TRUE(d.control<gui::RadioButton>("RDBAKTUELL")->isChecked());
        expectState(d, true, false, 0);
        tick(d);
        // Only the three broker templates; the customer and insurer templates stay out.
        expectState(d, true, true, 3);
        EXPECT_EQ(column(d, 0), (std::vector<std::string>{"B", "B", "B"}));
        // Taking the tick away empties the list again.
        tick(d);
        expectState(d, true, false, 0);
        // Ticked once more, so that the switch to RDBALLE has something to undo: it must clear the
        // tick, empty the list and disable the box.
        tick(d);
        d.control<gui::RadioButton>("RDBALLE")->click();
        expectState(d, false, false, 0);
        d.control<gui::RadioButton>("RDBAKTUELL")->click();
        // Going back enables the box but does not bring the earlier tick back.
        expectState(d, true, false, 0);
        d.control<gui::PushButton>("PSHABBRUCH")->click();
    });
    EXPECT_EQ(result, 0);
    // A cancel still hands over an array of three, with both marks false and no path.
    EXPECT_EQ(choiceOf(owner.choice_), (Choice{false, false, ""}));
}

TEST_F(BrokerLetterDialogTest, CountsOfTheOwnerShowInBrackets) {
    for (int count : {0, 12, 1234}) {
        // Built directly and never run: the caption is set by the constructor, so neither an owner
        // nor a script is needed. 1234 shows as "( 1234 )", without a thousands separator.
        DLGDRUCKVERMITTLERMAIL d(nullptr, count);
        EXPECT_EQ(d.control("TXTRECCOUNT")->text(), "( " + std::to_string(count) + " )");
    }
}

TEST_F(BrokerLetterDialogTest, HeaderClicksSortAndFlipTheProgramWideDirection) {
    LetterOwner owner;
    run(owner, [](gui::DialogWindow& d) {
        tick(d);
        gui::ListView& list = listOf(d);
        // The same three dates both ways round. Sorted as text, "01.01.2026" would come first in
        // the ascending list, so this also shows that the date counts and not its written form.
        const std::vector<std::string> ascending = {"15.01.2024", "10.03.2025", "01.01.2026"};
        const std::vector<std::string> descending = {"01.01.2026", "10.03.2025", "15.01.2024"};
        // Each click flips SORT and sorts in the new direction. From false, the four clicks of
        // this test give true, false, true, false: ascending, descending, ascending and, for the
        // title, descending.
        list.clickColumn(1);  // Datum
        EXPECT_EQ(column(d, 1), ascending);
        EXPECT_TRUE(GETSETGLOBAL("SORT").asLogic());
        list.clickColumn(1);
        EXPECT_EQ(column(d, 1), descending);
        EXPECT_FALSE(GETSETGLOBAL("SORT").asLogic());
        // Dateiname does not sort by itself: by date again, in the direction now due.
        list.clickColumn(3);
        EXPECT_EQ(column(d, 1), ascending);
        list.clickColumn(2);  // Vorlagetitel, now descending
        EXPECT_EQ(column(d, 2),
                  (std::vector<std::string>{"Provisionsabrechnung", "Jahresgespräch", "Entwurf"}));
        d.close();
    });
    // Sorting leaves no trace in the choice; closing hands over the empty one.
    EXPECT_EQ(choiceOf(owner.choice_), (Choice{false, false, ""}));
}

TEST_F(BrokerLetterDialogTest, CreateHandsTheChoiceForEachWayOut) {
    // One way through the dialog: steps are carried out before the create button is pressed, then
    // the dialog's result and the choice handed over are compared.
    struct Case {
        const char* what;
        std::function<void(gui::DialogWindow&)> steps;
        int result;
        Choice choice;
    };
    // The stored path is handed over at the full width of its field: "Vermitt/Provision.rtf" has
    // 21 characters, so 39 blanks follow. Whoever takes the choice has to reckon with them.
    const std::string padded = rt::padR("Vermitt/Provision.rtf", 60);
    const std::vector<Case> cases = {
        {"single letter", [](gui::DialogWindow&) {}, 1, {true, false, ""}},
        {"serial letter",
         [](gui::DialogWindow& d) { d.control<gui::RadioButton>("RDBALLE")->click(); },
         1,
         {false, true, ""}},
        {"with template",
         [](gui::DialogWindow& d) {
             tick(d);
             listOf(d).chooseRow(rowWithTitle(d, "Provisionsabrechnung"));
         },
         1,
         {true, false, padded}},
        {"serial letter after ticking",
         [](gui::DialogWindow& d) {
             // A template is selected first, to show that the later change to a serial letter
             // drops it: the path in the expected choice is empty.
             tick(d);
             listOf(d).chooseRow(0);
             d.control<gui::RadioButton>("RDBALLE")->click();
         },
         1,
         {false, true, ""}},
    };
    for (const Case& c : cases) {
        // A new owner each time, or the count of hand-overs would run on from case to case.
        LetterOwner owner;
        const int result = run(owner, [&](gui::DialogWindow& d) {
            c.steps(d);
            d.control<gui::PushButton>("PSHPREVIEW")->click();
            // Checked inside the script, straight after the click, so it is the create button that
            // ended the dialog.
            EXPECT_TRUE(d.isEnded()) << c.what;
        });
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(choiceOf(owner.choice_), c.choice) << c.what;
        // One hand-over per run: ending the dialog must not hand over a second choice after the
        // one from the button.
        EXPECT_EQ(owner.handed_, 1) << c.what;
    }
}

TEST_F(BrokerLetterDialogTest, CreateWithoutSelectedTemplateAsksAndStaysOpen) {
    LetterOwner owner;
    // Built here and not through run(), because the script must also answer a message box.
    gui::test::ModalScript modal;
    modal.expectDialog("DLGDRUCKVERMITTLERMAIL", [](gui::DialogWindow& d) {
        tick(d);
        // The box is ticked but no row selected: the message comes and the dialog stays open.
        d.control<gui::PushButton>("PSHPREVIEW")->click();
        EXPECT_FALSE(d.isEnded());
        // The check is made afresh: without the box the next press goes through.
        tick(d);
        d.control<gui::PushButton>("PSHPREVIEW")->click();
    });
    modal.expectBox(gui::BoxAnswer::Ok, "Bitte klicken Sie zuerst eine Textvorlage an!");
    // The box comes while the dialog runs: the script takes it in order after the dialog.
    EXPECT_EQ(shell::runDialog("DLGDRUCKVERMITTLERMAIL", &owner, {rt::Value(3)}), 1);
    // The refused first press leaves nothing behind; the choice is that of a plain single letter.
    EXPECT_EQ(choiceOf(owner.choice_), (Choice{true, false, ""}));
    // Entry 0 is the dialog and entry 1 the message, so at least two must be there before entry 1
    // is read.
    ASSERT_GE(modal.shown().size(), 2u);
    EXPECT_EQ(modal.shown()[1].title, "QUENDOR");
    EXPECT_EQ(modal.shown()[1].boxKind, gui::BoxKind::Information);
}

TEST_F(BrokerLetterDialogTest, ATemplateWhoseFileIsGoneIsRefusedAndNothingHandedOn) {
    // The file goes but the register row stays, so the template is still listed and can be
    // selected.
    std::filesystem::remove(templateFile("Provision.rtf"));
    LetterOwner owner;
    gui::test::ModalScript modal;
    modal.expectDialog("DLGDRUCKVERMITTLERMAIL", [](gui::DialogWindow& d) {
        tick(d);
        listOf(d).chooseRow(rowWithTitle(d, "Provisionsabrechnung"));
        d.control<gui::PushButton>("PSHPREVIEW")->click();
        EXPECT_FALSE(d.isEnded());
        // Nor can it be opened for editing (every button refills the list: select again).
        listOf(d).chooseRow(rowWithTitle(d, "Provisionsabrechnung"));
        d.control<gui::PushButton>("PSHVORBEARBEITEN")->click();
        EXPECT_FALSE(d.isEnded());
        d.control<gui::PushButton>("PSHABBRUCH")->click();
    });
    // The same message twice: once for the create button, once for the edit button.
    modal.expectBox(gui::BoxAnswer::Ok, "Die Datei der Textvorlage ist nicht vorhanden")
        .expectBox(gui::BoxAnswer::Ok, "Die Datei der Textvorlage ist nicht vorhanden");
    EXPECT_EQ(shell::runDialog("DLGDRUCKVERMITTLERMAIL", &owner, {rt::Value(3)}), 0);
    EXPECT_EQ(choiceOf(owner.choice_), (Choice{false, false, ""}));
    // The one hand-over is that of the cancel; had the refused press handed something on, the
    // count would be 2.
    EXPECT_EQ(owner.handed_, 1);
}

TEST_F(BrokerLetterDialogTest, CloseBoxAndEscapeCountAsCancel) {
    LetterOwner owner;
    // Starts with an old choice that has both marks set, so that closing must really overwrite it:
    // an owner left untouched would keep {true, true, "alt"} and the test would fail.
    owner.choice_ = rt::Value::array({rt::Value(true), rt::Value(true), rt::Value("alt")});
    EXPECT_EQ(run(owner,
                  [](gui::DialogWindow& d) {
                      tick(d);
                      d.close();
                  }),
              0);
    EXPECT_EQ(choiceOf(owner.choice_), (Choice{false, false, ""}));
}

TEST_F(BrokerLetterDialogTest, EditOpensTheTemplateInTheWordProcessorAndCancels) {
    // Two rounds for the two ways into the editor, the button and a double click on the row; both
    // must end alike.
    for (const bool doubleClick : {false, true}) {
        LetterOwner owner;
        gui::test::ModalScript modal;
        modal.expectDialog("DLGDRUCKVERMITTLERMAIL", [&](gui::DialogWindow& d) {
            tick(d);
            // Two refusals come first, with nothing selected and with a template that has no
            // stored file. The dialog must survive both.
            d.control<gui::PushButton>("PSHVORBEARBEITEN")->click();  // nothing selected
            listOf(d).chooseRow(rowWithTitle(d, "Entwurf"));          // no stored file
            d.control<gui::PushButton>("PSHVORBEARBEITEN")->click();
            EXPECT_FALSE(d.isEnded());
            // Looked up only now, after the refused presses, since the buttons refill the list.
            const int row = rowWithTitle(d, "Jahresgespräch");
            listOf(d).chooseRow(row);
            if (doubleClick)
                listOf(d).doubleClickRow(row);
            else
                d.control<gui::PushButton>("PSHVORBEARBEITEN")->click();
        });
        modal.expectBox(gui::BoxAnswer::Ok, "Bitte klicken Sie zuerst eine Textvorlage an!")
            .expectBox(gui::BoxAnswer::Ok,
                       "Es können nur gespeicherte Textvorlagen bearbeitet werden!");
        // Opening the editor ends the dialog like a cancel, with result 0 and an empty choice, so
        // the broker window does not start a letter as well.
        EXPECT_EQ(shell::runDialog("DLGDRUCKVERMITTLERMAIL", &owner, {rt::Value(3)}), 0);
        EXPECT_EQ(choiceOf(owner.choice_), (Choice{false, false, ""}));
        // The editor is a child of the owner and not of the dialog, so it stays when the dialog
        // has ended. It is picked out by its type among the owner's children.
        documents::RTFEDITOR* editor = nullptr;
        for (gui::Window* w : owner.children())
            if (auto* e = dynamic_cast<documents::RTFEDITOR*>(w)) editor = e;
        ASSERT_NE(editor, nullptr) << doubleClick;
        // The editor works on the template's own file, not on a copy as for a letter.
        EXPECT_EQ(editor->CFILENAME(), templateFile("Jahresgespraech.rtf"));
        // Taken down before its owner, which goes out of scope at the end of the round.
        editor->destroy();
    }
}

TEST_F(BrokerLetterDialogTest, RetitleGoesThroughTheRenameDialogAndShowsAtOnce) {
    LetterOwner owner;
    gui::test::ModalScript modal;
    modal.expectDialog("DLGDRUCKVERMITTLERMAIL", [](gui::DialogWindow& d) {
        tick(d);
        d.control<gui::PushButton>("PSHUMBENENNEN")->click();  // nothing selected
        listOf(d).chooseRow(rowWithTitle(d, "Provisionsabrechnung"));
        d.control<gui::PushButton>("PSHUMBENENNEN")->click();
        EXPECT_FALSE(d.isEnded());
        // The list shows the new title while the dialog is still open: the old one is gone and the
        // new one is there.
        EXPECT_EQ(rowWithTitle(d, "Provisionsabrechnung"), -1);
        EXPECT_NE(rowWithTitle(d, "Provision 2025"), -1);
        d.control<gui::PushButton>("PSHABBRUCH")->click();
    });
    // The script's steps stand in the order in which they come up: the message for the press
    // without a selection, then the rename dialog.
    modal.expectBox(gui::BoxAnswer::Ok, "Bitte klicken Sie zuerst eine Vorlage an!")
        .expectDialog("DLGVORLAGERENAME", [](gui::DialogWindow& r) {
            EXPECT_EQ(r.control("SLEVORLAGETITELALT")->text(), "Provisionsabrechnung");
            // The blanks around the title are there to be cut off; both list and register must
            // show "Provision 2025".
            r.control("SLEVORLAGETITELNEU")->setText("  Provision 2025 ");
            r.control<gui::PushButton>("PSHOK")->click();
        });
    shell::runDialog("DLGDRUCKVERMITTLERMAIL", &owner, {rt::Value(3)});
    // Number 3 is "Provisionsabrechnung", the third template that SetUp adds.
    EXPECT_EQ(registerTitles().at(3), "Provision 2025");
    // The title changes in the register alone; the file keeps its name.
    EXPECT_TRUE(std::filesystem::exists(templateFile("Provision.rtf")));
}

TEST_F(BrokerLetterDialogTest, DeleteAsksAndRemovesOnlyTheRegisterRow) {
    // No comes before Yes because both rounds work on the same register: the row must have
    // survived the first round to be deleted in the second.
    for (const gui::BoxAnswer answer : {gui::BoxAnswer::No, gui::BoxAnswer::Yes}) {
        LetterOwner owner;
        gui::test::ModalScript modal;
        modal.expectDialog("DLGDRUCKVERMITTLERMAIL", [&](gui::DialogWindow& d) {
            tick(d);
            d.control<gui::PushButton>("PSHVORLOESCHEN")->click();  // nothing selected
            listOf(d).chooseRow(rowWithTitle(d, "Jahresgespräch"));
            d.control<gui::PushButton>("PSHVORLOESCHEN")->click();
            EXPECT_FALSE(d.isEnded());
            // Three broker templates stay listed after No, two after Yes.
            EXPECT_EQ(listOf(d).rowCount(), answer == gui::BoxAnswer::Yes ? 2 : 3);
            EXPECT_EQ(rowWithTitle(d, "Jahresgespräch") == -1, answer == gui::BoxAnswer::Yes);
            d.control<gui::PushButton>("PSHABBRUCH")->click();
        });
        modal.expectBox(gui::BoxAnswer::Ok, "Bitte klicken Sie zuerst eine Textvorlage an!")
            .expectBox(answer, "wirklich löschen?");
        shell::runDialog("DLGDRUCKVERMITTLERMAIL", &owner, {rt::Value(3)});
        // Entry 0 is the dialog, entry 1 the message for the press without a selection, entry 2
        // the question. The script matches just the end of its text, so the full wording is
        // compared here.
        const gui::ShownModal& question = modal.shown().at(2);
        EXPECT_EQ(question.title, "Löschen");
        EXPECT_EQ(question.text,
                  "Möchten Sie die markierte Vorlage\r\n'Jahresgespräch'\r\n wirklich löschen?");
        EXPECT_EQ(question.boxKind, gui::BoxKind::Question);
        EXPECT_EQ(question.buttons, gui::BoxButtons::YesNo);
    }
    // After both rounds number 1 is gone and four of the five rows remain.
    const std::map<int, std::string> titles = registerTitles();
    EXPECT_EQ(titles.count(1), 0u);
    EXPECT_EQ(titles.size(), 4u);
    // Deleting leaves the template's file on the disk.
    EXPECT_TRUE(std::filesystem::exists(templateFile("Jahresgespraech.rtf")));
}

TEST_F(BrokerLetterDialogTest, ATemplateDeletedElsewhereIsNotAskedForAndLeavesTheList) {
    LetterOwner owner;
    run(owner, [this](gui::DialogWindow& d) {
        tick(d);
        listOf(d).chooseRow(rowWithTitle(d, "Jahresgespräch"));
        // A second server plays another user: it deletes the row while the dialog still shows it
        // as selected.
        dbf::DbServer other;
        ASSERT_TRUE(documents::openTemplateRegister(other, documents::programFolders()));
        // The seek below looks for a VORNR, so the number order has to be set first; 1.0 is the
        // number of "Jahresgespräch".
        other.setOrder(documents::kTemplateNumberOrder);
        ASSERT_TRUE(other.seek(rt::Value(1.0)));
        other.deleteRecord();
        other.commit();
        // Closed before the button is pressed, so the dialog meets the finished deletion.
        other.close();
        d.control<gui::PushButton>("PSHVORLOESCHEN")->click();  // no question
        // The press drops the missing row from the list, which goes from three rows to two.
        EXPECT_EQ(listOf(d).rowCount(), 2);
        d.close();
    });
    // One row fewer than SetUp added: the dialog deleted no other row in its place.
    EXPECT_EQ(registerTitles().size(), 4u);
}

TEST_F(BrokerLetterDialogTest, EmptyRegisterListsNothingAndCreateWithTemplateAlwaysAsks) {
    {
        // Deletes the rows of every type, while their files stay. The block ends before the dialog
        // opens the register.
        dbf::DbServer t;
        ASSERT_TRUE(documents::openTemplateRegister(t, documents::programFolders()));
        for (t.goTop(); !t.eof(); t.skip()) t.deleteRecord();
        t.commit();
        t.close();
    }
    LetterOwner owner;
    gui::test::ModalScript modal;
    modal.expectDialog("DLGDRUCKVERMITTLERMAIL", [](gui::DialogWindow& d) {
        tick(d);
        EXPECT_EQ(listOf(d).rowCount(), 0);
        // With an empty list no row can be selected, so a ticked box leads to the message each
        // time.
        d.control<gui::PushButton>("PSHPREVIEW")->click();
        d.control<gui::PushButton>("PSHABBRUCH")->click();
    });
    modal.expectBox(gui::BoxAnswer::Ok, "Bitte klicken Sie zuerst eine Textvorlage an!");
    EXPECT_EQ(shell::runDialog("DLGDRUCKVERMITTLERMAIL", &owner, {rt::Value(3)}), 0);
}

// --- the letter the broker window starts from the choice ---------------------------------

class BrokerLetterTest : public BrokerLetterDialogTest {
protected:
    // Vermitt.dbf standing on the broker with the number.
    void openBroker(dbf::DbServer& brokers, const char* number) {
        // The seek needs the index that is set after opening. An ASSERT that fails here leaves
        // just this helper, so the test goes on and fails further down.
        ASSERT_TRUE(brokers.open(folder_ + "Vermitt.dbf"));
        ASSERT_TRUE(brokers.setIndex(folder_ + "Vermitt.ntx"));
        ASSERT_TRUE(brokers.seek(rt::Value(number)));
    }
    // Reads the whole file byte for byte, without changing line ends. A file that cannot be opened
    // gives an empty string.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(BrokerLetterTest, TheChosenTemplateIsFilledForTheBrokerAndOpened) {
    LetterOwner owner;
    // The choice comes from the dialog itself, so the path reaches startBrokerLetter() with the
    // blanks of its field, as it does in the program.
    run(owner, [](gui::DialogWindow& d) {
        tick(d);
        listOf(d).chooseRow(rowWithTitle(d, "Jahresgespräch"));
        d.control<gui::PushButton>("PSHPREVIEW")->click();
    });
    dbf::DbServer brokers;
    openBroker(brokers, "V101");
    gui::Window* editor = documents::startBrokerLetter(owner, brokers, owner.choice_);
    // Null is the answer when no letter was started, so the test stops here before using the
    // window.
    ASSERT_NE(editor, nullptr);
    auto* rtf = dynamic_cast<documents::RTFEDITOR*>(editor);
    ASSERT_NE(rtf, nullptr);
    // The editor's file is the finished letter. It is read from the disk, so what is checked was
    // really written there.
    const std::string letter = read(rtf->CFILENAME());
    // The searched text ends before the "ä" of the title, so the way the letter encodes it does
    // not matter.
    EXPECT_NE(letter.find("Text von Jahresgespr"), std::string::npos);
    // Name, salutation and number belong to broker V101, on whose row the server stands, and are
    // not in the template.
    EXPECT_NE(letter.find("Vogt"), std::string::npos);
    EXPECT_NE(letter.find("Sehr geehrte Frau"), std::string::npos);
    EXPECT_NE(letter.find("V101"), std::string::npos);
    EXPECT_EQ(letter.find("\"VORLAGE\""), std::string::npos);
    // The template itself is not touched.
    EXPECT_EQ(read(templateFile("Jahresgespraech.rtf")).find("Vogt"), std::string::npos);
    // The editor goes before the broker table is closed and before its owner goes out of scope.
    editor->destroy();
    brokers.close();
}

TEST_F(BrokerLetterTest, SerialLetterCancelAndAMissingTemplateStartNoLetter) {
    dbf::DbServer brokers;
    openBroker(brokers, "V100");
    LetterOwner owner;
    // The two choices without a single letter. They are tried before a script exists, as neither
    // is expected to show a message.
    const rt::Value serial = rt::Value::array({rt::Value(false), rt::Value(true), rt::Value("")});
    const rt::Value cancelled =
        rt::Value::array({rt::Value(false), rt::Value(false), rt::Value("")});
    EXPECT_EQ(documents::startBrokerLetter(owner, brokers, serial), nullptr);
    EXPECT_EQ(documents::startBrokerLetter(owner, brokers, cancelled), nullptr);

    // The template went away between the choice and the letter: a message, no letter.
    const rt::Value gone = rt::Value::array(
        {rt::Value(true), rt::Value(false), rt::Value(rt::padR("Vermitt/Weg.rtf", 60))});
    gui::test::ModalScript modal;
    // One message is expected, though both calls below fail.
    modal.expectBox(gui::BoxAnswer::Ok, "Der Brief konnte nicht erstellt werden");
    // The function beneath answers with no value when the file is missing; startBrokerLetter()
    // turns the same case into a null window.
    EXPECT_EQ(documents::brokerLetter(&owner, brokers, "Vermitt/Weg.rtf"), std::nullopt);
    EXPECT_EQ(documents::startBrokerLetter(owner, brokers, gone), nullptr);
    EXPECT_EQ(modal.shown().at(0).title, "QUENDOR");
    // Null alone would not show that no editor was opened and left behind, so the owner's children
    // are searched too.
    for (gui::Window* w : owner.children())
        EXPECT_EQ(dynamic_cast<documents::RTFEDITOR*>(w), nullptr);
    brokers.close();
}

}  // namespace
