// Keeps a reorganisation or restore from starting while a window, a user or a program holds tables.
#include "main/schema/reorgguard.h"

#include <cmath>

#include "framework/shellhooks.h"
#include "framework/buildfiles.h"
#include "framework/tableinuse.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/window.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace schema {

namespace {

// Windows that may stay open during a run: the start window holds no table, and the settings
// window lets go of its tables while a run goes on (a table still held refuses the run below).
bool mayStayOpen(const gui::Window& window) {
    return window.isA("DTASTART") || window.isA("TABEINSTELL");
}

fw::ShellHooks* mainWindowOf(gui::Window* window) {
    for (gui::Window* w = window; w != nullptr; w = w->owner()) {
        if (fw::ShellHooks* hooks = fw::shellHooks(w)) return hooks;
    }
    return nullptr;
}

}  // namespace

std::optional<int> readUserCounter(const BuildContext& ctx) {
    const std::string path = ctx.pathIn(Folder::Program, "SteuB.dbf");
    if (!detail::fileExists(ctx.files(), path)) return 0;
    dbf::DbServer steub(&ctx.files());
    if (!steub.open(path, true, true)) return std::nullopt;
    steub.goTop();
    const rt::Value user = steub.fieldGet("USER");
    steub.close();
    if (!user.isString()) return std::nullopt;
    return static_cast<int>(std::lround(rt::val(rt::alltrim(user.asString()))));
}

int openDataWindows(gui::Window* owner) {
    const fw::ShellHooks* hooks = mainWindowOf(owner);
    if (hooks == nullptr) return 0;
    int count = 0;
    for (const gui::Window* w : hooks->registeredChildren()) {
        if (w != nullptr && !mayStayOpen(*w)) ++count;
    }
    return count;
}

GuardRefusal checkReorganisationGuard(const BuildContext& ctx, gui::Window* owner,
                                      std::span<const std::string> replaced,
                                      std::string* heldTable) {
    if (openDataWindows(owner) > 0) return GuardRefusal::DataWindowsOpen;
    const std::optional<int> users = readUserCounter(ctx);
    if (!users || *users > 1) return GuardRefusal::OtherUsers;
    const auto held = [&](const std::string& path) {
        if (!tableHeldOpen(ctx.files(), path)) return false;
        if (heldTable != nullptr) *heldTable = path;
        return true;
    };
    const std::string addresses = ctx.pathIn(Folder::AddressData, "Adressen.dbf");
    if (held(addresses)) return GuardRefusal::AddressesInUse;
    for (const std::string& path : replaced) {
        if (path != addresses && held(path)) return GuardRefusal::TablesInUse;
    }
    return GuardRefusal::None;
}

bool reorganisationGuard(const BuildContext& ctx, gui::Window* owner,
                         std::span<const std::string> replaced) {
    std::string held;
    if (checkReorganisationGuard(ctx, owner, replaced, &held) == GuardRefusal::None) return true;
    std::string text(kReorgWarningText);
    if (!held.empty()) text += "\r\n\r\n" + tableInUseText(held);
    gui::warningBox(owner, kReorgWarningTitle, text);
    return false;
}

}  // namespace schema
