// Protocol and cover-order tables.

#include "framework/maintablegroups.h"

namespace schema::detail {

namespace {

// Records 1 to 4 of Selekt.dbf are the selection contexts, addressed by record number; the
// protocol page and printout read record 4. Nothing else appends them, so a table created empty
// gets them here, each with the standard selection of the selection dialog: seven states ticked,
// FILTER true, ALLE false.
SeedRecord selection(std::string_view context) {
    // The pairs follow the sixteen fields declared for Selekt.dbf in protocolTables(), with the
    // same names and in the same order, so a field added or renamed there has to change here too.
    // The logical fields are one character wide and take "T" or "F". Eigen, Fremd, Antrag,
    // DeckAuft, Stornogef, RuhtAnwart and Ruhtfrei are the ticked states; the other six start
    // unticked. Only Bezeichner differs from record to record. That field holds 15 characters, and
    // "AdressProtokoll" fills it exactly, so a longer context name would not fit.
    return {{{"Bezeichner", context},
             {"Filter", "T"},
             {"Alle", "F"},
             {"Nichtvers", "F"},
             {"Eigen", "T"},
             {"Fremd", "T"},
             {"Nichtbek", "F"},
             {"Antrag", "T"},
             {"DeckAuft", "T"},
             {"Nichtzust", "F"},
             {"Beendet", "F"},
             {"Stornogef", "T"},
             {"Storno", "F"},
             {"Altvertrag", "F"},
             {"RuhtAnwart", "T"},
             {"Ruhtfrei", "T"}}};
}

}  // namespace

// Only describes the tables; no file is opened or written here. The first five declarations hold
// their texts in 'M' fields and set both memoBackup and copyOpenedAsTable, while Selekt.dbf has no
// memo field and sets neither. In the dBase format the 10 characters of a memo field are just a
// reference to text kept in a separate memo file, so a copy of the .dbf alone would lose the
// texts. Keep memoBackup in step with the field list when a table gains its first 'M' field or
// loses its last.
std::vector<TableDecl> protocolTables() {
    // Character fields are stored padded to their full width, so a key joined with + has a fixed
    // length: Adressnr+Nname is 6 + 15 = 21 characters, and Protokol.ntx, which adds Verssparte,
    // has 42. Changing the width of a key field therefore changes the key, and an index built with
    // the old width no longer matches. For numeric fields the width includes the decimal point and
    // the decimals: Beitrag with 9 and 2 reaches 999999.99. The trailing numbers count field
    // positions and need renumbering when a field is inserted.
    std::vector<TableDecl> tables;
    // Six matches the push_back calls below. The number is no limit: it spares the vector from
    // moving its entries while it grows, and a seventh table would still be added correctly. The
    // declarations use designated initializers, which C++20 accepts only in the order in which
    // TableDecl declares its members, so a new entry cannot go in at just any place. A member left
    // out keeps its default, as buildMode does in the first five tables.
    tables.reserve(6);

    // Cover-order text blocks per line group, line, insurer and risk.
    tables.push_back({
        .fileName = "PDeckA.dbf",
        .builder = "PDECKADBF",
        .backupName = "PDeckA1.dbf",
        .memoBackup = true,
        .fields =
            {
                {"Sparte", 'C', 6, 0},       // 1
                {"Verssparte", 'C', 21, 0},  // 2
                {"Gesell", 'C', 15, 0},      // 3
                {"Risikonr", 'C', 5, 0},     // 4
                {"Risikobez", 'C', 45, 0},   // 5
                {"Text1", 'M', 10, 0},       // 6
                {"Text2", 'M', 10, 0},       // 7
                {"Text3", 'M', 10, 0},       // 8
                {"Text4", 'M', 10, 0},       // 9
            },
        .copyOpenedAsTable = true,
        .specialStep = "sort SORTPDECKADBF (no caller) rewrites the table in "
                       "\"Sparte+VersSparte+Gesell\" order through the temporary index PDeckA.ntx",
    });

    // Archive of printed consultation protocols.
    tables.push_back({
        .fileName = "ProtoA.dbf",
        .builder = "PROTOADBF",
        .backupName = "ProtoA1.dbf",
        .memoBackup = true,
        .fields =
            {
                {"Datum", 'D', 8, 0},        // 1
                {"VermittNr", 'C', 10, 0},   // 2
                {"DatumZ", 'D', 8, 0},       // 3
                {"Adressnr", 'C', 6, 0},     // 4
                {"Nname", 'C', 15, 0},       // 5
                {"V_Nr", 'N', 6, 0},         // 6
                {"Verssparte", 'C', 21, 0},  // 7
                {"Gesell", 'C', 15, 0},      // 8
                {"VersNr", 'C', 25, 0},      // 9
                {"Person", 'C', 16, 0},      // 10
                {"Beginn", 'D', 8, 0},       // 11
                {"Ende", 'D', 8, 0},         // 12
                {"Vertrag", 'C', 18, 0},     // 13
                {"Risikobez", 'C', 45, 0},   // 14
                {"Beitrag", 'N', 9, 2},      // 15
                {"Zahlweise", 'C', 4, 0},    // 16
                {"Text1", 'M', 10, 0},       // 17
                {"TextI1", 'M', 10, 0},      // 18
                {"Text2", 'M', 10, 0},       // 19
                {"TextI2", 'M', 10, 0},      // 20
                {"Text3", 'M', 10, 0},       // 21
                {"TextI3", 'M', 10, 0},      // 22
                {"Text4", 'M', 10, 0},       // 23
                {"TextI4", 'M', 10, 0},      // 24
                {"Text5", 'M', 10, 0},       // 25
                {"TextI5", 'M', 10, 0},      // 26
                {"Text6", 'M', 10, 0},       // 27
                {"TextI6", 'M', 10, 0},      // 28
                {"Text7", 'M', 10, 0},       // 29
                {"TextI7", 'M', 10, 0},      // 30
                {"Text8", 'M', 10, 0},       // 31
                {"TextI8", 'M', 10, 0},      // 32
                {"Waehrung", 'C', 3, 0},     // 33
            },
        .indexes =
            {
                {"ProtoA.ntx", "Adressnr+Nname"},
                {"ProtoA2.ntx", "Datum"},
            },
        .copyOpenedAsTable = true,
        .specialStep = "migration VERTRAGWAEHRUNGFUELLEN (no caller) writes \"DEM\" into a "
                       "Waehrung shorter than three characters",
    });

    // The current consultation protocol, one record per contract of a customer.
    tables.push_back({
        .fileName = "Protokol.dbf",
        .builder = "PROTOKOLDBF",
        .backupName = "Protok1.dbf",
        .memoBackup = true,
        .fields =
            {
                {"Adressnr", 'C', 6, 0},     // 1
                {"Nname", 'C', 15, 0},       // 2
                {"V_Nr", 'N', 6, 0},         // 3
                {"Verssparte", 'C', 21, 0},  // 4
                {"Gesell", 'C', 15, 0},      // 5
                {"VersNr", 'C', 25, 0},      // 6
                {"Person", 'C', 16, 0},      // 7
                {"Text1", 'M', 10, 0},       // 8
                {"TextI1", 'M', 10, 0},      // 9
                {"Text2", 'M', 10, 0},       // 10
                {"TextI2", 'M', 10, 0},      // 11
                {"Text3", 'M', 10, 0},       // 12
                {"TextI3", 'M', 10, 0},      // 13
                {"Text4", 'M', 10, 0},       // 14
                {"TextI4", 'M', 10, 0},      // 15
                {"Text5", 'M', 10, 0},       // 16
                {"TextI5", 'M', 10, 0},      // 17
                {"Text6", 'M', 10, 0},       // 18
                {"TextI6", 'M', 10, 0},      // 19
                {"Text7", 'M', 10, 0},       // 20
                {"TextI7", 'M', 10, 0},      // 21
                {"Text8", 'M', 10, 0},       // 22
                {"TextI8", 'M', 10, 0},      // 23
            },
        .indexes =
            {
                {"Protokol.ntx", "Adressnr+Nname+Verssparte"},
            },
        .copyOpenedAsTable = true,
    });

    // General protocol text blocks per line of business.
    tables.push_back({
        .fileName = "ProtbezA.dbf",
        .builder = "PROTBEZADBF",
        .backupName = "ProtbA1.dbf",
        .memoBackup = true,
        .fields =
            {
                {"Verssparte", 'C', 21, 0},  // 1
                {"Text1", 'M', 10, 0},       // 2
                {"Text2", 'M', 10, 0},       // 3
                {"Text3", 'M', 10, 0},       // 4
                {"Text4", 'M', 10, 0},       // 5
                {"Text5", 'M', 10, 0},       // 6
                {"Text6", 'M', 10, 0},       // 7
                {"Text7", 'M', 10, 0},       // 8
                {"Text8", 'M', 10, 0},       // 9
            },
        .copyOpenedAsTable = true,
        .specialStep = "sort SORTPROTBEZADBF (no caller) rewrites the table in \"VersSparte\" "
                       "order through the temporary index ProtbezA.ntx",
    });

    // Individual protocol text blocks per line, insurer and risk.
    tables.push_back({
        .fileName = "Protbezi.dbf",
        .builder = "PROTBEZIDBF",
        .backupName = "Protbi1.dbf",
        .memoBackup = true,
        .fields =
            {
                {"Verssparte", 'C', 21, 0},  // 1
                {"Gesell", 'C', 15, 0},      // 2
                {"Risikobez", 'C', 45, 0},   // 3
                {"Texti1", 'M', 10, 0},      // 4
                {"Texti2", 'M', 10, 0},      // 5
                {"Texti3", 'M', 10, 0},      // 6
                {"Texti4", 'M', 10, 0},      // 7
                {"Texti5", 'M', 10, 0},      // 8
                {"Texti6", 'M', 10, 0},      // 9
                {"Texti7", 'M', 10, 0},      // 10
                {"Texti8", 'M', 10, 0},      // 11
            },
        .copyOpenedAsTable = true,
        .specialStep = "sort SORTPROTBEZIDBF (no caller) rewrites the table in "
                       "\"VersSparte+Gesell\" order through the temporary index Protbezi.ntx",
    });

    // Contract-state selections; the record number is the context.
    tables.push_back({
        .fileName = "Selekt.dbf",
        .builder = "SELEKTIONDBF",
        .buildMode = BuildMode::RebuiltEveryRun,
        .backupName = "Selekt1.dbf",
        .fields =
            {
                {"Bezeichner", 'C', 15, 0},  // 1
                {"Filter", 'L', 1, 0},       // 2
                {"Alle", 'L', 1, 0},         // 3
                {"Nichtvers", 'L', 1, 0},    // 4
                {"Eigen", 'L', 1, 0},        // 5
                {"Fremd", 'L', 1, 0},        // 6
                {"Nichtbek", 'L', 1, 0},     // 7
                {"Antrag", 'L', 1, 0},       // 8
                {"DeckAuft", 'L', 1, 0},     // 9
                {"Nichtzust", 'L', 1, 0},    // 10
                {"Beendet", 'L', 1, 0},      // 11
                {"Stornogef", 'L', 1, 0},    // 12
                {"Storno", 'L', 1, 0},       // 13
                {"Altvertrag", 'L', 1, 0},   // 14
                {"RuhtAnwart", 'L', 1, 0},   // 15
                {"Ruhtfrei", 'L', 1, 0},     // 16
            },
        .deleteFirst = true,
        .fixedRecords = {selection("GesellVertrag"), selection("VermittVertrag"),
                         selection("AdressVertrag"), selection("AdressProtokoll")},
    });
    // The order of fixedRecords in the last table matters, because a selection is found by its
    // record number: GesellVertrag is record 1, VermittVertrag 2, AdressVertrag 3 and
    // AdressProtokoll 4. Swapping two entries, or inserting one before the end, would hand a
    // context the selection of another, so a new context belongs after the fourth. The list is
    // built afresh on each call and returned by value, so a caller may change its copy without
    // affecting later calls.
    return tables;
}

}  // namespace schema::detail
