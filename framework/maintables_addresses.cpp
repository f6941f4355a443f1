// Address tables: the customers and the last selection.

#include "framework/maintablegroups.h"

namespace schema::detail {

namespace {

// Builds the field list of Adressen.dbf, which addressTables() takes whole and
// selectionAddressFields() cuts and alters for AdrTemp.dbf. Each call returns a fresh vector, so
// changes made for the second table never reach the first. The order of the rows matters: a field
// inserted at place 10 would push Werbemail from 200 to 201 and so out of AdrTemp.dbf, while one
// added after AusOrt4 stays in Adressen.dbf alone. The index keys, the seed record and the list of
// narrower widths refer to fields by name, so a renaming has to be carried through them too.
std::vector<FieldDecl> addressFields() {
    // A row gives name, type, width, decimals and caption; the number behind it counts from 1. DBF
    // field names hold at most 10 characters, which Kind1gesch uses up. A numeric width includes
    // the decimal point, so 10 with 2 decimals reaches 9999999.99 and 5 with 2 reaches 99.99.
    // Fields that look alike can differ: TelefonD is captioned E-Mail and is 50 wide against 20
    // for TelefonA, and BetrStrass has 35 where BGStrasse has 25. The first three children are
    // split over 61 to 81 and 157 to 171, while the fourth (172 to 183) and fifth (184 to 195) are
    // contiguous, so no single stride reaches them all.
    return {
        {"A", 'C', 1, 0, "A"},                                            // 1
        {"Kennz", 'C', 1, 0, "Status"},                                   // 2
        {"Adressnr", 'C', 6, 0, "Kunden-Nr."},                            // 3
        {"Anrede", 'C', 11, 0, "Anrede"},                                 // 4
        {"Fmst", 'C', 5, 0, "Familienstand"},                             // 5
        {"Titel", 'C', 25, 0, "Titel"},                                   // 6
        {"Vname", 'C', 30, 0, "Vorname"},                                 // 7
        {"Nname", 'C', 35, 0, "Nachname"},                                // 8
        {"GebDat", 'D', 8, 0, "Geb.-Datum"},                              // 9
        {"Strasse", 'C', 35, 0, "Straße"},                                // 10
        {"Land", 'C', 3, 0, "Land"},                                      // 11
        {"PLZ", 'C', 5, 0, "PLZ"},                                        // 12
        {"Ort", 'C', 30, 0, "Ort"},                                       // 13
        {"TelefonA", 'C', 20, 0, "Telefon A"},                            // 14
        {"TelefonB", 'C', 20, 0, "Telefon B"},                            // 15
        {"TelefonC", 'C', 20, 0, "Telefon C"},                            // 16
        {"TelefonD", 'C', 50, 0, "E-Mail"},                               // 17
        {"Fax", 'C', 20, 0, "Fax"},                                       // 18
        {"BerufNr", 'C', 4, 0, "Berufsschlüssel"},                        // 19
        {"BStatus1", 'C', 20, 0, "Berufstatus A"},                        // 20
        {"BStatus2", 'C', 20, 0, "Berufstatus B"},                        // 21
        {"Beruf", 'C', 30, 0, "Beruf"},                                   // 22
        {"Ursprung", 'C', 45, 0, "Ursprung"},                             // 23
        {"Betrieb", 'C', 35, 0, "Geschäft"},                              // 24
        {"BetrAnspr", 'C', 30, 0, "Ansprechpartner"},                     // 25
        {"BetrPLZ", 'C', 5, 0, "Geschäft PLZ"},                           // 26
        {"BetrStrass", 'C', 35, 0, "Geschäft Straße"},                    // 27
        {"BetrOrt", 'C', 30, 0, "Geschäft Ort"},                          // 28
        {"Verdienst", 'N', 3, 0, "Verdienst"},                            // 29
        {"BetrTel", 'C', 20, 0, "Geschäft Telefon"},                      // 30
        {"BetrFax", 'C', 20, 0, "Geschäft Fax"},                          // 31
        {"BruttoEK", 'N', 10, 2, "Brutto-EK mtl."},                       // 32
        {"NettoEK", 'N', 10, 2, "Netto-EK mtl."},                         // 33
        {"AnzG", 'N', 5, 2, "Anzahl Gehälter"},                           // 34
        {"SonstEK", 'N', 10, 2, "Sonstige EK"},                           // 35
        {"Kontonr", 'C', 10, 0, "Konto-Nr."},                             // 36
        {"Blz", 'C', 10, 0, "BLZ"},                                       // 37
        {"Bank", 'C', 30, 0, "Bank"},                                     // 38
        {"KInh", 'C', 20, 0, "Kontoinhaber"},                             // 39
        {"BetrKtonr", 'C', 10, 0, "Geschäftskonto"},                      // 40
        {"BetrBlz", 'C', 10, 0, "Geschäft BLZ"},                          // 41
        {"BetrBank", 'C', 30, 0, "Geschäft Bank"},                        // 42
        {"BetrKInh", 'C', 20, 0, "Geschäft Kontoinhaber"},                // 43
        {"Memo", 'M', 10, 0, "Notizen"},                                  // 44
        {"Eigen", 'L', 1, 0, "Eigen"},                                    // 45
        {"Fremd", 'L', 1, 0, "Fremd"},                                    // 46
        {"Eheg", 'C', 4, 0, "Anrede Ehegatte"},                           // 47
        {"Datum1", 'D', 8, 0, "Angelegt"},                                // 48
        {"Datum2", 'D', 8, 0, "Geändert"},                                // 49
        {"Sonstiges", 'C', 30, 0, "Sonstiges"},                           // 50
        {"Termin", 'D', 8, 0, "Besuchstermin"},                           // 51
        {"WV", 'D', 8, 0, "Wiedervorlage"},                               // 52
        {"ProtoZ", 'D', 8, 0, "Protokoll zurück"},                        // 53
        {"Maklerauf", 'C', 16, 0, "Maklerauftrag"},                       // 54
        {"Nation", 'C', 20, 0, "Nationalität"},                           // 55
        {"EheTitel", 'C', 25, 0, "Titel Ehegatte"},                       // 56
        {"EheNName", 'C', 35, 0, "Nachname Ehegatte"},                    // 57
        {"Ehegatte", 'C', 30, 0, "Ehegatte"},                             // 58
        {"EheGebDat", 'D', 8, 0, "Geb.-Datum Ehegatte"},                  // 59
        {"Mit_vers", 'L', 1, 0, "mitversichert"},                         // 60
        {"Kind1", 'C', 20, 0, "1. Kind"},                                 // 61
        {"Kind1NName", 'C', 35, 0, "1. Kind Nachname"},                   // 62
        {"Kind1Geb", 'D', 8, 0, "1. Kind Geb.-Datum"},                    // 63
        {"Kind1gesch", 'C', 1, 0, "1. Kind Geschlecht"},                  // 64
        {"Ki1_BNr", 'C', 4, 0, "1. Kind Berufsschlüssel"},                // 65
        {"Ki1_BStat1", 'C', 10, 0, "1. Kind Berufstatus A"},              // 66
        {"Ki1_BStat2", 'C', 20, 0, "1. Kind Berufstatus B"},              // 67
        {"Kind2", 'C', 20, 0, "2. Kind"},                                 // 68
        {"Kind2NName", 'C', 35, 0, "2. Kind Nachname"},                   // 69
        {"Kind2Geb", 'D', 8, 0, "2. Kind Geb.-Datum"},                    // 70
        {"Kind2gesch", 'C', 1, 0, "2. Kind Geschlecht"},                  // 71
        {"Ki2_BNr", 'C', 4, 0, "2. Kind Berufsschlüssel"},                // 72
        {"Ki2_BStat1", 'C', 10, 0, "2. Kind Berufstatus A"},              // 73
        {"Ki2_BStat2", 'C', 20, 0, "2. Kind Berufstatus B"},              // 74
        {"Kind3", 'C', 20, 0, "3. Kind"},                                 // 75
        {"Kind3NName", 'C', 35, 0, "3. Kind Nachname"},                   // 76
        {"Kind3Geb", 'D', 8, 0, "3. Kind Geb.-Datum"},                    // 77
        {"Kind3gesch", 'C', 1, 0, "3. Kind Geschlecht"},                  // 78
        {"Ki3_BNr", 'C', 4, 0, "3. Kind Berufsschlüssel"},                // 79
        {"Ki3_BStat1", 'C', 10, 0, "3. Kind Berufstatus A"},              // 80
        {"Ki3_BStat2", 'C', 20, 0, "3. Kind Berufstatus B"},              // 81
        {"BBerufNr", 'C', 4, 0, "Berufsschlüssel Ehegatte"},              // 82
        {"BBStatus1", 'C', 20, 0, "Berufstatus A Ehegatte"},              // 83
        {"BBStatus2", 'C', 20, 0, "Berufstatus B Ehegatte"},              // 84
        {"BBeruf", 'C', 30, 0, "Beruf Ehegatte"},                         // 85
        {"BGeschaeft", 'C', 35, 0, "Geschäft Ehegatte"},                  // 86
        {"BGAnspr", 'C', 30, 0, "Ansprechpartner Ehegatte"},              // 87
        {"BGPLZ", 'C', 5, 0, "Geschäft PLZ Ehegatte"},                    // 88
        {"BGStrasse", 'C', 25, 0, "Geschäft Straße Ehegatte"},            // 89
        {"BGOrt", 'C', 25, 0, "Geschäft Ort Ehegatte"},                   // 90
        {"BEinkommen", 'N', 3, 0, "Einkommen Ehegatte"},                  // 91
        {"BBruttoEK", 'N', 10, 2, "Brutto-EK Ehegatte"},                  // 92
        {"BNettoEK", 'N', 10, 2, "Netto-EK Ehegatte"},                    // 93
        {"BAnzG", 'N', 5, 2, "Anzahl Gehälter Ehegatte"},                 // 94
        {"BSonstEK", 'N', 10, 2, "Sonstige EK Ehegatte"},                 // 95
        {"BGTel", 'C', 20, 0, "Geschäft Telefon Ehegatte"},               // 96
        {"BGFax", 'C', 20, 0, "Geschäft Fax Ehegatte"},                   // 97
        {"BKtonr", 'C', 10, 0, "Konto-Nr. Ehegatte"},                     // 98
        {"BBlz", 'C', 10, 0, "BLZ Ehegatte"},                             // 99
        {"BBank", 'C', 30, 0, "Bank Ehegatte"},                           // 100
        {"BKInh", 'C', 20, 0, "Kontoinhaber Ehegatte"},                   // 101
        {"BGKtonr", 'C', 10, 0, "Geschäftskonto Ehegatte"},               // 102
        {"BGBlz", 'C', 10, 0, "Geschäft BLZ Ehegatte"},                   // 103
        {"BGBank", 'C', 30, 0, "Geschäft Bank Ehegatte"},                 // 104
        {"BGKInh", 'C', 20, 0, "Geschäft Kontoinhaber Ehegatte"},         // 105
        {"StAnrede", 'C', 15, 0, "Steuerberater Anrede"},                 // 106
        {"StTitel", 'C', 25, 0, "Steuerberater Titel"},                   // 107
        {"StVname", 'C', 30, 0, "Steuerberater Vorname"},                 // 108
        {"StNname", 'C', 35, 0, "Steuerberater"},                         // 109
        {"StStrasse", 'C', 35, 0, "Steuerberater Straße"},                // 110
        {"StLand", 'C', 3, 0, "Steuerberater Land"},                      // 111
        {"StPLZ", 'C', 5, 0, "Steuerberater PLZ"},                        // 112
        {"StOrt", 'C', 30, 0, "Steuerberater Ort"},                       // 113
        {"StTel1", 'C', 20, 0, "Steuerberater Telefon A"},                // 114
        {"StTel2", 'C', 20, 0, "Steuerberater Telefon B"},                // 115
        {"StFax", 'C', 20, 0, "Steuerberater Fax"},                       // 116
        {"StKlasse", 'C', 2, 0, "Steuerklasse"},                          // 117
        {"StKiSt", 'N', 5, 2, "Kirchensteuer %"},                         // 118
        {"StEinkSt", 'N', 10, 2, "Eink.-Steuer p.a."},                    // 119
        {"StFrei", 'N', 10, 2, "Steuerfreibeträge"},                      // 120
        {"St10e", 'C', 3, 0, "Nutzung §§10e,7b"},                         // 121
        {"Vermittnr", 'C', 10, 0, "Vermittler"},                          // 122
        {"Betreunr", 'C', 12, 0, "Betreuer"},                             // 123
        {"Rechtsform", 'C', 25, 0, "Rechtsform"},                         // 124
        {"HRnr", 'C', 20, 0, "Handelsregister-Nr."},                      // 125
        {"Mitarbzahl", 'N', 4, 0, "Mitarbeiter"},                         // 126
        {"GrJahr", 'N', 4, 0, "Gründungsjahr"},                           // 127
        {"MAFest", 'N', 4, 0, "Angestellte"},                             // 128
        {"MAFrei", 'N', 4, 0, "freie Mitarbeiter"},                       // 129
        {"Umsatz", 'N', 10, 0, "Umsatz"},                                 // 130
        {"BGewinn", 'N', 10, 0, "Gewinn"},                                // 131
        {"BetrMail", 'C', 50, 0, "Geschäft E-Mail"},                      // 132
        {"BGMail", 'C', 50, 0, "Geschäft E-Mail Ehegatte"},               // 133
        {"StEMail", 'C', 50, 0, "Steuerberater E-Mail"},                  // 134
        {"MABeginn", 'D', 8, 0, "Maklerauftrag Beginn"},                  // 135
        {"MAEnde", 'D', 8, 0, "Maklerauftrag Ende"},                      // 136
        {"Internet", 'C', 50, 0, "Internet"},                             // 137
        {"Kontakt", 'D', 8, 0, "Letzter Kontakt"},                        // 138
        {"WirtBrief", 'L', 1, 0, "Wirtschaftsbrief"},                     // 139
        {"SCard", 'L', 1, 0, "Servicecard"},                              // 140
        {"Verein", 'C', 35, 0, "Verein"},                                 // 141
        {"Verband", 'C', 35, 0, "Verband"},                               // 142
        {"Hobby", 'C', 35, 0, "Hobby"},                                   // 143
        {"FaV", 'L', 1, 0, "Fam.-Arbeitsvertrag"},                        // 144
        {"FaVWert", 'N', 10, 2, "Fam.-Arbeitsvertrag Wert"},              // 145
        {"Innung", 'C', 35, 0, "Innung"},                                 // 146
        {"EAmt", 'C', 35, 0, "Ehrenamt"},                                 // 147
        {"EKKat", 'N', 8, 0, "EK-Kategorie"},                             // 148
        {"EheVerein", 'C', 35, 0, "Verein Ehegatte"},                     // 149
        {"EheVerband", 'C', 35, 0, "Verband Ehegatte"},                   // 150
        {"EheHobby", 'C', 35, 0, "Hobby Ehegatte"},                       // 151
        {"EheFaV", 'L', 1, 0, "Fam.-Arbeitsvertrag Ehegatte"},            // 152
        {"EheFaVWert", 'N', 10, 2, "Fam.-Arbeitsvertrag Wert Ehegatte"},  // 153
        {"EheInnung", 'C', 35, 0, "Innung Ehegatte"},                     // 154
        {"EheEAmt", 'C', 35, 0, "Ehrenamt Ehegatte"},                     // 155
        {"EheEKKat", 'N', 8, 0, "EK-Kategorie Ehegatte"},                 // 156
        {"K1Verein", 'C', 35, 0, "1. Kind Verein"},                       // 157
        {"K1Verband", 'C', 35, 0, "1. Kind Verband"},                     // 158
        {"K1Hobby", 'C', 35, 0, "1. Kind Hobby"},                         // 159
        {"K1FaV", 'L', 1, 0, "1. Kind Fam.-Arbeitsvertrag"},              // 160
        {"K1FaVWert", 'N', 10, 2, "1. Kind Fam.-Arbeitsvertrag Wert"},    // 161
        {"K2Verein", 'C', 35, 0, "2. Kind Verein"},                       // 162
        {"K2Verband", 'C', 35, 0, "2. Kind Verband"},                     // 163
        {"K2Hobby", 'C', 35, 0, "2. Kind Hobby"},                         // 164
        {"K2FaV", 'L', 1, 0, "2. Kind Fam.-Arbeitsvertrag"},              // 165
        {"K2FaVWert", 'N', 10, 2, "2. Kind Fam.-Arbeitsvertrag Wert"},    // 166
        {"K3Verein", 'C', 35, 0, "3. Kind Verein"},                       // 167
        {"K3Verband", 'C', 35, 0, "3. Kind Verband"},                     // 168
        {"K3Hobby", 'C', 35, 0, "3. Kind Hobby"},                         // 169
        {"K3FaV", 'L', 1, 0, "3. Kind Fam.-Arbeitsvertrag"},              // 170
        {"K3FaVWert", 'N', 10, 2, "3. Kind Fam.-Arbeitsvertrag Wert"},    // 171
        {"Kind4", 'C', 20, 0, "4. Kind"},                                 // 172
        {"Kind4NName", 'C', 35, 0, "4. Kind Nachname"},                   // 173
        {"Kind4Geb", 'D', 8, 0, "4. Kind Geb.-Datum"},                    // 174
        {"Kind4gesch", 'C', 1, 0, "4. Kind Geschlecht"},                  // 175
        {"Ki4_BNr", 'C', 4, 0, "4. Kind Berufsschlüssel"},                // 176
        {"Ki4_BStat1", 'C', 10, 0, "4. Kind Berufstatus A"},              // 177
        {"Ki4_BStat2", 'C', 20, 0, "4. Kind Berufstatus B"},              // 178
        {"K4Verein", 'C', 35, 0, "4. Kind Verein"},                       // 179
        {"K4Verband", 'C', 35, 0, "4. Kind Verband"},                     // 180
        {"K4Hobby", 'C', 35, 0, "4. Kind Hobby"},                         // 181
        {"K4FaV", 'L', 1, 0, "4. Kind Fam.-Arbeitsvertrag"},              // 182
        {"K4FaVWert", 'N', 10, 2, "4. Kind Fam.-Arbeitsvertrag Wert"},    // 183
        {"Kind5", 'C', 20, 0, "5. Kind"},                                 // 184
        {"Kind5NName", 'C', 35, 0, "5. Kind Nachname"},                   // 185
        {"Kind5Geb", 'D', 8, 0, "5. Kind Geb.-Datum"},                    // 186
        {"Kind5gesch", 'C', 1, 0, "5. Kind Geschlecht"},                  // 187
        {"Ki5_BNr", 'C', 4, 0, "5. Kind Berufsschlüssel"},                // 188
        {"Ki5_BStat1", 'C', 10, 0, "5. Kind Berufstatus A"},              // 189
        {"Ki5_BStat2", 'C', 20, 0, "5. Kind Berufstatus B"},              // 190
        {"K5Verein", 'C', 35, 0, "5. Kind Verein"},                       // 191
        {"K5Verband", 'C', 35, 0, "5. Kind Verband"},                     // 192
        {"K5Hobby", 'C', 35, 0, "5. Kind Hobby"},                         // 193
        {"K5FaV", 'L', 1, 0, "5. Kind Fam.-Arbeitsvertrag"},              // 194
        {"K5FaVWert", 'N', 10, 2, "5. Kind Fam.-Arbeitsvertrag Wert"},    // 195
        {"ImmoSelbst", 'L', 1, 0, "Immobilie selbstbewohnt"},             // 196
        {"ImmoVerm", 'L', 1, 0, "Immobilie vermietet"},                   // 197
        {"ImmoZVerk", 'L', 1, 0, "Immobilie zum Verkauf"},                // 198
        {"ImmoZVerm", 'L', 1, 0, "Immobilie zu vermieten"},               // 199
        {"Werbemail", 'L', 1, 0, "keine Werbung per E-Mail"},             // 200
        {"AusweisNr1", 'C', 30, 0, "Personalausweis"},                    // 201
        {"AusOrt1", 'C', 50, 0, "Personalausweis Ort"},                   // 202
        {"AusweisNr2", 'C', 30, 0, "Personalausweis Ehefrau"},            // 203
        {"AusOrt2", 'C', 50, 0, "Personalausweis Ehefrau Ort"},           // 204
        {"AusweisNr3", 'C', 30, 0, "Reisepass"},                          // 205
        {"AusOrt3", 'C', 50, 0, "Reisepass Ort"},                         // 206
        {"AusweisNr4", 'C', 30, 0, "Reisepass Ehefrau"},                  // 207
        {"AusOrt4", 'C', 50, 0, "Reisepass Ehefrau Ort"},                 // 208
    };
}

// A description in place of A, then fields 2 to 200 of Adressen.dbf in its order (not the
// identity-card fields), five of them narrower.
std::vector<FieldDecl> selectionAddressFields() {
    // The number of fields kept from the front of the list, the first one included. Of 208 fields
    // this drops the last eight, AusweisNr1 to AusOrt4, which take 4 * 30 + 4 * 50 = 320
    // characters of a record. The number is not derived from a field name, so a field inserted
    // before Werbemail that AdrTemp.dbf should also have needs a higher count here.
    constexpr std::size_t kCount = 200;
    // Pairs a field with the width it gets in AdrTemp.dbf. Only the width can be changed this way:
    // type, decimals and caption come over from Adressen.dbf, so a value keeps its kind in both
    // tables.
    struct Narrower {
        // Compared as a whole and with regard to case. "Titel" therefore does not reach EheTitel
        // or StTitel, which have entries of their own.
        std::string_view name;
        // The new width in characters, stored as given and not compared with the old one: a number
        // above the declared width would widen the field.
        int len;
    };
    // Against Adressen.dbf, Titel, EheTitel and StTitel go from 25 to 17, Ursprung from 45 to 12
    // and Rechtsform from 25 to 20, together 62 characters less in a record. A Ursprung text of 30
    // characters thus has no room in full in AdrTemp.dbf. None of the five occurs in an index key
    // of this group, so the keys of both tables stay equally wide; narrowing Nname or Ort here
    // would end that.
    constexpr Narrower kNarrower[] = {
        {"Titel", 17}, {"Ursprung", 12}, {"EheTitel", 17}, {"StTitel", 17}, {"Rechtsform", 20}};
    // Starting from the full list keeps the two tables in step: a changed caption, type or width
    // in fields 2 to 200 reaches AdrTemp.dbf without a second edit, unless it is one of the five
    // widths set below.
    std::vector<FieldDecl> fields = addressFields();
    // Iterators count from 0 and the row numbers from 1, so begin() + 200 is field 201,
    // AusweisNr1. The list must hold at least 200 fields, for an iterator past the end is
    // undefined behaviour; with exactly 200 the range is empty and nothing is removed.
    fields.erase(fields.begin() + kCount, fields.end());
    // Overwrites the first field in place instead of removing it and inserting another, so the
    // list stays at 200 and the fields behind it keep the same number in both tables: Memo is
    // field 44 in each. The width goes from 1 to 100, and unlike the rows of addressFields() this
    // one gives no caption.
    fields.front() = {"SelekBez", 'C', 100, 0};
    // Tries the five entries on every field. No name occurs twice in the list, so an entry changes
    // exactly one field. An entry whose name matched nothing would be passed over silently and the
    // field would keep its width from Adressen.dbf, which is why a renaming in addressFields()
    // must be repeated in kNarrower. SelekBez matches no entry and keeps its 100.
    for (FieldDecl& f : fields)
        for (const Narrower& n : kNarrower)
            if (f.name == n.name) f.len = n.len;
    // The outcome is 200 fields: SelekBez, five narrowed ones and 194 that equal their
    // counterparts in Adressen.dbf.
    return fields;
}

// Appended to Adressen.dbf and AdrTemp.dbf when a rebuild leaves them without a record, so that
// the customer window always has an address to show.
SeedRecord addressSeed() {
    // These eight names must be fields of both tables. They all lie between 2 and 200, so neither
    // the cut nor the replaced first field touches them, and none is among the narrowed ones. They
    // are character fields and the values fit: "200001" fills the 6 places of Adressnr, "10115"
    // the 5 of PLZ and "I" the 1 of Kennz. Each field used in an index key of the two tables
    // (Adressnr, Nname, Vname, PLZ, Strasse, Ort) is given a value, so the seed record has no
    // blank key in any of the indexes.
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

// Declares the two tables, and since joinGroups() calls this function first, they head the master
// list. Both have the same five key expressions in the same order under different file names;
// putBack in lostrecords.cpp builds them in that order. Character fields enter a key at full
// width: Adressnr+Nname takes 6 + 35 = 41 characters, Upper(Nname)+Upper(Vname) 65 and PLZ+Nname
// 40. Changing such a width therefore makes existing index files unfit until they are rebuilt.
// AdrTemp1.ntx is an index and AdrTemp1.dbf the backup copy, told apart by the extension alone.
std::vector<TableDecl> addressTables() {
    // The declarations name their members, which C++ requires in the order TableDecl declares
    // them; a member left out takes its default, as folder does for AdrTemp.dbf and buildMode for
    // Adressen.dbf. The file given as backupName is the one putBackLostRecords looks for in the
    // table's folder. It matches fields by name and leaves memo fields out, so a copy of the same
    // structure is compared by 207 fields for Adressen.dbf and 199 for AdrTemp.dbf. A field
    // renamed here no longer pairs with its old name in an earlier copy and drops out of that
    // comparison.
    std::vector<TableDecl> tables;
    // Makes room for both declarations, so the second push_back does not reallocate and move the
    // first. This is capacity only: a third table would still be accepted, and the number is best
    // raised along with it.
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
    // joinGroups() moves the declarations on from this vector into the master list and then drops
    // it. Code that needs a lasting pointer to a table has to get it from allTables() or
    // findTable, not from the result of this function.
    return tables;
}

}  // namespace schema::detail
