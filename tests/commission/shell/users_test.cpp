// The user administration: its rules over the tables, and the list window with its dialog over
// real tables, driven through the modal script.

#include <QAbstractItemModel>
#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

#include <filesystem>

#include <gtest/gtest.h>

#include "commission/shell/tablesscrambler.h"
#include "commission/shell/logindialogs.h"
#include "commission/shell/loginforms.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/logintables.h"
#include "commission/shell/dlgstammanwender.h"
#include "commission/shell/usersforms.h"
#include "commission/shell/usersrules.h"
#include "commission/shell/dtastammanwender.h"
#include "framework/commission/fwctlstartup.h"
#include "framework/changegroups.h"
#include "framework/commission/fwwincontrols.h"
#include "framework/editclasses.h"
#include "framework/globalstore.h"
#include "framework/serviceregistry.h"
#include "framework/slestandard.h"
#include "logintest.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/grid/browser.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/os/files.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"
#include "tests/support/childprocesses.h"
#include "tests/support/formcheck.h"
#include "tests/support/gateheld.h"
#include "tests/support/fulldisk.h"
#include "tests/support/killedsave.h"
#include "tests/support/press.h"
#include "tests/support/screenshot.h"
#include "tests/support/typing.h"

namespace {

using gui::BoxAnswer;
namespace fs = std::filesystem;
using logintest::LoginTest;
using logintest::UserRow;

class Users : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        fw::registerEditClasses();
        ADDGLOBAL("USERNAME", rt::Value("PRUEFER"));
    }

    // The plain area keys of a user's rights rows, in record order.
    std::vector<std::string> areasOf(const std::string& userNr) const {
        dbf::DbServer server;
        EXPECT_TRUE(server.open(rights(), true));
        std::vector<std::string> keys;
        for (server.goTop(); !server.eof(); server.skip(1))
            if (server.fieldTrimmed("UserNr") == userNr)
                keys.push_back(prov::plainFieldGet(server, "Modul"));
        server.close();
        return keys;
    }

    // The trimmed number of the live user of that name ("" when there is none), and a flag of
    // that user's rights row of the n-th area (from 0).
    std::string userNrOf(const std::string& username) const {
        dbf::DbServer server;
        EXPECT_TRUE(server.open(users(), true, true));
        for (server.goTop(); !server.eof(); server.skip(1))
            if (!server.deleted() && rt::trim(server.fieldGet("Username").asString()) == username)
                return server.fieldTrimmed("UserNr");
        return {};
    }
    bool rightOf(const std::string& userNr, std::size_t area, const char* flag) const {
        dbf::DbServer server;
        EXPECT_TRUE(server.open(rights(), true, true));
        const std::string key(prov::RECHTEBEREICHE()[area].key);
        for (server.goTop(); !server.eof(); server.skip(1))
            if (!server.deleted() && server.fieldTrimmed("UserNr") == userNr &&
                prov::plainFieldGet(server, "Modul") == key)
                return server.fieldGet(flag).asLogic();
        return false;
    }

    // A new user made through the list window, its name typed and the "Anzeigen" of one area
    // ticked (-1: none): whether the dialog ended without a box.
    bool makeUser(const std::string& name, int area = -1) {
        prov::DTASTAMMANWENDER window(nullptr, data());
        return makeUser(window, name, area);
    }
    bool makeUser(prov::DTASTAMMANWENDER& window, const std::string& name, int area = -1) {
        gui::test::ModalScript script;
        script.expectDialog("DLGSTAMMANWENDER", [&](gui::DialogWindow& d) {
            d.control("SLEUSERNAME")->setText(name);
            QAbstractItemModel* model =
                dynamic_cast<prov::DLGSTAMMANWENDER&>(d).BBRECHTE()->model();
            if (area >= 0) model->setData(model->index(area, 1), Qt::Checked, Qt::CheckStateRole);
            testsupport::press(d, "PSHOK");
        });
        window.PSHANWENDERNEU();
        return script.pending() == 0 && script.shown().size() == 1;
    }

    // A recorder of the delete confirmation answering `answer`.
    void confirmDeletes(int answer) {
        fw::registerDialog("DLGLOESCHEN", [this, answer](gui::Window*, const fw::Arguments& args) {
            deleteQuestions.push_back(args.empty() ? std::string() : args[0].asString());
            return answer;
        });
    }

    // Nothing of a removed or never finished user is left: only the administrator's row and
    // no rights rows.
    void expectOnlyTheAdministrator() const {
        EXPECT_EQ(liveRows(users()), 1);
        EXPECT_TRUE(rightsOwners().empty());
    }

    std::vector<std::string> deleteQuestions;
};

using testsupport::press;

// --- rules ---------------------------------------------------------------------------------------

TEST_F(Users, NewUsersAreNumberedUpwardFromTheAdministratorWithTheirDataAndThirteenRightsRows) {
    rt::FixedClock clock(rt::makeDate(2026, 3, 4), {});
    rt::ScopedClock useClock(clock);
    dbf::DbServer users;
    dbf::DbServer rightsTable;
    ASSERT_TRUE(prov::detail::openUserTable(users, data()));
    ASSERT_TRUE(prov::detail::openRightsTable(rightsTable, data()));
    prov::ANWENDERDATEN huber;
    huber.username = "Huber";
    huber.passwort = "geheim";
    prov::RECHTEWAHL ticks{};
    ticks[0][0] = true;   // "Anzeigen" of the first area
    ticks[12][4] = true;  // "Drucken" of the last
    int number = 0;
    const std::uint32_t first = prov::NEUERANWENDER(users, rightsTable, huber, ticks, number);
    EXPECT_EQ(number, 47214);
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(users.recNo(), first);
    EXPECT_EQ(users.order(), 2);
    prov::NEUERANWENDER(users, rightsTable, {}, {}, number);
    EXPECT_EQ(number, 47215);
    users.close();
    rightsTable.close();

    EXPECT_EQ(field(this->users(), 2, "Username").asString(), "Huber");
    EXPECT_EQ(field(this->users(), 2, "UNameNeu").asString(), "PRUEFER");
    EXPECT_EQ(field(this->users(), 2, "UDatumNeu").asDate(), rt::makeDate(2026, 3, 4));
    EXPECT_EQ(prov::ANMELDEN(data(), "huber", "geheim").outcome, prov::LoginOutcome::LoggedIn);
    const std::vector<std::string> areas = areasOf("47214");
    ASSERT_EQ(areas.size(), 13u);
    EXPECT_EQ(areas.front(), "STAMMKONTO");
    EXPECT_EQ(areas.back(), "PROVVERMITTAUS");
    EXPECT_EQ(field(rights(), 1, "FR").asLogic(), true);
    EXPECT_EQ(field(rights(), 1, "FW").asLogic(), false);
    EXPECT_EQ(field(rights(), 13, "FP").asLogic(), true);
    EXPECT_EQ(field(rights(), 14, "FR").asLogic(), false);
    // The area texts are stored scrambled.
    EXPECT_NE(field(rights(), 1, "Modul").asString(), "STAMMKONTO");
    EXPECT_EQ(liveRows(rights()), 26);
}

TEST_F(Users, NumbersAreDrawnUnderTheFileLockAndNeverGivenAgain) {
    dbf::DbServer users;
    dbf::DbServer rightsTable;
    ASSERT_TRUE(prov::detail::openUserTable(users, data()));
    ASSERT_TRUE(prov::detail::openRightsTable(rightsTable, data()));
    int number = 0;
    ASSERT_EQ(prov::NEUERANWENDER(users, rightsTable, {}, {}, number), 2u);
    ASSERT_EQ(number, 47214);
    // No lock stays behind on the new row: another workstation may write it at once.
    {
        dbf::DbServer other;
        ASSERT_TRUE(other.open(this->users(), true));
        EXPECT_TRUE(other.rlock(2));
        other.close();
    }
    // The last user deleted: its number is not given to the next one.
    users.goTo(2);
    ASSERT_TRUE(users.deleteRecord() && users.commit());
    prov::NEUERANWENDER(users, rightsTable, {}, {}, number);
    EXPECT_EQ(number, 47215);

    // While another workstation holds the file lock, no number is drawn and nothing is added.
    dbf::DbServer other;
    ASSERT_TRUE(other.open(this->users(), true));
    ASSERT_TRUE(other.flock());
    const std::uint32_t lastBefore = users.lastRec();
    EXPECT_EQ(prov::NEUERANWENDER(users, rightsTable, {}, {}, number), 0u);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(users.lastRec(), lastBefore);
    other.close();
    users.close();
    rightsTable.close();
    EXPECT_EQ(areasOf("47215").size(), 13u);
}

TEST_F(Users, SavingStampsTheRowAndKeepsTheLoginFlag) {
    const auto record = addUser({"47214", "Maier", "alt", false, true});
    rt::FixedClock clock(rt::makeDate(2026, 3, 4), {});
    rt::ScopedClock useClock(clock);
    dbf::DbServer table;
    ASSERT_TRUE(prov::detail::openUserTable(table, data()));
    table.goTo(record);
    prov::ANWENDERDATEN data = prov::ANWENDEREINLESEN(table);
    EXPECT_EQ(data.passwort, "");  // the stored password is never read into the form
    EXPECT_EQ(data.anrede, " ");
    data.username = "Maier2  ";
    data.passwort = " neu ";
    data.anrede = "Frau";
    data.pwChange = true;
    EXPECT_TRUE(prov::ANWENDERSPEICHERN(table, data, false));
    table.close();
    EXPECT_EQ(field(users(), record, "Username").asString(), "Maier2");
    EXPECT_EQ(field(users(), record, "Anrede").asString(), "Frau");
    // Logged in on another workstation: the save leaves that alone.
    EXPECT_TRUE(field(users(), record, "Angemeldet").asLogic());
    EXPECT_TRUE(field(users(), record, "PWChange").asLogic());
    EXPECT_EQ(field(users(), record, "UNameAend").asString(), "PRUEFER");
    EXPECT_EQ(field(users(), record, "UDatumAend").asDate(), rt::makeDate(2026, 3, 4));
    EXPECT_EQ(field(users(), record, "UNameNeu").asString(), "");
    EXPECT_EQ(prov::ANMELDEN(this->data(), "maier2", "neu").outcome, prov::LoginOutcome::LoggedIn);

    // An empty password in the form keeps the stored one.
    ASSERT_TRUE(table.open(users(), true));
    table.goTo(record);
    data = prov::ANWENDEREINLESEN(table);
    data.vname = "Eva";
    EXPECT_TRUE(prov::ANWENDERSPEICHERN(table, data, false));
    table.close();
    EXPECT_EQ(prov::ANMELDEN(this->data(), "maier2", "neu").outcome, prov::LoginOutcome::LoggedIn);
}

TEST_F(Users, DeletingRightsTakesOnlyTheExactUserNumber) {
    addRights("47214", "STAMMKONTO", {});
    addRights("4721", "STAMMKONTO", {});
    addRights("47210", "STAMMKONTO", {});
    addRights(" 4721", "STAMMGESELL", {});
    dbf::DbServer rightsTable;
    ASSERT_TRUE(prov::detail::openRightsTable(rightsTable, data()));
    EXPECT_EQ(prov::deleteRightsOf(rightsTable, "4721"), 2);
    rightsTable.close();
    EXPECT_EQ(rightsOwners(), (std::vector<std::string>{"47214", "47210"}));
}

// --- the window and the dialog
// --------------------------------------------------------------------

// Nothing of a new user is stored before "OK": a kill or an end of the program while the dialog
// is open leaves no user without a name, and "Abbrechen" or the close box have nothing to take
// away.
TEST_F(Users, ANewUserCancelledLeavesNothingBehind) {
    prov::ISTADMINISTRATOR = true;
    prov::DTASTAMMANWENDER window(nullptr, data());
    gui::test::ModalScript script;
    script.expectDialog("DLGSTAMMANWENDER", [this](gui::DialogWindow& d) {
        auto& dialog = dynamic_cast<prov::DLGSTAMMANWENDER&>(d);
        EXPECT_EQ(dialog.newNumber(), 0);
        expectOnlyTheAdministrator();
        EXPECT_TRUE(d.control<gui::CheckBox>("CHKPWCHANGE")->isChecked());
        EXPECT_EQ(d.control<gui::ComboBox>("CMBANREDE")->currentItem(), 0);  // the empty entry
        EXPECT_EQ(dialog.BBRECHTE()->rowCount(), 13);
        EXPECT_TRUE(testsupport::screenshot(d, "commission_user_dialog"));
        QAbstractItemModel* model = dialog.BBRECHTE()->model();
        EXPECT_TRUE(model->setData(model->index(0, 1), Qt::Checked, Qt::CheckStateRole));
        EXPECT_TRUE(rightsOwners().empty()) << "a tick of a new user waits for OK";
        press(d, "PSHABBRECHEN");
    });
    window.control<gui::PushButton>("PSHANWENDERNEU")->click();
    EXPECT_EQ(liveRows(users()), 1);
    EXPECT_TRUE(rightsOwners().empty());

    // Closing the dialog without a button leaves nothing either.
    script.expectDialog("DLGSTAMMANWENDER", [](gui::DialogWindow& d) { d.close(); });
    window.PSHANWENDERNEU();
    EXPECT_EQ(liveRows(users()), 1);
    EXPECT_TRUE(rightsOwners().empty());
}

// The rights grid names each area whole ("Gesellschaften [Provisionseingang buchen]" was cut).
TEST_F(Users, TheRightsGridShowsEveryAreaWhole) {
    fwc::__START();
    prov::ISTADMINISTRATOR = true;
    prov::DTASTAMMANWENDER window(nullptr, data());
    gui::test::ModalScript script;
    script.expectDialog("DLGSTAMMANWENDER", [](gui::DialogWindow& d) {
        grid::Browser& grid = *dynamic_cast<prov::DLGSTAMMANWENDER&>(d).BBRECHTE();
        ASSERT_EQ(grid.rowCount(), 13);
        for (const gui::test::Misfit& m : gui::test::misfits(d))
            ADD_FAILURE() << gui::test::describe("DLGSTAMMANWENDER", m);
        press(d, "PSHABBRECHEN");
    });
    window.PSHANWENDERNEU();
    EXPECT_EQ(script.pending(), 0u);
}

// The salutation box is the program's combo box: the font of the edits beside it and, like
// them, the focus background while the cursor is in it.
TEST_F(Users, TheSalutationBoxLooksLikeTheEditsBesideIt) {
    // A copy: the start changes the look, which is put back at the end.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const fw::EditLook before = fw::editLook();
    fwc::__START();
    prov::ISTADMINISTRATOR = true;
    prov::DTASTAMMANWENDER window(nullptr, data());
    gui::test::ModalScript script;
    script.expectDialog("DLGSTAMMANWENDER", [](gui::DialogWindow& d) {
        auto* salutation = d.control<fwc::CMBSTANDARD>("CMBANREDE");
        ASSERT_NE(salutation, nullptr);
        EXPECT_TRUE(salutation->isEditable());
        gui::Control& name = *d.control("SLEVNAME");
        EXPECT_EQ(salutation->font(), name.font());
        EXPECT_EQ(salutation->font().pointSize, 9);
        QApplication::setActiveWindow(d.frameWidget()->window());
        name.setFocus();
        QApplication::processEvents();
        const std::optional<gui::Color> focused = name.background();
        ASSERT_TRUE(focused.has_value());
        salutation->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(salutation->background(), focused);
        EXPECT_NE(name.background(), focused);
        press(d, "PSHABBRECHEN");
    });
    window.PSHANWENDERNEU();
    EXPECT_EQ(script.pending(), 0u);
    fw::setEditLook(before);
}

// The salutation holds four characters. A new user's box shows its empty entry: "Herr" typed
// into it, wherever the click put the caret, fits, and the fifth character typed is refused with
// a box. When the box has closed the caret is where the clerk left it, so that Backspace takes the
// last character typed. Typed into the empty entry, into a text chosen whole and behind a text a
// character short.
TEST_F(Users, TheSalutationTakesFourCharactersAndKeepsItsCaretAfterTheWidthBox) {
    prov::ISTADMINISTRATOR = true;
    struct Case {
        const char* keys;
        const char* chosen;  // the entry chosen before the keys; none: the new user's
        const char* typed;   // the text put in before the keys
    };
    const Case cases[] = {
        {"^HHerrn", nullptr, nullptr},
        {"^AHerrn", "Frau", nullptr},
        {"^Ern", nullptr, "Her"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        prov::DTASTAMMANWENDER window(nullptr, data());
        gui::test::ModalScript script;
        script.expectDialog("DLGSTAMMANWENDER", [&c](gui::DialogWindow& d) {
            QApplication::setActiveWindow(d.frameWidget()->window());
            auto* salutation = d.control<gui::ComboBox>("CMBANREDE");
            EXPECT_EQ(salutation->text(), "") << "the empty entry shows nothing";
            if (c.chosen != nullptr) salutation->setCurrentItem(salutation->findItem(c.chosen));
            if (c.typed != nullptr) salutation->setText(c.typed);
            salutation->setFocus();
            QApplication::processEvents();
            QWidget* edit = QApplication::focusWidget();
            ASSERT_NE(edit, nullptr);
            testsupport::typeKeys(edit, c.keys);
            QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(edit, &back);
            QApplication::processEvents();
            EXPECT_EQ(salutation->text(), "Herr");
            testsupport::typeKeys(edit, "^B");
            EXPECT_EQ(salutation->text(), "Her");
            testsupport::typeKeys(edit, "z");
            EXPECT_EQ(salutation->text(), "Herz");
            press(d, "PSHABBRECHEN");
        });
        script.expectBox(BoxAnswer::Ok, "höchstens 4 Zeichen", [] {
            QWidget* focused = QApplication::focusWidget();
            if (focused == nullptr) return;
            QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(focused, &away);
        });
        window.PSHANWENDERNEU();
        EXPECT_EQ(script.pending(), 0u);
    }
}

TEST_F(Users, ANewUserIsSavedWithRightsTickedInTheGrid) {
    prov::ISTADMINISTRATOR = true;
    prov::DTASTAMMANWENDER window(nullptr, data());
    gui::test::ModalScript script;
    script
        .expectDialog(
            "DLGSTAMMANWENDER",
            [](gui::DialogWindow& d) {
                auto& dialog = dynamic_cast<prov::DLGSTAMMANWENDER&>(d);
                grid::Browser* grid = dialog.BBRECHTE();
                EXPECT_EQ(grid->cellText(1, 1), "Stammdaten [Bankverbindung]");
                EXPECT_EQ(grid->cellText(13, 1), "Vermittler [Auswertung]");
                QAbstractItemModel* model = grid->model();
                // "Anzeigen" of the first area, "Löschen" of the fourth.
                EXPECT_TRUE(model->setData(model->index(0, 1), Qt::Checked, Qt::CheckStateRole));
                EXPECT_TRUE(model->setData(model->index(3, 4), Qt::Checked, Qt::CheckStateRole));
                press(d, "PSHOK");  // no name yet
                EXPECT_FALSE(d.isEnded());
                d.control("SLEUSERNAME")->setText("Huber");
                d.control("SLENNAME")->setText("Huber");
                d.control("SLEPASSWORT")->setText("");
                d.control<gui::ComboBox>("CMBANREDE")->setText("Herr");
                press(d, "PSHOK");
            })
        .expectBox(BoxAnswer::Ok, "Der Username darf nicht leer bleiben!");
    window.PSHANWENDERNEU();
    ASSERT_EQ(liveRows(users()), 2);
    EXPECT_EQ(field(users(), 2, "UserNr").asString(), "47214");
    EXPECT_EQ(field(users(), 2, "Username").asString(), "Huber");
    EXPECT_EQ(field(users(), 2, "Anrede").asString(), "Herr");
    EXPECT_TRUE(field(users(), 2, "PWChange").asLogic());
    EXPECT_EQ(field(users(), 2, "UNameNeu").asString(), "PRUEFER");

    // The new user logs in without a password, is asked for a new one, and has the two rights.
    window.DESTRUCT();
    script.expectDialog("DLGPASSWORT2", [](gui::DialogWindow& d) { press(d, "PSHABBRUCH"); });
    ASSERT_EQ(prov::ANMELDEN(data(), "huber", "",
                             [](bool) {
                                 prov::DLGPASSWORT2 dialog(nullptr);
                                 dialog.show();
                                 return dialog.chosen();
                             })
                  .outcome,
              prov::LoginOutcome::LoggedIn);
    EXPECT_TRUE(prov::CHECKRECHTE("STAMMKONTO", "FR"));
    EXPECT_FALSE(prov::CHECKRECHTE("STAMMKONTO", "FW"));
    EXPECT_TRUE(prov::CHECKRECHTE("STAMMANWENDER", "FD"));
    EXPECT_FALSE(prov::CHECKRECHTE("STAMMGESELL", "FR"));
}

// The user administration of one workstation creates a user and stays open; the user logs in
// for the first time on another one and chooses a password. It must arrive.
TEST_F(Users, ThePasswordChosenAtTheFirstLoginArrivesWhileTheAdministrationStaysOpen) {
    prov::ISTADMINISTRATOR = true;
    prov::DTASTAMMANWENDER window(nullptr, data());
    ASSERT_TRUE(makeUser(window, "Erika"));

    gui::test::ModalScript script;
    script
        .expectDialog("DLGPASSWORT",
                      [](gui::DialogWindow& d) {
                          d.control("SLEUSERNAME")->setText("erika");
                          press(d, "PSHOK");
                      })
        .expectDialog("DLGPASSWORT2", [](gui::DialogWindow& d) {
            d.control("SLEPW1")->setText("Sommer24");
            d.control("SLEPW2")->setText("Sommer24");
            press(d, "PSHOK");
        });
    prov::DLGPASSWORT login(nullptr, data());
    login.show();
    EXPECT_EQ(login.RESULT(), 1);
    EXPECT_FALSE(field(users(), 2, "PWChange").asLogic());
    EXPECT_TRUE(field(users(), 2, "Angemeldet").asLogic());
    EXPECT_EQ(prov::ANMELDEN(data(), "erika", "Sommer24").outcome, prov::LoginOutcome::LoggedIn);
    EXPECT_EQ(prov::ANMELDEN(data(), "erika", "").outcome, prov::LoginOutcome::WrongPassword);
}

TEST_F(Users, EditingNeverShowsThePasswordAndKeepsTheLoginFlag) {
    prov::ISTADMINISTRATOR = true;
    const auto record = addUser({"47214", "Maier", "Geheim", false, true, "Maier"});
    {
        dbf::DbServer table;
        ASSERT_TRUE(prov::detail::openRightsTable(table, data()));
        prov::RECHTEANLEGEN(table, "47214");
        table.close();
        ASSERT_TRUE(table.open(users(), true));
        table.goTo(record);
        table.fieldPut("Anrede", rt::Value("Frau"));
        table.close();
    }
    prov::DTASTAMMANWENDER window(nullptr, data());
    gui::test::ModalScript script;
    // "&Abbrechen" writes nothing; "&OK" saves and leaves Angemeldet as it is.
    // A tick in the rights grid is written at once, also when the dialog is cancelled.
    script.expectDialog("DLGSTAMMANWENDER", [](gui::DialogWindow& d) {
        EXPECT_EQ(d.control("SLEPASSWORT")->text(), "");
        EXPECT_EQ(d.control<gui::ComboBox>("CMBANREDE")->currentItem(), 1);  // "Frau"
        d.control("SLEUSERNAME")->setText("Anders");
        QAbstractItemModel* model = dynamic_cast<prov::DLGSTAMMANWENDER&>(d).BBRECHTE()->model();
        EXPECT_EQ(model->rowCount(), 13);
        EXPECT_TRUE(model->setData(model->index(1, 2), Qt::Checked, Qt::CheckStateRole));
        press(d, "PSHABBRECHEN");
    });
    window.users()->goTo(record);
    window.PSHANWENDERBEARBEITEN();
    EXPECT_EQ(field(users(), record, "Username").asString(), "Maier");
    EXPECT_TRUE(field(users(), record, "Angemeldet").asLogic());
    EXPECT_TRUE(field(rights(), 2, "FW").asLogic());  // "Ändern" of the second area
    EXPECT_FALSE(field(rights(), 2, "FR").asLogic());

    script.expectDialog("DLGSTAMMANWENDER", [](gui::DialogWindow& d) {
        EXPECT_TRUE(d.control("BBRECHTE")->isVisible() || !d.control("TXTADMIN")->isVisible());
        d.control("SLEVNAME")->setText("Eva");
        press(d, "PSHOK");
    });
    window.users()->goTo(record);
    window.PSHANWENDERBEARBEITEN();
    EXPECT_EQ(field(users(), record, "VName").asString(), "Eva");
    EXPECT_TRUE(field(users(), record, "Angemeldet").asLogic());
    EXPECT_EQ(field(users(), record, "UNameAend").asString(), "PRUEFER");
    EXPECT_EQ(field(users(), record, "UNameNeu").asString(), "");
    EXPECT_EQ(prov::ANMELDEN(data(), "maier", "Geheim").outcome, prov::LoginOutcome::LoggedIn);

    // A new password typed in replaces the stored one.
    prov::ISTADMINISTRATOR = true;  // the login of Maier above took the administrator's place
    script.expectDialog("DLGSTAMMANWENDER", [](gui::DialogWindow& d) {
        d.control("SLEPASSWORT")->setText("Neu-2026");
        press(d, "PSHOK");
    });
    window.users()->goTo(record);
    window.PSHANWENDERBEARBEITEN();
    EXPECT_EQ(prov::ANMELDEN(data(), "maier", "Geheim").outcome, prov::LoginOutcome::WrongPassword);
    EXPECT_EQ(prov::ANMELDEN(data(), "maier", "Neu-2026").outcome, prov::LoginOutcome::LoggedIn);
    // The lock of the row is released after the dialog.
    dbf::DbServer other;
    ASSERT_TRUE(other.open(users(), true));
    EXPECT_TRUE(other.rlock(record));
    other.close();
}

TEST_F(Users, TheAdministratorGetsANoteInsteadOfRightsAndCannotBeDeleted) {
    prov::ISTADMINISTRATOR = true;
    confirmDeletes(1);
    prov::DTASTAMMANWENDER window(nullptr, data());
    gui::test::ModalScript script;
    script
        .expectDialog("DLGSTAMMANWENDER",
                      [](gui::DialogWindow& d) {
                          EXPECT_FALSE(d.control("BBRECHTE")->isVisible());
                          EXPECT_EQ(d.control("TXTADMIN")->text(),
                                    "Für den Administrator können keine Rechte vergeben werden!");
                          press(d, "PSHABBRECHEN");
                      })
        .expectBox(BoxAnswer::Ok, "beinhaltet die Administratordaten");
    window.users()->goTo(1);
    window.PSHANWENDERBEARBEITEN();
    window.users()->goTo(1);
    window.PSHANWENDERLOESCHEN();
    EXPECT_TRUE(deleteQuestions.empty());
    EXPECT_EQ(liveRows(users()), 1);
}

TEST_F(Users, DeletingAUserRemovesTheRowAndOnlyItsRights) {
    prov::ISTADMINISTRATOR = true;
    const auto maier = addUser({"47214", "Maier", ""});
    addUser({"4721", "Huber", ""});
    addRights("47214", "STAMMKONTO", {});
    addRights("4721", "STAMMKONTO", {});
    addRights("47214", "STAMMGESELL", {});
    prov::DTASTAMMANWENDER window(nullptr, data());

    confirmDeletes(2);
    window.users()->goTo(maier);
    window.PSHANWENDERLOESCHEN();
    EXPECT_EQ(deleteQuestions, (std::vector<std::string>{"Anwender 47214 Maier"}));
    EXPECT_EQ(liveRows(users()), 3);

    confirmDeletes(1);
    window.users()->goTo(maier);
    window.PSHANWENDERLOESCHEN();
    EXPECT_EQ(liveRows(users()), 2);
    EXPECT_EQ(rightsOwners(), (std::vector<std::string>{"4721"}));
    // Without the confirmation dialog nothing is deleted.
    fw::registerDialog("DLGLOESCHEN", {});
    window.users()->goTo(3);
    window.PSHANWENDERLOESCHEN();
    EXPECT_EQ(liveRows(users()), 2);
}

// A user's deletion killed at each kind of its writes, in a process of its own (the list window
// made there), then the next start: the user is there with all its rights rows, or gone with them.
TEST_F(Users, AKilledDeletionIsAfterTheNextStartWholeOrNotAtAll) {
    prov::ISTADMINISTRATOR = true;
    const auto maier = addUser({"47214", "Maier", ""});
    for (const char* area : {"STAMMKONTO", "STAMMGESELL", "STAMMVERMITTLER"})
        addRights("47214", area, {});
    const auto state = [&] {
        std::string owners;
        for (const std::string& owner : rightsOwners()) owners += owner + " ";
        return std::to_string(liveRows(users())) + " | " + owners;
    };
    const killedsave::Rounds rounds = killedsave::killAtEachKindOfWrite(
        std::filesystem::path(users()).parent_path().parent_path().string(),
        {"provuser.dbf", "provrech.dbf", "provuser.dbu"},
        [&] {
            confirmDeletes(1);
            prov::DTASTAMMANWENDER window(nullptr, data());
            window.users()->goTo(maier);
            window.PSHANWENDERLOESCHEN();
            return liveRows(users()) == 1;
        },
        state);
    EXPECT_EQ(killedsave::problems(rounds), "");
    EXPECT_EQ(rounds.after, "1 | ");
    EXPECT_GT(rounds.killed, 3);
}

// A new user's "OK" killed at each kind of its writes, in a process of its own (the list window
// and the dialog made there), then the next start: the user is there with its name and all its
// rights rows, or nothing of it is.
TEST_F(Users, AKilledNewUserIsAfterTheNextStartWholeOrNotAtAll) {
    prov::ISTADMINISTRATOR = true;
    const auto state = [&] {
        std::string owners;
        for (const std::string& owner : rightsOwners()) owners += owner + " ";
        return std::to_string(liveRows(users())) + " " + userNrOf("Huber") + " | " + owners;
    };
    const killedsave::Rounds rounds = killedsave::killAtEachKindOfWrite(
        std::filesystem::path(users()).parent_path().parent_path().string(),
        {"provuser.dbf", "provrech.dbf", "provuser.dbu"},
        [&] { return makeUser("Huber") && userNrOf("Huber") == "47214"; }, state);
    EXPECT_EQ(killedsave::problems(rounds), "");
    std::string whole = "2 47214 | ";
    for (int area = 0; area < 13; ++area) whole += "47214 ";
    EXPECT_EQ(rounds.after, whole);
    EXPECT_GT(rounds.killed, 3);
}

// Two administrators, each at a workstation of its own (a process each), make a new user at the
// same moment: each user gets a number of its own, its name and its rights rows with its ticks.
TEST_F(Users, TwoWorkstationsMakingUsersAtOnceGiveEachANumberOfItsOwn) {
    prov::ISTADMINISTRATOR = true;
    const auto make = [this](const std::string& name, int area) {
        return [this, name, area] { return makeUser(name, area) ? 0 : 1; };
    };
    testsupport::runSideBySide({make("Huber", 0), make("Maier", 5)});
    EXPECT_EQ(liveRows(users()), 3);
    const std::string huber = userNrOf("Huber");
    const std::string maier = userNrOf("Maier");
    EXPECT_NE(huber, maier);
    for (const std::string& number : {huber, maier}) {
        EXPECT_TRUE(number == "47214" || number == "47215") << number;
        EXPECT_EQ(areasOf(number).size(), 13u);
    }
    EXPECT_TRUE(rightOf(huber, 0, "FR"));
    EXPECT_FALSE(rightOf(huber, 5, "FR"));
    EXPECT_TRUE(rightOf(maier, 5, "FR"));
    EXPECT_FALSE(rightOf(maier, 0, "FR"));
}

// On a full disk (tests/support/fulldisk.h) a user's deletion says so and what to do, never
// "Schreibfehler" nor to try again at once; the user stays with all its rights.
TEST_F(Users, OnAFullDiskADeletionNamesTheFullDiskAndKeepsTheUser) {
    prov::ISTADMINISTRATOR = true;
    const auto maier = addUser({"47214", "Maier", ""});
    for (const char* area : {"STAMMKONTO", "STAMMGESELL"}) addRights("47214", area, {});
    const auto state = [&] {
        std::string owners;
        for (const std::string& owner : rightsOwners()) owners += owner + " ";
        return std::to_string(liveRows(users())) + " | " + owners;
    };
    confirmDeletes(1);
    using fulldisk::Point;
    fulldisk::runRows(fulldisk::inFolder(
        std::filesystem::path(users()).parent_path().parent_path().string(),
        {{"a user's deletion", fulldisk::kEveryPoint, [] {}, state,
          [&] {
              prov::DTASTAMMANWENDER window(nullptr, data());
              window.users()->goTo(maier);
              gui::test::ModalScript script;
              script.expectBox(BoxAnswer::Ok, "wurde nicht gelöscht");
              window.PSHANWENDERLOESCHEN();
              return script.shown().empty() ? std::string() : script.shown()[0].text;
          }}}));
}

TEST_F(Users, MissingRightsAndLockedRowsAreRefused) {
    const auto record = addUser({"47214", "Maier", ""});
    addRights("47999", "STAMMANWENDER", {true, false, false, false, false});
    prov::RECHTEZUWEISEN(data(), "47999");
    prov::DTASTAMMANWENDER window(nullptr, data());
    gui::test::ModalScript script;
    script.expectBox(BoxAnswer::Ok, "\"Anlegen von Anwenderstammdaten\"")
        .expectBox(BoxAnswer::Ok, "\"Ändern von Anwenderstammdaten\"")
        .expectBox(BoxAnswer::Ok, "\"Löschen von Anwenderstammdaten\"");
    window.PSHANWENDERNEU();
    window.PSHANWENDERBEARBEITEN();
    window.PSHANWENDERLOESCHEN();
    EXPECT_EQ(script.shown()[0].title, "Berechtigung fehlt...");

    prov::ISTADMINISTRATOR = true;
    confirmDeletes(1);
    dbf::DbServer other;
    ASSERT_TRUE(other.open(users(), true));
    ASSERT_TRUE(other.rlock(record));
    script.expectBox(BoxAnswer::Ok, "gerade durch einen anderen\r\nBenutzer bearbeitet")
        .expectBox(BoxAnswer::Ok, "Netzwerkmeldung");
    window.users()->goTo(record);
    window.PSHANWENDERBEARBEITEN();
    window.users()->goTo(record);
    window.PSHANWENDERLOESCHEN();
    EXPECT_TRUE(deleteQuestions.empty());
    EXPECT_EQ(liveRows(users()), 2);
    other.close();
}

// --- writes the tables refuse ---------------------------------------------------------------

// When "&OK" is pressed, another workstation holds the user table or the rights table whole, or
// its save of the users keeps their gate: the dialog says so naming the table, keeps everything
// typed and ticked and stores nothing of the new user, neither its row nor a rights row (a row
// written before the refusal is taken back). "&OK" again once the other let go stores the user
// whole; "&Abbrechen" instead ends the dialog with nothing to take away.
TEST_F(Users, ANewUserRefusedByAnotherWorkstationKeepsTheDialogAndStoresNothingOfIt) {
    enum class Held { UserTable, RightsTable, Gate };
    struct Case {
        const char* what;
        Held held;
        const char* told;
        const char* then;  // the button after the other let go
    };
    const Case cases[] = {
        {"user table", Held::UserTable,
         "Die Tabelle ProvUser.dbf kann zurzeit nicht geschrieben werden", "PSHOK"},
        {"rights table", Held::RightsTable,
         "Die Tabelle ProvRech.dbf kann zurzeit nicht geschrieben werden", "PSHOK"},
        {"a save of the users", Held::Gate, "An einem anderen Arbeitsplatz werden gerade Anwender",
         "PSHOK"},
        {"rights table, then cancelled", Held::RightsTable,
         "Die Tabelle ProvRech.dbf kann zurzeit nicht geschrieben werden", "PSHABBRECHEN"},
    };
    const dbf::DbSettings saved = dbf::dbSettings();
    dbf::dbSettings().changeGateWaitMilliseconds = 100;
    int stored = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prov::ISTADMINISTRATOR = true;
        ADDGLOBAL("USERNAME", rt::Value("PRUEFER"));  // the login below took its place
        prov::DTASTAMMANWENDER window(nullptr, data());
        std::unique_ptr<dbf::DbServer> table;
        std::unique_ptr<testsupport::GateHeldElsewhere> gate;
        const std::string name = "Huber" + std::to_string(stored);
        gui::test::ModalScript script;
        script
            .expectDialog(
                "DLGSTAMMANWENDER",
                [&](gui::DialogWindow& d) {
                    d.control("SLEUSERNAME")->setText(name);
                    d.control("SLEPASSWORT")->setText("Geheim1");
                    QAbstractItemModel* model =
                        dynamic_cast<prov::DLGSTAMMANWENDER&>(d).BBRECHTE()->model();
                    model->setData(model->index(2, 3), Qt::Checked, Qt::CheckStateRole);
                    if (c.held == Held::Gate) {
                        gate = std::make_unique<testsupport::GateHeldElsewhere>(
                            fw::userChanges(data()));
                        ASSERT_TRUE(gate->held());
                    } else {
                        table = std::make_unique<dbf::DbServer>();
                        ASSERT_TRUE(
                            table->open(c.held == Held::UserTable ? users() : rights(), true));
                        ASSERT_TRUE(table->flock());
                    }
                    press(d, "PSHOK");
                    EXPECT_FALSE(d.isEnded());
                    EXPECT_EQ(d.control("SLEUSERNAME")->text(), name);
                    EXPECT_EQ(model->data(model->index(2, 3), Qt::CheckStateRole), Qt::Checked);
                    EXPECT_EQ(liveRows(users()), stored);
                    EXPECT_EQ(rightsOwners().size(), std::size_t(13 * (stored - 1)));
                    table.reset();
                    gate.reset();
                    press(d, c.then);
                    EXPECT_TRUE(d.isEnded());
                })
            .expectBox(BoxAnswer::Ok, c.told);
        window.PSHANWENDERNEU();
        ASSERT_EQ(script.shown().size(), 2u);
        EXPECT_NE(script.shown()[1].text.find("Ihre Eingaben bleiben erhalten"), std::string::npos);
        window.DESTRUCT();
        if (std::string(c.then) == "PSHABBRECHEN") {
            EXPECT_EQ(liveRows(users()), stored);
            EXPECT_EQ(userNrOf(name), "");
            continue;
        }
        ++stored;
        const std::string number = userNrOf(name);
        EXPECT_EQ(areasOf(number).size(), 13u);
        EXPECT_TRUE(rightOf(number, 2, "FN"));
        EXPECT_FALSE(rightOf(number, 2, "FR"));
        EXPECT_EQ(prov::ANMELDEN(data(), rt::lower(name), "Geheim1").outcome,
                  prov::LoginOutcome::LoggedIn);
    }
    EXPECT_EQ(liveRows(users()), 4);
    dbf::dbSettings() = saved;
}

// A write that fails on the disk while a user is edited: the dialog says so and keeps what was
// typed; "&Abbrechen" then leaves the row as it was (nothing of the failed save is written
// when the list lets the row go), and "&OK" tried again saves.
TEST_F(Users, AFailedWriteOfAnEditedUserIsReportedAndNeverWrittenLater) {
    prov::ISTADMINISTRATOR = true;
    const auto record = addUser({"47214", "Maier", "", false, false, "Maier"});
    dbf::FaultyFileSystem faulty;
    dbf::dbSettings().fileSystem = &faulty;
    struct Restore {
        ~Restore() { dbf::dbSettings().fileSystem = nullptr; }
    } restore;
    prov::DTASTAMMANWENDER window(nullptr, data());
    gui::test::ModalScript script;
    for (const char* second : {"PSHABBRECHEN", "PSHOK"}) {
        SCOPED_TRACE(second);
        script
            .expectDialog("DLGSTAMMANWENDER",
                          [&](gui::DialogWindow& d) {
                              d.control("SLEVNAME")->setText("Eva");
                              faulty.failWriteNumber(1);
                              press(d, "PSHOK");
                              EXPECT_FALSE(d.isEnded());
                              EXPECT_EQ(d.control("SLEVNAME")->text(), "Eva");
                              press(d, second);
                              EXPECT_TRUE(d.isEnded());
                          })
            .expectBox(BoxAnswer::Ok, "Die Tabelle ProvUser.dbf konnte nicht geschrieben werden");
        window.users()->goTo(record);
        window.PSHANWENDERBEARBEITEN();
        EXPECT_EQ(field(users(), record, "VName").asString(),
                  std::string(second) == "PSHOK" ? "Eva" : "");
    }
}

// A tick the rights table refuses (another workstation writes the row at that moment) is
// reported, and the grid shows the row as it is stored, the other workstation's change
// included; once the row is free the tick is written.
TEST_F(Users, ARefusedTickIsReportedAndTheGridShowsTheRowAsStored) {
    prov::ISTADMINISTRATOR = true;
    const auto record = addUser({"47214", "Maier", "", false, false, "Maier"});
    {
        dbf::DbServer table;
        ASSERT_TRUE(prov::detail::openRightsTable(table, data()));
        ASSERT_TRUE(prov::RECHTEANLEGEN(table, "47214"));
        table.close();
    }
    prov::DTASTAMMANWENDER window(nullptr, data());
    dbf::DbServer other;
    ASSERT_TRUE(other.open(rights(), true));
    gui::test::ModalScript script;
    script
        .expectDialog(
            "DLGSTAMMANWENDER",
            [&](gui::DialogWindow& d) {
                QAbstractItemModel* model =
                    dynamic_cast<prov::DLGSTAMMANWENDER&>(d).BBRECHTE()->model();
                const auto state = [model](int row, int column) {
                    return model->data(model->index(row, column), Qt::CheckStateRole).toInt();
                };
                EXPECT_EQ(state(0, 2), Qt::Unchecked);  // paint the row once
                ASSERT_TRUE(other.rlock(1));
                other.fieldPut("FW", rt::Value(true));
                ASSERT_TRUE(other.commit());
                model->setData(model->index(0, 1), Qt::Checked, Qt::CheckStateRole);
                EXPECT_EQ(state(0, 1), Qt::Unchecked);
                EXPECT_EQ(state(0, 2), Qt::Checked);
                EXPECT_FALSE(field(rights(), 1, "FR").asLogic());
                other.unlock();
                EXPECT_TRUE(model->setData(model->index(0, 1), Qt::Checked, Qt::CheckStateRole));
                EXPECT_EQ(state(0, 1), Qt::Checked);
                press(d, "PSHABBRECHEN");
            })
        .expectBox(BoxAnswer::Ok, "Das Recht \"Anzeigen\" für \"Stammdaten [Bankverbindung]\"");
    window.users()->goTo(record);
    window.PSHANWENDERBEARBEITEN();
    EXPECT_EQ(script.shown().size(), 2u);
    EXPECT_NE(script.shown()[1].text.find("ProvRech.dbf"), std::string::npos);
    window.DESTRUCT();
    other.close();
    EXPECT_TRUE(field(rights(), 1, "FR").asLogic());
    EXPECT_TRUE(field(rights(), 1, "FW").asLogic());
}

// A delete refused halfway (another workstation writes one of the user's rights rows at that
// moment) is reported; the user stays in the list and the next delete removes what is left.
TEST_F(Users, AFailedDeleteIsReportedAndCanBeRepeated) {
    prov::ISTADMINISTRATOR = true;
    const auto maier = addUser({"47214", "Maier", ""});
    addRights("47214", "STAMMKONTO", {});
    addRights("47214", "STAMMGESELL", {});
    prov::DTASTAMMANWENDER window(nullptr, data());
    dbf::DbServer other;
    ASSERT_TRUE(other.open(rights(), true));
    ASSERT_TRUE(other.rlock(2));
    confirmDeletes(1);
    gui::test::ModalScript script;
    script.expectBox(BoxAnswer::Ok, "Der Anwender 47214 wurde nicht gelöscht");
    window.users()->goTo(maier);
    window.PSHANWENDERLOESCHEN();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_NE(script.shown()[0].text.find("ProvRech.dbf"), std::string::npos);
    EXPECT_EQ(liveRows(users()), 2);

    other.close();
    window.users()->goTo(maier);
    window.PSHANWENDERLOESCHEN();
    EXPECT_EQ(script.shown().size(), 1u);
    expectOnlyTheAdministrator();
}

// A user or rights table held by another program must not look like a firm without users: the
// window names the table and offers nothing to change.
TEST_F(Users, ATableHeldElsewhereIsNamedInsteadOfAnEmptyList) {
    for (const char* table : {"ProvUser.dbf", "ProvRech.dbf"}) {
        SCOPED_TRACE(table);
        dbf::DbServer other;
        ASSERT_TRUE(other.open(data() + table, /*shared=*/false));
        gui::test::ModalScript script;
        script.expectBox(BoxAnswer::Ok,
                         std::string("Die Tabelle ") + table + " kann nicht geöffnet werden");
        prov::DTASTAMMANWENDER window(nullptr, data());
        EXPECT_EQ(script.shown().size(), 1u);
        for (const char* button :
             {"PSHANWENDERNEU", "PSHANWENDERBEARBEITEN", "PSHANWENDERLOESCHEN"})
            EXPECT_FALSE(window.control(button)->isEnabled()) << button;
    }
}

TEST_F(Users, TheListShowsTheUsersInNameOrderWithTheirStamps) {
    addUser({"47215", "Zander", "", false, false, "Zander"});
    addUser({"47214", "Becker", "", false, false, "Becker"});
    prov::DTASTAMMANWENDER window(nullptr, data());
    EXPECT_EQ(window.caption(), "Stammdaten [Anwender]");
    grid::Browser* grid = window.BBANWENDER();
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->cellText(1, 2), "ADMIN");
    EXPECT_EQ(grid->cellText(2, 2), "Becker");
    EXPECT_EQ(grid->cellText(3, 1), "47215");
    window.users()->goTo(1);
    window.REFRESHSTATUSBAR();
    const std::string today = rt::dtoc(rt::today());
    EXPECT_EQ(window.statusText(), "Neu: ADMIN/" + today + " - Änderung: ADMIN/" + today);
}

TEST_F(Users, TheWindowCreatesAMissingUserTableAndIsReachedByName) {
    fs::remove(data() + "ProvUser.dbf");
    fs::remove(data() + "ProvRech.dbf");
    ASSERT_FALSE(os::fileExists(users()));
    prov::registerLoginServices(data());
    gui::Window owner;
    gui::Window* window = fw::createWindow("DTASTAMMANWENDER", owner);
    ASSERT_NE(window, nullptr);
    auto* list = dynamic_cast<prov::DTASTAMMANWENDER*>(window);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->BBANWENDER()->rowCount(), 1);
    EXPECT_EQ(list->BBANWENDER()->cellText(1, 1), "47213");
    EXPECT_TRUE(os::fileExists(rights()));
    window->close();
    processEvents();
}

TEST_F(Users, EveryFormFitsItsCaptions) {
    gui::FormCatalog forms;
    prov::addLoginForms(forms);
    prov::addUsersForms(forms);
    gui::Window host;
    for (const gui::CatalogForm& form : forms) {
        const std::unique_ptr<gui::Window> window = form.build(host);
        for (const gui::test::Misfit& misfit : gui::test::misfits(*window))
            ADD_FAILURE() << gui::test::describe(form.layoutClass, misfit);
    }
}

// Two administrators on one user's rights, each in a program of their own (a table server each):
// the second ticks a right while the first has the user's dialog open, then the first ticks
// "Ändern" of the second area in the grid. Both ticks are kept; a yes/no both set comes to the
// same value, so nothing is lost and nothing needs telling.
struct RightsTwoClerksCase {
    std::uint32_t secondRow;
    const char* secondField;
};

class RightsTwoClerks : public Users, public ::testing::WithParamInterface<RightsTwoClerksCase> {};

TEST_P(RightsTwoClerks, BothTicksAreKept) {
    const RightsTwoClerksCase& c = GetParam();
    prov::ISTADMINISTRATOR = true;
    const auto record = addUser({"47214", "Maier", "Geheim", false, false, "Maier"});
    {
        dbf::DbServer table;
        ASSERT_TRUE(prov::detail::openRightsTable(table, data()));
        prov::RECHTEANLEGEN(table, "47214");
        table.close();
    }
    prov::DTASTAMMANWENDER window(nullptr, data());
    gui::test::ModalScript script;
    script.expectDialog("DLGSTAMMANWENDER", [&](gui::DialogWindow& d) {
        dbf::DbServer other;
        ASSERT_TRUE(prov::detail::openRightsTable(other, data()));
        ASSERT_TRUE(other.goTo(c.secondRow));
        ASSERT_TRUE(other.fieldPut(c.secondField, rt::Value(true)));
        ASSERT_TRUE(other.commit());
        other.close();
        QAbstractItemModel* model = dynamic_cast<prov::DLGSTAMMANWENDER&>(d).BBRECHTE()->model();
        EXPECT_TRUE(model->setData(model->index(1, 2), Qt::Checked, Qt::CheckStateRole));
        press(d, "PSHOK");
    });
    window.users()->goTo(record);
    window.PSHANWENDERBEARBEITEN();
    ASSERT_EQ(script.pending(), 0u);
    EXPECT_TRUE(field(rights(), 2, "FW").asLogic());
    EXPECT_TRUE(field(rights(), c.secondRow, c.secondField).asLogic());
}

INSTANTIATE_TEST_SUITE_P(Rights, RightsTwoClerks,
                         ::testing::Values(RightsTwoClerksCase{2, "FR"},
                                           RightsTwoClerksCase{3, "FW"},
                                           RightsTwoClerksCase{2, "FW"}));

}  // namespace
