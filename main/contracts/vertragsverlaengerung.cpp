// The start window's daily contract renewal behind a progress dialog, naming skipped contracts.
#include "main/contracts/vertragsverlaengerung.h"

#include <algorithm>
#include <memory>

#include "framework/dlgprogress2.h"
#include "main/contracts/contractrenewal.h"
#include "main/shell/programvariables.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"

namespace contracts {

namespace {

constexpr const char* kStatusText = "automatische Vertragsverlängerung";

}  // namespace

void VERTRAGSVERLAENGERUNG(gui::Window& owner) {
    std::unique_ptr<fw::DLGPROGRESS2> progress;
    int steps = 1;
    DailyRenewalOptions options;
    // One step per hundred records, and at least one, so that a small table shows a bar too.
    options.starting = [&](std::uint32_t records) {
        steps = std::max(1, static_cast<int>((records + 99) / 100));
        progress = std::make_unique<fw::DLGPROGRESS2>(&owner, 0, steps, "Verträge überarbeiten...");
        progress->show();
        progress->UPDATE(0, kStatusText);
    };
    options.progress = [&](std::uint32_t walked) {
        if (progress) progress->UPDATE(static_cast<int>(walked / 100), kStatusText);
    };
    RenewalReport report;
    std::string folder = os::nativePath(PROGRAMMPFAD.empty() ? os::currentFolder() : PROGRAMMPFAD);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    runDailyRenewal(folder, rt::today(), report, options);
    if (progress) {
        progress->UPDATE(steps, kStatusText);
        progress->ENDDIALOG();
    }
    const std::string notice = lockedContractsNotice(report.locked);
    if (!notice.empty()) gui::infoBox(&owner, "QUENDOR", notice);
}

}  // namespace contracts
