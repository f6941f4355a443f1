// Calendar and reminder tables.

#include "framework/maintablegroups.h"

namespace schema::detail {

// Builds the declarations of the calendar tables in memory: appointments, to-dos, resubmissions
// and the reminders generated as hits. The first three share one pattern: a backup name, a single
// index on Tag and a purge after that index is in place. Memo.dbf breaks the pattern, because
// BuildMode::RecreatedEmpty means it starts empty; it names no backup and no purge. No database is
// touched here, and the purge is only described, as text in specialStep. By that text a record
// exactly 90 days old stays and one 91 days old is marked, still occupying its place in the file.
std::vector<TableDecl> calendarTables() {
    // The entries use designated initializers, which C++ accepts only in the order in which
    // TableDecl declares its members, so a new setting must be inserted at the matching place. A
    // member left out takes its default, as backupName does for Memo.dbf. The order of the fields
    // is the order in the record, which the trailing numbers count: Datermin.dbf has 1 + 14 * 2 =
    // 29 fields, and its hour suffixes run from 08 to 21 without a gap.
    std::vector<TableDecl> tables;
    // Reserves room for the four entries pushed below, so that the vector does not reallocate
    // while it grows. The number is no limit: a fifth table would still be added correctly, at the
    // cost of one reallocation.
    tables.reserve(4);

    // Appointments, one record per day with fourteen hourly slots.
    tables.push_back({
        .fileName = "Datermin.dbf",
        .builder = "DATERMINDBF",
        .backupName = "Daterm1.dbf",
        .fields =
            {
                {"Tag", 'D', 8, 0},        // 1
                {"Uhrzeit08", 'C', 5, 0},  // 2
                {"Termin08", 'C', 50, 0},  // 3
                {"Uhrzeit09", 'C', 5, 0},  // 4
                {"Termin09", 'C', 50, 0},  // 5
                {"Uhrzeit10", 'C', 5, 0},  // 6
                {"Termin10", 'C', 50, 0},  // 7
                {"Uhrzeit11", 'C', 5, 0},  // 8
                {"Termin11", 'C', 50, 0},  // 9
                {"Uhrzeit12", 'C', 5, 0},  // 10
                {"Termin12", 'C', 50, 0},  // 11
                {"Uhrzeit13", 'C', 5, 0},  // 12
                {"Termin13", 'C', 50, 0},  // 13
                {"Uhrzeit14", 'C', 5, 0},  // 14
                {"Termin14", 'C', 50, 0},  // 15
                {"Uhrzeit15", 'C', 5, 0},  // 16
                {"Termin15", 'C', 50, 0},  // 17
                {"Uhrzeit16", 'C', 5, 0},  // 18
                {"Termin16", 'C', 50, 0},  // 19
                {"Uhrzeit17", 'C', 5, 0},  // 20
                {"Termin17", 'C', 50, 0},  // 21
                {"Uhrzeit18", 'C', 5, 0},  // 22
                {"Termin18", 'C', 50, 0},  // 23
                {"Uhrzeit19", 'C', 5, 0},  // 24
                {"Termin19", 'C', 50, 0},  // 25
                {"Uhrzeit20", 'C', 5, 0},  // 26
                {"Termin20", 'C', 50, 0},  // 27
                {"Uhrzeit21", 'C', 5, 0},  // 28
                {"Termin21", 'C', 50, 0},  // 29
            },
        .indexes =
            {
                {"Datermin.ntx", "Tag"},
            },
        .onlyWhenAndererPfadNein = true,
        .specialStep = "purge in both modes, after the index: every record whose Tag lies more "
                       "than 90 days before today is marked as deleted (not packed)",
    });

    // To-dos.
    tables.push_back({
        .fileName = "Datodo.dbf",
        .builder = "DATODODBF",
        .backupName = "Datodo1.dbf",
        .fields =
            {
                {"Tag", 'D', 8, 0},       // 1
                {"erledigt", 'C', 1, 0},  // 2
                {"Priorit", 'C', 1, 0},   // 3
                {"Todo", 'C', 50, 0},     // 4
            },
        .indexes =
            {
                {"Datodo.ntx", "Tag"},
            },
        .onlyWhenAndererPfadNein = true,
        .specialStep = "purge in both modes, after the index: every done record (erledigt "
                       "\"X\") whose Tag lies more than 90 days before today is marked as "
                       "deleted (not packed); open records stay",
    });

    // Resubmissions.
    tables.push_back({
        .fileName = "Datwv.dbf",
        .builder = "DATWVDBF",
        .backupName = "Datwv1.dbf",
        .fields =
            {
                {"Tag", 'D', 8, 0},        // 1
                {"erledigt", 'C', 1, 0},   // 2
                {"WV", 'C', 40, 0},        // 3
                {"WVGrund", 'C', 30, 0},   // 4
                {"DUrsprung", 'C', 1, 0},  // 5
                {"DAblage", 'C', 60, 0},   // 6
                {"DDokNr", 'N', 5, 0},     // 7
            },
        .indexes =
            {
                {"Datwv.ntx", "Tag"},
            },
        .onlyWhenAndererPfadNein = true,
        .specialStep = "purge in both modes, after the index: every done record (erledigt "
                       "\"X\") whose Tag lies more than 90 days before today is marked as "
                       "deleted (not packed); open records stay",
    });

    // The generated reminders, one record per hit; MemoItem is the kind (1 to 14).
    tables.push_back({
        .fileName = "Memo.dbf",
        .builder = "MEMODBF",
        .buildMode = BuildMode::RecreatedEmpty,
        .fields =
            {
                {"MemoItem", 'N', 2, 0},     // 1
                {"MemoErl", 'L', 1, 0},      // 2
                {"Tag", 'D', 8, 0},          // 3
                {"Uhrzeit", 'C', 5, 0},      // 4
                {"Termin", 'C', 50, 0},      // 5
                {"WV", 'C', 40, 0},          // 6
                {"WVGrund", 'C', 30, 0},     // 7
                {"DAblage", 'C', 60, 0},     // 8
                {"Priorit", 'C', 1, 0},      // 9
                {"ToDo", 'C', 50, 0},        // 10
                {"AdressNr", 'C', 6, 0},     // 11
                {"NName", 'C', 15, 0},       // 12
                {"VersSparte", 'C', 21, 0},  // 13
                {"RisikoBez", 'C', 45, 0},   // 14
                {"Gesell", 'C', 15, 0},      // 15
                {"Vermittler", 'C', 15, 0},  // 16
                {"VersNr", 'C', 25, 0},      // 17
                {"VorlDeckB", 'D', 8, 0},    // 18
                {"VorlDeckV", 'D', 8, 0},    // 19
                {"VorlDeckAm", 'D', 8, 0},   // 20
                {"Beitrag", 'N', 9, 2},      // 21
                {"Beginn", 'D', 8, 0},       // 22
                {"VName", 'C', 30, 0},       // 23
                {"Strasse", 'C', 30, 0},     // 24
                {"PLZ", 'C', 5, 0},          // 25
                {"Ort", 'C', 30, 0},         // 26
                {"VermittNr", 'C', 10, 0},   // 27
                {"BetreuNr", 'C', 12, 0},    // 28
                {"Datum", 'D', 8, 0},        // 29
                {"SchadenArt", 'C', 30, 0},  // 30
                {"Zustaendig", 'C', 15, 0},  // 31
                {"RueckDat", 'D', 8, 0},     // 32
                {"Rueckstand", 'N', 9, 2},   // 33
                {"Anrede", 'C', 5, 0},       // 34
                {"Titel", 'C', 30, 0},       // 35
                {"Funktion", 'C', 20, 0},    // 36
                {"GebDat", 'D', 8, 0},       // 37
                {"Firma1", 'C', 30, 0},      // 38
                {"Firma2", 'C', 35, 0},      // 39
                {"Telefon", 'C', 20, 0},     // 40
                {"KuendSchr", 'L', 1, 0},    // 41
                {"V_Nr", 'N', 6, 0},         // 42
                {"Vertrag", 'C', 18, 0},     // 43
                {"Waehrung", 'C', 3, 0},     // 44
            },
        .indexes =
            {
                {"Memo.ntx", "MemoItem"},
                {"Memo2.ntx", "dtos(Datum)"},
                {"Memo3.ntx", "substr(dtos(GebDat),-4)"},
            },
    });
    return tables;
}

}  // namespace schema::detail
