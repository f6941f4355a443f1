// The main window's list of open data windows, and finding the main window from a window.
#include "framework/shellhooks.h"

#include <algorithm>

#include "framework/stddatawindow.h"
#include "platform/gui/window.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace fw {

ShellHooks::~ShellHooks() = default;

void ShellHooks::REGISTERCHILD(gui::Window* window) {
    if (window != nullptr) children_.push_back(window);
}

void ShellHooks::UNREGISTERCHILD(gui::Window* window) {
    const auto it = std::find(children_.begin(), children_.end(), window);
    if (it != children_.end()) children_.erase(it);
}

gui::Window* ShellHooks::FINDCHILDCLASS(std::string_view className) const {
    const std::string wanted = rt::upper(rt::alltrim(className));
    for (gui::Window* w : children_)
        if (rt::upper(w->className()) == wanted) return w;
    return nullptr;
}

STDDATAWINDOW* ShellHooks::NEWDATAWINDOW(std::string_view fileName) {
    auto* shell = dynamic_cast<gui::Window*>(this);
    // The viewer opens the table as it is made; an error log names this step.
    RT_ACTIVATION((shell != nullptr ? shell->className() : std::string("SHELLHOOKS")) +
                  ":NEWDATAWINDOW");
    auto* viewer = new STDDATAWINDOW(shell, fileName);
    viewer->deleteWhenDestroyed();
    viewer->viewAs(gui::DataWindow::View::Browse);
    viewer->show(gui::ShowState::Normal);
    return viewer;
}

bool ShellHooks::showHelp(std::string_view) {
    return false;
}

ShellHooks* shellHooks(gui::Window* window) {
    return dynamic_cast<ShellHooks*>(window);
}

}  // namespace fw
