// The table builders with no step of their own: each builds its table just as it is declared.
#include "main/schema/builders.h"

#include "framework/tablebuilder.h"
#include "main/schema/tabledecl.h"

namespace schema {

// The builders without a step of their own: the protocol of their declaration.

void ADRESSENDBF(const BuildContext& ctx, std::string_view mode) {
    // The mode text goes on unchanged, neither trimmed nor checked here, so buildTable alone tells
    // the modes apart: "Voll" followed by two blanks is full mode, an empty text is index mode. No
    // build steps are passed as a fourth argument, unlike in the calendar builders, so nothing is
    // purged or filtered beyond what the declaration asks for.
    buildTable(ctx, declaredTable("Adressen.dbf"), mode);
}

void ADRTEMPDBF(const BuildContext& ctx) {
    // This builder takes no mode, so it hands over an empty text, which is not "Voll". Whatever a
    // call does beyond index mode has to come from the table's declaration. The signature also
    // decides which of the two function pointers its BuilderEntry sets.
    buildTable(ctx, declaredTable("AdrTemp.dbf"), {});
}

void VERTRAGDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("Vertrag.dbf"), mode);
}

void VERTRAGBDBF(const BuildContext& ctx, std::string_view mode) {
    // The literal alone ties a builder to its table. Vertrag.dbf, Vertragb.dbf and Vertrago.dbf
    // differ by one letter, and a mix-up would still compile and build the wrong table.
    buildTable(ctx, declaredTable("Vertragb.dbf"), mode);
}

void VERTRAGODBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("Vertrago.dbf"), mode);
}

void RISIKODBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("Risiko.dbf"), mode);
}

void RISIKO2DBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("Risiko2.dbf"), mode);
}

void VTYPDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("Vtyp.dbf"), mode);
}

void SCHADENDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("Schaden.dbf"), mode);
}

void GESELLADBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("GesellA.dbf"), mode);
}

void GESELLEIDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("GesellEi.dbf"), mode);
}

void GESELLORG(const BuildContext& ctx, std::string_view mode) {
    // The builder's name lacks the usual DBF ending, and its table is Gesell.dbf. The mode is
    // passed on as elsewhere; the limit to indexing is not enforced by a check here.
    buildTable(ctx, declaredTable("Gesell.dbf"), mode);
}

void VERMITTDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("Vermitt.dbf"), mode);
}

void STEUERDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("Steuer.dbf"), mode);
}

void STEUERBDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("SteuerB.dbf"), mode);
}

void STEUBDBF(const BuildContext& ctx, std::string_view mode) {
    // SteuB.dbf is a different table from SteuerB.dbf above. It is one of the two files that
    // COPYALLFILES removes from the target folder after a complete backup.
    buildTable(ctx, declaredTable("SteuB.dbf"), mode);
}

void VHAUSRDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("VHausr.dbf"), mode);
}

void VGLASPDBF(const BuildContext& ctx, std::string_view mode) {
    // VGlasP.dbf is built without a takeOnly step. The one-record-per-contract filter belongs to
    // VGlas.dbf, whose builder stands with VKFZDBF in builders_dedup.cpp.
    buildTable(ctx, declaredTable("VGlasP.dbf"), mode);
}

void VKFZSZB(const BuildContext& ctx, std::string_view mode) {
    // As with VGlasP.dbf, the filter by contract number that VKFZ.dbf gets is not applied to this
    // table.
    buildTable(ctx, declaredTable("VKFZSZB.dbf"), mode);
}

void SZBTAB(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("SZBTAB.dbf"), mode);
}

void VLVDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("VLV.dbf"), mode);
}

void VPHVDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("VPHV.dbf"), mode);
}

void VBUSELBSTDBF(const BuildContext& ctx, std::string_view mode) {
    // The file name is shorter than the builder's name, so a search for one does not find the
    // other. A "Voll" is handed on here too; nothing in this function holds back a rebuild.
    buildTable(ctx, declaredTable("VBUSelb.dbf"), mode);
}

void VBAUSPDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("VBausp.dbf"), mode);
}

void VFONDSDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("VFonds.dbf"), mode);
}

void VKRANKENDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("VKranken.dbf"), mode);
}

void VRENTEGDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("VRenteg.dbf"), mode);
}

void VRSDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("VRS.dbf"), mode);
}

void VUNFALLDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("VUnfall.dbf"), mode);
}

void VWOHNDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("VWohn.dbf"), mode);
}

void VTMVDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("VTMV.dbf"), mode);
}

void MEMODBF(const BuildContext& ctx) {
    // The empty mode is the same one ADRTEMPDBF passes, yet this table comes back empty from every
    // call, so the emptying is not requested here. Callers must not expect earlier records to
    // survive.
    buildTable(ctx, declaredTable("Memo.dbf"), {});
}

void PDECKADBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("PDeckA.dbf"), mode);
}

void PROTOADBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("ProtoA.dbf"), mode);
}

void PROTOKOLDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("Protokol.dbf"), mode);
}

void PROTBEZADBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("ProtbezA.dbf"), mode);
}

void PROTBEZIDBF(const BuildContext& ctx, std::string_view mode) {
    // Protbezi.dbf and ProtbezA.dbf are separate tables, each with its own builder, and differ
    // only in the last letter before the extension.
    buildTable(ctx, declaredTable("Protbezi.dbf"), mode);
}

void SELEKTIONDBF(const BuildContext& ctx) {
    // The file is Selekt.dbf, not the builder's full name. With no mode to choose from, each call
    // asks for the same build.
    buildTable(ctx, declaredTable("Selekt.dbf"), {});
}

void FILTERDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("Filter.dbf"), mode);
}

void ADRESSVDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("AdressV.dbf"), mode);
}

void ADRESSGDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("AdressG.dbf"), mode);
}

void DOKUMENTEDBF(const BuildContext& ctx, std::string_view mode) {
    // The table is DokVW.dbf, which the builder's name does not show; DokName.dbf belongs to the
    // next builder.
    buildTable(ctx, declaredTable("DokVW.dbf"), mode);
}

void DOKNAMENDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("DokName.dbf"), mode);
}

void TEXTVORLAGENDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("TextVor.dbf"), mode);
}

void BACKUPDBF(const BuildContext& ctx, std::string_view mode) {
    // COPYALLFILES deletes this table's file from a finished backup folder, so copying such a
    // folder back does not overwrite the Backup.dbf in use.
    buildTable(ctx, declaredTable("Backup.dbf"), mode);
}

void TMPAUS1DBF(const BuildContext& ctx) {
    buildTable(ctx, declaredTable("TmpAus1.dbf"), {});
}

void TMPERG1DBF(const BuildContext& ctx) {
    buildTable(ctx, declaredTable("TmpErg1.dbf"), {});
}

void TABTITELDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("TabTitel.dbf"), mode);
}

void TABHERSTDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("TabHerst.dbf"), mode);
}

void TABURSPDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("TabUrsp.dbf"), mode);
}

void TABRFORMDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("TabRForm.dbf"), mode);
}

void TABVARTDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("TabVArt.dbf"), mode);
}

void TABFUNKDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("TabFunk.dbf"), mode);
}

void TABSBDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("TabSB.dbf"), mode);
}

void TABDECKDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("TabDeck.dbf"), mode);
}

void TABKFZDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("TabKFZ.dbf"), mode);
}

void TABWKZDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("TabWKZ.dbf"), mode);
}

void MAILTABANREDEDBF(const BuildContext& ctx, std::string_view mode) {
    // The file name drops the MAIL prefix and shortens the rest. The mail-template folder is not
    // tested here, so the call is made whether or not that folder is in use.
    buildTable(ctx, declaredTable("TabAnred.dbf"), mode);
}

void MAILTABGRUSSDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("TabGruss.dbf"), mode);
}

void SPALTENDBF(const BuildContext& ctx, std::string_view mode) {
    // readColumnSet later reads records of such a layout table, matching data fields by name.
    // Renaming a field in the declaration therefore detaches its column, whereas reordering fields
    // only changes the order of columns with equal position text.
    buildTable(ctx, declaredTable("Spalten.dbf"), mode);
}

void SPALTENADBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("SpaltenA.dbf"), mode);
}

void SPALTENSDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("SpaltenS.dbf"), mode);
}

void SPALTENVDBF(const BuildContext& ctx, std::string_view mode) {
    buildTable(ctx, declaredTable("SpaltenV.dbf"), mode);
}

void SPALTENDDBF(const BuildContext& ctx, std::string_view mode) {
    // The first D of the doubled D belongs to the table name SpaltenD.dbf, the second to the DBF
    // ending. Dropping one gives SPALTENDBF, the builder of Spalten.dbf.
    buildTable(ctx, declaredTable("SpaltenD.dbf"), mode);
}

}  // namespace schema
