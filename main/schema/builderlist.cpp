// Every table builder by its name in master-list order, and running one by the name given.
#include "main/schema/builders.h"
#include "main/schema/tabledecl.h"
#include "platform/runtime/error.h"

namespace schema {

// Each row pairs a builder's name with its table file and fills exactly one of two function
// pointers, depending on whether the builder takes a mode. The two names cannot be derived from
// each other: GESELLORG makes Gesell.dbf and DOKUMENTEDBF makes DokVW.dbf. A new builder needs a
// row here before runBuilder can find it, and the position of that row matters to whoever walks
// the list in order.
const std::vector<BuilderEntry>& builderList() {
    // Built on the first call and then kept until the program ends, so references to the list and
    // its entries stay valid between calls. The language makes this first construction happen once
    // even when several threads call at the same time.
    static const std::vector<BuilderEntry> list = {
        {"ADRESSENDBF", "Adressen.dbf", ADRESSENDBF, nullptr},
        {"ADRTEMPDBF", "AdrTemp.dbf", nullptr, ADRTEMPDBF},
        {"VERTRAGDBF", "Vertrag.dbf", VERTRAGDBF, nullptr},
        {"VERTRAGBDBF", "Vertragb.dbf", VERTRAGBDBF, nullptr},
        {"VERTRAGODBF", "Vertrago.dbf", VERTRAGODBF, nullptr},
        {"RISIKODBF", "Risiko.dbf", RISIKODBF, nullptr},
        {"RISIKO2DBF", "Risiko2.dbf", RISIKO2DBF, nullptr},
        {"VTYPDBF", "Vtyp.dbf", VTYPDBF, nullptr},
        {"SCHADENDBF", "Schaden.dbf", SCHADENDBF, nullptr},
        {"GESELLADBF", "GesellA.dbf", GESELLADBF, nullptr},
        {"GESELLEIDBF", "GesellEi.dbf", GESELLEIDBF, nullptr},
        {"GESELLORG", "Gesell.dbf", GESELLORG, nullptr},
        {"VERMITTDBF", "Vermitt.dbf", VERMITTDBF, nullptr},
        {"STEUERDBF", "Steuer.dbf", STEUERDBF, nullptr},
        {"STEUERBDBF", "SteuerB.dbf", STEUERBDBF, nullptr},
        {"STEUBDBF", "SteuB.dbf", STEUBDBF, nullptr},
        {"VHAUSRDBF", "VHausr.dbf", VHAUSRDBF, nullptr},
        {"VGLASDBF", "VGlas.dbf", VGLASDBF, nullptr},
        {"VGLASPDBF", "VGlasP.dbf", VGLASPDBF, nullptr},
        {"VKFZDBF", "VKFZ.dbf", VKFZDBF, nullptr},
        {"VKFZSZB", "VKFZSZB.dbf", VKFZSZB, nullptr},
        {"SZBTAB", "SZBTAB.dbf", SZBTAB, nullptr},
        {"VLVDBF", "VLV.dbf", VLVDBF, nullptr},
        {"VPHVDBF", "VPHV.dbf", VPHVDBF, nullptr},
        {"VBUSELBSTDBF", "VBUSelb.dbf", VBUSELBSTDBF, nullptr},
        {"VBAUSPDBF", "VBausp.dbf", VBAUSPDBF, nullptr},
        {"VFONDSDBF", "VFonds.dbf", VFONDSDBF, nullptr},
        {"VKRANKENDBF", "VKranken.dbf", VKRANKENDBF, nullptr},
        {"VRENTEGDBF", "VRenteg.dbf", VRENTEGDBF, nullptr},
        {"VRSDBF", "VRS.dbf", VRSDBF, nullptr},
        {"VUNFALLDBF", "VUnfall.dbf", VUNFALLDBF, nullptr},
        {"VWOHNDBF", "VWohn.dbf", VWOHNDBF, nullptr},
        {"VTMVDBF", "VTMV.dbf", VTMVDBF, nullptr},
        {"DATERMINDBF", "Datermin.dbf", DATERMINDBF, nullptr},
        {"DATODODBF", "Datodo.dbf", DATODODBF, nullptr},
        {"DATWVDBF", "Datwv.dbf", DATWVDBF, nullptr},
        {"MEMODBF", "Memo.dbf", nullptr, MEMODBF},
        {"PDECKADBF", "PDeckA.dbf", PDECKADBF, nullptr},
        {"PROTOADBF", "ProtoA.dbf", PROTOADBF, nullptr},
        {"PROTOKOLDBF", "Protokol.dbf", PROTOKOLDBF, nullptr},
        {"PROTBEZADBF", "ProtbezA.dbf", PROTBEZADBF, nullptr},
        {"PROTBEZIDBF", "Protbezi.dbf", PROTBEZIDBF, nullptr},
        {"SELEKTIONDBF", "Selekt.dbf", nullptr, SELEKTIONDBF},
        {"FILTERDBF", "Filter.dbf", FILTERDBF, nullptr},
        {"ADRESSVDBF", "AdressV.dbf", ADRESSVDBF, nullptr},
        {"ADRESSGDBF", "AdressG.dbf", ADRESSGDBF, nullptr},
        {"DOKUMENTEDBF", "DokVW.dbf", DOKUMENTEDBF, nullptr},
        {"DOKNAMENDBF", "DokName.dbf", DOKNAMENDBF, nullptr},
        {"TEXTVORLAGENDBF", "TextVor.dbf", TEXTVORLAGENDBF, nullptr},
        {"BACKUPDBF", "Backup.dbf", BACKUPDBF, nullptr},
        {"TMPAUS1DBF", "TmpAus1.dbf", nullptr, TMPAUS1DBF},
        {"TMPERG1DBF", "TmpErg1.dbf", nullptr, TMPERG1DBF},
        {"TABTITELDBF", "TabTitel.dbf", TABTITELDBF, nullptr},
        {"TABHERSTDBF", "TabHerst.dbf", TABHERSTDBF, nullptr},
        {"TABURSPDBF", "TabUrsp.dbf", TABURSPDBF, nullptr},
        {"TABRFORMDBF", "TabRForm.dbf", TABRFORMDBF, nullptr},
        {"TABVARTDBF", "TabVArt.dbf", TABVARTDBF, nullptr},
        {"TABFUNKDBF", "TabFunk.dbf", TABFUNKDBF, nullptr},
        {"TABSBDBF", "TabSB.dbf", TABSBDBF, nullptr},
        {"TABDECKDBF", "TabDeck.dbf", TABDECKDBF, nullptr},
        {"TABKFZDBF", "TabKFZ.dbf", TABKFZDBF, nullptr},
        {"TABWKZDBF", "TabWKZ.dbf", TABWKZDBF, nullptr},
        {"MAILTABANREDEDBF", "TabAnred.dbf", MAILTABANREDEDBF, nullptr},
        {"MAILTABGRUSSDBF", "TabGruss.dbf", MAILTABGRUSSDBF, nullptr},
        {"SPALTENDBF", "Spalten.dbf", SPALTENDBF, nullptr},
        {"SPALTENADBF", "SpaltenA.dbf", SPALTENADBF, nullptr},
        {"SPALTENSDBF", "SpaltenS.dbf", SPALTENSDBF, nullptr},
        {"SPALTENVDBF", "SpaltenV.dbf", SPALTENVDBF, nullptr},
        {"SPALTENDDBF", "SpaltenD.dbf", SPALTENDDBF, nullptr},
    };
    return list;
}

// Searches the list from the top and runs the first builder whose name matches. True means that a
// builder was found and came back, not what it achieved; an exception it throws passes through to
// the caller, since nothing is caught here.
bool runBuilder(const BuildContext& ctx, std::string_view name, std::string_view mode) {
    for (const BuilderEntry& entry : builderList()) {
        // Equality is decided by sameName, not by a plain comparison. Two rows it takes for equal
        // would leave the later one unreachable.
        if (!sameName(entry.name, name)) continue;
        // An error log names the builder that was running.
        RT_ACTIVATION(entry.name);
        // The filled pointer decides the call: "MEMODBF" receives the mode, while for
        // "ADRESSENDBF" the mode given is dropped without notice. The other branch calls its
        // pointer untested, so a row must never leave both empty.
        if (entry.withMode != nullptr) {
            entry.withMode(ctx, mode);
        } else {
            entry.withoutMode(ctx);
        }
        return true;
    }
    // No row has this name and nothing was run; the result is the sole sign of it, so a caller
    // that ignores it misses a mistyped name.
    return false;
}

}  // namespace schema
