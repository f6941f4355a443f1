// Every window of the main program gives back the tables it opened: each registered window is
// opened over a folder of customer data (every page of its tab control shown), the quick
// search and the evaluations besides, and closed again; afterwards no table, index or memo
// file of the folder is open any more and the reorganisation is not refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/masterdatawindow.h"
#include "framework/serviceregistry.h"
#include "framework/tabstandard.h"
#include "main/schema/reorgguard.h"
#include "main/schema/reorgsteps.h"
#include "main/shell/winshell.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "tests/main/road/roadtest.h"
#include "tests/support/customerdata.h"

namespace tablesgivenback {

namespace fs = std::filesystem;

// The table files of the folder that this process holds open, each with the number of times.
std::map<std::string, int> openTableFiles(const fs::path& folder) {
    std::map<std::string, int> open;
    const fs::path root = fs::canonical(folder);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        const fs::path target = fs::read_symlink(entry.path(), linkError);
        if (linkError || target.parent_path() != root) continue;
        std::string extension = target.extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".dbf" || extension == ".ntx" || extension == ".dbt")
            ++open[target.filename().string()];
    }
    return open;
}

std::string listed(const std::map<std::string, int>& files) {
    std::string text;
    for (const auto& [name, count] : files)
        text += name + (count > 1 ? " (" + std::to_string(count) + "x)" : "") + " ";
    return text;
}

class TablesGivenBack : public roadtest::RoadTest {
protected:
    // The main window's new child of that class, nullptr when none was made.
    gui::Window* childOfClass(WINSHELL& main, const std::vector<gui::Window*>& before) const {
        for (gui::Window* w : main.children())
            if (!w->isDestroyed() && std::find(before.begin(), before.end(), w) == before.end())
                return w;
        return nullptr;
    }

    // Shows every page of the window's tab control, so that each page opens what it opens.
    static void showEveryPage(gui::Window& window) {
        auto* master = dynamic_cast<fw::MasterDataWindow*>(&window);
        if (master == nullptr) return;
        for (const fw::TabPageEntry& tab : master->TABCONTROL().PAGES()) {
            master->TABCONTROL().SELECTTAB(tab.symbol);
            processEvents();
        }
    }

    // Closes the window as its close box does and lets the layer delete it.
    static void closeAsTheUserDoes(gui::Window& window) {
        window.close();
        processEvents();
    }
};

TEST_F(TablesGivenBack, EveryWindowGivesBackEveryTableItOpened) {
    testdata::buildCustomerData(folder().string() + "/", {.customers = 12, .contractsEach = 1});
    gui::test::ModalScript script;
    app_ = std::make_unique<APP>(folder().string());
    app_->startUp();
    WINSHELL& main = app_->openMainWindow();
    // The settings window opens with the first start; it is one of the windows closed below.
    for (gui::Window* w : std::vector<gui::Window*>(main.children()))
        if (w->className() == "TABEINSTELL") closeAsTheUserDoes(*w);
    // The start's reads end with it, once the program's loop goes idle.
    processEvents();
    const std::map<std::string, int> atStart = openTableFiles(folder());

    for (const std::string& name : fw::registeredWindowClasses()) {
        SCOPED_TRACE(name);
        const std::vector<gui::Window*> before = main.children();
        gui::Window* window = fw::createWindow(name, main);
        ASSERT_NE(window, nullptr);
        window->show();
        processEvents();
        showEveryPage(*window);
        closeAsTheUserDoes(*window);
        EXPECT_EQ(listed(openTableFiles(folder())), listed(atStart)) << "after " << name;
    }
    // The quick search and the evaluations are windows of their own without registration.
    for (const char* command : {"DATEISCHNELLSUCHE", "DATEIAUSWERTUNGEN"}) {
        SCOPED_TRACE(command);
        const std::vector<gui::Window*> before = main.children();
        main.runCommand(command);
        processEvents();
        gui::Window* window = childOfClass(main, before);
        ASSERT_NE(window, nullptr);
        closeAsTheUserDoes(*window);
        EXPECT_EQ(listed(openTableFiles(folder())), listed(atStart)) << "after " << command;
    }

    EXPECT_EQ(listed(atStart), "SteuB.dbf ") << "the main window holds the user counter only";
    const schema::BuildContext ctx = main.buildContext();
    const std::vector<std::string> replaced = schema::tablesOfRun(ctx, schema::readRunGates(ctx));
    EXPECT_EQ(schema::checkReorganisationGuard(ctx, &main, replaced), schema::GuardRefusal::None);

    // The reorganisation from the menu runs to its end, without the warning about open windows.
    script.expectDialog("DLGREORGANISATION", [](gui::DialogWindow& d) {
        d.control<gui::PushButton>("PSHOK")->click();  // the index run offered first
    });
    script.expectBox(gui::BoxAnswer::Ok, "Die Reorganisation der Daten ist abgeschlossen.");
    main.DATEIREORGANISATION();
    processEvents();
    EXPECT_TRUE(main.lastReorganisationCompleted());
}

}  // namespace tablesgivenback
