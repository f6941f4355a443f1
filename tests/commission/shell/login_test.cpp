// The login and logoff over the user table, the rules of a new password, and the two dialogs
// driven through the modal script.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commission/shell/tablesscrambler.h"
#include "commission/shell/logindialogs.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/logintables.h"
#include "commission/shell/usersrules.h"
#include "framework/globalstore.h"
#include "framework/serviceregistry.h"
#include "logintest.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/singlelineedit.h"
#include "tests/support/press.h"
#include "tests/support/screenshot.h"

namespace {

using gui::BoxAnswer;
using logintest::LoginTest;
using logintest::UserRow;
using prov::LoginOutcome;

// Fixture helpers that read and write the UserPW column through a server of their own. The checks
// therefore see what really stands in the table and not what the login reported. They open the
// table shared, so they also work while a test holds it open shared or has a row locked.
class Login : public LoginTest {
protected:
    // The password field of a user row as stored.
    std::string fieldRaw(std::uint32_t record) const {
        dbf::DbServer server;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a string.
        EXPECT_TRUE(server.open(users(), true));
        server.goTo(record);
        std::string raw = server.fieldGetRaw("UserPW");
        server.close();
        return raw;
    }
    std::string storedPassword(std::uint32_t record) const {
        dbf::DbServer server;
        EXPECT_TRUE(server.open(users(), true));
        server.goTo(record);
        // Unscrambles the field, so tests can compare with the password as it was typed. fieldRaw
        // leaves the scrambled bytes as they are.
        std::string plain = prov::plainFieldGet(server, "UserPW");
        server.close();
        return plain;
    }
    // Writes a password into a row as the program stores it.
    void storePassword(std::uint32_t record, std::string_view plain) const {
        dbf::DbServer server;
        // A failed assertion leaves this helper alone and the calling test runs on, so look here
        // first when a later password check fails unexpectedly.
        ASSERT_TRUE(server.open(users(), true));
        server.goTo(record);
        prov::scrambledFieldPut(server, "UserPW", plain);
        server.close();
    }
};

// A new-password answer for ANMELDEN: counts the questions and answers with `choice`.
struct NewPasswordAnswer {
    // No value stands for leaving the new-password dialog without choosing.
    std::optional<std::string> choice;
    int asked = 0;
    // Holds the flag of the latest question: true when the login cannot go on without a new
    // password.
    bool required = false;
    prov::NewPasswordAsk ask() {
        // The callback writes its counts back through `this`, so the answer object has to outlive
        // the ANMELDEN call it is handed to.
        return [this](bool mustChoose) {
            ++asked;
            required = mustChoose;
            return choice;
        };
    }
};

// Setting the text counts as typing: the tests rely on the dialog enabling or disabling PSHOK as a
// result.
void type(gui::DialogWindow& d, const char* field, const std::string& text) {
    d.control(field)->setText(text);
}

using testsupport::press;

// The new-password dialog answered with the same password twice and "&OK".
std::function<void(gui::DialogWindow&)> choosing(const std::string& password) {
    // The password is captured by value, since the script runs this function later, when the
    // caller's string may already be gone.
    return [password](gui::DialogWindow& d) {
        type(d, "SLEPW1", password);
        type(d, "SLEPW2", password);
        press(d, "PSHOK");
    };
}

// Covers the administrator's row, record 1, which starts without a password. Unlike other users he
// is not let in until he has chosen one, and a refusal must leave the globals and the Angemeldet
// flag as they were.
TEST_F(Login, TheAdministratorChoosesAPasswordAtTheFirstLoginAndCannotKeepAnEmptyOne) {
    // One entry put in beforehand makes a change to the list visible: its size must still be 1
    // after the administrator's login.
    prov::RECHTELISTE.push_back({rt::Symbol("STAMMKONTO"), {true, true, true, true, true}});
    // Leaving the new-password dialog leaves him logged out.
    NewPasswordAnswer leave;
    // The blanks behind the name and the password made of blanks check that both are trimmed
    // before the comparison.
    EXPECT_EQ(prov::ANMELDEN(data(), "admin ", "  ", leave.ask()).outcome,
              LoginOutcome::PasswordRequired);
    EXPECT_EQ(leave.asked, 1);
    EXPECT_TRUE(leave.required);
    EXPECT_FALSE(prov::ISTADMINISTRATOR);
    EXPECT_TRUE(GETGLOBAL("USERNAME").isNil());
    EXPECT_FALSE(field(users(), 1, "Angemeldet").asLogic());
    // Without a callback there is nobody to ask, and the outcome is the same as when the question
    // is left unanswered.
    EXPECT_EQ(prov::ANMELDEN(data(), "ADMIN", "").outcome, LoginOutcome::PasswordRequired);

    NewPasswordAnswer choose{std::string("Anfang-1")};
    const prov::LoginResult result = prov::ANMELDEN(data(), "admin ", "  ", choose.ask());
    EXPECT_EQ(result.outcome, LoginOutcome::LoggedIn);
    EXPECT_TRUE(result.administrator);
    EXPECT_TRUE(result.passwordChosen);
    EXPECT_TRUE(prov::ISTADMINISTRATOR);
    EXPECT_EQ(GETGLOBAL("USERNAME").asString(), "ADMIN");
    EXPECT_EQ(GETGLOBAL("USERRECORD").asNumber(), 1.0);
    EXPECT_EQ(field(users(), 1, "Angemeldet").asLogic(), true);
    EXPECT_EQ(storedPassword(1), "Anfang-1");
    EXPECT_EQ(prov::RECHTELISTE.size(), 1u);  // no rights are loaded for the administrator

    // From now on the empty password no longer opens the program, and no dialog is shown.
    NewPasswordAnswer none;
    // The stored password is compared first, so a wrong one is refused before the question of a
    // new password can come up.
    EXPECT_EQ(prov::ANMELDEN(data(), "admin", "", none.ask()).outcome, LoginOutcome::WrongPassword);
    EXPECT_EQ(prov::ANMELDEN(data(), "Admin", "Anfang-1", none.ask()).outcome,
              LoginOutcome::LoggedIn);
    EXPECT_EQ(none.asked, 0);
}

// The same rule as above, driven through the windows: leaving the new-password dialog brings a
// message and returns to the open login dialog, where the next press of PSHOK asks again.
TEST_F(Login, TheAdministratorIsAskedThroughTheDialogUntilHeChoosesAPassword) {
    gui::test::ModalScript script;
    // The expectations are met in the order in which windows appear, nested ones included. The
    // first PSHOK opens DLGPASSWORT2, which is cancelled, and then the box; only then does the
    // first function go on to isEnded(). Its second PSHOK opens the DLGPASSWORT2 that is answered
    // with a password.
    script
        .expectDialog("DLGPASSWORT",
                      [](gui::DialogWindow& d) {
                          type(d, "SLEUSERNAME", "Admin");
                          EXPECT_TRUE(testsupport::screenshot(d, "commission_login"));
                          press(d, "PSHOK");
                          EXPECT_FALSE(d.isEnded());
                          press(d, "PSHOK");
                      })
        .expectDialog("DLGPASSWORT2", [](gui::DialogWindow& d) { press(d, "PSHABBRUCH"); })
        .expectBox(BoxAnswer::Ok, "keine Anmeldung möglich.")
        .expectDialog("DLGPASSWORT2", choosing("Kanzlei-7"));
    prov::DLGPASSWORT dialog(nullptr, data());
    dialog.show();
    // RESULT is 1 after a login, 2 after PSHABBRUCH and 0 when the window is closed; the tests
    // further down check the other two.
    EXPECT_EQ(dialog.RESULT(), 1);
    EXPECT_TRUE(prov::ISTADMINISTRATOR);
    EXPECT_EQ(storedPassword(1), "Kanzlei-7");
}

// Follows an ordinary user from login to logoff: the name is found in any case, the rights are
// loaded by user number, and the globals take the name as the table spells it, not as it was
// typed.
TEST_F(Login, AUserLogsInWithTheNameInAnyCaseAndGetsTheRights) {
    const auto record = addUser({"47214", "Maier", "Geheim"});
    // The flags stand in the order of the table's columns, FR first and FW second, which is why FR
    // is granted below and FW is not.
    addRights("47214", "STAMMKONTO", {true, false, false, false, false});
    // Set to true on purpose, so that the false expected after the login proves that it was reset.
    prov::ISTADMINISTRATOR = true;  // the administrator logged in before

    EXPECT_EQ(prov::ANMELDEN(data(), "MAIER", " Geheim ").outcome, LoginOutcome::LoggedIn);
    EXPECT_FALSE(prov::ISTADMINISTRATOR);
    EXPECT_EQ(GETGLOBAL("USERNAME").asString(), "Maier");
    EXPECT_EQ(GETGLOBAL("USERRECORD").asNumber(), double(record));
    EXPECT_TRUE(prov::CHECKRECHTE("STAMMKONTO", "FR"));
    EXPECT_FALSE(prov::CHECKRECHTE("STAMMKONTO", "FW"));

    // The logoff clears the Angemeldet flag in the user's row and reports true because this run
    // had logged the user in.
    EXPECT_TRUE(prov::ABMELDEN(data()));
    EXPECT_FALSE(field(users(), record, "Angemeldet").asLogic());
    // The logoff keeps what the login set.
    EXPECT_TRUE(prov::CHECKRECHTE("STAMMKONTO", "FR"));
    EXPECT_EQ(GETGLOBAL("USERNAME").asString(), "Maier");
}

// Runs the refusals one after another on the same tables, so anything a failed attempt left behind
// would also show in the cases after it.
TEST_F(Login, FailedLoginsChangeNothing) {
    addUser({"47214", "Maier", "Geheim"});
    struct Case {
        const char* name;
        const char* password;
        LoginOutcome outcome;
    };
    // An unknown name and a wrong password are told apart. The ADMIN case is a wrong password
    // because that row has none yet, so "x" cannot match.
    const Case cases[] = {
        {"Müller", "", LoginOutcome::UnknownName},
        {"  ", "", LoginOutcome::UnknownName},
        {"Maier", "geheim1", LoginOutcome::WrongPassword},
        {"Maier", "", LoginOutcome::WrongPassword},
        {"ADMIN", "x", LoginOutcome::WrongPassword},
        {"Maier", "geheim", LoginOutcome::WrongPassword},
        // Beginnings of names are no names.
        {"Mai", "Geheim", LoginOutcome::UnknownName},
        {"a", "", LoginOutcome::UnknownName},
        {"Maierhofer", "Geheim", LoginOutcome::UnknownName},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(prov::ANMELDEN(data(), c.name, c.password).outcome, c.outcome) << c.name;
        EXPECT_FALSE(prov::ISTADMINISTRATOR);
        EXPECT_TRUE(GETGLOBAL("USERNAME").isNil());
        EXPECT_FALSE(prov::CHECKRECHTE("STAMMKONTO", "FR"));
    }
    // Record 1 is the administrator and record 2 the user added above; neither may be marked as
    // logged in.
    EXPECT_FALSE(field(users(), 1, "Angemeldet").asLogic());
    EXPECT_FALSE(field(users(), 2, "Angemeldet").asLogic());
}

// A password longer than its field (the forms hold the clerk to its width; this is the table's
// own guard): chosen at the login, it is not taken, the change stays due and nobody is logged
// in; typed in the users' administration, nothing of the save is written. Once the scrambled
// password was cut to the field without a word and the user logged in with another one later.
TEST_F(Login, APasswordLongerThanItsFieldChangesNothingAndIsAFaultOfTheProgram) {
    // The fourth value sets PWChange, so the login asks for a new password as soon as the old one
    // has matched.
    const auto record = addUser({"47214", "Maier", "Alt", true});
    std::vector<std::string> faults;
    // Collects the reported faults in a local vector. The hook is global and refers to that
    // vector, so it has to be taken out again before the test ends.
    dbf::dbSettings().programFault = [&faults](const std::string& what) { faults.push_back(what); };
    // Sixteen characters, one more than the 15 that UserPW holds.
    const std::string tooLong = "Sechzehn-Zeichen";
    NewPasswordAnswer choose{tooLong};
    // The old password is right, so the login gets as far as storing the new one and fails there
    // with NotSaved.
    EXPECT_EQ(prov::ANMELDEN(data(), "maier", "Alt", choose.ask()).outcome, LoginOutcome::NotSaved);
    EXPECT_EQ(storedPassword(record), "Alt");
    EXPECT_TRUE(field(users(), record, "PWChange").asLogic());
    EXPECT_FALSE(field(users(), record, "Angemeldet").asLogic());

    dbf::DbServer table;
    ASSERT_TRUE(table.open(users(), true));
    ASSERT_TRUE(table.goTo(record));
    // Reads the row into a record and changes two of its fields, one acceptable and one too long.
    // The empty VName checked at the end shows that the good field was not written alone.
    prov::ANWENDERDATEN typed = prov::ANWENDEREINLESEN(table);
    typed.vname = "Eva";
    typed.passwort = tooLong;
    EXPECT_FALSE(prov::ANWENDERSPEICHERN(table, typed, false));
    table.close();
    dbf::dbSettings().programFault = nullptr;
    EXPECT_EQ(storedPassword(record), "Alt");
    EXPECT_EQ(field(users(), record, "VName").asString(), "");
    // One fault from the login and one from the save: a refused password is reported once for each
    // attempt.
    EXPECT_EQ(faults.size(), 2u);
}

// Names that begin alike or differ only in case sit side by side in the upper-case index, so a
// lookup that stopped at the first similar key would pick the wrong row. The distinct passwords
// show which row was really used.
TEST_F(Login, OnlyTheWholeNameLogsIn) {
    addUser({"47214", "Mayer", "eins"});
    addUser({"47215", "maier", "zwei"});
    addUser({"47216", "Maier", "drei"});  // the same name: cannot log in by it
    addUser({"47217", "Ma", "vier"});
    // "ma" is the whole name of the fourth user, whose password is "vier". The password "zwei"
    // belongs to a longer name beginning with the same letters and must not open it.
    EXPECT_EQ(prov::ANMELDEN(data(), "ma", "zwei").outcome, LoginOutcome::WrongPassword);
    EXPECT_EQ(prov::ANMELDEN(data(), " ma ", "vier").outcome, LoginOutcome::LoggedIn);
    EXPECT_EQ(GETGLOBAL("USERNAME").asString(), "Ma");
    EXPECT_EQ(prov::ANMELDEN(data(), "MAIER", "zwei").outcome, LoginOutcome::LoggedIn);
    EXPECT_EQ(GETGLOBAL("USERNAME").asString(), "maier");
    // Case does not count in the lookup, so the earlier row of the same name is found, whose
    // password is "zwei". The typed spelling matching the later row exactly does not help.
    EXPECT_EQ(prov::ANMELDEN(data(), "Maier", "drei").outcome, LoginOutcome::WrongPassword);
    // No row has this whole name, so the outcome is UnknownName although a longer name begins with
    // it.
    EXPECT_EQ(prov::ANMELDEN(data(), "MAY", "eins").outcome, LoginOutcome::UnknownName);
    EXPECT_EQ(prov::ANMELDEN(data(), "mayer", "eins").outcome, LoginOutcome::LoggedIn);
}

// The letter case of a password counts, umlauts included; a password the earlier program kept
// in upper case still takes any case until a new one is chosen. A character that scrambles to
// a blank at the start of a password must not shift the rest of it.
TEST_F(Login, PasswordsCompareAsTypedExceptTheOldUpperCaseOnes) {
    struct Case {
        const char* stored;
        const char* typed;
        bool match;
    };
    // The stored password decides how strict the comparison is. "ÄRGER" has no lower-case letter
    // and so counts as an old one that takes "ärger"; "Ärger" has some, so "ÄRGER" is refused.
    // Accents still count: "Ulme" is not "Úlme".
    const Case cases[] = {
        {"Ärger", "Ärger", true},
        {"Ärger", "ärger", false},
        {"Ärger", "ÄRGER", false},
        {"ÄRGER", "ärger", true},
        {"ÄRGER", "Ärger", true},
        {"GEHEIM", "geheim", true},
        {"Geheim", "GEHEIM", false},
        {"Úlme", "Úlme", true},
        {"Úlme", "Ulme", false},
        {"1234", "1234", true},
        {"", "", true},
        {"", "x", false},
        {"Straße", "Straße", true},
        {"Straße", "STRASSE", false},
    };
    for (const Case& c : cases) {
        // Record 1 is overwritten in each round, so the cases do not depend on one another.
        storePassword(1, c.stored);
        // The comparison gets the field as stored, leading blanks included. In Latin-1 the Ú is
        // 0xDA and scrambles to 0x20 in first place, so trimming the front of the raw field would
        // lose a character.
        EXPECT_EQ(prov::detail::passwordMatches(fieldRaw(1), c.typed), c.match)
            << c.stored << " / " << c.typed;
    }
    // The same rule once more through the whole login, not just through the comparison function.
    const auto record = addUser({"47214", "Maier", "Ärger"});
    EXPECT_EQ(storedPassword(record), "Ärger");
    EXPECT_EQ(prov::ANMELDEN(data(), "Maier", "Ärger").outcome, LoginOutcome::LoggedIn);
    EXPECT_EQ(prov::ANMELDEN(data(), "Maier", "ärger").outcome, LoginOutcome::WrongPassword);
}

// A logoff may clear the flag only for a login made by this run and not yet ended. The USERRECORD
// global alone is not enough proof, since it can be set without a login and stays after a logoff.
TEST_F(Login, TheLogoffWithoutALoginTouchesNothing) {
    // The last value sets Angemeldet, as if the user were logged in at another workstation.
    const auto record = addUser({"47214", "Maier", "Geheim", false, true});
    EXPECT_FALSE(prov::ABMELDEN(data()));
    // The table has two rows, so 99 points behind its end; the logoff must cope with that and
    // report false.
    ADDGLOBAL("USERRECORD", rt::Value(99.0));
    EXPECT_FALSE(prov::ABMELDEN(data()));
    // A record number without a login of this run: the user logged in elsewhere stays so.
    ADDGLOBAL("USERRECORD", rt::Value(double(record)));
    EXPECT_FALSE(prov::ABMELDEN(data()));
    EXPECT_TRUE(field(users(), record, "Angemeldet").asLogic());
    // The administrator and the added user: the refused logoffs have neither added nor deleted a
    // row.
    EXPECT_EQ(liveRows(users()), 2);

    // Logged in and off here; then another workstation logs the same user in. A second
    // logoff here must not take that login away.
    ASSERT_EQ(prov::ANMELDEN(data(), "maier", "Geheim").outcome, LoginOutcome::LoggedIn);
    EXPECT_TRUE(prov::ABMELDEN(data()));
    EXPECT_FALSE(field(users(), record, "Angemeldet").asLogic());
    {
        dbf::DbServer other;
        ASSERT_TRUE(other.open(users(), true));
        other.goTo(record);
        other.fieldPut("Angemeldet", rt::Value(true));
        other.close();
    }
    // The first logoff has used up this run's login, so the flag set by the other server stays.
    EXPECT_FALSE(prov::ABMELDEN(data()));
    EXPECT_TRUE(field(users(), record, "Angemeldet").asLogic());
}

// The row of the user is locked by another workstation (its user administration edits it):
// the login says so and writes nothing; once the lock is gone the chosen password arrives.
TEST_F(Login, ALoginOnALockedRowSaysSoAndKeepsNothingHalfDone) {
    // A user without a password whose change is due, so the login has both a new password and the
    // Angemeldet flag to write into the locked row.
    const auto record = addUser({"47214", "Maier", "", true});
    dbf::DbServer other;
    ASSERT_TRUE(other.open(users(), true));
    // Only this one row is locked and the table is open shared, so the login can still open it and
    // find the user. It is the writing that fails.
    ASSERT_TRUE(other.rlock(record));
    const auto choose = choosing("Winter25");
    gui::test::ModalScript script;
    // PSHOK asks for the new password first and then shows the box that it could not be saved.
    // Control returns to the login dialog, which is still open and is left with PSHABBRUCH.
    script
        .expectDialog("DLGPASSWORT",
                      [](gui::DialogWindow& d) {
                          type(d, "SLEUSERNAME", "maier");
                          press(d, "PSHOK");
                          EXPECT_FALSE(d.isEnded());
                          press(d, "PSHABBRUCH");
                      })
        .expectDialog("DLGPASSWORT2", choose)
        .expectBox(BoxAnswer::Ok, "konnten daher nicht gespeichert werden");
    prov::DLGPASSWORT first(nullptr, data());
    first.show();
    EXPECT_EQ(first.RESULT(), 2);
    EXPECT_FALSE(field(users(), record, "Angemeldet").asLogic());
    // The change stays due and the old password stays in place, so the next login asks again.
    EXPECT_TRUE(field(users(), record, "PWChange").asLogic());
    EXPECT_EQ(storedPassword(record), "");
    EXPECT_TRUE(GETGLOBAL("USERNAME").isNil());

    // Closing the server also releases its row lock, which clears the way for the second login.
    other.close();
    // The same script takes further expectations after its first ones are used up.
    script
        .expectDialog("DLGPASSWORT",
                      [](gui::DialogWindow& d) {
                          type(d, "SLEUSERNAME", "maier");
                          press(d, "PSHOK");
                      })
        .expectDialog("DLGPASSWORT2", choose);
    prov::DLGPASSWORT second(nullptr, data());
    second.show();
    EXPECT_EQ(second.RESULT(), 1);
    EXPECT_EQ(storedPassword(record), "Winter25");
    EXPECT_FALSE(field(users(), record, "PWChange").asLogic());
}

// Checks the rules on their own, without a dialog: trimmed password and repetition must be equal,
// 4 to 15 characters long, and must not begin with a sequence such as 123 or abc.
TEST_F(Login, NewPasswordRules) {
    // Parts of the messages, enough to tell which rule refused. The line break in the second one
    // is part of the message text.
    const std::string differ = "Passwort und Passwortwiederholung sind unterschiedlich";
    const std::string tooShort = "mindestens\r\naus 4 numerischen";
    const std::string sequence = "Zeichenfolgen wie '123' oder 'abc'";
    struct Case {
        const char* password;
        const char* repetition;
        std::string refusal;  // a part of it; empty: accepted
    };
    // "abc" is refused as too short, so the length is checked before the sequence. "aBc1" shows
    // that case does not matter for a sequence. "xabc" and "2123" pass because the sequence does
    // not stand at the beginning. " ab " counts as two characters once its blanks are gone.
    const Case cases[] = {
        {"Sonne", "Sonne ", ""},
        {"Sonne", "sonne", differ},
        {"Sonne", "Sonnen", differ},
        {"abc", "abc", tooShort},
        {" ab ", "ab", tooShort},
        {"aBc1", "aBc1", sequence},
        {"1234", "1234", sequence},
        {"xabc", "xabc", ""},
        {"bac1", "bac1", ""},
        {"2123", "2123", ""},
        {"1324", "1324", ""},
        {"fünfzehn-Zeich", "fünfzehn-Zeich", ""},
        {"sechzehn-Zeichen", "sechzehn-Zeichen", "höchstens 15 Zeichen"},
    };
    for (const Case& c : cases) {
        const std::string refusal = prov::newPasswordRefusal(c.password, c.repetition);
        if (c.refusal.empty())
            EXPECT_EQ(refusal, "") << c.password;
        else
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.password << ": " << refusal;
    }
}

// --- the dialogs ---------------------------------------------------------------------------------

TEST_F(Login, TheDialogStaysOpenAfterFailuresAndEndsWithOneOnSuccess) {
    addUser({"47214", "Maier", "Geheim"});
    gui::test::ModalScript script;
    script
        .expectDialog("DLGPASSWORT",
                      [](gui::DialogWindow& d) {
                          // The cast gives access to USERNAME and PASSWORT, which the general
                          // dialog type does not offer.
                          auto& login = dynamic_cast<prov::DLGPASSWORT&>(d);
                          EXPECT_EQ(d.caption(), "...Login");
                          EXPECT_FALSE(d.control("PSHOK")->isEnabled());
                          // A name made of blanks counts as no name, so PSHOK stays disabled.
                          type(d, "SLEUSERNAME", "   ");
                          EXPECT_FALSE(d.control("PSHOK")->isEnabled());
                          // Setting the name from the program must enable the button just as
                          // typing does. No user has this name, so the press below brings the
                          // first box.
                          login.USERNAME(rt::Value("Meier"));
                          EXPECT_TRUE(d.control("PSHOK")->isEnabled());
                          EXPECT_TRUE(d.control<gui::SingleLineEdit>("SLEPASSWORT")->isPassword());
                          press(d, "PSHOK");
                          type(d, "SLEUSERNAME", "maier");
                          type(d, "SLEPASSWORT", "falsch");
                          press(d, "PSHOK");
                          EXPECT_FALSE(d.isEnded());
                          // After a refusal the typed password is still in its field, so it can be
                          // corrected.
                          EXPECT_EQ(login.PASSWORT(), "falsch");
                          // Differs from the stored password only in case. That one is not all
                          // upper case, so this attempt fails too and brings the third box.
                          type(d, "SLEPASSWORT", "geheim");
                          press(d, "PSHOK");
                          EXPECT_FALSE(d.isEnded());
                          // The blanks around the password are trimmed, so this attempt logs in
                          // and ends the dialog.
                          type(d, "SLEPASSWORT", " Geheim ");
                          press(d, "PSHOK");
                      })
        .expectBox(BoxAnswer::Ok, "Der von Ihnen eingegebene Username ist nicht korrekt!")
        .expectBox(BoxAnswer::Ok, "Das von Ihnen eingegebenen Passwort ist nicht korrekt!")
        .expectBox(BoxAnswer::Ok, "Das von Ihnen eingegebenen Passwort ist nicht korrekt!");
    prov::DLGPASSWORT dialog(nullptr, data());
    dialog.show();
    EXPECT_EQ(dialog.RESULT(), 1);
    EXPECT_EQ(script.shown()[1].title, "Hinweis");
    EXPECT_TRUE(field(users(), 2, "Angemeldet").asLogic());
}

// A user table held by another program: the dialog says so and stays, and nobody is logged in.
TEST_F(Login, AUserTableHeldElsewhereIsNamedAndTheDialogStays) {
    addUser({"47214", "Maier", "Geheim"});
    dbf::DbServer other;
    // Opened for exclusive use, which keeps the login from opening the table at all.
    ASSERT_TRUE(other.open(users(), /*shared=*/false));
    gui::test::ModalScript script;
    script
        .expectDialog("DLGPASSWORT",
                      [&other](gui::DialogWindow& d) {
                          type(d, "SLEUSERNAME", "Maier");
                          type(d, "SLEPASSWORT", "Geheim");
                          press(d, "PSHOK");
                          EXPECT_FALSE(d.isEnded());
                          other.close();
                          // The second press works without typing again: the failed attempt has
                          // kept both fields.
                          press(d, "PSHOK");
                      })
        .expectBox(BoxAnswer::Ok, "Anwendertabelle ProvUser.dbf kann zurzeit nicht geöffnet");
    prov::DLGPASSWORT dialog(nullptr, data());
    dialog.show();
    EXPECT_EQ(dialog.RESULT(), 1);
    EXPECT_TRUE(field(users(), 2, "Angemeldet").asLogic());
}

// The two ways to leave the login dialog give different results, and neither may leave rights or a
// login flag behind, even after a wrong password.
TEST_F(Login, CancelAndCloseLeaveTheProgramLoggedOut) {
    // runDialog finds the dialog by its name, so it has to be registered before.
    prov::registerLoginServices(data());
    gui::test::ModalScript script;
    script
        .expectDialog("DLGPASSWORT",
                      [](gui::DialogWindow& d) {
                          type(d, "SLEUSERNAME", "Admin");
                          type(d, "SLEPASSWORT", "falsch");
                          press(d, "PSHOK");
                          press(d, "PSHABBRUCH");
                      })
        .expectBox(BoxAnswer::Ok, "Passwort ist nicht korrekt")
        .expectDialog("DLGPASSWORT", [](gui::DialogWindow& d) { d.close(); });
    // Left with PSHABBRUCH after the refused password: 2. The second run is closed by its window
    // and gives 0.
    EXPECT_EQ(fw::runDialog("DLGPASSWORT", nullptr), 2);
    EXPECT_EQ(fw::runDialog("DLGPASSWORT", nullptr), 0);
    EXPECT_FALSE(prov::ISTADMINISTRATOR);
    EXPECT_FALSE(prov::CHECKRECHTE("STAMMKONTO", "FR"));
    EXPECT_FALSE(field(users(), 1, "Angemeldet").asLogic());
}

// An ordinary user may put off the new password and is logged in all the same, unlike the
// administrator. PWChange stays set until a password has been stored.
TEST_F(Login, ANewPasswordIsAskedForUntilOneIsChosen) {
    const auto record = addUser({"47214", "Maier", "", true});
    gui::test::ModalScript script;
    // First login: the user leaves the new-password dialog; still logged in, asked again later.
    script
        .expectDialog("DLGPASSWORT",
                      [](gui::DialogWindow& d) {
                          type(d, "SLEUSERNAME", "maier");
                          press(d, "PSHOK");
                      })
        .expectDialog("DLGPASSWORT2", [](gui::DialogWindow& d) {
            EXPECT_EQ(d.caption(), "...Neues Passwort");
            EXPECT_EQ(d.control("FIXEDTEXT2")->text(), "Dies ist Ihre erste Anmeldung");
            // PSHOK needs text in both fields, so it is still disabled after the first one is
            // filled.
            EXPECT_FALSE(d.control("PSHOK")->isEnabled());
            type(d, "SLEPW1", "neu1");
            EXPECT_FALSE(d.control("PSHOK")->isEnabled());
            press(d, "PSHABBRUCH");
        });
    prov::DLGPASSWORT first(nullptr, data());
    first.show();
    EXPECT_EQ(first.RESULT(), 1);
    // Still due, which is what makes the second login below open DLGPASSWORT2 again.
    EXPECT_TRUE(field(users(), record, "PWChange").asLogic());
    EXPECT_TRUE(field(users(), record, "Angemeldet").asLogic());
    EXPECT_EQ(storedPassword(record), "");

    // Second login: refused twice, then a good password is stored scrambled.
    script
        .expectDialog("DLGPASSWORT",
                      [](gui::DialogWindow& d) {
                          type(d, "SLEUSERNAME", "maier");
                          press(d, "PSHOK");
                      })
        .expectDialog("DLGPASSWORT2",
                      [](gui::DialogWindow& d) {
                          type(d, "SLEPW1", "Sonne");
                          type(d, "SLEPW2", "Mond");
                          // Two different entries are enough to enable the button. The rules are
                          // checked when it is pressed, and a refusal shows its box and leaves the
                          // dialog open.
                          EXPECT_TRUE(d.control("PSHOK")->isEnabled());
                          press(d, "PSHOK");
                          // Long enough and repeated correctly, but it begins with abc, so it
                          // brings the second box.
                          type(d, "SLEPW1", "abcd");
                          type(d, "SLEPW2", "abcd");
                          press(d, "PSHOK");
                          EXPECT_FALSE(d.isEnded());
                          type(d, "SLEPW1", "Sonne7");
                          type(d, "SLEPW2", "Sonne7");
                          press(d, "PSHOK");
                      })
        .expectBox(BoxAnswer::Ok, "Passwort und Passwortwiederholung sind unterschiedlich")
        .expectBox(BoxAnswer::Ok, "Zeichenfolgen wie '123' oder 'abc'");
    prov::DLGPASSWORT second(nullptr, data());
    second.show();
    EXPECT_EQ(second.RESULT(), 1);
    EXPECT_FALSE(field(users(), record, "PWChange").asLogic());
    EXPECT_EQ(storedPassword(record), "Sonne7");
    // The new password has lower-case letters, so case counts. No callback is needed here because
    // the change is no longer due.
    EXPECT_EQ(prov::ANMELDEN(data(), "maier", "sonne7").outcome, LoginOutcome::WrongPassword);
    EXPECT_EQ(prov::ANMELDEN(data(), "maier", "Sonne7").outcome, LoginOutcome::LoggedIn);
}

// Other parts of the program reach the dialogs and routines by name through the registry, so a
// changed name would show here.
TEST_F(Login, TheRoutinesAreRegisteredByName) {
    prov::registerLoginServices(data());
    EXPECT_TRUE(fw::hasDialog("DLGPASSWORT"));
    EXPECT_TRUE(fw::hasWindowClass("DTASTAMMANWENDER"));
    EXPECT_TRUE(fw::hasRoutine("FUNKTIONENEINLESEN"));
    // Without a stored password the administrator would be refused with PasswordRequired, and the
    // logoff below would have no login to end.
    storePassword(1, "Start-99");
    ASSERT_EQ(prov::ANMELDEN(data(), "admin", "Start-99").outcome, LoginOutcome::LoggedIn);
    // The routine is handed a window to run with; a plain one is enough for the logoff.
    gui::Window owner;
    EXPECT_TRUE(fw::runRoutine("ABMELDEN", owner));
    EXPECT_FALSE(field(users(), 1, "Angemeldet").asLogic());
}

}  // namespace
