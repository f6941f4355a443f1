// The reorganisation's rows in order (progress step, caption, builder, gate), and running one row.
#include "main/schema/reorgsteps.h"

#include "framework/inifile.h"
#include "main/schema/builders.h"
#include "main/schema/migrations.h"
#include "main/schema/tabledecl.h"
#include "platform/runtime/error.h"

namespace schema {

namespace {

using Gate = ReorgStep::Gate;

constexpr ReorgStep kSteps[] = {
    {1, "Adressen", "ADRESSENDBF"},
    {2, "Gesellschaften", "GESELLADBF"},
    {2, "Steuerdatei", "STEUERDBF"},
    {2, "Termine", "DATERMINDBF", Gate::AndererPfadNein},
    {2, "Aufgaben", "DATODODBF", Gate::AndererPfadNein},
    {2, "Wiedervorlagen", "DATWVDBF", Gate::AndererPfadNein, true},
    {3, "SteuerB", "STEUERBDBF"},
    {4, "Filter", "FILTERDBF"},
    {5, "Adressen Temporär", "ADRTEMPDBF"},
    {6, "Adressen Vermittler", "ADRESSVDBF"},
    {7, "Adress Gesellschaften", "ADRESSGDBF"},
    {8, "Gesellschaften Eigen", "GESELLEIDBF", Gate::Always, true},
    {9, "Deckungsaufrtäge", "PDECKADBF"},
    {10, "Protokolle A", "PROTOADBF"},
    {11, "Protokolle ", "PROTOKOLDBF"},
    {12, "Protokolltexte a", "PROTBEZADBF"},
    {13, "Protokolltexte i", "PROTBEZIDBF"},
    {14, "Risikoschlüssel", "RISIKODBF", Gate::Always, true},
    {15, "Risikoschlüssel Eigen", "RISIKO2DBF"},
    {16, "Schaden", "SCHADENDBF"},
    {17, "Einstellungen Spalten", "SPALTENDBF", Gate::Always, true},
    {18, "Einstellungen SpaltenA", "SPALTENADBF"},
    {19, "Einstellungen SpaltenS", "SPALTENSDBF"},
    {20, "Einstellungen SpaltenV", "SPALTENVDBF"},
    {21, "Vermittler", "VERMITTDBF"},
    {22, "Verträge", "VERTRAGDBF", Gate::Always, true},
    {23, "Vertragb", "VERTRAGBDBF"},
    {24, "Vertrago", "VERTRAGODBF"},
    {24, "Daten übertragen '1'", "ADRESSENREPLACE"},
    {24, "Daten übertragen '2'", "ADRESSENREPLACE2"},
    {25, "Bausparen", "VBAUSPDBF"},
    {26, "Berufsunfähigkeit", "VBUSELBSTDBF"},
    {27, "Fonds", "VFONDSDBF"},
    {28, "Hausrat", "VHAUSRDBF"},
    {29, "Glasversicherung Verträge", "VGLASDBF"},
    {30, "Glasversicherung Positionen", "VGLASPDBF"},
    {31, "KFZ", "VKFZDBF"},
    {32, "KFZ-Sonderzubehör", "VKFZSZB"},
    {33, "KFZ-Sonderzubehör Stammdaten", "SZBTAB"},
    {34, "Kranken", "VKRANKENDBF", Gate::Always, true},
    {35, "Leben", "VLVDBF"},
    {36, "Privathaftpflicht", "VPHVDBF"},
    {37, "Rente", "VRENTEGDBF"},
    {38, "Rechtsschutz", "VRSDBF"},
    {39, "Unfall", "VUNFALLDBF"},
    {40, "Wohn", "VWOHNDBF"},
    {41, "Technische Versicherungen", "VTMVDBF", Gate::Always, true},
    {42, "Dokumente", "DOKUMENTEDBF"},
    {43, "Dokumente Einstellungen", "SPALTENDDBF"},
    {44, "Dokumente Ablage", "DOKNAMENDBF"},
    {45, "Textvorlagen", "TEXTVORLAGENDBF"},
    {46, "Protokoll Selektion", "SELEKTIONDBF", Gate::Always, true},
    {47, "Memodatenbank erzeugen", "MEMODBF"},
    {48, "Tabelle 'Akademische Titel' ", "TABTITELDBF"},
    {49, "Tabelle 'KFZ-Hersteller' ", "TABHERSTDBF"},
    {50, "Tabelle 'Ursprung' ", "TABURSPDBF"},
    {51, "Tabelle 'Rechtsform' ", "TABRFORMDBF"},
    {52, "Tabelle 'Vertragsart' ", "TABVARTDBF"},
    {53, "Tabelle 'Funktion' ", "TABFUNKDBF"},
    {54, "Tabelle 'Selbstbeteiligung' ", "TABSBDBF"},
    {55, "Tabelle 'Deckungssummen' ", "TABDECKDBF"},
    {56, "Tabelle 'KFZ Deckung' ", "TABKFZDBF"},
    {57, "Tabelle 'WKZ' ", "TABWKZDBF"},
    {58, "Backup", "BACKUPDBF"},
    {0, "", "GESELLORG"},
    {0, "", "MAILTABANREDEDBF", Gate::MailFolderInUse},
    {0, "", "MAILTABGRUSSDBF", Gate::MailFolderInUse},
};

}  // namespace

// The span points into the constant table above, so it stays valid for the whole program and its
// rows keep their order.
std::span<const ReorgStep> reorganisationSteps() {
    return kSteps;
}

RunGates readRunGates(const BuildContext& ctx) {
    // The calendar tables are the program's own only while Tarvik.ini says so in these words;
    // an absent or empty value leaves them to the other program as "Ja" does.
    const fw::INIFILE settings(ctx.pathIn(Folder::Program, "Tarvik.ini"));
    // The answers are taken once and handed on, so that gateOpen, tablesOfRun and the offer of
    // hidden records can judge by the same state. Reading them again in the middle of a run could
    // give another set of tables.
    RunGates gates;
    gates.calendarsOwn = settings.GETSTRING("Start", "AndererPfad") == "Nein";
    // A mail folder set in the context opens the last two rows of the table; with an empty one
    // they are skipped.
    gates.mailFolderInUse = !ctx.mailFolder.empty();
    return gates;
}

// Decides from the row and the given gates alone and reads no settings itself.
bool gateOpen(const ReorgStep& row, const RunGates& gates) {
    switch (row.gate) {
        case ReorgStep::Gate::Always:
            return true;
        case ReorgStep::Gate::AndererPfadNein:
            return gates.calendarsOwn;
        case ReorgStep::Gate::MailFolderInUse:
            return gates.mailFolderInUse;
    }
    // Reached only by a value outside the enumeration, which counts as open. A new gate needs its
    // own case above, or its rows would run unconditionally.
    return true;
}

// Finds the files through the declarations that name the row's builder, so one row can give
// several files, or none when no declaration matches.
std::vector<std::string> tablesOfStep(const BuildContext& ctx, const ReorgStep& row) {
    std::vector<std::string> files;
    // A transfer has no table of its own to build; what it changes is the address table, so that
    // file is named without a look at the declarations.
    if (isTransfer(row)) {
        files.push_back(ctx.pathIn(Folder::AddressData, "Adressen.dbf"));
        return files;
    }
    for (const TableDecl& table : allTables()) {
        if (table.builder != row.builder) continue;
        const std::string path = ctx.tablePath(table);
        // A declaration without a path in this context adds nothing, so callers never get an empty
        // file name.
        if (!path.empty()) files.push_back(path);
    }
    return files;
}

// These two names must match the ones runReorgStep branches on; a further transfer has to be
// entered in both places.
bool isTransfer(const ReorgStep& row) {
    return row.builder == "ADRESSENREPLACE" || row.builder == "ADRESSENREPLACE2";
}

// Collects the files in row order, leaving out rows whose gate is closed. Transfers are left out
// too: they change records in Adressen.dbf but do not rebuild it, and would put its path into the
// list twice more.
std::vector<std::string> tablesOfRun(const BuildContext& ctx, const RunGates& gates) {
    std::vector<std::string> files;
    for (const ReorgStep& row : kSteps) {
        if (!gateOpen(row, gates) || isTransfer(row)) continue;
        const std::vector<std::string> own = tablesOfStep(ctx, row);
        files.insert(files.end(), own.begin(), own.end());
    }
    return files;
}

}  // namespace schema

namespace schema {

// Does not look at the row's gate, so the caller has to ask gateOpen first. The mode is passed on
// unchanged.
bool runReorgStep(const BuildContext& ctx, const ReorgStep& row, std::string_view mode) {
    // The two transfers from the contracts into the addresses are steps of the run, not
    // builders of a table.
    if (row.builder == "ADRESSENREPLACE") {
        RT_ACTIVATION("ADRESSENREPLACE");
        ADRESSENREPLACE(ctx, mode);
        // The transfer reports no result, so true says only that the step was gone through:
        // outside full mode, or when a table cannot be opened, it returns without changing
        // anything.
        return true;
    }
    if (row.builder == "ADRESSENREPLACE2") {
        RT_ACTIVATION("ADRESSENREPLACE2");
        ADRESSENREPLACE2(ctx, mode);
        return true;
    }
    // Every other row is looked up by its builder's name, and that builder's result becomes the
    // result of the step.
    return runBuilder(ctx, row.builder, mode);
}

}  // namespace schema
