#pragma once
// The table builders of the main program, one per table, under the names the program calls
// them by. A builder takes the mode text of the reorganisation ("Voll" after trailing blanks
// is full mode, anything else index mode) or nothing, builds its table in the folder the
// context names by the protocol of tablebuilder.h, reports every failure through the error
// handler, returns nothing and leaves no table open.

#include <string_view>
#include <vector>

#include "framework/buildcontext.h"

namespace schema {

// Address tables; ADRTEMPDBF is also called by the selection after it wrote the table.
void ADRESSENDBF(const BuildContext& ctx, std::string_view mode);
void ADRTEMPDBF(const BuildContext& ctx);

// Contract and claims tables. VTYPDBF has no caller in the program.
void VERTRAGDBF(const BuildContext& ctx, std::string_view mode);
void VERTRAGBDBF(const BuildContext& ctx, std::string_view mode);
void VERTRAGODBF(const BuildContext& ctx, std::string_view mode);
void RISIKODBF(const BuildContext& ctx, std::string_view mode);
void RISIKO2DBF(const BuildContext& ctx, std::string_view mode);
void VTYPDBF(const BuildContext& ctx, std::string_view mode);
void SCHADENDBF(const BuildContext& ctx, std::string_view mode);

// Insurer, broker and firm tables. GESELLORG only indexes the shipped Gesell.dbf, when it
// exists; STEUBDBF has no caller in the program (SteuB.dbf comes with it).
void GESELLADBF(const BuildContext& ctx, std::string_view mode);
void GESELLEIDBF(const BuildContext& ctx, std::string_view mode);
void GESELLORG(const BuildContext& ctx, std::string_view mode);
void VERMITTDBF(const BuildContext& ctx, std::string_view mode);
void STEUERDBF(const BuildContext& ctx, std::string_view mode);
void STEUERBDBF(const BuildContext& ctx, std::string_view mode);
void STEUBDBF(const BuildContext& ctx, std::string_view mode);

// Line detail tables. VGLASDBF and VKFZDBF keep one record per contract number in a full
// rebuild; VBUSELBSTDBF creates its table when it is missing and never rebuilds it.
void VHAUSRDBF(const BuildContext& ctx, std::string_view mode);
void VGLASDBF(const BuildContext& ctx, std::string_view mode);
void VGLASPDBF(const BuildContext& ctx, std::string_view mode);
void VKFZDBF(const BuildContext& ctx, std::string_view mode);
void VKFZSZB(const BuildContext& ctx, std::string_view mode);
void SZBTAB(const BuildContext& ctx, std::string_view mode);
void VLVDBF(const BuildContext& ctx, std::string_view mode);
void VPHVDBF(const BuildContext& ctx, std::string_view mode);
void VBUSELBSTDBF(const BuildContext& ctx, std::string_view mode);
void VBAUSPDBF(const BuildContext& ctx, std::string_view mode);
void VFONDSDBF(const BuildContext& ctx, std::string_view mode);
void VKRANKENDBF(const BuildContext& ctx, std::string_view mode);
void VRENTEGDBF(const BuildContext& ctx, std::string_view mode);
void VRSDBF(const BuildContext& ctx, std::string_view mode);
void VUNFALLDBF(const BuildContext& ctx, std::string_view mode);
void VWOHNDBF(const BuildContext& ctx, std::string_view mode);
void VTMVDBF(const BuildContext& ctx, std::string_view mode);

// Calendar tables, with the purge of records more than 90 days old in both modes, and the
// reminder table, recreated empty on every call (also by the reminder engine).
void DATERMINDBF(const BuildContext& ctx, std::string_view mode);
void DATODODBF(const BuildContext& ctx, std::string_view mode);
void DATWVDBF(const BuildContext& ctx, std::string_view mode);
void MEMODBF(const BuildContext& ctx);

// Protocol and cover-order tables; SELEKTIONDBF rebuilds its table on every call.
void PDECKADBF(const BuildContext& ctx, std::string_view mode);
void PROTOADBF(const BuildContext& ctx, std::string_view mode);
void PROTOKOLDBF(const BuildContext& ctx, std::string_view mode);
void PROTBEZADBF(const BuildContext& ctx, std::string_view mode);
void PROTBEZIDBF(const BuildContext& ctx, std::string_view mode);
void SELEKTIONDBF(const BuildContext& ctx);

// Document, filter, link, log and evaluation tables; TMPAUS1DBF and TMPERG1DBF are called by the
// evaluation.
void FILTERDBF(const BuildContext& ctx, std::string_view mode);
void ADRESSVDBF(const BuildContext& ctx, std::string_view mode);
void ADRESSGDBF(const BuildContext& ctx, std::string_view mode);
void DOKUMENTEDBF(const BuildContext& ctx, std::string_view mode);
void DOKNAMENDBF(const BuildContext& ctx, std::string_view mode);
void TEXTVORLAGENDBF(const BuildContext& ctx, std::string_view mode);
void BACKUPDBF(const BuildContext& ctx, std::string_view mode);
void TMPAUS1DBF(const BuildContext& ctx);
void TMPERG1DBF(const BuildContext& ctx);

// Lookup tables; the two e-mail lists do nothing while the mail-template folder is not in use.
void TABTITELDBF(const BuildContext& ctx, std::string_view mode);
void TABHERSTDBF(const BuildContext& ctx, std::string_view mode);
void TABURSPDBF(const BuildContext& ctx, std::string_view mode);
void TABRFORMDBF(const BuildContext& ctx, std::string_view mode);
void TABVARTDBF(const BuildContext& ctx, std::string_view mode);
void TABFUNKDBF(const BuildContext& ctx, std::string_view mode);
void TABSBDBF(const BuildContext& ctx, std::string_view mode);
void TABDECKDBF(const BuildContext& ctx, std::string_view mode);
void TABKFZDBF(const BuildContext& ctx, std::string_view mode);
void TABWKZDBF(const BuildContext& ctx, std::string_view mode);
void MAILTABANREDEDBF(const BuildContext& ctx, std::string_view mode);
void MAILTABGRUSSDBF(const BuildContext& ctx, std::string_view mode);

// Column layout tables: rebuilt in full mode only; the shipped column sets are added when
// records are missing.
void SPALTENDBF(const BuildContext& ctx, std::string_view mode);
void SPALTENADBF(const BuildContext& ctx, std::string_view mode);
void SPALTENSDBF(const BuildContext& ctx, std::string_view mode);
void SPALTENVDBF(const BuildContext& ctx, std::string_view mode);
void SPALTENDDBF(const BuildContext& ctx, std::string_view mode);

// Every builder by name, in the order of the master list of tables.
struct BuilderEntry {
    std::string_view name;
    std::string_view fileName;
    // Exactly one of the two is set, as the builder takes a mode or not.
    void (*withMode)(const BuildContext&, std::string_view);
    void (*withoutMode)(const BuildContext&);
};
const std::vector<BuilderEntry>& builderList();

// Runs the builder of that name (compared without regard to case) with the mode, which a
// builder that takes none ignores. False when there is no builder of that name.
bool runBuilder(const BuildContext& ctx, std::string_view name, std::string_view mode);

}  // namespace schema
