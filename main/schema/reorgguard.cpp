// Keeps a reorganisation or restore from starting while a window, a user or a program holds tables.
#include "main/schema/reorgguard.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "framework/shellhooks.h"
#include "framework/buildfiles.h"
#include "framework/tableinuse.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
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
    std::vector<std::string> held;
    const GuardRefusal verdict = checkReorganisationGuard(ctx, owner, replaced, held);
    if (heldTable != nullptr && !held.empty()) *heldTable = held.front();
    return verdict;
}

GuardRefusal checkReorganisationGuard(const BuildContext& ctx, gui::Window* owner,
                                      std::span<const std::string> replaced,
                                      std::vector<std::string>& held) {
    held.clear();
    if (openDataWindows(owner) > 0) return GuardRefusal::DataWindowsOpen;
    const std::optional<int> users = readUserCounter(ctx);
    if (!users || *users > 1) {
        // A run names them all the same: what the other workstations hold stands in its way.
        if (!replaced.empty()) held = tablesHeldElsewhere(ctx, replaced);
        return GuardRefusal::OtherUsers;
    }
    held = tablesHeldElsewhere(ctx, replaced);
    if (held.empty()) return GuardRefusal::None;
    return held.front() == ctx.pathIn(Folder::AddressData, "Adressen.dbf")
               ? GuardRefusal::AddressesInUse
               : GuardRefusal::TablesInUse;
}

std::vector<std::string> tablesHeldElsewhere(const BuildContext& ctx,
                                             std::span<const std::string> replaced) {
    std::vector<std::string> paths{ctx.pathIn(Folder::AddressData, "Adressen.dbf")};
    paths.insert(paths.end(), replaced.begin(), replaced.end());
    return tablesHeldOpen(ctx.files(), paths,
                          std::chrono::milliseconds(dbf::dbSettings().lockWaitMilliseconds));
}

std::string otherWorkstationsText(int others) {
    return others == 1 ? "Das Programm ist noch an einem weiteren Arbeitsplatz angemeldet."
                       : "Das Programm ist noch an " + std::to_string(others) +
                             " weiteren Arbeitsplätzen angemeldet.";
}

std::string reorganisationRefusalText(const BuildContext& ctx, gui::Window* owner,
                                      std::span<const std::string> replaced) {
    std::vector<std::string> held;
    const GuardRefusal verdict = checkReorganisationGuard(ctx, owner, replaced, held);
    if (verdict == GuardRefusal::None) return {};
    std::string text(kReorgWarningText);
    // Each table someone else has open now is named; beside another workstation a run (which
    // names the tables it replaces) also says how many other copies of the program are counted.
    std::string lines;
    const bool otherUsers = verdict == GuardRefusal::OtherUsers;
    const std::optional<int> users =
        otherUsers && !replaced.empty() ? readUserCounter(ctx) : std::nullopt;
    if (users && *users > 1) lines += "\r\n" + otherWorkstationsText(*users - 1);
    if (!otherUsers || !replaced.empty()) {
        for (const std::string& table : held) lines += "\r\n" + tableInUseText(table);
    }
    if (!lines.empty()) text += "\r\n" + lines;
    return text;
}

bool reorganisationGuard(const BuildContext& ctx, gui::Window* owner,
                         std::span<const std::string> replaced) {
    const std::string refusal = reorganisationRefusalText(ctx, owner, replaced);
    if (refusal.empty()) return true;
    gui::warningBox(owner, kReorgWarningTitle, refusal);
    return false;
}

}  // namespace schema
