// Line detail tables II: building savings, funds, health, statutory pension, legal
// protection, accident, residential building, machinery.

#include "framework/maintablegroups.h"

namespace schema::detail {

// Returns a second, independent list of dBASE table declarations in the same form as lineTablesI,
// built anew on each call and without touching any file. Seven of the eight tables open with the
// fields that identify person and contract and are indexed by Adressnr+Nname. The machine table
// VTMV holds only V_Nr as its link to the contract, so one contract can own many machine records.
// Every entry names a backup file, and none sets a build mode or a special step. Field order
// matters as much as the names, because it fixes where each value lies in a record.
std::vector<TableDecl> lineTablesII() {
    // The order of the opening fields is not the same in all tables, so read them by name, not by
    // position. A dBASE record starts with one deletion flag byte and then holds its fields back
    // to back. In VBausp, V_Nr follows Adressnr, Nname and GebDat and begins at offset 1+6+15+8 =
    // 30. In VRS and VUnfall the 16 characters of Person come first, which moves V_Nr to offset
    // 46. Types differ as well: SB is N 8,2 in VRS and N 9,2 in VWohn, and Dynamik in VUnfall has
    // no decimals.
    std::vector<TableDecl> tables;
    // Room for the eight push_back calls below; raise it with a new table to keep a single
    // allocation, though a smaller value would not lose entries. Two tables repeat groups of
    // fields at a fixed distance, which an insertion would disturb. In VRenteg each M field has
    // its F partner 16 positions later, so MAlters1 at 10 pairs with FAlters1 at 26. In VKranken
    // the fields from ZahTarif at 20 to Zah5Jahr at 30 recur 50 positions later, from ZahZTarif at
    // 70 to ZahZ5Jahr at 80, with the same types and widths. The numbers in the trailing comments
    // count from 1.
    tables.reserve(8);

    // Building savings.
    tables.push_back({
        .fileName = "VBausp.dbf",
        .builder = "VBAUSPDBF",
        .backupName = "VBausp1.dbf",
        .fields =
            {
                {"Adressnr", 'C', 6, 0},     // 1
                {"Nname", 'C', 15, 0},       // 2
                {"GebDat", 'D', 8, 0},       // 3
                {"V_Nr", 'N', 6, 0},         // 4
                {"Verssparte", 'C', 21, 0},  // 5
                {"Gesell", 'C', 15, 0},      // 6
                {"VersNr", 'C', 25, 0},      // 7
                {"Person", 'C', 16, 0},      // 8
                {"Option", 'L', 1, 0},       // 9
                {"Bauspsumme", 'N', 11, 2},  // 10
                {"Regelspar", 'N', 9, 2},    // 11
                {"Tilgung", 'N', 5, 2},      // 12
                {"Mindest", 'N', 5, 2},      // 13
                {"Zielzahl", 'N', 9, 2},     // 14
                {"Abschlgeb", 'N', 9, 2},    // 15
                {"Kontogeb", 'N', 9, 2},     // 16
                {"GZins", 'N', 5, 2},        // 17
                {"DZins", 'N', 5, 2},        // 18
                {"Zuteilung", 'D', 8, 0},    // 19
            },
        .indexes =
            {
                {"VBausp.ntx", "Adressnr+Nname"},
            },
    });

    // Investment funds.
    tables.push_back({
        .fileName = "VFonds.dbf",
        .builder = "VFONDSDBF",
        .backupName = "VFonds1.dbf",
        .fields =
            {
                {"Adressnr", 'C', 6, 0},     // 1
                {"Nname", 'C', 15, 0},       // 2
                {"GebDat", 'D', 8, 0},       // 3
                {"V_Nr", 'N', 6, 0},         // 4
                {"Verssparte", 'C', 21, 0},  // 5
                {"Gesell", 'C', 15, 0},      // 6
                {"VersNr", 'C', 25, 0},      // 7
                {"Person", 'C', 16, 0},      // 8
                {"Kennnr", 'C', 30, 0},      // 9
                {"Anlageform", 'C', 14, 0},  // 10
                {"Risiko", 'C', 6, 0},       // 11
                {"Ziele", 'C', 50, 0},       // 12
                {"InfoBrief", 'L', 1, 0},    // 13
            },
        .indexes =
            {
                {"VFonds.ntx", "Adressnr+Nname"},
            },
    });

    // Private health insurance with its supplementary covers.
    tables.push_back({
        .fileName = "VKranken.dbf",
        .builder = "VKRANKENDBF",
        .backupName = "VKrank1.dbf",
        .fields =
            {
                {"Adressnr", 'C', 6, 0},     // 1
                {"Nname", 'C', 15, 0},       // 2
                {"GebDat", 'D', 8, 0},       // 3
                {"V_Nr", 'N', 6, 0},         // 4
                {"Verssparte", 'C', 21, 0},  // 5
                {"Gesell", 'C', 15, 0},      // 6
                {"VersNr", 'C', 25, 0},      // 7
                {"Person", 'C', 16, 0},      // 8
                {"KomTarif", 'C', 10, 0},    // 9
                {"KomBeitrag", 'N', 7, 2},   // 10
                {"AmbTarif", 'C', 10, 0},    // 11
                {"AmbBeitrag", 'N', 7, 2},   // 12
                {"AmbProzent", 'N', 3, 0},   // 13
                {"AmbBis", 'L', 1, 0},       // 14
                {"AmbSB", 'N', 8, 2},        // 15
                {"StaTarif", 'C', 10, 0},    // 16
                {"StaBeitrag", 'N', 7, 2},   // 17
                {"StaBett", 'C', 8, 0},      // 18
                {"StaGOAE", 'C', 13, 0},     // 19
                {"ZahTarif", 'C', 10, 0},    // 20
                {"ZahBeitrag", 'N', 7, 2},   // 21
                {"ZahKons", 'N', 3, 0},      // 22
                {"ZahProth", 'N', 3, 0},     // 23
                {"ZahKFO", 'N', 3, 0},       // 24
                {"ZahSumbegr", 'N', 8, 2},   // 25
                {"Zah1Jahr", 'N', 8, 2},     // 26
                {"Zah2Jahr", 'N', 8, 2},     // 27
                {"Zah3Jahr", 'N', 8, 2},     // 28
                {"Zah4Jahr", 'N', 8, 2},     // 29
                {"Zah5Jahr", 'N', 8, 2},     // 30
                {"PSKVTarif", 'C', 10, 0},   // 31
                {"PSKVBeitr", 'N', 7, 2},    // 32
                {"TGTarif1", 'C', 10, 0},    // 33
                {"TGBeitrag1", 'N', 7, 2},   // 34
                {"TGKarr1", 'N', 3, 0},      // 35
                {"TGK1Betrag", 'N', 6, 2},   // 36
                {"TG1Gesell", 'C', 15, 0},   // 37
                {"TGTarif2", 'C', 10, 0},    // 38
                {"TGBeitrag2", 'N', 7, 2},   // 39
                {"TGKarr2", 'N', 3, 0},      // 40
                {"TGK2Betrag", 'N', 6, 2},   // 41
                {"TG2Gesell", 'C', 15, 0},   // 42
                {"TGTarif3", 'C', 10, 0},    // 43
                {"TGBeitrag3", 'N', 7, 2},   // 44
                {"TGKarr3", 'N', 3, 0},      // 45
                {"TGK3Betrag", 'N', 6, 2},   // 46
                {"TG3Gesell", 'C', 15, 0},   // 47
                {"TGZTarif1", 'C', 10, 0},   // 48
                {"TGZBeitr1", 'N', 7, 2},    // 49
                {"TGZKarr1", 'N', 3, 0},     // 50
                {"TGZK1Betr", 'N', 6, 2},    // 51
                {"TGZ1Gesell", 'C', 15, 0},  // 52
                {"TGZTarif2", 'C', 10, 0},   // 53
                {"TGZBeitr2", 'N', 7, 2},    // 54
                {"TGZKarr2", 'N', 3, 0},     // 55
                {"TGZK2Betr", 'N', 6, 2},    // 56
                {"TGZ2Gesell", 'C', 15, 0},  // 57
                {"PFpfTarif", 'C', 10, 0},   // 58
                {"PFpfBeitr", 'N', 7, 2},    // 59
                {"PFZTarif", 'C', 10, 0},    // 60
                {"PFZBeitrag", 'N', 7, 2},   // 61
                {"AmbZTarif", 'C', 10, 0},   // 62
                {"AmbZBeitr", 'N', 7, 2},    // 63
                {"StaZTarif", 'C', 10, 0},   // 64
                {"StaZBeitr", 'N', 7, 2},    // 65
                {"StaZBett", 'C', 8, 0},     // 66
                {"KHTTarif", 'C', 10, 0},    // 67
                {"KHTBeitrag", 'N', 7, 2},   // 68
                {"KHTBetrag", 'N', 6, 2},    // 69
                {"ZahZTarif", 'C', 10, 0},   // 70
                {"ZahZBeitr", 'N', 7, 2},    // 71
                {"ZahZKons", 'N', 3, 0},     // 72
                {"ZahZProth", 'N', 3, 0},    // 73
                {"ZahZKFO", 'N', 3, 0},      // 74
                {"ZahZSumbeg", 'N', 8, 2},   // 75
                {"ZahZ1Jahr", 'N', 8, 2},    // 76
                {"ZahZ2Jahr", 'N', 8, 2},    // 77
                {"ZahZ3Jahr", 'N', 8, 2},    // 78
                {"ZahZ4Jahr", 'N', 8, 2},    // 79
                {"ZahZ5Jahr", 'N', 8, 2},    // 80
                {"GRGTarif", 'C', 10, 0},    // 81
                {"GRGBeitrag", 'N', 7, 2},   // 82
            },
        .indexes =
            {
                {"VKranken.ntx", "Adressnr+Nname"},
            },
    });

    // Statutory pension entitlements of husband (M...) and wife (F...).
    tables.push_back({
        .fileName = "VRenteg.dbf",
        .builder = "VRENTEGDBF",
        .backupName = "VRenteg1.dbf",
        .fields =
            {
                {"Adressnr", 'C', 6, 0},     // 1
                {"Nname", 'C', 15, 0},       // 2
                {"GebDat", 'D', 8, 0},       // 3
                {"V_Nr", 'N', 6, 0},         // 4
                {"Verssparte", 'C', 21, 0},  // 5
                {"Gesell", 'C', 15, 0},      // 6
                {"VersNr", 'C', 25, 0},      // 7
                {"Person", 'C', 16, 0},      // 8
                {"MAnsprDat", 'D', 8, 0},    // 9
                {"MAlters1", 'N', 9, 2},     // 10
                {"MBU1", 'N', 9, 2},         // 11
                {"MEU1", 'N', 9, 2},         // 12
                {"MgrWitwen1", 'N', 9, 2},   // 13
                {"MklWitwen1", 'N', 9, 2},   // 14
                {"MgrWaisen1", 'N', 9, 2},   // 15
                {"MklWaisen1", 'N', 9, 2},   // 16
                {"MLj", 'C', 3, 0},          // 17
                {"MAlters2", 'N', 9, 2},     // 18
                {"MBU2", 'N', 9, 2},         // 19
                {"MEU2", 'N', 9, 2},         // 20
                {"MgrWitwen2", 'N', 9, 2},   // 21
                {"MklWitwen2", 'N', 9, 2},   // 22
                {"MgrWaisen2", 'N', 9, 2},   // 23
                {"MklWaisen2", 'N', 9, 2},   // 24
                {"FAnsprDat", 'D', 8, 0},    // 25
                {"FAlters1", 'N', 9, 2},     // 26
                {"FBU1", 'N', 9, 2},         // 27
                {"FEU1", 'N', 9, 2},         // 28
                {"FgrWitwen1", 'N', 9, 2},   // 29
                {"FklWitwen1", 'N', 9, 2},   // 30
                {"FgrWaisen1", 'N', 9, 2},   // 31
                {"FklWaisen1", 'N', 9, 2},   // 32
                {"FLj", 'C', 3, 0},          // 33
                {"FAlters2", 'N', 9, 2},     // 34
                {"FBU2", 'N', 9, 2},         // 35
                {"FEU2", 'N', 9, 2},         // 36
                {"FgrWitwen2", 'N', 9, 2},   // 37
                {"FklWitwen2", 'N', 9, 2},   // 38
                {"FgrWaisen2", 'N', 9, 2},   // 39
                {"FklWaisen2", 'N', 9, 2},   // 40
            },
        .indexes =
            {
                {"VRenteg.ntx", "Adressnr+Nname"},
            },
    });

    // Legal protection; Person stands fourth.
    tables.push_back({
        .fileName = "VRS.dbf",
        .builder = "VRSDBF",
        .backupName = "VRS1.dbf",
        .fields =
            {
                {"Adressnr", 'C', 6, 0},     // 1
                {"Nname", 'C', 15, 0},       // 2
                {"GebDat", 'D', 8, 0},       // 3
                {"Person", 'C', 16, 0},      // 4
                {"V_Nr", 'N', 6, 0},         // 5
                {"Verssparte", 'C', 21, 0},  // 6
                {"Gesell", 'C', 15, 0},      // 7
                {"VersNr", 'C', 25, 0},      // 8
                {"Decksumme", 'N', 11, 2},   // 9
                {"Unbegrenzt", 'L', 1, 0},   // 10
                {"SB", 'N', 8, 2},           // 11
                {"Anwalt", 'L', 1, 0},       // 12
                {"Weltweit", 'L', 1, 0},     // 13
                {"Pauschal", 'L', 1, 0},     // 14
                {"Nachlass", 'N', 5, 2},     // 15
                {"Mitvers", 'L', 1, 0},      // 16
                {"Parkverbot", 'L', 1, 0},   // 17
                {"MieterRS", 'L', 1, 0},     // 18
                {"VorGes", 'C', 15, 0},      // 19
                {"VorVersNr", 'C', 25, 0},   // 20
                {"VorSchad", 'C', 30, 0},    // 21
            },
        .indexes =
            {
                {"VRS.ntx", "Adressnr+Nname"},
            },
    });

    // Accident; Person stands fourth.
    tables.push_back({
        .fileName = "VUnfall.dbf",
        .builder = "VUNFALLDBF",
        .backupName = "VUnfall1.dbf",
        .fields =
            {
                {"Adressnr", 'C', 6, 0},     // 1
                {"Nname", 'C', 15, 0},       // 2
                {"GebDat", 'D', 8, 0},       // 3
                {"Person", 'C', 16, 0},      // 4
                {"V_Nr", 'N', 6, 0},         // 5
                {"Verssparte", 'C', 21, 0},  // 6
                {"Gesell", 'C', 15, 0},      // 7
                {"VersNr", 'C', 25, 0},      // 8
                {"Ubergeld", 'N', 11, 2},    // 9
                {"Todesfall", 'N', 11, 2},   // 10
                {"Gliedertax", 'L', 1, 0},   // 11
                {"Gefahren", 'C', 1, 0},     // 12
                {"Invalid", 'N', 11, 2},     // 13
                {"Zahlung", 'N', 4, 0},      // 14
                {"Progress", 'N', 4, 0},     // 15
                {"Bem1", 'C', 50, 0},        // 16
                {"Genesung", 'N', 6, 2},     // 17
                {"GenesTage", 'N', 3, 0},    // 18
                {"Bem2", 'C', 50, 0},        // 19
                {"KHT", 'N', 7, 2},          // 20
                {"KHTTage", 'N', 4, 0},      // 21
                {"Bem3", 'C', 50, 0},        // 22
                {"Kosmetisch", 'N', 9, 2},   // 23
                {"Todundweg", 'N', 9, 2},    // 24
                {"Kurkosten", 'N', 9, 2},    // 25
                {"Bergung", 'N', 9, 2},      // 26
                {"UnfRente", 'N', 9, 2},     // 27
                {"Dynamik", 'N', 2, 0},      // 28
                {"Zahlungab", 'N', 2, 0},    // 29
                {"DauerTage", 'N', 3, 0},    // 30
                {"Bem4", 'C', 50, 0},        // 31
                {"VorGes", 'C', 15, 0},      // 32
                {"VorVersNr", 'C', 25, 0},   // 33
                {"VorSchad", 'C', 30, 0},    // 34
            },
        .indexes =
            {
                {"VUnfall.ntx", "Adressnr+Nname"},
            },
    });

    // Residential building.
    tables.push_back({
        .fileName = "VWohn.dbf",
        .builder = "VWOHNDBF",
        .backupName = "VWohn1.dbf",
        .fields =
            {
                {"Adressnr", 'C', 6, 0},     // 1
                {"Nname", 'C', 15, 0},       // 2
                {"GebDat", 'D', 8, 0},       // 3
                {"V_Nr", 'N', 6, 0},         // 4
                {"Verssparte", 'C', 21, 0},  // 5
                {"Gesell", 'C', 15, 0},      // 6
                {"VersNr", 'C', 25, 0},      // 7
                {"Person", 'C', 16, 0},      // 8
                {"Bauart", 'C', 14, 0},      // 9
                {"Tarifzone", 'C', 3, 0},    // 10
                {"Dach", 'C', 5, 0},         // 11
                {"Wert1914", 'N', 12, 2},    // 12
                {"Faktor", 'N', 5, 2},       // 13
                {"Wert", 'N', 13, 2},        // 14
                {"UVerzicht", 'L', 1, 0},    // 15
                {"UVerzicht2", 'C', 30, 0},  // 16
                {"SBpro", 'N', 2, 0},        // 17
                {"SB", 'N', 9, 2},           // 18
                {"Gastm", 'N', 4, 0},        // 19
                {"Rohbau", 'N', 2, 0},       // 20
                {"Uberspann", 'L', 1, 0},    // 21
                {"Rabattpro", 'N', 2, 0},    // 22
                {"RabattDat", 'D', 8, 0},    // 23
                {"Kriterien", 'C', 35, 0},   // 24
                {"Abbruchpro", 'N', 2, 0},   // 25
                {"Unbefugte", 'L', 1, 0},    // 26
                {"Rohre", 'L', 1, 0},        // 27
                {"Zubehoer", 'L', 1, 0},     // 28
                {"Mehrkosten", 'L', 1, 0},   // 29
                {"Zustimmung", 'L', 1, 0},   // 30
                {"GrundDat", 'D', 8, 0},     // 31
                {"Grundbuch", 'L', 1, 0},    // 32
                {"VorGes", 'C', 15, 0},      // 33
                {"VorVersNr", 'C', 25, 0},   // 34
                {"VorSchad", 'C', 30, 0},    // 35
            },
        .indexes =
            {
                {"VWohn.ntx", "Adressnr+Nname"},
            },
    });

    // The machines of a technical-insurance contract; MSatz identifies a record.
    tables.push_back({
        .fileName = "VTMV.dbf",
        .builder = "VTMVDBF",
        .backupName = "VTMV1.dbf",
        .fields =
            {
                {"V_Nr", 'N', 6, 0},      // 1
                {"MSatz", 'N', 7, 0},     // 2
                {"MPosit", 'N', 5, 0},    // 3
                {"MArt", 'C', 50, 0},     // 4
                {"MHerst", 'C', 50, 0},   // 5
                {"MTyp", 'C', 50, 0},     // 6
                {"MNr", 'C', 50, 0},      // 7
                {"MBJ", 'C', 4, 0},       // 8
                {"MSF", 'N', 7, 4},       // 9
                {"MVSUNeu", 'N', 12, 2},  // 10
                {"MVSU371", 'N', 12, 2},  // 11
                {"MPS", 'N', 7, 4},       // 12
                {"MPF", 'N', 7, 4},       // 13
                {"MNtoJP", 'N', 10, 2},   // 14
            },
        .indexes =
            {
                {"VTMV.ntx", "MSatz"},
                {"VTMV2.ntx", "V_NR"},
            },
    });
    // Backup names cannot be derived by a rule: most add a 1 to the table name, but VKranken uses
    // VKrank1, which keeps the base name within eight characters. Take the name from the entry.
    // The key Adressnr+Nname joins two character fields into a fixed key of 6+15 = 21 characters;
    // making Adressnr numeric would break the expression, since xBase does not add a number to a
    // text. VTMV instead has one index on MSatz and one on the contract number. Its fields add up
    // to 277 characters, so a record takes 278 bytes with the deletion flag.
    return tables;
}

}  // namespace schema::detail
