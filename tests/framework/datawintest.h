#pragma once
// Support for the data-window tests: a main window that offers the framework's shell hooks and
// writes down the commands and help requests it receives, a small customer table, and an
// error handler that lets failing table operations fail quietly.

#include <string>
#include <string_view>
#include <vector>

#include "framework/shellhooks.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/commandtable.h"
#include "platform/gui/shellwindow.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "tests/framework/fwtest.h"

#include <gtest/gtest.h>

namespace dwtest {

// The main window of a test: records the commands it ran ("DATEIADRESSEN") and the help
// contexts it was asked to show.
class TestShell : public gui::ShellWindow, public fw::ShellHooks {
public:
    TestShell() : gui::ShellWindow(nullptr) { enableStatusBar(); }

    static const gui::CommandTable& classCommands() {
        static const gui::CommandTable table =
            gui::CommandTable::of<TestShell>("TESTSHELL", &gui::ShellWindow::classCommands(),
                                             {{"DATEIADRESSEN", &TestShell::DATEIADRESSEN},
                                              {"DATEIENDE", &TestShell::DATEIENDE},
                                              {"DATEITERMIN", &TestShell::DATEITERMIN},
                                              {"HILFEUEBER", &TestShell::HILFEUEBER},
                                              {"NURHAUPTFENSTER", &TestShell::NURHAUPTFENSTER}});
        return table;
    }
    const gui::CommandTable& commands() const override { return classCommands(); }

    void DATEIADRESSEN() { ran.push_back("DATEIADRESSEN"); }
    void DATEIENDE() { ran.push_back("DATEIENDE"); }
    void DATEITERMIN() { ran.push_back("DATEITERMIN"); }
    void HILFEUEBER() { ran.push_back("HILFEUEBER"); }
    void NURHAUPTFENSTER() { ran.push_back("NURHAUPTFENSTER"); }

    bool showHelp(std::string_view context) override {
        help.emplace_back(context);
        return true;
    }

    std::vector<std::string> ran;
    std::vector<std::string> help;
};

// A table Kunde.dbf (NAME C 20, ORT C 20, BETRAG N 10.2) with one record per name.
inline std::string makeCustomers(const testsupport::ScratchFolder& folder,
                                 const std::vector<std::string>& names,
                                 const std::string& file = "Kunde.dbf") {
    const std::string path = folder / file;
    EXPECT_TRUE(dbf::DbServer::create(
        path, {{"NAME", 'C', 20, 0}, {"ORT", 'C', 20, 0}, {"BETRAG", 'N', 10, 2}}));
    dbf::DbServer s;
    EXPECT_TRUE(s.open(path));
    double amount = 10;
    for (const std::string& n : names) {
        EXPECT_TRUE(s.append());
        s.fieldPut("NAME", rt::Value(n));
        s.fieldPut("ORT", rt::Value("Ort " + n));
        s.fieldPut("BETRAG", rt::Value(amount));
        amount += 10;
    }
    s.close();
    return path;
}

// A field of the record as it stands in the file (read through a server of its own).
inline std::string storedName(const std::string& path, std::uint32_t recno,
                              const char* field = "NAME") {
    dbf::DbServer s;
    if (!s.open(path)) return "(not opened)";
    s.goTo(recno);
    return rt::rtrim(s.fieldGet(field).asString());
}

// Answers every runtime error with its default (the operation fails) and counts them.
class QuietErrors {
public:
    QuietErrors()
        : previous_(rt::setErrorHandler([this](rt::ErrorObject&) {
              ++count;
              return rt::ErrorAnswer::byDefault();
          })) {}
    ~QuietErrors() { rt::setErrorHandler(std::move(previous_)); }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;
    int count = 0;

private:
    rt::ErrorHandler previous_;
};

}  // namespace dwtest
