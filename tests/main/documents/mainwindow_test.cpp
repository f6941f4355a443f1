// The main window's word-processing commands reach the editor window the documents register:
// a filled letter opened by DATEITEXTVERARBEITUNG, a new text by DATEINEU, and the editor's
// commands that go on to the main window.

#include <unistd.h>

#include <QApplication>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <stdexcept>

#include "main/documents/childmenu.h"
#include "main/documents/documentclasses.h"
#include "main/documents/rtfeditor.h"
#include "main/shell/app.h"
#include "main/shell/globalstore.h"
#include "main/shell/programnames.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/winshell.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/menu.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/toolbar.h"
#include "platform/os/paths.h"
#include "platform/os/recordingdesktop.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

// Runs the whole program, from APP to its main window, inside a scratch folder, instead of a
// single window over prepared tables.
class MainWindowTest : public ::testing::Test {
protected:
    // The process-wide state is set back before each test, so nothing left by an earlier one
    // reaches the start-up. The current folder is remembered for TearDown to restore.
    void SetUp() override {
        previous_ = fs::current_path();
        scratch_ = std::make_unique<testsupport::ScratchFolder>("docs");
        folder_ = scratch_->string();
        fs::create_directories(folder_ / "windows");
        fs::create_directories(folder_ / "bin");
        os::setWindowsFolder((folder_ / "windows").string());
        shell::setExecutableFolder((folder_ / "bin").string());
        shell::resetProgramVariables();
        shell::resetGlobalStores();
        shell::clearServiceRegistry();
        // dbSettings() hands out the shared settings by reference, so assigning a fresh object
        // returns them all to their defaults.
        dbf::dbSettings() = dbf::DbSettings{};
        desktopGuard_ = std::make_unique<os::ScopedDesktop>(desktop_);
    }
    // The program goes first, while the desktop, globals and folders it may use are still in
    // place.
    void TearDown() override {
        app_.reset();
        // A plain processEvents need not carry out deleteLater requests made outside a running
        // event loop, so they are sent explicitly. Deleting one object can queue further
        // deletions, hence several rounds.
        for (int i = 0; i < 3; ++i) {
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
        desktopGuard_.reset();
        shell::clearServiceRegistry();
        shell::resetGlobalStores();
        shell::resetProgramVariables();
        shell::setExecutableFolder({});
        os::setWindowsFolder({});
        std::error_code ec;
        // Leaves the scratch folder before it is released. The overload with an error code doesn't
        // throw, so the remaining cleanup still runs.
        fs::current_path(previous_, ec);
        scratch_.reset();
    }
    // The document classes are registered before the main window opens, as its commands reach the
    // editor through them. The returned window belongs to app_ and is valid until that is reset.
    WINSHELL& start() {
        documents::registerDocumentClasses();
        app_ = std::make_unique<APP>(folder_.string());
        app_->startUp();
        return app_->openMainWindow();
    }
    // Picks the editors out of the child windows by their real type and keeps the order of
    // mdiChildren(), on which the test relies when it takes index 1 or 2 as the newest.
    static std::vector<documents::RTFEDITOR*> editors(WINSHELL& main) {
        std::vector<documents::RTFEDITOR*> found;
        for (gui::Window* w : main.mdiChildren())
            if (auto* e = dynamic_cast<documents::RTFEDITOR*>(w)) found.push_back(e);
        return found;
    }

    // Members are destroyed in reverse order, so app_ goes before the desktop guard, and the guard
    // before the desktop it refers to.
    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    fs::path folder_;
    fs::path previous_;
    os::RecordingDesktop desktop_;
    std::unique_ptr<os::ScopedDesktop> desktopGuard_;
    std::unique_ptr<APP> app_;
};

TEST_F(MainWindowTest, TheWordProcessingCommandsOpenTheEditor) {
    gui::test::ModalScript script;
    WINSHELL& main = start();
    EXPECT_TRUE(main.commandAvailable("DATEITEXTVERARBEITUNG"));
    // Read only after start(), because SetUp has reset the globals.
    const std::string texts = GETSETGLOBAL("PATHTEXTE").asString();
    fs::create_directories(texts);
    const std::string letter = os::joinPath(texts, "Temp.rtf");
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // command reads it. The escape \'e4 is the byte for ä, which the text check below expects as
    // UTF-8.
    std::ofstream(letter, std::ios::binary) << "{\\rtf1 Sehr geehrte Frau Kr\\'e4mer,}";

    main.DATEITEXTVERARBEITUNG(letter);
    // ASSERT, because the next line indexes the list.
    ASSERT_EQ(editors(main).size(), 1u);
    documents::RTFEDITOR& e = *editors(main)[0];
    EXPECT_EQ(e.caption(), "Temp.rtf");
    EXPECT_EQ(e.ORICHEDIT()->document()->toPlainText().toStdString(), "Sehr geehrte Frau Krämer,");

    // "&Neu" of the editor's menu goes on to the main window: its note, then a new text.
    script.expectBox(gui::BoxAnswer::Ok, "Textvorlage");
    // The answer is scripted beforehand, since the note is modal and choose() returns only after
    // it is closed.
    EXPECT_TRUE(e.menu()->choose(documents::cmd::Neu));
    ASSERT_EQ(editors(main).size(), 2u);
    // The opened letter took no number, so the first new text is 1 and the one after it 2.
    EXPECT_EQ(editors(main)[1]->caption(), "Unbenannt 1");
    EXPECT_EQ(script.shown().back().title, "Hinweis zu Textvorlagen");
    // The editor bar's button "Neuen Text" sends the main window's own item.
    script.expectBox(gui::BoxAnswer::Ok, "Textvorlage");
    EXPECT_TRUE(e.menu()->toolBar()->click(documents::cmd::DateiNeu));
    ASSERT_EQ(editors(main).size(), 3u);
    EXPECT_EQ(editors(main)[2]->caption(), "Unbenannt 2");
}

}  // namespace
