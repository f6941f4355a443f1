// Address tables: the customers and the last selection.

#include "main/schema/tablegroups.h"

namespace schema::detail {

namespace {

// Builds the declarations of Adressen.dbf and AdrTemp.dbf from one field list. addressTables()
// takes that list whole for the first table, while the second gets a copy that
// selectionAddressFields() cuts, gives a new first field and narrows. Both tables share one seed
// record and the same five index key expressions. The functions keep no state, and each call
// builds its list afresh, so changing the copy leaves the first table's fields alone. A change to
// the first 200 fields therefore reaches both tables.
std::vector<FieldDecl> addressFields() {
    // Each entry gives name, type, width and decimals. In a DBF file the width of an N field
    // includes the decimal point and the decimals: 10,2 holds at most 9999999.99, and 5,2 at most
    // 99.99. D takes 8 characters, L takes 1, and M takes 10 for the reference into the memo file.
    // Names may have at most ten characters, which several here use up. The numbered groups do not
    // follow one step: Kind1 to Kind3 start at 61, 68 and 75, but Kind4 and Kind5 at 172 and 184,
    // so a position cannot be worked out from the group's number.
    return {
        {"A", 'C', 1, 0},            // 1
        {"Kennz", 'C', 1, 0},        // 2
        {"Adressnr", 'C', 6, 0},     // 3
        {"Anrede", 'C', 11, 0},      // 4
        {"Fmst", 'C', 5, 0},         // 5
        {"Titel", 'C', 25, 0},       // 6
        {"Vname", 'C', 30, 0},       // 7
        {"Nname", 'C', 35, 0},       // 8
        {"GebDat", 'D', 8, 0},       // 9
        {"Strasse", 'C', 35, 0},     // 10
        {"Land", 'C', 3, 0},         // 11
        {"PLZ", 'C', 5, 0},          // 12
        {"Ort", 'C', 30, 0},         // 13
        {"TelefonA", 'C', 20, 0},    // 14
        {"TelefonB", 'C', 20, 0},    // 15
        {"TelefonC", 'C', 20, 0},    // 16
        {"TelefonD", 'C', 50, 0},    // 17
        {"Fax", 'C', 20, 0},         // 18
        {"BerufNr", 'C', 4, 0},      // 19
        {"BStatus1", 'C', 20, 0},    // 20
        {"BStatus2", 'C', 20, 0},    // 21
        {"Beruf", 'C', 30, 0},       // 22
        {"Ursprung", 'C', 45, 0},    // 23
        {"Betrieb", 'C', 35, 0},     // 24
        {"BetrAnspr", 'C', 30, 0},   // 25
        {"BetrPLZ", 'C', 5, 0},      // 26
        {"BetrStrass", 'C', 35, 0},  // 27
        {"BetrOrt", 'C', 30, 0},     // 28
        {"Verdienst", 'N', 3, 0},    // 29
        {"BetrTel", 'C', 20, 0},     // 30
        {"BetrFax", 'C', 20, 0},     // 31
        {"BruttoEK", 'N', 10, 2},    // 32
        {"NettoEK", 'N', 10, 2},     // 33
        {"AnzG", 'N', 5, 2},         // 34
        {"SonstEK", 'N', 10, 2},     // 35
        {"Kontonr", 'C', 10, 0},     // 36
        {"Blz", 'C', 10, 0},         // 37
        {"Bank", 'C', 30, 0},        // 38
        {"KInh", 'C', 20, 0},        // 39
        {"BetrKtonr", 'C', 10, 0},   // 40
        {"BetrBlz", 'C', 10, 0},     // 41
        {"BetrBank", 'C', 30, 0},    // 42
        {"BetrKInh", 'C', 20, 0},    // 43
        {"Memo", 'M', 10, 0},        // 44
        {"Eigen", 'L', 1, 0},        // 45
        {"Fremd", 'L', 1, 0},        // 46
        {"Eheg", 'C', 4, 0},         // 47
        {"Datum1", 'D', 8, 0},       // 48
        {"Datum2", 'D', 8, 0},       // 49
        {"Sonstiges", 'C', 30, 0},   // 50
        {"Termin", 'D', 8, 0},       // 51
        {"WV", 'D', 8, 0},           // 52
        {"ProtoZ", 'D', 8, 0},       // 53
        {"Maklerauf", 'C', 16, 0},   // 54
        {"Nation", 'C', 20, 0},      // 55
        {"EheTitel", 'C', 25, 0},    // 56
        {"EheNName", 'C', 35, 0},    // 57
        {"Ehegatte", 'C', 30, 0},    // 58
        {"EheGebDat", 'D', 8, 0},    // 59
        {"Mit_vers", 'L', 1, 0},     // 60
        {"Kind1", 'C', 20, 0},       // 61
        {"Kind1NName", 'C', 35, 0},  // 62
        {"Kind1Geb", 'D', 8, 0},     // 63
        {"Kind1gesch", 'C', 1, 0},   // 64
        {"Ki1_BNr", 'C', 4, 0},      // 65
        {"Ki1_BStat1", 'C', 10, 0},  // 66
        {"Ki1_BStat2", 'C', 20, 0},  // 67
        {"Kind2", 'C', 20, 0},       // 68
        {"Kind2NName", 'C', 35, 0},  // 69
        {"Kind2Geb", 'D', 8, 0},     // 70
        {"Kind2gesch", 'C', 1, 0},   // 71
        {"Ki2_BNr", 'C', 4, 0},      // 72
        {"Ki2_BStat1", 'C', 10, 0},  // 73
        {"Ki2_BStat2", 'C', 20, 0},  // 74
        {"Kind3", 'C', 20, 0},       // 75
        {"Kind3NName", 'C', 35, 0},  // 76
        {"Kind3Geb", 'D', 8, 0},     // 77
        {"Kind3gesch", 'C', 1, 0},   // 78
        {"Ki3_BNr", 'C', 4, 0},      // 79
        {"Ki3_BStat1", 'C', 10, 0},  // 80
        {"Ki3_BStat2", 'C', 20, 0},  // 81
        {"BBerufNr", 'C', 4, 0},     // 82
        {"BBStatus1", 'C', 20, 0},   // 83
        {"BBStatus2", 'C', 20, 0},   // 84
        {"BBeruf", 'C', 30, 0},      // 85
        {"BGeschaeft", 'C', 35, 0},  // 86
        {"BGAnspr", 'C', 30, 0},     // 87
        {"BGPLZ", 'C', 5, 0},        // 88
        {"BGStrasse", 'C', 25, 0},   // 89
        {"BGOrt", 'C', 25, 0},       // 90
        {"BEinkommen", 'N', 3, 0},   // 91
        {"BBruttoEK", 'N', 10, 2},   // 92
        {"BNettoEK", 'N', 10, 2},    // 93
        {"BAnzG", 'N', 5, 2},        // 94
        {"BSonstEK", 'N', 10, 2},    // 95
        {"BGTel", 'C', 20, 0},       // 96
        {"BGFax", 'C', 20, 0},       // 97
        {"BKtonr", 'C', 10, 0},      // 98
        {"BBlz", 'C', 10, 0},        // 99
        {"BBank", 'C', 30, 0},       // 100
        {"BKInh", 'C', 20, 0},       // 101
        {"BGKtonr", 'C', 10, 0},     // 102
        {"BGBlz", 'C', 10, 0},       // 103
        {"BGBank", 'C', 30, 0},      // 104
        {"BGKInh", 'C', 20, 0},      // 105
        {"StAnrede", 'C', 15, 0},    // 106
        {"StTitel", 'C', 25, 0},     // 107
        {"StVname", 'C', 30, 0},     // 108
        {"StNname", 'C', 35, 0},     // 109
        {"StStrasse", 'C', 35, 0},   // 110
        {"StLand", 'C', 3, 0},       // 111
        {"StPLZ", 'C', 5, 0},        // 112
        {"StOrt", 'C', 30, 0},       // 113
        {"StTel1", 'C', 20, 0},      // 114
        {"StTel2", 'C', 20, 0},      // 115
        {"StFax", 'C', 20, 0},       // 116
        {"StKlasse", 'C', 2, 0},     // 117
        {"StKiSt", 'N', 5, 2},       // 118
        {"StEinkSt", 'N', 10, 2},    // 119
        {"StFrei", 'N', 10, 2},      // 120
        {"St10e", 'C', 3, 0},        // 121
        {"Vermittnr", 'C', 10, 0},   // 122
        {"Betreunr", 'C', 12, 0},    // 123
        {"Rechtsform", 'C', 25, 0},  // 124
        {"HRnr", 'C', 20, 0},        // 125
        {"Mitarbzahl", 'N', 4, 0},   // 126
        {"GrJahr", 'N', 4, 0},       // 127
        {"MAFest", 'N', 4, 0},       // 128
        {"MAFrei", 'N', 4, 0},       // 129
        {"Umsatz", 'N', 10, 0},      // 130
        {"BGewinn", 'N', 10, 0},     // 131
        {"BetrMail", 'C', 50, 0},    // 132
        {"BGMail", 'C', 50, 0},      // 133
        {"StEMail", 'C', 50, 0},     // 134
        {"MABeginn", 'D', 8, 0},     // 135
        {"MAEnde", 'D', 8, 0},       // 136
        {"Internet", 'C', 50, 0},    // 137
        {"Kontakt", 'D', 8, 0},      // 138
        {"WirtBrief", 'L', 1, 0},    // 139
        {"SCard", 'L', 1, 0},        // 140
        {"Verein", 'C', 35, 0},      // 141
        {"Verband", 'C', 35, 0},     // 142
        {"Hobby", 'C', 35, 0},       // 143
        {"FaV", 'L', 1, 0},          // 144
        {"FaVWert", 'N', 10, 2},     // 145
        {"Innung", 'C', 35, 0},      // 146
        {"EAmt", 'C', 35, 0},        // 147
        {"EKKat", 'N', 8, 0},        // 148
        {"EheVerein", 'C', 35, 0},   // 149
        {"EheVerband", 'C', 35, 0},  // 150
        {"EheHobby", 'C', 35, 0},    // 151
        {"EheFaV", 'L', 1, 0},       // 152
        {"EheFaVWert", 'N', 10, 2},  // 153
        {"EheInnung", 'C', 35, 0},   // 154
        {"EheEAmt", 'C', 35, 0},     // 155
        {"EheEKKat", 'N', 8, 0},     // 156
        {"K1Verein", 'C', 35, 0},    // 157
        {"K1Verband", 'C', 35, 0},   // 158
        {"K1Hobby", 'C', 35, 0},     // 159
        {"K1FaV", 'L', 1, 0},        // 160
        {"K1FaVWert", 'N', 10, 2},   // 161
        {"K2Verein", 'C', 35, 0},    // 162
        {"K2Verband", 'C', 35, 0},   // 163
        {"K2Hobby", 'C', 35, 0},     // 164
        {"K2FaV", 'L', 1, 0},        // 165
        {"K2FaVWert", 'N', 10, 2},   // 166
        {"K3Verein", 'C', 35, 0},    // 167
        {"K3Verband", 'C', 35, 0},   // 168
        {"K3Hobby", 'C', 35, 0},     // 169
        {"K3FaV", 'L', 1, 0},        // 170
        {"K3FaVWert", 'N', 10, 2},   // 171
        {"Kind4", 'C', 20, 0},       // 172
        {"Kind4NName", 'C', 35, 0},  // 173
        {"Kind4Geb", 'D', 8, 0},     // 174
        {"Kind4gesch", 'C', 1, 0},   // 175
        {"Ki4_BNr", 'C', 4, 0},      // 176
        {"Ki4_BStat1", 'C', 10, 0},  // 177
        {"Ki4_BStat2", 'C', 20, 0},  // 178
        {"K4Verein", 'C', 35, 0},    // 179
        {"K4Verband", 'C', 35, 0},   // 180
        {"K4Hobby", 'C', 35, 0},     // 181
        {"K4FaV", 'L', 1, 0},        // 182
        {"K4FaVWert", 'N', 10, 2},   // 183
        {"Kind5", 'C', 20, 0},       // 184
        {"Kind5NName", 'C', 35, 0},  // 185
        {"Kind5Geb", 'D', 8, 0},     // 186
        {"Kind5gesch", 'C', 1, 0},   // 187
        {"Ki5_BNr", 'C', 4, 0},      // 188
        {"Ki5_BStat1", 'C', 10, 0},  // 189
        {"Ki5_BStat2", 'C', 20, 0},  // 190
        {"K5Verein", 'C', 35, 0},    // 191
        {"K5Verband", 'C', 35, 0},   // 192
        {"K5Hobby", 'C', 35, 0},     // 193
        {"K5FaV", 'L', 1, 0},        // 194
        {"K5FaVWert", 'N', 10, 2},   // 195
        {"ImmoSelbst", 'L', 1, 0},   // 196
        {"ImmoVerm", 'L', 1, 0},     // 197
        {"ImmoZVerk", 'L', 1, 0},    // 198
        {"ImmoZVerm", 'L', 1, 0},    // 199
        {"Werbemail", 'L', 1, 0},    // 200
        {"AusweisNr1", 'C', 30, 0},  // 201
        {"AusOrt1", 'C', 50, 0},     // 202
        {"AusweisNr2", 'C', 30, 0},  // 203
        {"AusOrt2", 'C', 50, 0},     // 204
        {"AusweisNr3", 'C', 30, 0},  // 205
        {"AusOrt3", 'C', 50, 0},     // 206
        {"AusweisNr4", 'C', 30, 0},  // 207
        {"AusOrt4", 'C', 50, 0},     // 208
    };
}

// A description in place of A, then fields 2 to 200 of Adressen.dbf in its order (not the
// identity-card fields), five of them narrower.
std::vector<FieldDecl> selectionAddressFields() {
    // Counts positions from 1, as the numbers beside the field list do, so it has to follow the
    // list. A field inserted before position 201 pushes Werbemail from 200 to 201 and thereby out
    // of the selection table; one added at the end stays in Adressen.dbf alone.
    constexpr std::size_t kCount = 200;
    // One change of width. Type and decimals stay as addressFields() declares them, and so does
    // the field's position.
    struct Narrower {
        std::string_view name;
        int len;
    };
    // Whole names are compared, upper and lower case included, so Titel does not reach EheTitel or
    // StTitel, and each has its own entry. A name that matches no field changes nothing and raises
    // no error, so renaming one of these fields in addressFields() needs the same change here.
    // Together the five entries take 8 + 33 + 8 + 8 + 5 = 62 characters off a record.
    constexpr Narrower kNarrower[] = {
        {"Titel", 17}, {"Ursprung", 12}, {"EheTitel", 17}, {"StTitel", 17}, {"Rechtsform", 20}};
    // A list of its own, returned by value, so the cutting and narrowing below can work in place.
    std::vector<FieldDecl> fields = addressFields();
    // Removes indexes 200 to 207, which are positions 201 to 208, AusweisNr1 to AusOrt4. The list
    // must hold at least 200 fields, because an iterator past its end would be undefined here.
    // With exactly 200 the range is empty and nothing is removed.
    fields.erase(fields.begin() + kCount, fields.end());
    // Overwrites the entry instead of inserting one, so Kennz stays at position 2 and each later
    // field keeps the position it has in Adressen.dbf. The first field grows from 1 to 100
    // characters.
    fields.front() = {"SelekBez", 'C', 100, 0};
    for (FieldDecl& f : fields)
        for (const Narrower& n : kNarrower)
            if (f.name == n.name) f.len = n.len;
    // Still 200 fields: the steps after the cut change entries but neither add nor remove any.
    return fields;
}

// Appended to Adressen.dbf and AdrTemp.dbf when a rebuild leaves them without a record, so that
// the customer window always has an address to show.
SeedRecord addressSeed() {
    // The values are text and have to fit the declared widths: 200001 fills the 6 characters of
    // Adressnr, and 10115 the 5 of PLZ. The fields named here lie between positions 2 and 13 and
    // are not among the narrowed ones, so the same record fits both tables. They also cover each
    // field the index keys use, which gives the record a filled key in all five indexes.
    return {{{"Kennz", "I"},
             {"Adressnr", "200001"},
             {"Anrede", "Herr"},
             {"Vname", "Konrad"},
             {"Nname", "Beispiel"},
             {"Strasse", "Lindenweg 7"},
             {"PLZ", "10115"},
             {"Ort", "Beispielstadt"}}};
}

}  // namespace

// The index keys and the seed name their fields in plain strings that the compiler does not check
// against the field list, so a renamed field has to be changed there too. Adressnr and PLZ are
// character fields, so + joins them to Nname as text, padding included: Adressnr+Nname is 6 + 35 =
// 41 characters long. Such keys sort character by character, which puts 200001 before 99999. The
// designated members below must keep the order in which TableDecl declares them, and a member left
// out takes its default.
std::vector<TableDecl> addressTables() {
    // Filled by push_back, which moves each finished declaration in. The elements of a braced list
    // are constant and would be copied, field lists included.
    std::vector<TableDecl> tables;
    // Room for the two declarations below, so the vector does not grow in between. It is no limit:
    // a third would still be added correctly, at the cost of moving the others.
    tables.reserve(2);

    // Customers and prospects, one record per household.
    tables.push_back({
        .fileName = "Adressen.dbf",
        .builder = "ADRESSENDBF",
        .folder = Folder::AddressData,
        .backupName = "Adress1.dbf",
        .memoBackup = true,
        .fields = addressFields(),
        .indexes =
            {
                {"Adressnr.ntx", "Adressnr+Nname"},
                {"Adrename.ntx", "Upper(Nname)+Upper(Vname)", true},
                {"Adresplz.ntx", "PLZ+Nname"},
                {"Adresstr.ntx", "Upper(Strasse)", true},
                {"Adresort.ntx", "Upper(Ort)", true},
            },
        .copiesKept = true,
        .packBothModes = true,
        .specialStep = "seed record when the table is empty after the append; migrations "
                       "ADRESSENREPLACE and ADRESSENREPLACE2 (run after Vertrag.dbf, full mode "
                       "only) recompute Eigen, Fremd and Kennz from the contract states",
        .seed = addressSeed(),
    });

    // The addresses of the last selection: field 1 is the selection's description, fields 2
    // to 200 are those of Adressen.dbf, five of them narrower; no identity-card fields.
    tables.push_back({
        .fileName = "AdrTemp.dbf",
        .builder = "ADRTEMPDBF",
        .buildMode = BuildMode::RebuiltEveryRun,
        .backupName = "AdrTemp1.dbf",
        .memoBackup = true,
        .fields = selectionAddressFields(),
        .indexes =
            {
                {"AdrTemp1.ntx", "Adressnr+Nname"},
                {"AdrTemp2.ntx", "Upper(Nname)+Upper(Vname)", true},
                {"AdrTemp3.ntx", "PLZ+Nname"},
                {"AdrTemp4.ntx", "Upper(Strasse)", true},
                {"AdrTemp5.ntx", "Upper(Ort)", true},
            },
        .deleteFirst = true,
        .specialStep = "seed record when the table is empty after the append",
        .seed = addressSeed(),
    });
    // The order here carries over to the master list. joinGroups() calls this group first, so
    // Adressen.dbf becomes entry 0 and AdrTemp.dbf entry 1.
    return tables;
}

}  // namespace schema::detail
