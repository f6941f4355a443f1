// The program's error handler: from an error raised in a command to the dialog's answer and
// the log file, the silent network conflicts, the flags, the plain box and the abort.

#include "main/shell/tarvikerrorhandler.h"

#include "platform/dbf/dbserver.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/listbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/window.h"
#include "platform/os/paths.h"
#include "tests/main/shell/errortest.h"

namespace {

using errortest::count;
using errortest::ErrorTestBase;
using errortest::readFile;

// A window with a command that opens a table, as the program's windows do.
class CommandWindow : public gui::Window {
    TARVIK_COMMANDS
public:
    CommandWindow() : gui::Window(nullptr, gui::Placement::TopLevel) {}
    void DATEIOEFFNEN() {
        // Puts the command's name on the runtime's call stack, where the tests look for it in the
        // dialog's list and in the log.
        RT_ACTIVATION("COMMANDWINDOW:DATEIOEFFNEN");
        // On ignore or a successful retry, open() returns and its result is stored. On abort an
        // exception leaves this line, and opened keeps its old value.
        opened = server.open(path);
    }
    std::string path;
    dbf::DbServer server;
    bool opened = false;
};

// Ties the command name to the method, which is how runCommand("DATEIOEFFNEN") finds it.
TARVIK_COMMAND_TABLE(CommandWindow, gui::Window, {"DATEIOEFFNEN", &CommandWindow::DATEIOEFFNEN})

class TarvikErrorHandlerTest : public ErrorTestBase {
protected:
    // Runs anew for each test, so errors raised in the tests reach the handler without further
    // set-up.
    TarvikErrorHandlerTest() { shell::installTarvikErrorHandler(); }

    // The name is built from the test clock, 03.03.2024 09:05:07: 0303 for the date, 0905 for hour
    // and minute, and the seconds 07 after the E. The year does not appear in it.
    std::string logPath() const { return scratch_.file("03030905.E07"); }

    static std::string text(gui::DialogWindow& d, const char* name) {
        return d.control(name)->text();
    }
    static void click(gui::DialogWindow& d, const char* name) {
        d.control<gui::PushButton>(name)->click();
    }
    // Sets only what the cases vary, plus a fixed subsystem. Retry, substitute and severity keep
    // the defaults of ErrorObject unless a test changes them afterwards.
    static rt::ErrorObject error(int genCode, int osCode, bool canDefault) {
        rt::ErrorObject e;
        e.genCode = genCode;
        e.osCode = osCode;
        e.canDefault = canDefault;
        e.subSystem = "DBFNTX";
        return e;
    }
};

// Positions of the parts in the text, in order; fails when one is missing or out of order.
void expectInOrder(const std::string& text, std::initializer_list<std::string> parts) {
    // The search goes on behind the previous match, so a part listed several times, such as the
    // dashed rule, needs an occurrence of its own each time.
    std::size_t at = 0;
    for (const std::string& part : parts) {
        const std::size_t found = text.find(part, at);
        // A failing ASSERT leaves only this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << part << "\n" << text;
        at = found + part.size();
    }
}

// Follows one error all the way: open() fails in the command, the handler writes the log, the
// dialog opens and its answer goes back to open(), which then returns false. The log must come
// before the dialog, because the dialog shows the log's path.
TEST_F(TarvikErrorHandlerTest, ErrorInACommandIsLoggedAndIgnoredThroughTheDialog) {
    CommandWindow window;
    window.path = scratch_.file("Fehlt.dbf");
    gui::test::ModalScript script;
    std::vector<std::string> seen;
    // The callback copies the dialog's state into these locals, since the controls can be read
    // only while the dialog is open.
    bool ignoreEnabled = false, retryEnabled = false;
    std::vector<std::string> stackRows;
    script.expectDialog("DLGERRORHANDLER", [&](gui::DialogWindow& d) {
        seen = {d.caption(),           text(d, "TXTGENCODE"),
                text(d, "TXTOSCODE"),  text(d, "TXTSUBSYSTEM"),
                text(d, "TXTLOGFILE"), text(d, "TXTSEVERITY"),
                text(d, "TXTCANRETRY")};
        ignoreEnabled = d.control("PSHIGNORE")->isEnabled();
        retryEnabled = d.control("PSHRETRY")->isEnabled();
        auto* stack = d.control<gui::ListBox>("LSTSTACK");
        for (int i = 0; i < stack->itemCount(); ++i) stackRows.push_back(stack->itemText(i));
        click(d, "PSHIGNORE");
    });
    window.runCommand("DATEIOEFFNEN");

    EXPECT_FALSE(window.opened);
    // Code 21 is the generic code for a failed open, and the try count is 0 because nothing has
    // been repeated yet.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        " Tarvik-Fehlersystem 32bit", "GenCode 21 -> Fehler beim Öffnen",
                        "OsCode 2 = Datei nicht gefunden", "SubSystem -> DBFNTX",
                        "Log : " + logPath(), "FEHLER", "CanRetry YES Tries : 0"}));
    EXPECT_TRUE(ignoreEnabled);
    EXPECT_TRUE(retryEnabled);
    // The stack as the dialog opened: the dialog itself, the handler, the failing command.
    ASSERT_GE(stackRows.size(), 3u);
    EXPECT_NE(stackRows[0].find("00: "), std::string::npos);
    EXPECT_NE(stackRows[0].find("DLGERRORHANDLER:INIT"), std::string::npos);
    EXPECT_NE(stackRows[1].find("TARVIKERRORHANDLER"), std::string::npos);
    EXPECT_NE(stackRows[2].find("COMMANDWINDOW:DATEIOEFFNEN"), std::string::npos);
    // The test runtime records the tones, so their values and order can be compared exactly.
    EXPECT_EQ(runtime_.tones, (std::vector<int>{44001, 49401, 52301}));

    // One log file, named by the clock, with every section in order.
    EXPECT_EQ(errortest::filesIn(scratch_.path()), std::vector<std::string>{"03030905.E07"});
    const std::string log = readFile(logPath());
    const std::string rule(70, '-');
    // The log is written from inside the handler, so its stack begins with the log routines, which
    // the dialog's list does not show on top. The file name appears twice: cut to 40 characters in
    // the error description, in full under the operating system.
    expectInOrder(
        log,
        {"Tarvik - Header file TarvikE.ECF not found !Tarvik-Fehlersystem 32bit\r\n",
         "Fehler vom 03.03.2024-09:05:07 Logfilename : " + logPath() + "\r\n",
         rule + "\r\n",
         " Dokumenation zur F E H L E R M E L D U N G \r\n\r\n",
         rule + "\r\n",
         "Programm: Tarvik\r\nVersion:  3.2\r\nRelease:  3\r\n",
         rule + "\r\n",
         "Calling Stack :",
         "GETCALLINGSTACK",
         "TARVIKWRITELOGFILE",
         "TARVIKERRORHANDLER",
         "COMMANDWINDOW:DATEIOEFFNEN\r\n",
         rule + "\r\n",
         "Fehlerbeschreibung :\r\n     Grad: Fehler\r\n     GenCode 21 -> Fehler beim Öffnen\r\n",
         "     File name -> " + scratch_.file("Fehlt.dbf").substr(0, 40) + "\r\n",
         "     OsCode 2 = Datei nicht gefunden\r\n",
         rule + "\r\n",
         "Operating system :\r\n",
         "     DOS Error ->   2 Datei nicht gefunden\r\n",
         "     Problem file -> " + scratch_.file("Fehlt.dbf") + "\r\n",
         "     DOS environment SET PATH :\r\n",
         rule + "\r\n",
         "Ende Logdatei " + logPath() + "\r\n"});
    // Nothing may follow the closing line, which the ordered search alone would not notice.
    EXPECT_TRUE(log.ends_with("Ende Logdatei " + logPath() + "\r\n"));
}

// The callback creates the missing table while the dialog is still open. Retry then repeats the
// open inside the same command, and this time it succeeds, so one expected dialog is enough.
TEST_F(TarvikErrorHandlerTest, RetryRepeatsTheFailedOperation) {
    CommandWindow window;
    window.path = scratch_.file("Spaeter.dbf");
    gui::test::ModalScript script;
    script.expectDialog("DLGERRORHANDLER", [&](gui::DialogWindow& d) {
        // The user puts the table in place, then retries.
        ASSERT_TRUE(dbf::DbServer::create(window.path, {{"NAME", 'C', 10, 0}}));
        click(d, "PSHRETRY");
    });
    window.runCommand("DATEIOEFFNEN");
    EXPECT_TRUE(window.opened);
    // The log is there although the retry succeeded, because it is written before the user
    // answers.
    EXPECT_TRUE(errortest::fs::exists(logPath()));
}

TEST_F(TarvikErrorHandlerTest, AbortEndsTheProgramWithTheGenericCodeUnlessARecoverPointTakesIt) {
    CommandWindow window;
    window.path = scratch_.file("Fehlt.dbf");
    gui::test::ModalScript script;
    script.expectDialog("DLGERRORHANDLER", [&](gui::DialogWindow& d) { click(d, "PSHCANCEL"); });
    // With no recover point the abort does two things: it asks the runtime to quit with the
    // error's generic code, and it leaves the command as an AbortError. The test runtime only
    // records the quit code.
    EXPECT_THROW(window.runCommand("DATEIOEFFNEN"), rt::AbortError);
    EXPECT_EQ(runtime_.quitCodes, std::vector<int>{21});
    EXPECT_EQ(shell::errorLevel(), 21);

    // The close box counts as abort; a recover point takes the error and the program goes on.
    runtime_.quitCodes.clear();
    // Cleared along with the quit codes, as the 21 left by the first part would otherwise still
    // stand when the error level is checked below.
    shell::setErrorLevel(0);
    script.expectDialog("DLGERRORHANDLER", [&](gui::DialogWindow& d) { d.close(); });
    bool recovered = false;
    try {
        // The recover point works by scope. While it lives, the break code says that an abort goes
        // to it; unwinding out of the try block removes it, so the break code is back to quitting
        // at the end of the test.
        shell::RecoverPoint recover;
        EXPECT_EQ(shell::breakCode(), shell::kBreakToRecoverPoint);
        window.runCommand("DATEIOEFFNEN");
    } catch (const rt::AbortError& e) {
        recovered = e.error().genCode == rt::kGenOpen;
    }
    EXPECT_TRUE(recovered);
    EXPECT_TRUE(runtime_.quitCodes.empty());
    EXPECT_EQ(shell::errorLevel(), 0);
    EXPECT_EQ(shell::breakCode(), shell::kBreakQuits);
}

TEST_F(TarvikErrorHandlerTest, NetworkConflictsPassSilentlyOnlyWhenADefaultIsAllowed) {
    struct Case {
        const char* what;
        int genCode;
        int osCode;
        bool canDefault;
        bool silent;
    };
    // Silence takes two things together: a network conflict, by generic code and for an open also
    // by system code, and a default that is allowed. The third row fails the first condition, the
    // last two fail the second.
    const Case cases[] = {
        {"sharing violation on open", rt::kGenOpen, rt::kOsSharingViolation, true, true},
        {"failed append lock", rt::kGenAppendLock, 0, true, true},
        {"open failing otherwise", rt::kGenOpen, rt::kOsFileNotFound, true, false},
        {"sharing violation without default", rt::kGenOpen, rt::kOsSharingViolation, false, false},
        {"append lock without default", rt::kGenAppendLock, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one fixture, so the flag, the tones and the files of the previous case
        // are cleared. The clock stands still, and a leftover log would have the same name as the
        // next one.
        rt::setNetErr(false);
        runtime_.tones.clear();
        for (const std::string& name : errortest::filesIn(scratch_.path()))
            errortest::fs::remove(scratch_.path() / name);
        rt::ErrorObject e = error(c.genCode, c.osCode, c.canDefault);
        gui::test::ModalScript script;
        if (c.silent) {
            // The conflict is answered with the default and leaves the network flag as its only
            // trace: no tone, no log and no dialog.
            EXPECT_EQ(rt::raiseError(e).kind, rt::ErrorAnswer::Default);
            EXPECT_TRUE(rt::netErr());
            EXPECT_TRUE(runtime_.tones.empty());
            EXPECT_TRUE(errortest::filesIn(scratch_.path()).empty());
        } else {
            script.expectDialog("DLGERRORHANDLER",
                                [&](gui::DialogWindow& d) { click(d, "PSHCANCEL"); });
            // Takes the abort, so that the error arrives as an exception without a request to quit
            // the program.
            shell::RecoverPoint recover;
            EXPECT_THROW(rt::raiseError(e), rt::AbortError);
            EXPECT_FALSE(rt::netErr());
            EXPECT_EQ(runtime_.tones.size(), 3u);
            EXPECT_EQ(errortest::filesIn(scratch_.path()).size(), 1u);
        }
    }
}

TEST_F(TarvikErrorHandlerTest, ATableHeldExclusivelyElsewhereFailsQuietlyWithTheNetworkFlag) {
    const std::string path = scratch_.file("Adressen.dbf");
    ASSERT_TRUE(dbf::DbServer::create(path, {{"NAME", 'C', 10, 0}}));
    dbf::DbServer holder;
    // The second argument decides about sharing: the holder opens with false, for itself alone,
    // and the other one then asks with true for shared access and is refused.
    ASSERT_TRUE(holder.open(path, false));
    dbf::DbServer other;
    EXPECT_FALSE(other.open(path, true));
    EXPECT_TRUE(rt::netErr());
    EXPECT_TRUE(runtime_.tones.empty());
    // The table is the only file in the folder, so no log was written.
    EXPECT_EQ(errortest::filesIn(scratch_.path()), std::vector<std::string>{"Adressen.dbf"});
}

TEST_F(TarvikErrorHandlerTest, ACharacterTheTableCannotHoldIsToldInOnePlainBoxAndNotLogged) {
    const std::string path = scratch_.file("Adressen.dbf");
    ASSERT_TRUE(dbf::DbServer::create(path, {{"NAME", 'C', 10, 0}}));
    dbf::DbServer table;
    ASSERT_TRUE(table.open(path));
    ASSERT_TRUE(table.append());
    gui::test::ModalScript script;
    // A single box with an OK answer is expected, not the error dialog with its choices.
    script.expectBox(gui::BoxAnswer::Ok);
    EXPECT_FALSE(table.fieldPut("NAME", rt::Value("Haken ✓")));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, "Hinweis");
    EXPECT_EQ(script.shown()[0].text,
              "Das Zeichen „✓“ kann in der Tabelle Adressen.dbf nicht gespeichert werden. Bitte "
              "ersetzen Sie es.");
    EXPECT_TRUE(runtime_.tones.empty());
    // The folder may hold further files belonging to the table, so the names are checked by
    // prefix. A log name begins with digits and would fail.
    for (const std::string& name : errortest::filesIn(scratch_.path()))
        EXPECT_TRUE(name.starts_with("Adressen.")) << "an error log: " << name;
    // Ten blanks are the full width of the field: the refused text left the appended record
    // untouched, without even its storable first part.
    EXPECT_EQ(table.fieldGet("NAME").asString(), "          ");
}

TEST_F(TarvikErrorHandlerTest, TwoErrorsInOneSecondShareOneLogFile) {
    gui::test::ModalScript script;
    // Each error opens a dialog of its own, so the script needs two expectations.
    for (int i = 0; i < 2; ++i)
        script.expectDialog("DLGERRORHANDLER", [](gui::DialogWindow& d) { click(d, "PSHIGNORE"); });
    rt::ErrorObject first = error(rt::kGenWrite, 0, true);
    first.description = "erster";
    rt::ErrorObject second = error(rt::kGenRead, 0, true);
    second.description = "zweiter";
    // Under the fixed clock both errors get the same log name, and the second must be added behind
    // the first instead of replacing it.
    rt::raiseError(first);
    rt::raiseError(second);
    EXPECT_EQ(errortest::filesIn(scratch_.path()), std::vector<std::string>{"03030905.E07"});
    const std::string log = readFile(logPath());
    EXPECT_EQ(count(log, " Dokumenation zur F E H L E R M E L D U N G "), 2u);
    EXPECT_EQ(count(log, "Ende Logdatei "), 2u);
    // The first report has to be closed before the second one begins.
    expectInOrder(log, {"Runtime-Description -> erster", "Ende Logdatei ",
                        "Runtime-Description -> zweiter", "Ende Logdatei "});
}

TEST_F(TarvikErrorHandlerTest, GenericCode14DisablesRetryAndClearsCanRetry) {
    rt::ErrorObject e = error(rt::kGenNoVariable, 0, true);
    // Retry is allowed at first, so the 0 from retryFlag and the cleared flag at the end must come
    // from the generic code.
    e.canRetry = true;
    EXPECT_EQ(shell::retryFlag(e), 0);
    // Starts as true, so the check below can pass only if the callback ran and found the button
    // disabled.
    bool retryEnabled = true;
    gui::test::ModalScript script;
    script.expectDialog("DLGERRORHANDLER", [&](gui::DialogWindow& d) {
        retryEnabled = d.control("PSHRETRY")->isEnabled();
        click(d, "PSHRETRY");  // greyed: nothing happens
        EXPECT_FALSE(d.isEnded());
        click(d, "PSHIGNORE");
    });
    EXPECT_EQ(TARVIKERRORHANDLER(e).asLogic(), false);
    EXPECT_FALSE(retryEnabled);
    // The flag is cleared in the caller's own error object, not just in a copy.
    EXPECT_FALSE(e.canRetry);
}

TEST_F(TarvikErrorHandlerTest, AnswersOfTheHandler) {
    struct Case {
        const char* what;
        bool canSubstitute;
        int substituteType;
        const char* button;
        rt::Value expected;
    };
    // Ignore answers with the empty value of the substitute's type, here an empty string or the
    // number 0, and with FALSE if no substitute is allowed. Retry answers TRUE.
    const Case cases[] = {
        {"ignore with a substitute: its type's empty value", true, rt::kTypeString, "PSHIGNORE",
         rt::Value(std::string())},
        {"ignore with a numeric substitute", true, rt::kTypeFloat, "PSHIGNORE", rt::Value(0)},
        {"ignore without substitute: FALSE", false, 0, "PSHIGNORE", rt::Value(false)},
        {"retry: TRUE", false, 0, "PSHRETRY", rt::Value(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Default and substitute are set as opposites, so each error allows exactly one of them.
        rt::ErrorObject e = error(rt::kGenDataType, 0, !c.canSubstitute);
        e.canSubstitute = c.canSubstitute;
        e.substituteType = c.substituteType;
        // The last case needs an enabled retry button, as a click on a greyed one does nothing.
        e.canRetry = true;
        gui::test::ModalScript script;
        script.expectDialog("DLGERRORHANDLER", [&](gui::DialogWindow& d) { click(d, c.button); });
        const rt::Value answer = TARVIKERRORHANDLER(e);
        EXPECT_TRUE(rt::exactEquals(answer, c.expected)) << rt::toDisplayText(answer);
    }
}

TEST_F(TarvikErrorHandlerTest, CatastrophicErrorsAskInThePlainBoxWithFiveLevels) {
    // Seven named levels are put on the call stack, two more than the box shows. They are held by
    // pointer so that they stay alive, at a fixed address, until the test ends.
    std::vector<std::unique_ptr<rt::Activation>> levels;
    for (int i = 1; i <= 7; ++i)
        levels.push_back(std::make_unique<rt::Activation>("LEVEL" + std::to_string(i), "x.cpp", i));
    struct Case {
        const char* what;
        int severity;
        int substituteType;
        gui::BoxAnswer answer;
        rt::ErrorAnswer::Kind kind;
    };
    // Two ways lead to the plain box: the severity itself, or a substitute of pointer type on an
    // ordinary error.
    const Case cases[] = {
        {"severity 3", rt::kSeverityCatastrophic, 0, gui::BoxAnswer::Retry, rt::ErrorAnswer::Retry},
        {"a pointer substitute", rt::kSeverityError, rt::kTypePtr, gui::BoxAnswer::Ignore,
         rt::ErrorAnswer::Default},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::ErrorObject e = error(rt::kGenMemory, 0, true);
        e.severity = c.severity;
        e.canRetry = true;
        // A substitute type of 0 in the table stands for no substitute.
        e.canSubstitute = c.substituteType != 0;
        e.substituteType = c.substituteType;
        gui::test::ModalScript script;
        script.expectBox(c.answer, "CallStack: ");
        // The handler is called directly, so its answer can be checked as such: Retry stays Retry,
        // while Ignore becomes Default.
        EXPECT_EQ(shell::handleTarvikError(e).kind, c.kind);
        ASSERT_EQ(script.shown().size(), 1u);
        const gui::ShownModal& box = script.shown()[0];
        EXPECT_EQ(box.title, "ERROR");
        EXPECT_EQ(box.buttons, gui::BoxButtons::AbortRetryIgnore);
        // Five levels counted from the innermost: 7, 6, 5, 4 and 3. LEVEL2 and LEVEL1 no longer
        // fit.
        EXPECT_EQ(count(box.text, " (Line: "), 5u);
        expectInOrder(box.text, {"Error Code:  SPEICHERFEHLER\r\n", "CallStack: \r\n",
                                 "LEVEL7 (Line: 7)\r\n", "LEVEL3 (Line: 3)\r\n"});
        // In the second case the severity was lower when the error came in; the handler raises it
        // in the caller's object.
        EXPECT_EQ(e.severity, rt::kSeverityCatastrophic);
        // Still one file after the second case, because both errors fall on the same fixed second.
        EXPECT_EQ(errortest::filesIn(scratch_.path()).size(), 1u);  // logged all the same
    }
}

TEST_F(TarvikErrorHandlerTest, TheLogFolderBeforeStartUpAndAFolderThatIsMissing) {
    // Maps drive c: onto the scratch folder, so that c:/temp/ leads to its temp subfolder. The old
    // root is kept, as the mapping would otherwise outlast this test.
    const std::string previousRoot = os::setDriveRoot('c', scratch_.path().string());
    // The folder has to exist beforehand, since the handler does not create a missing one, as the
    // next part shows.
    errortest::fs::create_directories(scratch_.path() / "temp");
    ERRORLOGFOLDER("c:/temp/");
    gui::test::ModalScript script;
    script.expectDialog("DLGERRORHANDLER", [](gui::DialogWindow& d) { click(d, "PSHIGNORE"); });
    rt::ErrorObject e = error(rt::kGenWrite, 0, true);
    rt::raiseError(e);
    os::setDriveRoot('c', previousRoot);
    EXPECT_TRUE(errortest::fs::exists(scratch_.path() / "temp" / "03030905.E07"));

    // A folder that does not exist: no file, and the dialog names none.
    ERRORLOGFOLDER(scratch_.file("fehlt") + "/");
    std::string logText;
    script.expectDialog("DLGERRORHANDLER", [&](gui::DialogWindow& d) {
        logText = text(d, "TXTLOGFILE");
        click(d, "PSHIGNORE");
    });
    rt::raiseError(e);
    EXPECT_EQ(logText, "Log : nicht geschrieben");
    // The missing folder is not created on the way, and the dialog still opens and takes its
    // answer.
    EXPECT_FALSE(errortest::fs::exists(scratch_.file("fehlt")));

    // The error-log setting off: no file, an empty path.
    runtime_.errorLog = false;
    // The folder is a valid one again, so the missing log can come only from the setting that was
    // switched off.
    ERRORLOGFOLDER(scratch_.folder());
    script.expectDialog("DLGERRORHANDLER", [&](gui::DialogWindow& d) {
        logText = text(d, "TXTLOGFILE");
        click(d, "PSHIGNORE");
    });
    rt::raiseError(e);
    EXPECT_EQ(logText, "Log : ");
    // The list is empty although the temp subfolder with the first log is still there: filesIn
    // does not count subfolders or what is in them.
    EXPECT_EQ(errortest::filesIn(scratch_.path()), std::vector<std::string>{});
}

TEST_F(TarvikErrorHandlerTest, AValueThatIsNoErrorIsWrappedFirst) {
    // A plain value becomes an error of ordinary severity, with its text as the description and a
    // default allowed.
    const rt::ErrorObject built = shell::errorBuild(rt::Value("kaputt"));
    EXPECT_EQ(built.subCode, 28);
    EXPECT_EQ(built.severity, rt::kSeverityError);
    EXPECT_EQ(built.funcSym, "DEFERROR");
    EXPECT_TRUE(built.canDefault);
    EXPECT_EQ(built.description, "kaputt");
    gui::test::ModalScript script;
    std::string description;
    script.expectDialog("DLGERRORHANDLER", [&](gui::DialogWindow& d) {
        description = text(d, "TXTDESCRIPTION");
        click(d, "PSHIGNORE");
    });
    // The handler wraps the plain value itself, so callers need not call errorBuild first. Ignore
    // gives FALSE, as for any error without a substitute.
    EXPECT_EQ(TARVIKERRORHANDLER(rt::Value("kaputt")).asLogic(), false);
    EXPECT_EQ(description, "kaputt");
}

}  // namespace
