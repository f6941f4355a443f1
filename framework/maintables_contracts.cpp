// Contract tables.

#include "framework/sharedtables.h"
#include "framework/maintablegroups.h"

namespace schema::detail {

// Builds the declarations of the contract-side tables as plain data; no table is opened, created
// or indexed here. The contract table comes ready-made from a helper, the others are written out
// in place, and all go into one local list whose append order is the order the caller receives.
// Verssparte, Risikonr and Risikobez have the same widths (21, 5 and 45) in the saved premiums and
// in both risk key tables, so a value fits unchanged in each of them; a new width has to be
// applied to all three tables.
std::vector<TableDecl> contractTables() {
    std::vector<TableDecl> tables;
    // Six matches the appends below: the one from contractTableDecl() and the five written out
    // here. It sets capacity only, so size() is still 0; a seventh table would work without
    // changing the number, at the price of a reallocation.
    tables.reserve(6);

    // contractTableDecl() hands over a complete declaration, so a change to that table's fields or
    // indexes belongs in that function, not here. It is appended first and therefore has position
    // 0 in the result.
    tables.push_back(contractTableDecl());

    // Saved yearly net premiums per line, insurer and risk key.
    tables.push_back({
        .fileName = "Vertragb.dbf",
        .builder = "VERTRAGBDBF",
        .backupName = "Vertrab1.dbf",
        .fields =
            {
                {"Verssparte", 'C', 21, 0},  // 1
                {"Gesell", 'C', 15, 0},      // 2
                {"Netto", 'N', 9, 2},        // 3
                {"Risikonr", 'C', 5, 0},     // 4
                {"Risikobez", 'C', 45, 0},   // 5
                {"Waehrung", 'C', 3, 0},     // 6
            },
        .specialStep = "migration VERTRAGWAEHRUNGFUELLEN (no caller) writes \"DEM\" into a "
                       "Waehrung shorter than three characters",
    });

    // Further insured places, objects or vehicles of a contract.
    tables.push_back({
        .fileName = "Vertrago.dbf",
        .builder = "VERTRAGODBF",
        .backupName = "Vertrao1.dbf",
        .fields =
            {
                {"Adressnr", 'C', 6, 0},     // 1
                {"V_Nr", 'N', 6, 0},         // 2
                {"Verssparte", 'C', 21, 0},  // 3
                {"Ort_S_FZKz", 'C', 40, 0},  // 4
            },
        .indexes =
            {
                {"Vertrago.ntx", "Adressnr"},
            },
    });

    // The predefined risk keys per line of insurance.
    tables.push_back({
        .fileName = "Risiko.dbf",
        .builder = "RISIKODBF",
        .backupName = "Risiko1.dbf",
        .fields =
            {
                {"A", 'C', 1, 0},            // 1
                {"Verssparte", 'C', 21, 0},  // 2
                {"Risikonr", 'C', 5, 0},     // 3
                {"Risikobez", 'C', 45, 0},   // 4
            },
        .indexes =
            {
                {"Risiko.ntx", "Risikonr"},
            },
        .specialStep = "sort SORTRISIKODBF (no caller) rewrites the table in Risikonr order",
    });

    // The risk keys the user creates. Its backup copy is Risiko3.dbf because Risiko1.dbf
    // belongs to Risiko.dbf.
    tables.push_back({
        .fileName = "Risiko2.dbf",
        .builder = "RISIKO2DBF",
        .backupName = "Risiko3.dbf",
        .fields =
            {
                {"Verssparte", 'C', 21, 0},  // 1
                {"Risikonr", 'C', 5, 0},     // 2
                {"Risikobez", 'C', 45, 0},   // 3
            },
        .indexes =
            {
                {"Risiko2.ntx", "Risikonr"},
            },
        .deleteFirst = true,
    });

    // One column per contract state; no code reads it, no command builds it.
    tables.push_back({
        .fileName = "Vtyp.dbf",
        .builder = "VTYPDBF",
        .backupName = "Vtyp1.dbf",
        .fields =
            {
                {"Alle", 'C', 20, 0},        // 1
                {"Nichtvers", 'C', 20, 0},   // 2
                {"Eigen", 'C', 20, 0},       // 3
                {"Fremd", 'C', 20, 0},       // 4
                {"Nichtbek", 'C', 20, 0},    // 5
                {"Antrag", 'C', 20, 0},      // 6
                {"DeckAuft", 'C', 20, 0},    // 7
                {"Nichtzust", 'C', 20, 0},   // 8
                {"Beendet", 'C', 20, 0},     // 9
                {"Stornogef", 'C', 20, 0},   // 10
                {"Storno", 'C', 20, 0},      // 11
                {"Altvertrag", 'C', 20, 0},  // 12
                {"RuhtAnwart", 'C', 20, 0},  // 13
                {"Ruhtfrei", 'C', 20, 0},    // 14
            },
    });
    // The list leaves by value: the caller owns it and may change it, and the next call builds a
    // new one from scratch.
    return tables;
}

}  // namespace schema::detail
