#pragma once
// Helpers of the reorganisation, backup and restore tests: a main window that keeps the list of
// registered windows, windows of a named class to register with it, and the control files the
// shell keeps (the user counter in SteuB.dbf, Tarvik.ini).

#include <memory>
#include <string>
#include <string_view>

#include "framework/shellhooks.h"
#include "framework/buildcontext.h"
#include "platform/gui/commandtable.h"
#include "platform/gui/shellwindow.h"
#include "platform/gui/window.h"

namespace reorgtest {

// The main window: a shell with the registered-window list.
class MainWindow : public gui::ShellWindow, public fw::ShellHooks {
public:
    MainWindow() : gui::ShellWindow(nullptr) {}
};

// A window of the class `name` (DTASTART, TABEINSTELL, DTAADRESS ...), registered with the main
// window while it lives.
class RegisteredWindow : public gui::Window {
public:
    RegisteredWindow(MainWindow& main, std::string_view name)
        : gui::Window(nullptr, gui::Placement::TopLevel),
          main_(main),
          table_(name, &gui::Window::classCommands(), {}) {
        main_.REGISTERCHILD(this);
    }
    ~RegisteredWindow() override { main_.UNREGISTERCHILD(this); }
    const gui::CommandTable& commands() const override { return table_; }

private:
    MainWindow& main_;
    gui::CommandTable table_;
};

// Creates SteuB.dbf in the program folder (as shipped) with USER set to the text.
void writeUserCounter(const schema::BuildContext& ctx, std::string_view user);
// Writes [Start] AndererPfad of Tarvik.ini in the program folder.
void writeAndererPfad(const schema::BuildContext& ctx, std::string_view value);

}  // namespace reorgtest
