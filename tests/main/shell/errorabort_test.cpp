// An error the user aborts in the running program: the program's own event loop ends with the
// error's code and the shut-down runs, no exception crosses Qt, and the error dialog and the
// error log name the command and the operation that failed.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/inifile.h"
#include "main/shell/app.h"
#include "main/shell/errorreport.h"
#include "main/shell/errorruntime.h"
#include "main/shell/tarvikerrorhandler.h"
#include "main/shell/winshell.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/listbox.h"
#include "platform/gui/menu.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "shelltest.h"
#include "tests/support/qtmessages.h"

namespace {

namespace fs = std::filesystem;

class ErrorAbortTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        previousLogFolder_ = ERRORLOGFOLDER();
        previousHandler_ = rt::setErrorHandler({});
        shell::resetErrorState();
        shell::installTarvikErrorHandler();
    }
    void TearDown() override {
        rt::setErrorHandler(previousHandler_);
        ERRORLOGFOLDER(previousLogFolder_);
        shell::resetErrorState();
        ShellTest::TearDown();
    }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string previousLogFolder_;
    rt::ErrorHandler previousHandler_;
};

// The QAction of the main menu's item whose text begins with `text`.
QAction* menuAction(gui::Menu& menu, const QString& text) {
    for (QMenu* popup : menu.popupMenus())
        for (QAction* a : popup->actions())
            if (a->text().startsWith(text)) return a;
    return nullptr;
}

TEST_F(ErrorAbortTest, AbortInTheErrorDialogEndsTheLoopWithTheCodeAndRunsTheShutDown) {
    // The table viewer of "Datei öffnen" is there in the developers' set-up.
    std::ofstream(folder() / "qjw.exe") << "";
    tarvik_test::QtMessages messages;
    gui::test::ModalScript script;
    std::vector<std::string> stackRows;
    std::string logLine;
    script.expectOpenFile(file("Fehlt.dbf"))
        .expectDialog("DLGERRORHANDLER", [&](gui::DialogWindow& d) {
            auto* stack = d.control<gui::ListBox>("LSTSTACK");
            for (int i = 0; i < stack->itemCount(); ++i) stackRows.push_back(stack->itemText(i));
            logLine = d.control("TXTLOGFILE")->text();
            d.control<gui::PushButton>("PSHCANCEL")->click();
        });

    bool triggered = false;
    {
        APP app(folder().string());
        app.startUp();
        WINSHELL& main = app.openMainWindow();
        ASSERT_NE(main.menu(), nullptr);
        QAction* open = menuAction(*main.menu(), QStringLiteral("&Datei öffnen"));
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(open->isEnabled());
        // The user chooses the menu item once the loop runs.
        QTimer::singleShot(0, open, [open, &triggered] {
            triggered = true;
            open->trigger();
        });
        app.START();  // returns when the loop has ended and the shut-down has run
        EXPECT_EQ(app.mainWindow(), nullptr) << "the shut-down drops the main window";
    }
    ASSERT_TRUE(triggered);
    EXPECT_EQ(shell::errorLevel(), rt::kGenOpen);
    EXPECT_TRUE(shell::quitRequested());
    for (const auto& m : messages.all())
        EXPECT_EQ(m.text.find("exception"), std::string::npos) << m.text;

    // The stack names the failing operation inside the command that started it.
    const auto rowOf = [&stackRows](const std::string& name) {
        const auto it = std::find_if(stackRows.begin(), stackRows.end(),
                                     [&](const auto& row) { return row.ends_with(" - " + name); });
        return it - stackRows.begin();
    };
    const auto operation = rowOf("WINSHELL:NEWDATAWINDOW");
    const auto command = rowOf("WINSHELL:DATEIOEFFNEN");
    ASSERT_LT(command, std::ssize(stackRows)) << ::testing::PrintToString(stackRows);
    ASSERT_LT(operation, std::ssize(stackRows)) << ::testing::PrintToString(stackRows);
    EXPECT_LT(operation, command) << "the operation runs inside the command";
    // So does the log.
    ASSERT_EQ(logLine.rfind("Log : ", 0), 0u);
    const std::string log = readFile(logLine.substr(6));
    const std::size_t inLogOperation = log.find(" - WINSHELL:NEWDATAWINDOW");
    const std::size_t inLogCommand = log.find(" - WINSHELL:DATEIOEFFNEN");
    ASSERT_NE(inLogOperation, std::string::npos) << log;
    ASSERT_NE(inLogCommand, std::string::npos) << log;
    EXPECT_LT(inLogOperation, inLogCommand);

    // The shut-down ran: the last access is written and this copy has counted itself out.
    EXPECT_FALSE(fw::INIFILE(file("Tarvik.ini")).GETSTRING("System", "LetzterZugriff").empty());
    EXPECT_EQ(rt::trim(shelltest::firstRecordField(file("SteuB.dbf"), "USER").asString()), "0");
}

}  // namespace
