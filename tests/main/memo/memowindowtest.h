#pragma once
// Support for the tests of the memo window and its dialogs: the reminder test folder as the
// program folder, the memo classes registered, a stand-in main window that records the memo
// commands it is sent.

#include <string>
#include <vector>

#include "platform/gui/commandtable.h"
#include "platform/gui/window.h"
#include "tests/main/memo/memotest.h"

class QWidget;

namespace memotest {

// The main window as far as the memo dialogs reach it: the commands they send, in order.
class CommandRecorder : public gui::Window {
public:
    CommandRecorder();
    const gui::CommandTable& commands() const override { return table_; }
    std::vector<std::string> sent;

private:
    gui::CommandTable table_;
};

class MemoWindowTest : public MemoTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the pending events of the window layer (deferred deletes, paints).
    static void processEvents();
};

}  // namespace memotest
