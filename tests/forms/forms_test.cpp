// Every form of the program's catalogue, built offscreen with the fonts the program uses: each
// caption fits its control, with the texts the program puts in at run time at their longest.
// A new form joins with one line in its library's list (addForms in framework/forms.cpp,
// main/schema/forms.cpp, main/shell/forms.cpp, main/customers/forms.cpp, addBackupForms in
// main/backup/forms.cpp, main/contracts/forms.cpp, main/lines/forms.cpp,
// main/documents/forms.cpp, main/memo/forms.cpp, main/reports' print choices and claim
// chooser); a form table missing from those lists fails here too.
// TARVIK_FORM_SHOTS=build/screenshots build/bin/test_forms saves every form as built.

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/forms/everyform.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/control.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/editrules.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/multilineedit.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/shellwindow.h"
#include "platform/gui/window.h"
#include "platform/runtime/strings.h"
#include "tests/support/formcheck.h"
#include "tests/support/scratchfolder.h"

namespace {

std::string sourceFolder() {
    return std::filesystem::path(TARVIK_FIXTURES_DIR).parent_path().parent_path().string();
}

// Each .cpp below the program's folders, by its path relative to the sources, with its text.
std::vector<std::pair<std::string, std::string>> programSources() {
    std::vector<std::pair<std::string, std::string>> sources;
    for (const char* level : {"framework", "main", "commission", "launcher"}) {
        const std::filesystem::path folder = std::filesystem::path(sourceFolder()) / level;
        if (!std::filesystem::exists(folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            sources.emplace_back(entry.path().lexically_relative(sourceFolder()).string(),
                                 text.str());
        }
    }
    return sources;
}

// The names of the forms defined in the program's sources (constexpr gui::FormSpec tables).
std::set<std::string> formsInSources() {
    static const std::regex definition(R"re(gui::FormSpec\s+\w+\s*\{\s*\.name\s*=\s*"([^"]+)")re");
    std::set<std::string> names;
    for (const auto& [path, s] : programSources())
        for (std::sregex_iterator m(s.begin(), s.end(), definition), end; m != end; ++m)
            names.insert((*m)[1].str());
    return names;
}

// "file:line" of each put whose value is a control's text as it stands: a window that puts what
// the user typed goes through gui::putControlText, so that a text wider than its field is
// refused in words instead of being cut by the table. A text read as a date or a number is not
// cut and may go straight in.
std::vector<std::string> uncheckedTextPuts() {
    static const std::regex put(R"re(fieldPut\s*\(([^;]*);)re");
    std::vector<std::string> found;
    for (const auto& [path, s] : programSources()) {
        for (std::sregex_iterator m(s.begin(), s.end(), put), end; m != end; ++m) {
            const std::string statement = (*m)[1].str();
            if (statement.find("->text()") == std::string::npos ||
                statement.find("ctod(") != std::string::npos ||
                statement.find("germanVal(") != std::string::npos)
                continue;
            const auto line = std::count(s.begin(), s.begin() + m->position(), '\n') + 1;
            found.push_back(path + ":" + std::to_string(line));
        }
    }
    return found;
}

// The misfits of a built form: its own texts first, then each text the program puts in.
std::vector<std::string> checkForm(gui::Window& window, const gui::CatalogForm& entry) {
    const std::string form = gui::test::formName(window) + " (" + entry.layoutClass + ")";
    std::vector<std::string> found;
    for (const gui::test::Misfit& m : gui::test::misfits(window))
        found.push_back(gui::test::describe(form, m));
    for (const gui::SampleText& sample : entry.samples) {
        gui::Control* control = window.control(sample.control);
        if (control == nullptr) {
            found.push_back(form + ": no control " + sample.control + " for its sample text");
            continue;
        }
        control->setText(sample.text);
        for (const gui::test::Misfit& m : gui::test::misfits(window)) {
            const std::string line = gui::test::describe(form, m);
            const bool involved =
                m.control == control->name() || m.problem == "runs into " + control->name();
            if (involved && std::find(found.begin(), found.end(), line) == found.end())
                found.push_back(line);
        }
    }
    return found;
}

// With TARVIK_FORM_SHOTS naming a folder, each form is also drawn there as it was checked
// (name.png), to look at.
void saveShot(const gui::Window& window) {
    const QString folder = qEnvironmentVariable("TARVIK_FORM_SHOTS");
    if (folder.isEmpty()) return;
    QWidget* surface = window.surface();
    surface->resize(window.clientWidget()->sizeHint());
    QDir().mkpath(folder);
    surface->grab().save(folder + "/" + surface->objectName() + ".png");
}

TEST(Forms, EveryCaptionFitsItsControl) {
    formstest::registerClasses();
    std::vector<std::string> misfits;
    for (const gui::CatalogForm& entry : formstest::everyForm()) {
        gui::Window host;
        std::unique_ptr<gui::Window> window = entry.build(host);
        ASSERT_NE(window, nullptr) << entry.layoutClass;
        for (std::string& line : checkForm(*window, entry)) misfits.push_back(std::move(line));
        saveShot(*window);
    }
    std::string report;
    for (const std::string& line : misfits) report += line + "\n";
    EXPECT_TRUE(misfits.empty()) << misfits.size() << " captions do not fit:\n" << report;
}

// A clerk who enlarges a 1366 x 768 desktop to 150 % has 910 x 512 pixels for a window: every
// dialog stays on that screen with each of its controls in reach, its form scrolled where the
// screen is too small for it (else the desktop cuts off its lower part, the contract's notes).
TEST(Forms, EveryDialogStaysOnASmallScreen) {
    formstest::registerClasses();
    std::vector<std::string> misfits;
    int dialogs = 0;
    for (const gui::CatalogForm& entry : formstest::everyForm()) {
        gui::Window host;
        std::unique_ptr<gui::Window> window = entry.build(host);
        auto* dialog = dynamic_cast<gui::DialogWindow*>(window.get());
        if (dialog == nullptr) continue;
        ++dialogs;
        const std::string form = gui::test::formName(*window) + " (" + entry.layoutClass + ")";
        for (const gui::test::Misfit& m : gui::test::screenMisfits(*dialog, {910, 512}))
            misfits.push_back(gui::test::describe(form, m));
    }
    EXPECT_GT(dialogs, 50);
    std::string report;
    for (const std::string& line : misfits) report += line + "\n";
    EXPECT_TRUE(misfits.empty()) << misfits.size() << " dialogs do not fit:\n" << report;
}

// On that screen the clerk's main window, as large as the screen less its title bar, leaves its
// document windows the room below its menu bar, toolbar and status line: every document window
// opens inside it with each of its controls in reach, its form scrolled where the room is too
// small (else the main window cuts off its lower rows: the customer window's "OK - Schliessen"
// lay under the status line). Each window is shown of fixed size, as the customer, insurer and
// broker windows are; a window the program lets the user resize lays itself out again in the
// room it gets. A page built alone is taken for a document window too, which costs nothing.
TEST(Forms, EveryDocumentWindowStaysInsideItsMainWindow) {
    formstest::registerClasses();
    std::vector<std::string> misfits;
    int windows = 0;
    for (const gui::CatalogForm& entry : formstest::everyForm()) {
        gui::ShellWindow main;
        main.enableStatusBar();
        main.setKeepChildrenInside(true);
        main.setSize({910, 512 - 30});
        main.show();
        std::unique_ptr<gui::Window> window = entry.build(main);
        if (window->placement() != gui::Placement::MdiChild) continue;
        ++windows;
        window->setResizable(false);
        window->show();
        QApplication::processEvents();  // the window's menu and toolbar take their room
        const std::string form = gui::test::formName(*window) + " (" + entry.layoutClass + ")";
        for (const gui::test::Misfit& m : gui::test::areaMisfits(*window))
            misfits.push_back(gui::test::describe(form, m));
    }
    EXPECT_GT(windows, 20);
    std::string report;
    for (const std::string& line : misfits) report += line + "\n";
    EXPECT_TRUE(misfits.empty()) << misfits.size() << " document windows are cut:\n" << report;
}

// A form missing from the catalogue would escape the checks above.
TEST(Forms, EveryFormOfTheSourcesIsCatalogued) {
    formstest::registerClasses();
    std::set<std::string> built;
    for (const gui::CatalogForm& entry : formstest::everyForm()) {
        gui::Window host;
        const std::unique_ptr<gui::Window> window = entry.build(host);
        built.insert(gui::test::formName(*window));
    }
    const std::set<std::string> defined = formsInSources();
    ASSERT_FALSE(defined.empty()) << "no form tables found below " << sourceFolder();
    for (const std::string& name : defined)
        EXPECT_TRUE(built.count(name) == 1) << "form " << name << " is not in the catalogue";
}

TEST(Forms, NoControlTextIsPutStraightIntoAField) {
    const std::vector<std::string> found = uncheckedTextPuts();
    ASSERT_FALSE(programSources().empty()) << "no sources found below " << sourceFolder();
    for (const std::string& place : found)
        ADD_FAILURE() << place << ": put through gui::putControlText";
}

}  // namespace

namespace {

// The entry forms whose fields are walked with Return and the arrow keys, and two dialogs where
// Return keeps its usual meaning (a search field starts the search).
TEST(Forms, EntryFormsMoveBetweenFieldsOnReturn) {
    formstest::registerClasses();
    const std::set<std::string> moving = {
        "DLGFILTEREIGENE_VO", "DLGFILTERGEBDAT_VO",    "DLGSELEKTIONEIGENE_VO",   "DLGSCHADEN1_VO",
        "DLGSCHADENREGU_VO",  "DLGSCHADEN3_VO",        "DLGSCHADENAUSWAHL_VO",    "DLGFIRMANEU_VO",
        "TABPFADE_VO",        "DLGPASSWORTEINGABE_VO", "DLGPASSWORTABFRAGEVM_VO", "DLGHAUSRAT_VO"};
    const std::set<std::string> staying = {"DLGSUCHADRESSE_VO", "DLGSCHNELLSUCHE_VO"};
    std::set<std::string> seen;
    for (const gui::CatalogForm& entry : formstest::everyForm()) {
        const bool moves = moving.count(entry.layoutClass) == 1;
        if (!moves && staying.count(entry.layoutClass) == 0) continue;
        gui::Window host;
        const std::unique_ptr<gui::Window> window = entry.build(host);
        ASSERT_NE(window, nullptr) << entry.layoutClass;
        EXPECT_EQ(window->fieldKeysInEffect(), moves) << entry.layoutClass;
        seen.insert(entry.layoutClass);
    }
    EXPECT_EQ(seen.size(), moving.size() + staying.size());
}

}  // namespace
