#include "main/schema/reorgguard.h"

#include <cmath>

#include "framework/shellhooks.h"
#include "main/schema/buildfiles.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/window.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace schema {

namespace {

// Windows that may stay open during a run: they show no table the run rebuilds.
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

GuardRefusal checkReorganisationGuard(const BuildContext& ctx, gui::Window* owner) {
    if (openDataWindows(owner) > 0) return GuardRefusal::DataWindowsOpen;
    const std::optional<int> users = readUserCounter(ctx);
    if (!users || *users > 1) return GuardRefusal::OtherUsers;
    const std::string addresses = ctx.pathIn(Folder::AddressData, "Adressen.dbf");
    if (detail::fileExists(ctx.files(), addresses)) {
        dbf::DbServer table(&ctx.files());
        if (!table.open(addresses, false)) return GuardRefusal::AddressesInUse;
        table.close();
    }
    return GuardRefusal::None;
}

bool reorganisationGuard(const BuildContext& ctx, gui::Window* owner) {
    if (checkReorganisationGuard(ctx, owner) == GuardRefusal::None) return true;
    gui::warningBox(owner, kReorgWarningTitle, kReorgWarningText);
    return false;
}

}  // namespace schema
