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

#include "commission/allocation/allocationforms.h"
#include "commission/evaluation/evaluationforms.h"
#include "commission/masterdata/masterdataforms.h"
#include "commission/masterdata/schemeforms.h"
#include "commission/settlement/settlementforms.h"
#include "commission/settlement/stornoreserveforms.h"
#include "commission/shell/loginforms.h"
#include "commission/shell/shellforms.h"
#include "commission/shell/tablesdialogs.h"
#include "commission/shell/dlglaufzeitbalken.h"
#include "commission/shell/usersforms.h"
#include "commission/statements/statementsforms.h"
#include "framework/commissiontables.h"
#include "framework/editclasses.h"
#include "framework/forms.h"
#include "framework/maintables.h"
#include "framework/mltitel.h"
#include "framework/programpictures.h"
#include "framework/tabstandard.h"
#include "main/brokers/forms.h"
#include "main/contracts/forms.h"
#include "main/customers/forms.h"
#include "main/customers/pagesregistry.h"
#include "main/documents/forms.h"
#include "main/insurers/forms.h"
#include "main/lines/forms.h"
#include "main/memo/forms.h"
#include "main/protocols/forms.h"
#include "main/calendar/forms.h"
#include "main/reports/dlgschadenauswahl.h"
#include "main/reports/listforms.h"
#include "framework/commission/fwwinforms.h"
#include "main/backup/forms.h"
#include "main/schema/forms.h"
#include "main/search/forms.h"
#include "main/shell/forms.h"
#include "main/shell/startpictures.h"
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

// The catalogue of every level that defines forms.
gui::FormCatalog everyForm() {
    gui::FormCatalog forms;
    fw::addForms(forms);
    schema::addForms(forms);
    schema::addBackupForms(forms);
    insurers::addForms(forms);
    shell::addForms(forms);
    customers::addForms(forms);
    contracts::addForms(forms);
    lines::addForms(forms);
    documents::addForms(forms);
    memo::addForms(forms);
    calendar::addForms(forms);
    reports::addListForms(forms);
    protocols::addForms(forms);
    reports::addClaimChooserForm(forms);
    brokers::addForms(forms);
    prov::addForms(forms);
    search::addForms(forms);
    fwc::addWinForms(forms);
    prov::addLoginForms(forms);
    prov::addUsersForms(forms);
    prov::addMasterDataForms(forms);
    prov::addSchemeForms(forms);
    prov::addStatementForms(forms);
    prov::addEvaluationForms(forms);
    prov::addAllocationForms(forms);
    prov::addSettlementForms(forms);
    prov::addStornoReserveForms(forms);
    forms.push_back({"DLGUSERLOG_VO", gui::withOwner<prov::DLGUSERLOG_VO>, {}});
    forms.push_back({"DLGLOESCHEN_VO", gui::withOwner<prov::DLGLOESCHEN_VO>, {}});
    forms.push_back({"DLGLAUFZEITBALKEN_VO", gui::withOwner<prov::DLGLAUFZEITBALKEN_VO>, {}});
    return forms;
}

// What the program registers before it builds its first form.
void registerClasses() {
    fw::registerFrameworkPictures();
    fw::registerTabStandard();
    fw::registerEditClasses();
    fw::registerTitleBarClasses();
    shell::registerStartPictures();
    customers::registerPageClasses();
}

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
    registerClasses();
    std::vector<std::string> misfits;
    for (const gui::CatalogForm& entry : everyForm()) {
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
    registerClasses();
    std::vector<std::string> misfits;
    int dialogs = 0;
    for (const gui::CatalogForm& entry : everyForm()) {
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
    registerClasses();
    std::vector<std::string> misfits;
    int windows = 0;
    for (const gui::CatalogForm& entry : everyForm()) {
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
    registerClasses();
    std::set<std::string> built;
    for (const gui::CatalogForm& entry : everyForm()) {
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

// The declared field a form ties a control to, from either program's declarations.
const schema::FieldDecl* declaredField(const gui::FieldTie& tie) {
    const schema::TableDecl* table = schema::findTable(tie.table);
    if (table == nullptr) table = schema::findCommissionTable(tie.table);
    if (table == nullptr || tie.field == nullptr) return nullptr;
    for (const schema::FieldDecl& f : table->fields)
        if (rt::upper(f.name) == rt::upper(tie.field)) return &f;
    return nullptr;
}

// The width the clerk is held to while typing into the control (0: none), and whether the
// clerk types into it at all (a pick list offers only what the program put in).
struct TypingWidth {
    bool typed = false;
    int width = 0;
};
TypingWidth typingWidth(const gui::Control& control) {
    if (const auto* edit = dynamic_cast<const gui::SingleLineEdit*>(&control)) {
        const int pictured = int(edit->rules().picture().mask.size());
        return {true, edit->maxLength() > 0 ? edit->maxLength() : pictured};
    }
    if (const auto* mle = dynamic_cast<const gui::MultiLineEdit*>(&control))
        return {true, mle->maxLength()};
    if (const auto* box = dynamic_cast<const gui::ComboBox*>(&control); box && box->isEditable())
        return {true, box->maxLength()};
    return {};
}

// A one-line edit of a date or a number, or one the clerk cannot type into: no text of it is
// stored as typed.
bool holdsNoText(const gui::Control& control) {
    const auto* edit = dynamic_cast<const gui::SingleLineEdit*>(&control);
    if (edit == nullptr) return false;
    return edit->isReadOnly() || edit->rules().date() || edit->valueType() == 'N' ||
           edit->valueType() == 'D';
}

// Every control a form ties to a text field of either program's tables (FormSpec::fields) holds
// the clerk to that field's width while typing once its window opens the table, and a form that
// ties any control ties every control the clerk types text into, so that a box added to it later
// cannot store a text the clerk was not held to. The window's table is made here from the
// declaration, as the program's builders make it.
TEST(Forms, EveryControlTiedToAFieldHasItsWidth) {
    registerClasses();
    // Typed boxes of tied forms whose text is no field's as typed: the program takes a key or a
    // first letter from the choice (the customer's number, the insurer's short name, the kind
    // of template), shows a value its window disables (the document's place and pages, the
    // title before a rename), or hands the text to the mail program, not to a table.
    const std::set<std::string> untied = {
        "DLGDATEIINFO_VO.CMBKUNDENNAME",  "DLGDATEIINFO_VO.CMBGESELLSCHAFT",
        "DLGDATEIINFO_VO.CMBBETREUER",    "DLGDATEIINFO_VO.CMBVORLAGETYP",
        "DLGDATEIINFO_VO.SLEABLAGE",      "DLGDATEIINFO_VO.SLEANZSEITEN",
        "DLGDOKRENAME_VO.SLEDOKTITELALT", "DLGVORLAGERENAME_VO.SLEVORLAGETITELALT",
        "DLGMAIL_VO.MLENACHRICHT",        "DLGMAIL_VO.SLEABSENDER"};
    testsupport::ScratchFolder folder("fieldwidths");
    std::vector<std::string> faults;
    int tied = 0;
    for (const gui::CatalogForm& entry : everyForm()) {
        gui::Window host;
        std::unique_ptr<gui::Window> window = entry.build(host);
        ASSERT_NE(window, nullptr) << entry.layoutClass;
        const gui::FieldTies ties = window->fieldTies();
        if (ties.empty()) continue;
        const std::string form = entry.layoutClass;
        std::set<std::string> tables;
        for (const gui::FieldTie& tie : ties) {
            ++tied;
            const std::string place = form + " " + (tie.control ? tie.control : "?") + " -> " +
                                      (tie.table ? tie.table : "?") + ":" +
                                      (tie.field ? tie.field : "?");
            const schema::FieldDecl* field = tie.table ? declaredField(tie) : nullptr;
            gui::Control* control = tie.control ? window->control(tie.control) : nullptr;
            if (field == nullptr || (field->type != 'C' && field->type != 'M'))
                faults.push_back(place + ": no text field of a declared table");
            else if (control == nullptr)
                faults.push_back(place + ": the form has no such control");
            else
                tables.insert(tie.table);
        }
        // Each table made from its declaration and handed to the window, as the program does.
        for (const std::string& name : tables) {
            const schema::TableDecl* table = schema::findTable(name);
            if (table == nullptr) table = schema::findCommissionTable(name);
            std::vector<dbf::FieldSpec> specs;
            for (const schema::FieldDecl& f : table->fields)
                specs.push_back(
                    {std::string(f.name), f.type, std::uint16_t(f.len), std::uint8_t(f.dec)});
            const std::string path = folder / name;
            ASSERT_TRUE(dbf::DbServer::create(path, specs)) << path;
            dbf::DbServer server;
            ASSERT_TRUE(server.open(path, true, true)) << path;
            gui::tieToFields(*window, server);
        }
        for (const gui::FieldTie& tie : ties) {
            const schema::FieldDecl* field = tie.table ? declaredField(tie) : nullptr;
            gui::Control* control = tie.control ? window->control(tie.control) : nullptr;
            if (field == nullptr || control == nullptr || field->type != 'C') continue;
            const TypingWidth typing = typingWidth(*control);
            if (typing.typed && (typing.width <= 0 || typing.width > field->len))
                faults.push_back(form + " " + tie.control + ": held to " +
                                 std::to_string(typing.width) + " characters, " + tie.field +
                                 " holds " + std::to_string(field->len));
        }
        for (const gui::Control* control : window->controls()) {
            if (!typingWidth(*control).typed || holdsNoText(*control)) continue;
            const bool isTied = std::any_of(ties.begin(), ties.end(), [&](const gui::FieldTie& t) {
                return t.control != nullptr && control->name() == t.control;
            });
            if (!isTied && untied.count(form + "." + control->name()) == 0)
                faults.push_back(form + " " + control->name() +
                                 ": the clerk types into it, and the form ties it to no field");
        }
    }
    EXPECT_GT(tied, 40);
    std::string report;
    for (const std::string& line : faults) report += line + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " controls not held to their fields:\n"
                                << report;
}

// The entry forms whose fields are walked with Return and the arrow keys, and two dialogs where
// Return keeps its usual meaning (a search field starts the search).
TEST(Forms, EntryFormsMoveBetweenFieldsOnReturn) {
    registerClasses();
    const std::set<std::string> moving = {
        "DLGFILTEREIGENE_VO", "DLGFILTERGEBDAT_VO",    "DLGSELEKTIONEIGENE_VO",   "DLGSCHADEN1_VO",
        "DLGSCHADENREGU_VO",  "DLGSCHADEN3_VO",        "DLGSCHADENAUSWAHL_VO",    "DLGFIRMANEU_VO",
        "TABPFADE_VO",        "DLGPASSWORTEINGABE_VO", "DLGPASSWORTABFRAGEVM_VO", "DLGHAUSRAT_VO"};
    const std::set<std::string> staying = {"DLGSUCHADRESSE_VO", "DLGSCHNELLSUCHE_VO"};
    std::set<std::string> seen;
    for (const gui::CatalogForm& entry : everyForm()) {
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
