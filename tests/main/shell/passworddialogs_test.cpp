// The master password (set, change, delete, ask) and the broker login, answered through the
// modal script; the stored form in Steuer.DBF and Vermitt.DBF; no password in clear anywhere.

#include <QLineEdit>

#include <gtest/gtest.h>

#include "main/shell/dlgpasswortabfrage.h"
#include "main/shell/dlgpasswortabfragevm.h"
#include "main/shell/dlgpasswortbearbeiten.h"
#include "main/shell/dlgpassworteingabe.h"
#include "platform/gui/combobox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/singlelineedit.h"
#include "settingstest.h"

namespace {

using gui::BoxAnswer;
using settingstest::createSteuer;
using settingstest::createVermitt;
using settingstest::firstRecordField;

// Sets the text through the control, by its name in the dialog. The tests rely on the dialog
// reacting to this as to typing, because the buttons are enabled and disabled by what the fields
// hold.
void type(gui::DialogWindow& d, const char* field, const std::string& text) {
    d.control(field)->setText(text);
}

void click(gui::DialogWindow& d, const char* button) {
    d.control<gui::PushButton>(button)->click();
}

bool enabled(gui::DialogWindow& d, const char* control) {
    return d.control(control)->isEnabled();
}

// Every password field of the dialog masks what it shows.
void expectMasked(gui::DialogWindow& d) {
    for (gui::Control* c : d.controls()) {
        // Matching at position 0 selects the names that begin with SLEPASSWORT, so SLEPASSWORT1,
        // SLEPASSWORT2 and SLEPASSWORTALT are checked and the field for the broker's number is
        // passed over.
        if (c->name().rfind("SLEPASSWORT", 0) != 0) continue;
        auto* edit = dynamic_cast<gui::SingleLineEdit*>(c);
        // A failed ASSERT leaves this helper but not the caller, so the dialog steps after it
        // still run and the dialog can end.
        ASSERT_NE(edit, nullptr) << c->name();
        EXPECT_TRUE(edit->isPassword()) << c->name();
        auto* line = qobject_cast<QLineEdit*>(edit->widget());
        ASSERT_NE(line, nullptr);
        // An empty field shows the same empty text masked or not, so the comparison would fail
        // there without meaning anything.
        if (!edit->text().empty()) {
            EXPECT_NE(line->displayText().toStdString(), edit->text());
        }
    }
}

class MasterPassword : public ::testing::Test {
protected:
    std::string steuer() const { return folder / "Steuer.DBF"; }
    // Returns the field with its padding, which lets the tests compare the full 20 characters of
    // the column and recognise an emptied password as 20 blanks.
    std::string storedMpw() const { return firstRecordField(steuer(), "MPW", true); }

    settingstest::ProgramFolder folder;
    // Modal windows are answered from this script in the order they are listed. The steps given
    // for a dialog run inside its show(), so they must end the dialog, or show() would not come
    // back.
    gui::test::ModalScript script;
};

TEST_F(MasterPassword, SetStoresTheScrambledNormalFormAndActivates) {
    createSteuer(steuer());
    script
        .expectDialog("DLGPASSWORTEINGABE",
                      [](gui::DialogWindow& d) {
                          EXPECT_FALSE(enabled(d, "PSHOK"));
                          // The two entries differ in case and in a trailing blank. Both have the
                          // normal form GEHEIM, so they count as the same password.
                          type(d, "SLEPASSWORT1", "Geheim ");
                          EXPECT_FALSE(enabled(d, "PSHOK"));
                          type(d, "SLEPASSWORT2", "gEHEIM");
                          EXPECT_TRUE(enabled(d, "PSHOK"));
                          expectMasked(d);
                          // The click opens the message box while this step is still running,
                          // which is why the box is listed after the dialog.
                          click(d, "PSHOK");
                      })
        .expectBox(BoxAnswer::Ok, "Ihr Masterpasswort wurde gesichert und somit aktiviert!");
    DLGPASSWORTEINGABE dialog(nullptr);
    dialog.show();
    EXPECT_TRUE(dialog.isEnded());
    EXPECT_EQ(MASTERPWAKTIV, 1);
    const std::string raw = storedMpw();
    // Scrambling keeps the length: 6 characters for GEHEIM plus 14 blanks fill the column of 20.
    EXPECT_EQ(raw, shell::scramblePassword("GEHEIM") + std::string(14, ' '));
    EXPECT_EQ(raw.find("GEHEIM"), std::string::npos);
    // Entry 0 is the dialog itself and entry 1 the message box.
    EXPECT_EQ(script.shown()[1].title, "Hinweis");
}

TEST_F(MasterPassword, SetWithDifferentEntriesStoresNothingAndEmptiesBoth) {
    createSteuer(steuer());
    script
        .expectDialog("DLGPASSWORTEINGABE",
                      [](gui::DialogWindow& d) {
                          type(d, "SLEPASSWORT1", "eins");
                          type(d, "SLEPASSWORT2", "zwei");
                          click(d, "PSHOK");
                          // After differing entries the dialog stays open with both fields empty
                          // and OK disabled again. It has to be cancelled so that show() returns.
                          EXPECT_FALSE(d.isEnded());
                          EXPECT_EQ(d.control("SLEPASSWORT1")->text(), "");
                          EXPECT_EQ(d.control("SLEPASSWORT2")->text(), "");
                          EXPECT_FALSE(enabled(d, "PSHOK"));
                          click(d, "PSHABBRECHEN");
                      })
        .expectBox(BoxAnswer::Ok,
                   "Ihr Masterpasswort konnte nicht gesichert werden, da\r\n"
                   "Passwort und Passwort-Wiederholung unterschiedlich waren.\r\n"
                   "Bitte versuchen Sie es erneut!");
    DLGPASSWORTEINGABE dialog(nullptr);
    dialog.show();
    EXPECT_EQ(MASTERPWAKTIV, 0);
    // The column still holds its 20 blanks, so the refused attempt did not reach the table.
    EXPECT_EQ(storedMpw(), std::string(20, ' '));
    // The message names no password.
    for (const gui::ShownModal& s : script.shown()) {
        EXPECT_EQ(s.text.find("eins"), std::string::npos);
        EXPECT_EQ(s.text.find("zwei"), std::string::npos);
    }
}

// The firm settings table is built empty and nothing else appends the firm's record: setting
// the password must create it instead of reporting success while storing nothing.
TEST_F(MasterPassword, SetOnATableWithoutRecordCreatesTheRecord) {
    // The last argument asks for a table with no record, so the single record counted at the end
    // can come from the dialog alone.
    createSteuer(steuer(), true, 0);
    script
        .expectDialog("DLGPASSWORTEINGABE",
                      [](gui::DialogWindow& d) {
                          type(d, "SLEPASSWORT1", "tresor");
                          type(d, "SLEPASSWORT2", "tresor");
                          click(d, "PSHOK");
                      })
        .expectBox(BoxAnswer::Ok, "gesichert und somit aktiviert");
    DLGPASSWORTEINGABE dialog(nullptr);
    dialog.show();
    EXPECT_EQ(settingstest::recordCount(steuer()), 1);
    EXPECT_EQ(shell::unscramblePassword(storedMpw()), "TRESOR");
    EXPECT_EQ(MASTERPWAKTIV, 1);
    // The flag and this question are checked separately: the one is set by the dialog, while the
    // other must also hold once the record has been created.
    EXPECT_TRUE(shell::masterPasswordSet());
}

TEST_F(MasterPassword, SetWithoutTheTableReportsNoSuccess) {
    // No table is created in this test, so saving has to run into an error. This object takes the
    // place of the error handler and counts the calls instead of stopping the test.
    settingstest::QuietErrors errors;  // the error handler's "ignore"
    script.expectDialog("DLGPASSWORTEINGABE", [](gui::DialogWindow& d) {
        type(d, "SLEPASSWORT1", "tresor");
        type(d, "SLEPASSWORT2", "tresor");
        click(d, "PSHOK");
        // Saving failed, so the dialog must not close as if it had worked. No message box is
        // listed in the script, because a success message would be wrong here.
        EXPECT_FALSE(d.isEnded());
        click(d, "PSHABBRECHEN");
    });
    DLGPASSWORTEINGABE dialog(nullptr);
    dialog.show();
    EXPECT_GE(errors.count, 1);
    EXPECT_EQ(MASTERPWAKTIV, 0);
}

TEST_F(MasterPassword, ChangeChecksTheOldPasswordFirst) {
    // The password is written straight into the table without going through the dialog that
    // activates it, so the flag has to be set by hand.
    createSteuer(steuer(), true, 1, shell::scramblePassword("ALT"));
    MASTERPWAKTIV = 1;
    script
        .expectDialog("DLGPASSWORTBEARBEITEN",
                      [](gui::DialogWindow& d) {
                          EXPECT_FALSE(enabled(d, "PSHOK"));
                          EXPECT_FALSE(enabled(d, "PSHLOESCHEN"));
                          type(d, "SLEPASSWORTALT", "falsch");
                          // Any text in the old field enables deleting, even a wrong password;
                          // whether it is right is checked on the click. OK also waits for the two
                          // new fields.
                          EXPECT_TRUE(enabled(d, "PSHLOESCHEN"));
                          type(d, "SLEPASSWORT1", "neu1");
                          type(d, "SLEPASSWORT2", "neu2");
                          EXPECT_TRUE(enabled(d, "PSHOK"));
                          expectMasked(d);
                          click(d, "PSHOK");  // both wrong: the old password is named
                          EXPECT_EQ(d.control("SLEPASSWORTALT")->text(), "");
                          // The old password is checked first and ends the attempt, so the new
                          // entries are not compared yet and stay in their fields. Just the old
                          // field is emptied, which disables OK again.
                          EXPECT_EQ(d.control("SLEPASSWORT1")->text(), "neu1");
                          EXPECT_FALSE(enabled(d, "PSHOK"));
                          // Emptying the old field does not take the delete offer back.
                          EXPECT_TRUE(enabled(d, "PSHLOESCHEN"));
                          // Trailing blanks and case do not matter for the old password either:
                          // "alt  " matches the stored ALT.
                          type(d, "SLEPASSWORTALT", "alt  ");
                          click(d, "PSHOK");  // old right, new ones differ
                          // This time the fault lies with the new pair, so those two fields are
                          // emptied and the accepted old password stays for the next try.
                          EXPECT_EQ(d.control("SLEPASSWORT1")->text(), "");
                          EXPECT_EQ(d.control("SLEPASSWORT2")->text(), "");
                          EXPECT_EQ(d.control("SLEPASSWORTALT")->text(), "alt  ");
                          // The entries differ in case alone and are therefore equal; NEU is what
                          // gets stored. This third click succeeds and closes the dialog, which
                          // makes three clicks on OK and three boxes in the script.
                          type(d, "SLEPASSWORT1", "Neu");
                          type(d, "SLEPASSWORT2", "NEU");
                          click(d, "PSHOK");
                      })
        .expectBox(BoxAnswer::Ok, "Ihr altes Masterpasswort nicht korrekt eingegeben wurde.")
        .expectBox(BoxAnswer::Ok, "Passwort und Passwort-Wiederholung unterschiedlich waren.")
        .expectBox(BoxAnswer::Ok,
                   "Ihr geändertes Masterpasswort wurde gesichert und somit aktiviert!");
    DLGPASSWORTBEARBEITEN dialog(nullptr);
    dialog.show();
    EXPECT_TRUE(dialog.isEnded());
    EXPECT_EQ(shell::unscramblePassword(storedMpw()), "NEU");
    EXPECT_EQ(MASTERPWAKTIV, 1);
}

TEST_F(MasterPassword, DeleteWithAWrongPasswordDisablesDeleteUntilTypedAgain) {
    createSteuer(steuer(), true, 1, shell::scramblePassword("ALT"));
    MASTERPWAKTIV = 1;
    script
        .expectDialog("DLGPASSWORTBEARBEITEN",
                      [](gui::DialogWindow& d) {
                          type(d, "SLEPASSWORTALT", "ALX");
                          click(d, "PSHLOESCHEN");
                          EXPECT_FALSE(d.isEnded());
                          // A failed delete withdraws the delete button together with the text,
                          // unlike a failed change, which leaves the button enabled over an empty
                          // field. Typing again brings it back.
                          EXPECT_FALSE(enabled(d, "PSHLOESCHEN"));
                          EXPECT_EQ(d.control("SLEPASSWORTALT")->text(), "");
                          type(d, "SLEPASSWORTALT", "alt");
                          EXPECT_TRUE(enabled(d, "PSHLOESCHEN"));
                          click(d, "PSHLOESCHEN");
                      })
        .expectBox(BoxAnswer::Ok,
                   "Ihr Masterpasswort konnte nicht gelöscht werden, da\r\n"
                   "Ihr Masterpasswort nicht korrekt eingegeben wurde.\r\n"
                   "Bitte versuchen Sie es erneut!")
        .expectBox(BoxAnswer::Ok, "Ihr Masterpasswort wurde gelöscht und somit deaktiviert!");
    DLGPASSWORTBEARBEITEN dialog(nullptr);
    dialog.show();
    // Deleting overwrites the password with blanks rather than removing the record, and a blank
    // column counts as no master password set.
    EXPECT_EQ(storedMpw(), std::string(20, ' '));
    EXPECT_EQ(MASTERPWAKTIV, 0);
    EXPECT_FALSE(shell::masterPasswordSet());
}

TEST_F(MasterPassword, QueryGrantsOnlyTheStoredPassword) {
    createSteuer(steuer(), true, 1, shell::scramblePassword("GEHEIM"));
    struct Case {
        const char* typed;
        int result;
    };
    // Case and trailing blanks are ignored, but a leading blank counts, so " geheim" is refused.
    // "geheimer" makes sure that the whole password is compared and not just its beginning.
    const Case cases[] = {{"geheim", 1}, {"GEHEIM   ", 1}, {" geheim", 2}, {"geheimer", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case gets a script of its own, so what it expects cannot run over into the next
        // case. Its step may hold the case by reference because show() runs it within the same
        // round of the loop.
        gui::test::ModalScript local;
        local.expectDialog("DLGPASSWORTABFRAGE", [&c](gui::DialogWindow& d) {
            EXPECT_FALSE(enabled(d, "PSHOK"));
            type(d, "SLEPASSWORT1", c.typed);
            expectMasked(d);
            click(d, "PSHOK");
        });
        // The message box is expected for a refusal alone; after it the dialog ends by itself with
        // 2, without a second try.
        if (c.result == 2)
            local.expectBox(BoxAnswer::Ok, "Das von Ihnen eingegebene Passwort ist nicht korrekt!");
        DLGPASSWORTABFRAGE dialog(nullptr);
        dialog.show();
        EXPECT_EQ(dialog.RESULT(), c.result);
    }
    EXPECT_TRUE(ZUGANGSSTATUS.empty());  // the plain question sets no access role
}

TEST_F(MasterPassword, QueryCancelledGivesTwoAndClosedGivesNone) {
    createSteuer(steuer(), true, 1, shell::scramblePassword("GEHEIM"));
    // Two dialogs follow each other, and each takes the next entry of the script: the first is
    // cancelled by its button, the second closed as a window.
    script
        .expectDialog("DLGPASSWORTABFRAGE", [](gui::DialogWindow& d) { click(d, "PSHABBRECHEN"); })
        .expectDialog("DLGPASSWORTABFRAGE", [](gui::DialogWindow& d) { d.close(); });
    DLGPASSWORTABFRAGE cancelled(nullptr);
    cancelled.show();
    // Cancelling gives the same 2 as a wrong password, so a caller cannot tell the two apart by
    // the result. A closed dialog leaves 0, which is not a grant either; 1 alone grants access.
    EXPECT_EQ(cancelled.RESULT(), 2);
    DLGPASSWORTABFRAGE closed(nullptr);
    closed.show();
    EXPECT_EQ(closed.RESULT(), 0);
}

class BrokerLogin : public MasterPassword {
protected:
    void SetUp() override {
        createSteuer(steuer(), true, 1, shell::scramblePassword("MASTER"));
        // The records cover the special cases of the search: V200 appears twice with different
        // passwords, and V300 has a blank one.
        createVermitt(folder.path() + "/",
                      {{"V100", "erster"}, {"V200", "zweiter"}, {"V200", "dritter"}, {"V300", ""}});
        // With a second argument the function sets the global, with the name alone it reads it.
        // The marker "vorher" makes it visible whether a login touched the broker's number.
        GETSETGLOBAL("VERMITTLERADRESSE", "vorher");
    }

    // Logs in: status "" chooses nothing, else the entry of that text.
    int login(const std::string& status, const std::string& number, const std::string& password,
              const char* failure = nullptr) {
        gui::test::ModalScript local;
        local.expectDialog("DLGPASSWORTABFRAGEVM", [&](gui::DialogWindow& d) {
            auto* combo = d.control<gui::ComboBox>("CMBSTATUS");
            // Nothing is chosen when the dialog opens. An empty status leaves it that way, so such
            // a login goes through the mode the dialog starts in, which is that of the broker.
            EXPECT_EQ(combo->currentItem(), -1);
            if (!status.empty()) combo->chooseItem(combo->findItem(status));
            if (!number.empty()) type(d, "SLEVERMITTNR", number);
            type(d, "SLEPASSWORT1", password);
            expectMasked(d);
            click(d, "PSHOK");
        });
        // Without a failure text no message box is expected, so a login meant to succeed must not
        // show one.
        if (failure != nullptr) local.expectBox(BoxAnswer::Ok, failure);
        DLGPASSWORTABFRAGEVM dialog(nullptr);
        dialog.show();
        return dialog.RESULT();
    }

    static constexpr const char* kBrokerFailure =
        "Die von Ihnen eingegebene Vermittler-Nr. \r\nund/oder das Passwort sind nicht korrekt!";
};

TEST_F(BrokerLogin, ComboOffersBothStatusesSortedAndStartsInBrokerMode) {
    // The dialog is created but not shown, so its controls can be examined directly and no script
    // is needed.
    DLGPASSWORTABFRAGEVM dialog(nullptr);
    auto* combo = dialog.control<gui::ComboBox>("CMBSTATUS");
    ASSERT_EQ(combo->itemCount(), 2);
    EXPECT_EQ(combo->itemText(0), "Zugang als Vermittler");
    EXPECT_EQ(combo->itemText(1), "Zugang mit Masterberechtigung");
    // Before a choice the kind must merely differ from 1, the value for master access; after
    // choosing the broker entry it has to be exactly 0.
    EXPECT_NE(dialog.accessKind(), 1);
    EXPECT_FALSE(enabled(dialog, "PSHOK"));
    type(dialog, "SLEPASSWORT1", "x");
    EXPECT_FALSE(enabled(dialog, "PSHOK"));  // broker mode needs the number too
    type(dialog, "SLEVERMITTNR", "V100");
    EXPECT_TRUE(enabled(dialog, "PSHOK"));
    // Master access needs no broker number, so its field is disabled, the first line of text is
    // hidden and the second asks for the master password. Choosing the broker entry afterwards
    // must undo all three.
    combo->chooseItem(combo->findItem("Zugang mit Masterberechtigung"));
    EXPECT_EQ(dialog.accessKind(), 1);
    EXPECT_FALSE(dialog.control("TXTMELDUNGVERMITTLER1")->isVisible());
    EXPECT_EQ(dialog.control("TXTMELDUNGVERMITTLER2")->text(),
              "Bitte geben Sie Ihr Masterpasswort ein:");
    EXPECT_FALSE(enabled(dialog, "SLEVERMITTNR"));
    combo->chooseItem(combo->findItem("Zugang als Vermittler"));
    EXPECT_EQ(dialog.accessKind(), 0);
    EXPECT_TRUE(dialog.control("TXTMELDUNGVERMITTLER1")->isVisible());
    EXPECT_EQ(dialog.control("TXTMELDUNGVERMITTLER2")->text(),
              "das Ihnen zugeteilte Passwort ein:");
    EXPECT_TRUE(enabled(dialog, "SLEVERMITTNR"));
}

TEST_F(BrokerLogin, BrokerNumberAndPasswordMustBelongTogether) {
    struct Case {
        const char* number;
        const char* password;
        bool granted;
    };
    // Number and password have to match within one record. For V200 the search must go on after
    // the first record, whose password is "zweiter", to find "dritter" in the next. V300 shows
    // that a blank stored password does not accept whatever is typed.
    const Case cases[] = {
        {"V100", "erster", true},   {"v100", "ERSTER ", true},  // case-insensitive
        {"V200", "dritter", true},                              // second record of one number
        {"V100", "zweiter", false},                             // another broker's password
        {"V400", "erster", false},  {"V300", "x", false},       // unknown; blank PW
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + "/" + c.password);
        // Both values are reset in each round. Otherwise a refused login could show what an
        // earlier granted one left behind, and the check for "vorher" would prove nothing.
        ZUGANGSSTATUS = "vorher";
        GETSETGLOBAL("VERMITTLERADRESSE", "vorher");
        const int result = login("", c.number, c.password, c.granted ? nullptr : kBrokerFailure);
        EXPECT_EQ(result, c.granted ? 1 : 2);
        EXPECT_EQ(ZUGANGSSTATUS, c.granted ? "Vermittler" : "vorher");
        // A granted login keeps the number in normal form and not as typed: for "v100" the global
        // becomes V100. After a refusal the marker is still there.
        EXPECT_EQ(GETSETGLOBAL("VERMITTLERADRESSE").asString(),
                  c.granted ? shell::passwordNormalForm(c.number) : "vorher");
    }
}

TEST_F(BrokerLogin, MasterLoginSetsTheRoleAndLeavesTheBrokerAlone) {
    // The refused attempt comes first, while the role is still empty, so the check after it shows
    // that a wrong master password sets none.
    EXPECT_EQ(login("Zugang mit Masterberechtigung", "", "falsch",
                    "Das von Ihnen eingegebene Masterpasswort ist nicht korrekt!"),
              2);
    EXPECT_TRUE(ZUGANGSSTATUS.empty());
    EXPECT_EQ(login("Zugang mit Masterberechtigung", "", "master"), 1);
    EXPECT_EQ(ZUGANGSSTATUS, "Master");
    // The marker from SetUp is still in place after the successful login: master access sets the
    // role but names no broker.
    EXPECT_EQ(GETSETGLOBAL("VERMITTLERADRESSE").asString(), "vorher");
}

}  // namespace
