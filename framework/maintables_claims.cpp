// The claims table.

#include "framework/sharedtables.h"
#include "framework/maintablegroups.h"

namespace schema::detail {

namespace {

// The contract's fields that identify it (contractHeadFields), then the claim's own.
std::vector<FieldDecl> claimFields() {
    // Starts from the shared head so that a claim carries the contract's identifying fields under
    // the same names and in the same order. The numbering below continues at 8, so the head has to
    // supply exactly seven fields; a change there shifts the position of each claim field.
    std::vector<FieldDecl> fields = contractHeadFields();
    // Each entry is name, type, width, decimals and label. DBF field names hold at most ten
    // characters, which is why Anspruchst and Verursache are cut while their labels are complete.
    // A numeric width includes the point and the decimals: N 11,2 reaches 99999999.99. Five such
    // amounts, the first report and four later ones, can add up to 499999999.95, which needs 12
    // characters, so the totals have N 13,2. The two M fields store a ten-character reference in
    // the record, and their text lies in a separate memo file.
    const std::vector<FieldDecl> own = {
        {"Person", 'C', 16, 0, "versicherte Person"},            // 8
        {"Vertrag", 'C', 18, 0, "Vertrag"},                      // 9
        {"SchadZahl", 'N', 2, 0, "Schadenzahl"},                 // 10
        {"Schadenart", 'C', 30, 0, "Schadenart"},                // 11
        {"SchadKFZ", 'C', 15, 0, "KFZ-Schaden"},                 // 12
        {"Schadennr", 'C', 50, 0, "Schaden-Nr."},                // 13
        {"erledigt", 'C', 10, 0, "Stand"},                       // 14
        {"InterneNr", 'C', 20, 0, "interne Nr."},                // 15
        {"zustaendig", 'C', 15, 0, "zuständig"},                 // 16
        {"Schadentag", 'D', 8, 0, "Schadentag"},                 // 17
        {"Schadenzei", 'C', 5, 0, "Uhrzeit"},                    // 18
        {"von", 'C', 15, 0, "gemeldet von"},                     // 19
        {"gemeldet", 'D', 8, 0, "an uns am"},                    // 20
        {"per", 'C', 15, 0, "gemeldet per"},                     // 21
        {"von2", 'C', 15, 0, "an Ges. gemeldet von"},            // 22
        {"gemeldet2", 'D', 8, 0, "an Ges. am"},                  // 23
        {"Meldung", 'D', 8, 0, "Erstmeldung"},                   // 24
        {"Schaden", 'N', 11, 2, "Erstmeldung Betrag"},           // 25
        {"Meldung1", 'D', 8, 0, "1. Nachmeldung"},               // 26
        {"Schaden1", 'N', 11, 2, "1. Nachmeldung Betrag"},       // 27
        {"Meldung2", 'D', 8, 0, "2. Nachmeldung"},               // 28
        {"Schaden2", 'N', 11, 2, "2. Nachmeldung Betrag"},       // 29
        {"Meldung3", 'D', 8, 0, "3. Nachmeldung"},               // 30
        {"Schaden3", 'N', 11, 2, "3. Nachmeldung Betrag"},       // 31
        {"Meldung4", 'D', 8, 0, "4. Nachmeldung"},               // 32
        {"Schaden4", 'N', 11, 2, "4. Nachmeldung Betrag"},       // 33
        {"GesSchaden", 'N', 13, 2, "Schaden gesamt"},            // 34
        {"Zahltext1", 'C', 20, 0, "1. Zahlung"},                 // 35
        {"Regu_datum", 'D', 8, 0, "1. Zahlung am"},              // 36
        {"ReguBetrag", 'N', 11, 2, "1. Zahlung Betrag"},         // 37
        {"Zahltext2", 'C', 20, 0, "2. Zahlung"},                 // 38
        {"ReguDatu2", 'D', 8, 0, "2. Zahlung am"},               // 39
        {"ReguBetr2", 'N', 11, 2, "2. Zahlung Betrag"},          // 40
        {"Zahltext3", 'C', 20, 0, "3. Zahlung"},                 // 41
        {"ReguDatu3", 'D', 8, 0, "3. Zahlung am"},               // 42
        {"ReguBetr3", 'N', 11, 2, "3. Zahlung Betrag"},          // 43
        {"Zahltext4", 'C', 20, 0, "4. Zahlung"},                 // 44
        {"ReguDatu4", 'D', 8, 0, "4. Zahlung am"},               // 45
        {"ReguBetr4", 'N', 11, 2, "4. Zahlung Betrag"},          // 46
        {"GesReguBet", 'N', 13, 2, "Zahlungen"},                 // 47
        {"Differenz", 'N', 13, 2, "Differenz"},                  // 48
        {"MwSt_antei", 'N', 3, 0, "MwSt.-Abzug %"},              // 49
        {"ZahlAn1", 'C', 20, 0, "1. Zahlung an"},                // 50
        {"ZahlAn2", 'C', 20, 0, "2. Zahlung an"},                // 51
        {"ZahlAn3", 'C', 20, 0, "3. Zahlung an"},                // 52
        {"ZahlAn4", 'C', 20, 0, "4. Zahlung an"},                // 53
        {"SBVerrDat", 'D', 8, 0, "Selbstbehalt verrechnet am"},  // 54
        {"SBVerrBetr", 'N', 11, 2, "Selbstbehalt"},              // 55
        {"Unterlagen", 'C', 150, 0, "Unterlagen fehlen"},        // 56
        {"Schadenort", 'C', 150, 0, "Schadenort"},               // 57
        {"Anspruchst", 'C', 150, 0, "Anspruchsteller"},          // 58
        {"Verursache", 'C', 150, 0, "Schadenverursacher"},       // 59
        {"Hergang", 'M', 10, 0, "Hergang"},                      // 60
        {"Notizen", 'M', 10, 0, "Notizen"},                      // 61
        {"angelegt", 'D', 8, 0, "Angelegt"},                     // 62
        {"geaendert", 'D', 8, 0, "Geändert"},                    // 63
        {"SAnrede", 'C', 15, 0, "Sachverst. Anrede"},            // 64
        {"SZeile1", 'C', 35, 0, "Sachverständiger"},             // 65
        {"SZeile2", 'C', 35, 0, "Sachverst. Zeile 2"},           // 66
        {"SStrasse", 'C', 35, 0, "Sachverst. Straße"},           // 67
        {"SLand", 'C', 3, 0, "Sachverst. Land"},                 // 68
        {"SPLZ", 'C', 5, 0, "Sachverst. PLZ"},                   // 69
        {"SOrt", 'C', 35, 0, "Sachverst. Ort"},                  // 70
        {"STel1", 'C', 20, 0, "Sachverst. Telefon"},             // 71
        {"STel2", 'C', 20, 0, "Sachverst. Telefon 2"},           // 72
        {"SFax", 'C', 20, 0, "Sachverst. Fax"},                  // 73
        {"SAktZeich", 'C', 35, 0, "Sachverst. Aktenzeichen"},    // 74
        {"PAnrede", 'C', 15, 0, "Polizei Anrede"},               // 75
        {"PZeile1", 'C', 35, 0, "Polizei"},                      // 76
        {"PZeile2", 'C', 35, 0, "Polizei Zeile 2"},              // 77
        {"PStrasse", 'C', 35, 0, "Polizei Straße"},              // 78
        {"PLand", 'C', 3, 0, "Polizei Land"},                    // 79
        {"PPLZ", 'C', 5, 0, "Polizei PLZ"},                      // 80
        {"POrt", 'C', 35, 0, "Polizei Ort"},                     // 81
        {"PTel1", 'C', 20, 0, "Polizei Telefon"},                // 82
        {"PTel2", 'C', 20, 0, "Polizei Telefon 2"},              // 83
        {"PFax", 'C', 20, 0, "Polizei Fax"},                     // 84
        {"PAktZeich", 'C', 35, 0, "Polizei Aktenzeichen"},       // 85
        {"Waehrung", 'C', 3, 0, "Währung"},                      // 86
    };
    // The claim's own fields go behind the head, giving 7 + 79 = 86 in all. Nothing here looks for
    // duplicates, so a name already present in the head must not be used again in own. The entries
    // are copied, since own is const.
    fields.insert(fields.end(), own.begin(), own.end());
    // Each call builds a fresh list, so the caller may keep or change it without affecting another
    // declaration.
    return fields;
}

}  // namespace

// Declares Schaden.dbf with the field list from claimFields. memoBackup is set because the table
// has memo fields, Hergang and Notizen, whose text is not in the DBF itself. Both index keys join
// character fields at their full, space-padded width, so records sort by the first part and then
// by the next. The first key therefore keeps a customer's claims together, and the second groups
// them by insurer and then by customer. The key fields come from the contract head, so renaming
// one there breaks these expressions.
std::vector<TableDecl> claimTables() {
    std::vector<TableDecl> tables;
    // One entry is enough for this group; the vector is used so that the function has the same
    // return type as those for the other table groups.
    tables.reserve(1);

    // Claims, one record per claim under a contract.
    tables.push_back({
        .fileName = "Schaden.dbf",
        .builder = "SCHADENDBF",
        .backupName = "Schaden1.dbf",
        .memoBackup = true,
        .fields = claimFields(),
        .indexes =
            {
                {"Schaden.ntx", "Adressnr+Nname+Verssparte"},
                {"Schaden2.ntx", "Gesell+Adressnr"},
            },
        .specialStep =
            "migrations SCHADENREPLACE (no caller) copies the contract state into the claims, "
            "VERTRAGWAEHRUNGFUELLEN (no caller) fills a short Waehrung with \"DEM\"",
    });
    // The migrations named in specialStep are text in the declaration; building this list does not
    // run them.
    return tables;
}

}  // namespace schema::detail
