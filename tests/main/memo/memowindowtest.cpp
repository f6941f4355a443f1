// The memo window tests' fixture: classes registered and a main window that records commands.
#include "tests/main/memo/memowindowtest.h"

#include <QApplication>

#include "main/memo/memoclasses.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"

namespace memotest {

namespace {

// Builds handlers that append their command's name to the receiving window's sent list, and wraps
// each test in freshly reset stores, registry and program paths. The cast holds because these
// handlers sit only in CommandRecorder's own table.
gui::CommandTable::Handler recordAs(const char* name) {
    return [name](gui::Window& w) { static_cast<CommandRecorder&>(w).sent.push_back(name); };
}

}  // namespace

CommandRecorder::CommandRecorder()
    : table_("COMMANDRECORDER", &gui::Window::classCommands(),
             {{"DATEIMEMONEU", recordAs("DATEIMEMONEU")},
              {"DATEIMEMO2", recordAs("DATEIMEMO2")},
              {"DATEIMEMOKALENDER", recordAs("DATEIMEMOKALENDER")}}) {}

void MemoWindowTest::SetUp() {
    MemoTest::SetUp();
    shell::resetGlobalStores();
    shell::clearServiceRegistry();
    PROGRAMMPFAD = folder_;
    DATENPFAD = folder_;
    memo::registerMemoClasses();
}

// Pending deletes run first, while registry, stores and folder still exist; the base teardown
// comes last.
void MemoWindowTest::TearDown() {
    processEvents();
    shell::clearServiceRegistry();
    shell::resetGlobalStores();
    MemoTest::TearDown();
}

// Qt may leave deferred deletes pending under processEvents alone, so they are sent explicitly;
// the repeats catch events posted by earlier passes.
void MemoWindowTest::processEvents() {
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

}  // namespace memotest
