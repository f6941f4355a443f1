// The login and logoff over the user table, the rules of a new password, and the two dialogs
// driven through the modal script.

#include <gtest/gtest.h>

#include "commission/shell/tablesscrambler.h"
#include "commission/shell/logindialogs.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/logintables.h"
#include "framework/globalstore.h"
#include "framework/serviceregistry.h"
#include "logintest.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/singlelineedit.h"
#include "tests/support/press.h"

namespace {

using gui::BoxAnswer;
using logintest::LoginTest;
using logintest::UserRow;
using prov::LoginOutcome;

class Login : public LoginTest {
protected:
    std::string storedPassword(std::uint32_t record) const {
        dbf::DbServer server;
        EXPECT_TRUE(server.open(users(), true));
        server.goTo(record);
        std::string plain = prov::plainFieldGet(server, "UserPW");
        server.close();
        return plain;
    }
};

void type(gui::DialogWindow& d, const char* field, const std::string& text) {
    d.control(field)->setText(text);
}

using testsupport::press;

TEST_F(Login, TheAdministratorOfANewTableLogsInWithoutPasswordInAnyCase) {
    prov::RECHTELISTE.push_back({rt::Symbol("STAMMKONTO"), {true, true, true, true, true}});
    const prov::LoginResult result = prov::ANMELDEN(data(), "admin ", "  ");
    EXPECT_EQ(result.outcome, LoginOutcome::LoggedIn);
    EXPECT_TRUE(result.administrator);
    EXPECT_TRUE(prov::ISTADMINISTRATOR);
    EXPECT_EQ(GETGLOBAL("USERNAME").asString(), "ADMIN");
    EXPECT_EQ(GETGLOBAL("USERRECORD").asNumber(), 1.0);
    EXPECT_EQ(field(users(), 1, "Angemeldet").asLogic(), true);
    EXPECT_EQ(prov::RECHTELISTE.size(), 1u);  // no rights are loaded for the administrator
}

TEST_F(Login, AUserLogsInWithThePasswordInAnyCaseAndGetsTheRights) {
    const auto record = addUser({"47214", "Maier", "Geheim"});
    addRights("47214", "STAMMKONTO", {true, false, false, false, false});
    prov::ISTADMINISTRATOR = true;  // the administrator logged in before

    EXPECT_EQ(prov::ANMELDEN(data(), "MAIER", "geheim").outcome, LoginOutcome::LoggedIn);
    EXPECT_FALSE(prov::ISTADMINISTRATOR);
    EXPECT_EQ(GETGLOBAL("USERNAME").asString(), "Maier");
    EXPECT_EQ(GETGLOBAL("USERRECORD").asNumber(), double(record));
    EXPECT_TRUE(prov::CHECKRECHTE("STAMMKONTO", "FR"));
    EXPECT_FALSE(prov::CHECKRECHTE("STAMMKONTO", "FW"));

    EXPECT_TRUE(prov::ABMELDEN(data()));
    EXPECT_FALSE(field(users(), record, "Angemeldet").asLogic());
    // The logoff keeps what the login set.
    EXPECT_TRUE(prov::CHECKRECHTE("STAMMKONTO", "FR"));
    EXPECT_EQ(GETGLOBAL("USERNAME").asString(), "Maier");
}

TEST_F(Login, FailedLoginsChangeNothing) {
    addUser({"47214", "Maier", "Geheim"});
    struct Case {
        const char* name;
        const char* password;
        LoginOutcome outcome;
    };
    const Case cases[] = {
        {"Müller", "", LoginOutcome::UnknownName},
        {"  ", "", LoginOutcome::UnknownName},
        {"Maier", "geheim1", LoginOutcome::WrongPassword},
        {"Maier", "", LoginOutcome::WrongPassword},
        {"ADMIN", "x", LoginOutcome::WrongPassword},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(prov::ANMELDEN(data(), c.name, c.password).outcome, c.outcome) << c.name;
        EXPECT_FALSE(prov::ISTADMINISTRATOR);
        EXPECT_TRUE(GETGLOBAL("USERNAME").isNil());
        EXPECT_FALSE(prov::CHECKRECHTE("STAMMKONTO", "FR"));
    }
    EXPECT_FALSE(field(users(), 1, "Angemeldet").asLogic());
    EXPECT_FALSE(field(users(), 2, "Angemeldet").asLogic());
}

TEST_F(Login, TheBeginningOfANameFindsTheFirstSuchUserInNameOrder) {
    addUser({"47214", "Mayer", "eins"});
    addUser({"47215", "maier", "zwei"});
    addUser({"47216", "Maier", "drei"});  // the same name: cannot log in by it
    EXPECT_EQ(prov::ANMELDEN(data(), "ma", "zwei").outcome, LoginOutcome::LoggedIn);
    EXPECT_EQ(GETGLOBAL("USERNAME").asString(), "maier");
    EXPECT_EQ(prov::ANMELDEN(data(), "Maier", "drei").outcome, LoginOutcome::WrongPassword);
    EXPECT_EQ(prov::ANMELDEN(data(), "MAY", "eins").outcome, LoginOutcome::LoggedIn);
}

// A character beyond ASCII scrambles into a plain letter; upper-casing the scrambled text before
// descrambling it would change that letter, and such a password could never log in again.
TEST_F(Login, APasswordWithUmlautsStillMatches) {
    addUser({"47214", "Maier", "Ärger"});
    EXPECT_EQ(storedPassword(2), "ÄRGER");
    EXPECT_EQ(prov::ANMELDEN(data(), "Maier", "ärger").outcome, LoginOutcome::LoggedIn);
}

TEST_F(Login, TheLogoffWithoutALoginTouchesNothing) {
    EXPECT_FALSE(prov::ABMELDEN(data()));
    ADDGLOBAL("USERRECORD", rt::Value(99.0));
    EXPECT_FALSE(prov::ABMELDEN(data()));
    EXPECT_EQ(liveRows(users()), 1);
}

TEST_F(Login, NewPasswordRules) {
    const std::string differ = "Passwort und Passwortwiederholung sind unterschiedlich";
    const std::string tooShort = "mindestens\r\naus 4 numerischen";
    const std::string sequence = "Zeichenfolgen wie '123' oder 'abc'";
    struct Case {
        const char* password;
        const char* repetition;
        std::string refusal;  // a part of it; empty: accepted
    };
    const Case cases[] = {
        {"Sonne", "sonne ", ""},  {"Sonne", "Sonnen", differ}, {"abc", "abc", tooShort},
        {" ab ", "ab", tooShort}, {"aBc1", "ABC1", sequence},  {"1234", "1234", sequence},
        {"xabc", "xabc", ""},     {"bac1", "bac1", ""},        {"2123", "2123", ""},
        {"1324", "1324", ""},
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
                          auto& login = dynamic_cast<prov::DLGPASSWORT&>(d);
                          EXPECT_EQ(d.caption(), "...Login");
                          EXPECT_FALSE(d.control("PSHOK")->isEnabled());
                          type(d, "SLEUSERNAME", "   ");
                          EXPECT_FALSE(d.control("PSHOK")->isEnabled());
                          login.USERNAME(rt::Value("Meier"));
                          EXPECT_TRUE(d.control("PSHOK")->isEnabled());
                          EXPECT_TRUE(d.control<gui::SingleLineEdit>("SLEPASSWORT")->isPassword());
                          press(d, "PSHOK");
                          type(d, "SLEUSERNAME", "maier");
                          type(d, "SLEPASSWORT", "falsch");
                          press(d, "PSHOK");
                          EXPECT_FALSE(d.isEnded());
                          EXPECT_EQ(login.PASSWORT(), "falsch");
                          type(d, "SLEPASSWORT", " geheim ");
                          press(d, "PSHOK");
                      })
        .expectBox(BoxAnswer::Ok, "Der von Ihnen eingegebene Username ist nicht korrekt!")
        .expectBox(BoxAnswer::Ok, "Das von Ihnen eingegebenen Passwort ist nicht korrekt!");
    prov::DLGPASSWORT dialog(nullptr, data());
    dialog.show();
    EXPECT_EQ(dialog.RESULT(), 1);
    EXPECT_EQ(script.shown()[1].title, "Hinweis");
    EXPECT_TRUE(field(users(), 2, "Angemeldet").asLogic());
}

TEST_F(Login, CancelAndCloseLeaveTheProgramLoggedOut) {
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
    EXPECT_EQ(fw::runDialog("DLGPASSWORT", nullptr), 2);
    EXPECT_EQ(fw::runDialog("DLGPASSWORT", nullptr), 0);
    EXPECT_FALSE(prov::ISTADMINISTRATOR);
    EXPECT_FALSE(prov::CHECKRECHTE("STAMMKONTO", "FR"));
    EXPECT_FALSE(field(users(), 1, "Angemeldet").asLogic());
}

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
            EXPECT_FALSE(d.control("PSHOK")->isEnabled());
            type(d, "SLEPW1", "neu1");
            EXPECT_FALSE(d.control("PSHOK")->isEnabled());
            press(d, "PSHABBRUCH");
        });
    prov::DLGPASSWORT first(nullptr, data());
    first.show();
    EXPECT_EQ(first.RESULT(), 1);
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
                          EXPECT_TRUE(d.control("PSHOK")->isEnabled());
                          press(d, "PSHOK");
                          type(d, "SLEPW1", "abcd");
                          type(d, "SLEPW2", "ABCD");
                          press(d, "PSHOK");
                          EXPECT_FALSE(d.isEnded());
                          type(d, "SLEPW1", "Sonne7");
                          type(d, "SLEPW2", "SONNE7");
                          press(d, "PSHOK");
                      })
        .expectBox(BoxAnswer::Ok, "Passwort und Passwortwiederholung sind unterschiedlich")
        .expectBox(BoxAnswer::Ok, "Zeichenfolgen wie '123' oder 'abc'");
    prov::DLGPASSWORT second(nullptr, data());
    second.show();
    EXPECT_EQ(second.RESULT(), 1);
    EXPECT_FALSE(field(users(), record, "PWChange").asLogic());
    EXPECT_EQ(storedPassword(record), "SONNE7");
    EXPECT_EQ(prov::ANMELDEN(data(), "maier", "sonne7").outcome, LoginOutcome::LoggedIn);
}

TEST_F(Login, TheRoutinesAreRegisteredByName) {
    prov::registerLoginServices(data());
    EXPECT_TRUE(fw::hasDialog("DLGPASSWORT"));
    EXPECT_TRUE(fw::hasWindowClass("DTASTAMMANWENDER"));
    EXPECT_TRUE(fw::hasRoutine("FUNKTIONENEINLESEN"));
    ASSERT_EQ(prov::ANMELDEN(data(), "admin", "").outcome, LoginOutcome::LoggedIn);
    gui::Window owner;
    EXPECT_TRUE(fw::runRoutine("ABMELDEN", owner));
    EXPECT_FALSE(field(users(), 1, "Angemeldet").asLogic());
}

}  // namespace
