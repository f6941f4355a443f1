// Document, selection and work tables.

#include "framework/maintablegroups.h"

namespace schema::detail {

// Declares the tables for filters, address links, contact persons, documents, text templates, the
// backup log and the contract evaluation as data, without touching a file. Entries are appended to
// a local list in source order and returned. The first seven name a backup copy and leave
// buildMode at its default; the two evaluation tables name no backup and are marked
// BuildMode::RecreatedEmpty, so their rows are not meant to outlast a rebuild. Both use the key
// Verssparte+RisikoNr, 21 plus 5 characters, which keeps the rows of one line of insurance
// together, ordered by risk key.
std::vector<TableDecl> documentTables() {
    // Each entry names the members it sets, and one left out takes its default from TableDecl:
    // Filter.dbf gives no indexes, and only DokVW.dbf sets deleteFirst. Standard C++ requires the
    // named members to stay in the order in which TableDecl declares them. Inside a field the
    // values go by position: name, type, width, decimals and, in AdressG.dbf and DokVW.dbf, a
    // fifth text. The width of an 'N' field includes the decimal point, so 14 with 2 decimals
    // leaves 11 digits before it, up to 99999999999.99.
    std::vector<TableDecl> tables;
    // Nine covers the appends below, so the list is allocated once and finished entries with their
    // field and index lists need not be relocated while it grows. The number is no limit: a tenth
    // entry still fits after a reallocation.
    tables.reserve(9);

    // Stored address filters and contract selections.
    tables.push_back({
        .fileName = "Filter.dbf",
        .builder = "FILTERDBF",
        .backupName = "Filter1.dbf",
        .fields =
            {
                {"A", 'C', 1, 0},            // 1
                {"Bez", 'C', 100, 0},        // 2
                {"Filter1", 'C', 100, 0},    // 3
                {"Selektion", 'C', 200, 0},  // 4
                {"gesichert", 'L', 1, 0},    // 5
                {"Select", 'L', 1, 0},       // 6
                {"geloescht", 'L', 1, 0},    // 7
            },
    });

    // Links between two customer records.
    tables.push_back({
        .fileName = "AdressV.dbf",
        .builder = "ADRESSVDBF",
        .backupName = "AdressV1.dbf",
        .fields =
            {
                {"Kennz", 'C', 1, 0},      // 1
                {"Adressnr1", 'C', 6, 0},  // 2
                {"Name1", 'C', 35, 0},     // 3
                {"Adressnr2", 'C', 6, 0},  // 4
                {"Name2", 'C', 35, 0},     // 5
            },
        .indexes =
            {
                {"AdressV.ntx", "Adressnr1+Name1"},
            },
    });

    // Contact persons of firm customers.
    tables.push_back({
        .fileName = "AdressG.dbf",
        .builder = "ADRESSGDBF",
        .backupName = "AdressG1.dbf",
        .fields =
            {
                {"Anrede", 'C', 4, 0, "Anrede"},        // 1
                {"Titel", 'C', 25, 0, "Titel"},         // 2
                {"Vname", 'C', 20, 0, "Vorname"},       // 3
                {"Nname", 'C', 25, 0, "Nachname"},      // 4
                {"Funktion", 'C', 20, 0, "Funktion"},   // 5
                {"GebDat", 'D', 8, 0, "Geb.-Datum"},    // 6
                {"Adressnr", 'C', 6, 0, "Kunden-Nr."},  // 7
                {"Wahl", 'L', 1, 0, "Anspr.partner"},   // 8
            },
        .indexes =
            {
                {"AdressG.ntx", "Adressnr"},
            },
    });

    // The document register.
    tables.push_back({
        .fileName = "DokVW.dbf",
        .builder = "DOKUMENTEDBF",
        .backupName = "DokVW1.dbf",
        .fields =
            {
                {"DokNr", 'N', 5, 0, "Dok.-Nr."},           // 1
                {"DUrsprung", 'C', 1, 0, "Art"},            // 2
                {"Adressnr", 'C', 6, 0, "Kunden-Nr."},      // 3
                {"Kunde", 'C', 87, 0, "Kunde"},             // 4
                {"Gesell", 'C', 15, 0, "Gesellschaft"},     // 5
                {"VermittNr", 'C', 12, 0, "Betreuer"},      // 6
                {"Vermittler", 'C', 87, 0, "Vermittler"},   // 7
                {"Verssparte", 'C', 21, 0, "Sparte"},       // 8
                {"VersandArt", 'C', 25, 0, "Versandart"},   // 9
                {"Datum", 'D', 8, 0, "Datum"},              // 10
                {"DokName", 'C', 60, 0, "Dateiname"},       // 11
                {"DokTitel", 'C', 60, 0, "Dokumenttitel"},  // 12
                {"AnzSeiten", 'C', 3, 0, "Seiten"},         // 13
                {"UserKurz", 'C', 3, 0, "Benutzer"},        // 14
                {"Ablage", 'C', 60, 0, "Ablage"},           // 15
                {"WVDatum", 'D', 8, 0, "Wiedervorlage"},    // 16
            },
        .indexes =
            {
                {"DokVW.ntx", "Adressnr"},
                {"DokVW2.ntx", "DokName+Adressnr"},
                {"DokVW3.ntx", "Gesell"},
                {"DokVW4.ntx", "VermittNr"},
                {"DokVW5.ntx", "Ablage"},
                {"DokVW6.ntx", "DokTitel"},
                {"DokVW7.ntx", "DokNR"},
            },
        .deleteFirst = true,
    });

    // Running numbers for the names of new documents.
    tables.push_back({
        .fileName = "DokName.dbf",
        .builder = "DOKNAMENDBF",
        .backupName = "DokName1.dbf",
        .fields =
            {
                {"AdressNr", 'C', 6, 0},    // 1
                {"GesNr", 'C', 4, 0},       // 2
                {"VermittNr", 'C', 12, 0},  // 3
                {"Initial", 'C', 2, 0},     // 4
                {"GKurz", 'C', 3, 0},       // 5
                {"Jahr", 'C', 4, 0},        // 6
                {"Doklfdnr", 'C', 4, 0},    // 7
            },
        .indexes =
            {
                {"DokName.ntx", "AdressNr+Initial+Jahr"},
                {"DokName2.ntx", "GesNr+GKurz+Jahr"},
                {"DokName3.ntx", "VermittNr+Initial+Jahr"},
            },
    });

    // Register of text templates.
    tables.push_back({
        .fileName = "TextVor.dbf",
        .builder = "TEXTVORLAGENDBF",
        .backupName = "TextVor1.dbf",
        .fields =
            {
                {"VorNr", 'N', 4, 0},        // 1
                {"VorTyp", 'C', 1, 0},       // 2
                {"Markiert", 'C', 1, 0},     // 3
                {"TxtVLDatei", 'C', 60, 0},  // 4
                {"TxtVLTitel", 'C', 60, 0},  // 5
                {"Datum", 'D', 8, 0},        // 6
                {"Ablage", 'C', 60, 0},      // 7
            },
        .indexes =
            {
                {"TextVor.ntx", "TxtVLDatei"},
                {"TextVor2.ntx", "TxtVLDatei+TxtVLTitel"},
                {"TextVor3.ntx", "Ablage"},
                {"TextVor4.ntx", "VorNr"},
            },
    });

    // Log of backups and restores.
    tables.push_back({
        .fileName = "Backup.dbf",
        .builder = "BACKUPDBF",
        .backupName = "Backup1.dbf",
        .fields =
            {
                {"LfdNr", 'N', 6, 0},     // 1
                {"Meldung", 'C', 50, 0},  // 2
                {"Groesse", 'C', 25, 0},  // 3
                {"Datum", 'D', 8, 0},     // 4
                {"Zeit", 'C', 15, 0},     // 5
                {"Zurueck", 'L', 1, 0},   // 6
            },
        .indexes =
            {
                {"Backup.ntx", "LfdNr"},
            },
    });

    // Work table of the contract evaluation; its builder is called by the evaluation only.
    tables.push_back({
        .fileName = "TmpAus1.dbf",
        .builder = "TMPAUS1DBF",
        .buildMode = BuildMode::RecreatedEmpty,
        .fields =
            {
                {"Verssparte", 'C', 21, 0},  // 1
                {"Beginn", 'D', 8, 0},       // 2
                {"Gekuendigt", 'L', 1, 0},   // 3
                {"JahrNetto", 'N', 14, 2},   // 4
                {"Beitrag", 'N', 14, 2},     // 5
                {"Risikonr", 'C', 5, 0},     // 6
                {"Risikobez", 'C', 45, 0},   // 7
            },
        .indexes =
            {
                {"TmpAus11.ntx", "Verssparte+RisikoNr"},
            },
    });

    // Result table of the contract evaluation; its builder is called by the evaluation only.
    tables.push_back({
        .fileName = "TmpErg1.dbf",
        .builder = "TMPERG1DBF",
        .buildMode = BuildMode::RecreatedEmpty,
        .fields =
            {
                {"Verssparte", 'C', 21, 0},  // 1
                {"Risikonr", 'C', 5, 0},     // 2
                {"Risikobez", 'C', 45, 0},   // 3
                {"AnzVtg", 'N', 5, 0},       // 4
                {"AnzKuend", 'N', 5, 0},     // 5
                {"NtoKuend", 'N', 14, 2},    // 6
                {"BtoKuend", 'N', 14, 2},    // 7
                {"AnzMonat", 'N', 5, 0},     // 8
                {"NtoMonat", 'N', 14, 2},    // 9
                {"BtoMonat", 'N', 14, 2},    // 10
                {"NtoJahr", 'N', 14, 2},     // 11
                {"BtoJahr", 'N', 14, 2},     // 12
            },
        .indexes =
            {
                {"TmpErg11.ntx", "Verssparte+RisikoNr"},
            },
    });
    // Index keys refer to fields by name inside a string, so the compiler does not notice when a
    // renamed field leaves its key behind. Some keys differ from the field list in case (DokNR for
    // DokNr, RisikoNr for Risikonr), so matching the two has to ignore case. Joined keys depend on
    // full field widths: AdressNr+Initial+Jahr in DokName.dbf is 6+2+4 = 12 characters, with Jahr
    // starting at the ninth. A search value whose first parts are not padded with blanks would
    // shift Jahr to the left and miss the entry; changing a width moves these positions as well.
    return tables;
}

}  // namespace schema::detail
