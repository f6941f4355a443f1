#pragma once
// The printed broker settlement and its cover letter. Both run to their end inside the call:
// build the pages, then show the preview or send them to the printer.

#include <optional>
#include <string>
#include <vector>

#include "framework/firmname.h"

namespace gui {
class Window;
}  // namespace gui
namespace dbf {
class DbServer;
}  // namespace dbf
namespace grid {
class ArrayServer;
}  // namespace grid

namespace prov {

// mode 2 preview, 1 print without preview, other: nothing. Whole output inside the call.
void RPTABRECHNUNGVERMITTLER(gui::Window* owner, int mode, dbf::DbServer& header,
                             grid::ArrayServer& items, const std::string& taxNumber,
                             const std::string& taxOffice);
// broker: Anrede, Vname, Nname, Strasse, PLZ, Ort, Bank, Blz, Kontonr, AbwInh (10 texts);
// payout: the settlement's Auszahl, which decides what the letter says about the payment.
void RPTABRECHNUNGANSCHREIBEN(gui::Window* owner, int mode, const std::vector<std::string>& broker,
                              std::optional<double> payout = std::nullopt);

// The sending firm of both printouts: the letterhead of the main program's firm settings.
fw::FirmLetterhead settlementFirm();

}  // namespace prov
