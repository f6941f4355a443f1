// The declarations checked against the master list of tables and against the rules that hold
// between tables: backup names, index files, shared fields, derived structures, shipped records.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "main/schema/tabledecl.h"

namespace {

using schema::allTables;
using schema::BuildMode;
using schema::FieldDecl;
using schema::findTable;
using schema::Folder;
using schema::SeedRecord;
using schema::TableDecl;

// File and field names are compared without regard to case, so names go through here before they
// enter a set or map. The cast to unsigned char is needed because tolower is undefined for the
// negative values a plain char can have.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Characters, not bytes: values are UTF-8 and the table stores one byte per character.
std::size_t charCount(std::string_view utf8) {
    // Bytes of the form 10xxxxxx continue a character and are left out of the count. For "ä",
    // stored as C3 A4, C3 counts and A4 does not, since A4 & C0 is 80; the result is 1.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Cuts at the last point: "Adress1.dbf" gives "Adress1". Without a point rfind returns npos and
// the whole name comes back. The result is a view into the argument and lives no longer than its
// text.
std::string_view baseName(std::string_view file) {
    return file.substr(0, file.rfind('.'));
}

// Throws instead of using ASSERT_NE, which works only in functions returning void. A misspelt name
// in a test thus fails that test with the name in the message, and callers may use the reference
// without a check.
const TableDecl& table(std::string_view file) {
    const TableDecl* t = findTable(file);
    if (t == nullptr) throw std::runtime_error("no declaration of " + std::string(file));
    return *t;
}

// Copy and Every are the modes that go with a backup copy; for the other three the master list
// test demands an empty backup name.
constexpr BuildMode Copy = BuildMode::RebuiltWithCopy;
constexpr BuildMode Missing = BuildMode::CreatedWhenMissing;
constexpr BuildMode Empty = BuildMode::RecreatedEmpty;
constexpr BuildMode Every = BuildMode::RebuiltEveryRun;
constexpr BuildMode IndexOnly = BuildMode::IndexOnly;

// One table as it is expected to be, written out by hand and not taken from the declarations, so
// that a slip in a declaration shows as a difference. An empty `backup` means no backup copy, an
// empty `memoBackup` no memo file beside it.
struct MasterRow {
    std::string_view file;
    std::string_view builder;
    char folder;  // P program, A address data, M mail templates
    BuildMode mode;
    std::string_view backup;
    std::string_view memoBackup;
    std::size_t indexCount;
};

// The master list of the tables the main program creates or indexes, in its order.
const std::vector<MasterRow>& masterList() {
    // The order counts: row i is compared with entry i of allTables(), so a new table has to be
    // put at the same place in both.
    static const std::vector<MasterRow> rows = {
        {"Adressen.dbf", "ADRESSENDBF", 'A', Copy, "Adress1.dbf", "Adress1.dbt", 5},
        {"AdrTemp.dbf", "ADRTEMPDBF", 'P', Every, "AdrTemp1.dbf", "AdrTemp1.dbt", 5},
        {"Vertrag.dbf", "VERTRAGDBF", 'P', Copy, "Vertrag1.dbf", "Vertrag1.dbt", 9},
        {"Vertragb.dbf", "VERTRAGBDBF", 'P', Copy, "Vertrab1.dbf", "", 0},
        {"Vertrago.dbf", "VERTRAGODBF", 'P', Copy, "Vertrao1.dbf", "", 1},
        {"Risiko.dbf", "RISIKODBF", 'P', Copy, "Risiko1.dbf", "", 1},
        {"Risiko2.dbf", "RISIKO2DBF", 'P', Copy, "Risiko3.dbf", "", 1},
        {"Vtyp.dbf", "VTYPDBF", 'P', Copy, "Vtyp1.dbf", "", 0},
        {"Schaden.dbf", "SCHADENDBF", 'P', Copy, "Schaden1.dbf", "Schaden1.dbt", 2},
        {"GesellA.dbf", "GESELLADBF", 'A', Copy, "GesellA1.dbf", "GesellA1.dbt", 2},
        {"GesellEi.dbf", "GESELLEIDBF", 'P', Copy, "GesellE1.dbf", "", 1},
        {"Gesell.dbf", "GESELLORG", 'P', IndexOnly, "", "", 1},
        {"Vermitt.dbf", "VERMITTDBF", 'P', Copy, "Vermitt1.dbf", "Vermitt1.dbt", 3},
        {"Steuer.dbf", "STEUERDBF", 'P', Copy, "Steuer1.dbf", "", 0},
        {"SteuerB.dbf", "STEUERBDBF", 'P', Copy, "SteuerB1.dbf", "", 0},
        {"SteuB.dbf", "STEUBDBF", 'P', Copy, "SteuB1.dbf", "", 0},
        {"VHausr.dbf", "VHAUSRDBF", 'P', Copy, "VHausr1.dbf", "", 2},
        {"VGlas.dbf", "VGLASDBF", 'P', Copy, "VGlas1.dbf", "", 1},
        {"VGlasP.dbf", "VGLASPDBF", 'P', Copy, "VGlasP1.dbf", "", 2},
        {"VKFZ.dbf", "VKFZDBF", 'P', Copy, "VKFZ1.dbf", "", 2},
        {"VKFZSZB.dbf", "VKFZSZB", 'P', Copy, "VKFZSZB1.dbf", "", 2},
        {"SZBTAB.dbf", "SZBTAB", 'P', Copy, "SZBTAB1.dbf", "", 1},
        {"VLV.dbf", "VLVDBF", 'P', Copy, "VLV1.dbf", "", 1},
        {"VPHV.dbf", "VPHVDBF", 'P', Copy, "VPHV1.dbf", "", 1},
        {"VBUSelb.dbf", "VBUSELBSTDBF", 'P', Missing, "", "", 1},
        {"VBausp.dbf", "VBAUSPDBF", 'P', Copy, "VBausp1.dbf", "", 1},
        {"VFonds.dbf", "VFONDSDBF", 'P', Copy, "VFonds1.dbf", "", 1},
        {"VKranken.dbf", "VKRANKENDBF", 'P', Copy, "VKrank1.dbf", "", 1},
        {"VRenteg.dbf", "VRENTEGDBF", 'P', Copy, "VRenteg1.dbf", "", 1},
        {"VRS.dbf", "VRSDBF", 'P', Copy, "VRS1.dbf", "", 1},
        {"VUnfall.dbf", "VUNFALLDBF", 'P', Copy, "VUnfall1.dbf", "", 1},
        {"VWohn.dbf", "VWOHNDBF", 'P', Copy, "VWohn1.dbf", "", 1},
        {"VTMV.dbf", "VTMVDBF", 'P', Copy, "VTMV1.dbf", "", 2},
        {"Datermin.dbf", "DATERMINDBF", 'P', Copy, "Daterm1.dbf", "", 1},
        {"Datodo.dbf", "DATODODBF", 'P', Copy, "Datodo1.dbf", "", 1},
        {"Datwv.dbf", "DATWVDBF", 'P', Copy, "Datwv1.dbf", "", 1},
        {"Memo.dbf", "MEMODBF", 'P', Empty, "", "", 3},
        {"PDeckA.dbf", "PDECKADBF", 'P', Copy, "PDeckA1.dbf", "PDeckA1.dbt", 0},
        {"ProtoA.dbf", "PROTOADBF", 'P', Copy, "ProtoA1.dbf", "ProtoA1.dbt", 2},
        {"Protokol.dbf", "PROTOKOLDBF", 'P', Copy, "Protok1.dbf", "Protok1.dbt", 1},
        {"ProtbezA.dbf", "PROTBEZADBF", 'P', Copy, "ProtbA1.dbf", "ProtbA1.dbt", 0},
        {"Protbezi.dbf", "PROTBEZIDBF", 'P', Copy, "Protbi1.dbf", "Protbi1.dbt", 0},
        {"Selekt.dbf", "SELEKTIONDBF", 'P', Every, "Selekt1.dbf", "", 0},
        {"Filter.dbf", "FILTERDBF", 'P', Copy, "Filter1.dbf", "", 0},
        {"AdressV.dbf", "ADRESSVDBF", 'P', Copy, "AdressV1.dbf", "", 1},
        {"AdressG.dbf", "ADRESSGDBF", 'P', Copy, "AdressG1.dbf", "", 1},
        {"DokVW.dbf", "DOKUMENTEDBF", 'P', Copy, "DokVW1.dbf", "", 7},
        {"DokName.dbf", "DOKNAMENDBF", 'P', Copy, "DokName1.dbf", "", 3},
        {"TextVor.dbf", "TEXTVORLAGENDBF", 'P', Copy, "TextVor1.dbf", "", 4},
        {"Backup.dbf", "BACKUPDBF", 'P', Copy, "Backup1.dbf", "", 1},
        {"TmpAus1.dbf", "TMPAUS1DBF", 'P', Empty, "", "", 1},
        {"TmpErg1.dbf", "TMPERG1DBF", 'P', Empty, "", "", 1},
        {"TabTitel.dbf", "TABTITELDBF", 'P', Copy, "TabTit1.dbf", "", 1},
        {"TabHerst.dbf", "TABHERSTDBF", 'P', Copy, "TabHer1.dbf", "", 1},
        {"TabUrsp.dbf", "TABURSPDBF", 'P', Copy, "TabUrsp1.dbf", "", 1},
        {"TabRForm.dbf", "TABRFORMDBF", 'P', Copy, "TabRFor1.dbf", "", 1},
        {"TabVArt.dbf", "TABVARTDBF", 'P', Copy, "TabVArt1.dbf", "", 1},
        {"TabFunk.dbf", "TABFUNKDBF", 'P', Copy, "TabFunk1.dbf", "", 1},
        {"TabSB.dbf", "TABSBDBF", 'P', Copy, "TabSB1.dbf", "", 1},
        {"TabDeck.dbf", "TABDECKDBF", 'P', Copy, "TabDeck1.dbf", "", 1},
        {"TabKFZ.dbf", "TABKFZDBF", 'P', Copy, "TabKFZ1.dbf", "", 1},
        {"TabWKZ.dbf", "TABWKZDBF", 'P', Copy, "TabWKZ1.dbf", "", 1},
        {"TabAnred.dbf", "MAILTABANREDEDBF", 'M', Copy, "TabAnr1.dbf", "", 1},
        {"TabGruss.dbf", "MAILTABGRUSSDBF", 'M', Copy, "TabGr1.dbf", "", 1},
        {"Spalten.dbf", "SPALTENDBF", 'P', Copy, "Spalten1.dbf", "", 0},
        {"SpaltenA.dbf", "SPALTENADBF", 'P', Copy, "SpaltA1.dbf", "", 0},
        {"SpaltenS.dbf", "SPALTENSDBF", 'P', Copy, "SpaltS1.dbf", "", 0},
        {"SpaltenV.dbf", "SPALTENVDBF", 'P', Copy, "SpaltV1.dbf", "", 0},
        {"SpaltenD.dbf", "SPALTENDDBF", 'P', Copy, "SpaltD1.dbf", "", 0},
    };
    return rows;
}

Folder folderOf(char code) {
    // A letter other than A or M falls through to the program folder.
    return code == 'A' ? Folder::AddressData : code == 'M' ? Folder::MailTemplate : Folder::Program;
}

TEST(SchemaMasterList, DeclaresEveryTableAsListed) {
    const auto& tables = allTables();
    const auto& rows = masterList();
    // Both sizes are checked before the loop, which uses one index for the two lists. A table
    // added or removed changes this number, a row above and, if it has indexes, the total at the
    // end.
    ASSERT_EQ(tables.size(), 69u);
    ASSERT_EQ(rows.size(), tables.size());

    std::size_t indexes = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MasterRow& row = rows[i];
        const TableDecl& t = tables[i];
        SCOPED_TRACE(std::string(row.file));
        EXPECT_EQ(t.fileName, row.file);
        EXPECT_EQ(t.builder, row.builder);
        EXPECT_EQ(t.folder, folderOf(row.folder));
        EXPECT_EQ(t.buildMode, row.mode);
        EXPECT_EQ(t.backupName, row.backup);
        // The declaration has only a yes or no for the memo copy, while the row has its name. The
        // name itself is checked below against the backup table: the two share the part before the
        // point.
        EXPECT_EQ(t.memoBackup, !row.memoBackup.empty());
        if (!row.memoBackup.empty()) {
            EXPECT_EQ(baseName(row.memoBackup), baseName(row.backup));
        }
        EXPECT_EQ(t.indexes.size(), row.indexCount);
        // A table that is copied and rebuilt has a backup copy; the others have none.
        bool copies = t.buildMode == Copy || t.buildMode == Every;
        EXPECT_EQ(!t.backupName.empty(), copies);
        indexes += t.indexes.size();
    }
    // The total guards the list itself: a wrong index count entered alike in a row and in a
    // declaration would pass the comparison above but not this one.
    EXPECT_EQ(indexes, 93u);
}

// Every table, backup copy and index file lives in one folder next to the others, so no two
// may share a name, and every name must fit the eight characters that other tools expect.
TEST(SchemaMasterList, NamesAreUniqueAndFitEightCharacters) {
    std::set<std::string> builders;
    std::map<std::string, std::string> files;  // lower-case file name -> owning table
    // emplace leaves an existing entry as it is, so on a clash `it` points to the first owner and
    // the message names both tables. Names that differ only in case count as the same file.
    auto claim = [&files](std::string_view name, std::string_view owner) {
        SCOPED_TRACE(std::string(name));
        // "Vertrag1" just fits. "Vertragb1" would have nine characters, which is why the backup of
        // Vertragb.dbf is listed as Vertrab1.dbf.
        EXPECT_LE(baseName(name).size(), 8u);
        auto [it, fresh] = files.emplace(lower(name), std::string(owner));
        EXPECT_TRUE(fresh) << name << " of " << owner << " is taken by " << it->second;
    };
    for (const TableDecl& t : allTables()) {
        // Builder names are kept in a set of their own, as they are function names and cannot
        // clash with files.
        EXPECT_TRUE(builders.insert(std::string(t.builder)).second) << t.builder;
        EXPECT_TRUE(t.fileName.ends_with(".dbf")) << t.fileName;
        claim(t.fileName, t.fileName);
        if (!t.backupName.empty()) {
            EXPECT_TRUE(t.backupName.ends_with(".dbf")) << t.backupName;
            // Memo copies are not claimed separately: they share the base name of their backup
            // table, so a clash between two of them shows here as a clash of the tables.
            claim(t.backupName, t.fileName);
        }
        for (const auto& ix : t.indexes) {
            EXPECT_TRUE(ix.fileName.ends_with(".ntx")) << ix.fileName;
            claim(ix.fileName, t.fileName);
        }
    }
    // The one backup name that does not follow the pattern: Risiko1.dbf is taken.
    EXPECT_EQ(table("Risiko.dbf").backupName, "Risiko1.dbf");
    EXPECT_EQ(table("Risiko2.dbf").backupName, "Risiko3.dbf");
}

TEST(SchemaFields, EveryFieldIsAValidDescriptor) {
    for (const TableDecl& t : allTables()) {
        SCOPED_TRACE(std::string(t.fileName));
        ASSERT_FALSE(t.fields.empty());
        std::set<std::string> names;
        for (const FieldDecl& f : t.fields) {
            SCOPED_TRACE(std::string(f.name));
            // Comes before the look at the first character below, which an empty name does not
            // have.
            ASSERT_FALSE(f.name.empty());
            // Ten characters is the most a field name can have in the dBASE table header.
            EXPECT_LE(f.name.size(), 10u);
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(f.name[0])));
            EXPECT_TRUE(std::all_of(f.name.begin(), f.name.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
            }));
            // Fields are looked up without regard to case, so two names differing only in case
            // would make the second one unreachable.
            EXPECT_TRUE(names.insert(lower(f.name)).second) << "twice in the table";
            // The length is the room in the stored record. A date takes eight digits (year, month,
            // day), a logical value one character, and a memo field ten characters for the block
            // number in the memo file; the text itself is not in the record. Only numbers may have
            // decimals.
            switch (f.type) {
                case 'C':
                    EXPECT_TRUE(f.len >= 1 && f.len <= 254 && f.dec == 0);
                    break;
                case 'N':
                    EXPECT_TRUE(f.len >= 1 && f.len <= 19 && f.dec >= 0);
                    break;
                case 'D':
                    EXPECT_TRUE(f.len == 8 && f.dec == 0);
                    break;
                case 'L':
                    EXPECT_TRUE(f.len == 1 && f.dec == 0);
                    break;
                case 'M':
                    EXPECT_TRUE(f.len == 10 && f.dec == 0);
                    break;
                default:
                    ADD_FAILURE() << "type " << f.type;
            }
            // A number with decimals needs room for the point and a digit before it.
            if (f.type == 'N' && f.dec > 0) {
                // With length 5 the most is 3 decimals, as in "9.999"; 4 would leave room for the
                // point but for no digit before it.
                EXPECT_LE(f.dec, f.len - 2);
            }
        }
        // The memo file of the backup copy exists exactly when the table has memo fields.
        EXPECT_EQ(t.memoBackup, t.hasMemoFields());
    }
    // Fixed field counts for some wide tables. The tests of derived tables compare with Adressen,
    // Vertrag and Schaden, so a field lost in such a table and its derived one alike would show
    // only through a count.
    EXPECT_EQ(table("Adressen.dbf").fields.size(), 208u);
    EXPECT_EQ(table("Vertrag.dbf").fields.size(), 80u);
    EXPECT_EQ(table("Schaden.dbf").fields.size(), 86u);
    EXPECT_EQ(table("Memo.dbf").fields.size(), 44u);
    EXPECT_EQ(table("VBUSelb.dbf").fields.size(), 17u);
}

// Each name in a key expression that is not a function call must be a field of the table; a
// misspelt key would only show when the index is built.
TEST(SchemaIndexes, KeysNameOnlyFieldsOfTheirTable) {
    // Kept in small letters because the words found in a key are lowered before the lookup:
    // "Upper" and "DTos" both occur. A key that uses another function needs its name here.
    const std::set<std::string> functions = {"upper", "dtos", "substr", "val"};
    for (const TableDecl& t : allTables()) {
        for (const auto& ix : t.indexes) {
            SCOPED_TRACE(std::string(t.fileName) + " " + std::string(ix.fileName));
            std::string_view key = ix.key;
            ASSERT_FALSE(key.empty());
            // The scan below takes any run of letters for a name. Text in quotation marks would be
            // read as a field, so keys have to do without it.
            EXPECT_EQ(key.find('"'), std::string_view::npos);
            std::size_t i = 0;
            int fieldsSeen = 0;
            // Reads the key word by word. In "Upper(Nname)+Upper(Vname)" each Upper is followed by
            // a bracket and is looked up among the functions; Nname and Vname are followed by
            // something else and must be fields, which makes fieldsSeen 2. In
            // "substr(dtos(GebDat),-4)" the characters of ",-4)" are stepped over one at a time.
            while (i < key.size()) {
                if (!std::isalpha(static_cast<unsigned char>(key[i]))) {
                    ++i;
                    continue;
                }
                std::size_t start = i;
                // Digits and underscores belong to a word once it has begun with a letter, so
                // Ort_S_FZKz stays in one piece.
                while (i < key.size() &&
                       (std::isalnum(static_cast<unsigned char>(key[i])) || key[i] == '_')) {
                    ++i;
                }
                std::string_view word = key.substr(start, i - start);
                // The length check comes first because a word may end the key, as Ort_S_FZKz does.
                // The bracket has to follow directly; with a blank between them a function name
                // would be looked up as a field.
                if (i < key.size() && key[i] == '(') {
                    EXPECT_TRUE(functions.count(lower(word))) << word;
                } else {
                    EXPECT_NE(t.findField(word), nullptr) << word;
                    ++fieldsSeen;
                }
            }
            // A key made of constants alone would give all records the same value, so at least one
            // field is required.
            EXPECT_GT(fieldsSeen, 0);
        }
    }
    const auto& adr = table("Adressen.dbf").indexes;
    ASSERT_EQ(adr.size(), 5u);
    // Samples with their exact text. The scan above accepts any key with valid names, so it would
    // not notice two indexes exchanged or a field left out.
    EXPECT_EQ(adr[1].key, "Upper(Nname)+Upper(Vname)");
    EXPECT_TRUE(adr[1].keyFunction);
    EXPECT_FALSE(adr[2].keyFunction);
    EXPECT_EQ(table("Memo.dbf").indexes[2].key, "substr(dtos(GebDat),-4)");
    EXPECT_EQ(table("Vertrag.dbf").indexes[8].key, "DTos(Ende)");
    EXPECT_EQ(table("TabWKZ.dbf").indexes[0].key, "val(TabInhalt)");
}

// The windows and runs open the contract indexes from the declaration and seek by order number:
// the list is the declared one, and each order a caller seeks by has the key it expects.
TEST(SchemaIndexes, ContractIndexesByOrderNumber) {
    // The order number is the place in this list counted from 1: order 5 is entry 4, Vertrag5.ntx.
    // Moving a declaration therefore changes what a seek by number finds.
    std::vector<std::string_view> declared;
    for (const schema::IndexDecl& index : table("Vertrag.dbf").indexes)
        declared.push_back(index.fileName);
    EXPECT_EQ(schema::contractIndexFiles(), declared);
    // Nine entries have to be there before the loops below reach for entry order - 1.
    ASSERT_EQ(declared.size(), 9u);

    const struct {
        int order;
        std::string_view file;
        std::string_view key;
    } kContractOrderCases[] = {
        {1, "Vertrag.ntx", "Adressnr+Nname+Verssparte+Gesell"},
        {5, "Vertrag5.ntx", "Versnr+Gesell+Adressnr"},
        {6, "Vertrag6.ntx", "Ort_S_FZKz"},
        {8, "Vertrag8.ntx", "DToS(VorlDeckB)"},
        {9, "Vertrag9.ntx", "DTos(Ende)"},
    };
    for (const auto& c : kContractOrderCases) {
        SCOPED_TRACE(c.order);
        EXPECT_EQ(schema::contractIndexFile(c.order), c.file);
        EXPECT_EQ(table("Vertrag.dbf").indexes[std::size_t(c.order - 1)].key, c.key);
    }
    // The cases above pin the keys of some orders; this loop ties the file name of all nine to its
    // place in the declaration.
    for (int order = 1; order <= 9; ++order)
        EXPECT_EQ(schema::contractIndexFile(order), declared[std::size_t(order - 1)]);
    // The numbers just outside 1 to 9 must throw and not hand back some neighbouring index.
    EXPECT_THROW(schema::contractIndexFile(0), std::out_of_range);
    EXPECT_THROW(schema::contractIndexFile(10), std::out_of_range);
}

// AdrTemp.dbf is Adressen.dbf with a description in place of A, five fields narrower and
// without the identity-card fields.
TEST(SchemaDerived, AdrTempFollowsAdressen) {
    const TableDecl& adr = table("Adressen.dbf");
    const TableDecl& tmp = table("AdrTemp.dbf");
    // 200 of the 208 fields of Adressen.dbf. The size is asserted because the loop below walks
    // both tables with one index.
    ASSERT_EQ(tmp.fields.size(), 200u);
    EXPECT_EQ(tmp.fields[0].name, "SelekBez");
    EXPECT_EQ(tmp.fields[0].len, 100);
    // The widths are those in AdrTemp.dbf. A field not listed here must have the same length in
    // both tables.
    const std::map<std::string_view, int> narrower = {
        {"Titel", 17}, {"Ursprung", 12}, {"EheTitel", 17}, {"StTitel", 17}, {"Rechtsform", 20}};
    // Starts at 1, since field 0 is the description that replaces A and has just been checked by
    // itself.
    for (std::size_t i = 1; i < tmp.fields.size(); ++i) {
        const FieldDecl& a = adr.fields[i];
        const FieldDecl& b = tmp.fields[i];
        SCOPED_TRACE(std::string(a.name));
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.dec, b.dec);
        auto it = narrower.find(a.name);
        EXPECT_EQ(b.len, it == narrower.end() ? a.len : it->second);
    }
    // Field 200 is the first one AdrTemp.dbf leaves out. The eight from 200 to 207 are the numbers
    // and places of four identity cards, so what is missing is one block at the end.
    EXPECT_EQ(adr.fields[200].name, "AusweisNr1");
    ASSERT_EQ(tmp.indexes.size(), adr.indexes.size());
    for (std::size_t i = 0; i < tmp.indexes.size(); ++i) {
        // The keys have to be the same text in the same order; only the index files have names of
        // their own.
        EXPECT_EQ(tmp.indexes[i].key, adr.indexes[i].key);
        EXPECT_EQ(tmp.indexes[i].keyFunction, adr.indexes[i].keyFunction);
    }
}

// A layout table has one C 6 field per data field that can be a column, in the data table's
// order and named like it, and last Sp_bez.
TEST(SchemaDerived, LayoutTablesMirrorTheirDataTables) {
    // `withoutColumn` lists the fields of the data table that have no counterpart in the layout;
    // `fieldCount` includes Sp_bez.
    struct Case {
        std::string_view layout, data;
        std::set<std::string_view> withoutColumn;
        std::size_t fieldCount;
    };
    // The counts follow from the data tables: Vertrag has 80 fields, less 4 without a column, plus
    // Sp_bez, which makes 77. Schaden gives 86 + 1 = 87 and Adressen 208 - 12 + 1 = 197. A new
    // field in a data table needs either a layout field or an entry in the set of exceptions.
    const std::vector<Case> cases = {
        {"Spalten.dbf", "Vertrag.dbf", {"ProvStatus", "BewSumme", "StoReserve", "Tarifbez"}, 77},
        {"SpaltenS.dbf", "Schaden.dbf", {}, 87},
        {"SpaltenA.dbf",
         "Adressen.dbf",
         {"EheNName", "Kind1NName", "Kind2NName", "Kind3NName", "AusweisNr1", "AusOrt1",
          "AusweisNr2", "AusOrt2", "AusweisNr3", "AusOrt3", "AusweisNr4", "AusOrt4"},
         197},
        {"SpaltenV.dbf", "Vermitt.dbf", {"VermEMail1", "Finanzamt", "Steuernr"}, 34},
        {"SpaltenD.dbf", "DokVW.dbf", {}, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout));
        const TableDecl& layout = table(c.layout);
        ASSERT_EQ(layout.fields.size(), c.fieldCount);
        const FieldDecl& last = layout.fields.back();
        EXPECT_EQ(last.name, "Sp_bez");
        EXPECT_EQ(last.len, 15);
        // Collects the names in the order of the data table, because the comparison below is by
        // place and not by lookup.
        std::vector<std::string_view> expected;
        for (const FieldDecl& f : table(c.data).fields) {
            if (!c.withoutColumn.count(f.name)) expected.push_back(f.name);
        }
        if (c.layout == "SpaltenS.dbf") {
            // The claims layout keeps SchadKFZ before Schadenart, the claims table the reverse.
            ASSERT_EQ(expected[10], "Schadenart");
            // Only the expectation is turned round. The assertion before it makes sure that
            // Schadenart really is at place 10, so the exchange cannot hide some other shift of
            // the fields.
            std::swap(expected[10], expected[11]);
        }
        // The extra one is Sp_bez. The sizes have to agree before the loop indexes both lists.
        ASSERT_EQ(expected.size() + 1, layout.fields.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(layout.fields[i].name, expected[i]);
            EXPECT_EQ(layout.fields[i].type, 'C');
            // Six characters hold one column setting: one for the shown flag, two each for width
            // and position, one for the alignment.
            EXPECT_EQ(layout.fields[i].len, 6);
        }
        EXPECT_TRUE(layout.indexes.empty());
    }
}

// Tables that belong to a contract carry its key fields with the contract's types and widths,
// so that values copy over unchanged; the currency is three letters wherever it is kept.
TEST(SchemaDerived, ContractFieldsAgreeWithVertrag) {
    const TableDecl& vertrag = table("Vertrag.dbf");
    const std::vector<std::string_view> shared = {"Adressnr",   "Nname",  "GebDat", "V_Nr",
                                                  "Verssparte", "Gesell", "VersNr", "Person"};
    int tablesChecked = 0;
    for (const TableDecl& t : allTables()) {
        // A table counts as belonging to a contract when it has V_Nr. The layout tables have a
        // field of that name too, but there it is a six-character column setting, so they are
        // passed over.
        if (t.findField("V_Nr") == nullptr || t.fileName.starts_with("Spalten")) continue;
        ++tablesChecked;
        for (std::string_view name : shared) {
            const FieldDecl* f = t.findField(name);
            // A table need not carry all the shared fields; those it has must agree. Vertrag.dbf
            // itself also passes through the loop and matches trivially.
            if (f == nullptr) continue;
            const FieldDecl* v = vertrag.findField(name);
            SCOPED_TRACE(std::string(t.fileName) + " " + std::string(name));
            EXPECT_EQ(f->type, v->type);
            EXPECT_EQ(f->len, v->len);
            EXPECT_EQ(f->dec, v->dec);
        }
        // The currency is compared with a fixed C 3 and not with Vertrag.dbf, so a change of the
        // width there is caught as well.
        if (const FieldDecl* w = t.findField("Waehrung")) {
            EXPECT_EQ(w->type, 'C');
            EXPECT_EQ(w->len, 3);
        }
    }
    // Without a lower bound the test would also pass if the condition above skipped all tables.
    EXPECT_GE(tablesChecked, 20);
    // Two line tables put Person before V_Nr.
    EXPECT_EQ(table("VRS.dbf").fields[3].name, "Person");
    // Place 3 instead of 7, the place Person has in the list of shared fields and in VWohn.dbf.
    // Code that goes by field position has to allow for the difference.
    EXPECT_EQ(table("VUnfall.dbf").fields[3].name, "Person");
    EXPECT_EQ(table("VWohn.dbf").fields[7].name, "Person");
}

TEST(SchemaVariants, FlagsMarkExactlyTheListedTables) {
    using Flag = bool TableDecl::*;
    // `flag` is a pointer to a bool member of TableDecl, so one loop can read a different flag in
    // each case.
    struct Case {
        const char* what;
        Flag flag;
        std::set<std::string_view> tables;
    };
    // The sets are compared as a whole: a listed table without the flag fails, and so does a
    // flagged table that is not listed.
    const std::vector<Case> cases = {
        {"delete first",
         &TableDecl::deleteFirst,
         {"AdrTemp.dbf", "Risiko2.dbf", "DokVW.dbf", "Selekt.dbf", "TabUrsp.dbf"}},
        {"copy opened as a table",
         &TableDecl::copyOpenedAsTable,
         {"PDeckA.dbf", "ProtoA.dbf", "Protokol.dbf", "ProtbezA.dbf", "Protbezi.dbf"}},
        {"copies kept", &TableDecl::copiesKept, {"Adressen.dbf"}},
        {"pack in both modes", &TableDecl::packBothModes, {"Adressen.dbf", "Vertrag.dbf"}},
        {"mail folder", &TableDecl::onlyWhenMailFolderInUse, {"TabAnred.dbf", "TabGruss.dbf"}},
        {"AndererPfad",
         &TableDecl::onlyWhenAndererPfadNein,
         {"Datermin.dbf", "Datodo.dbf", "Datwv.dbf"}},
    };
    for (const Case& c : cases) {
        std::set<std::string_view> marked;
        for (const TableDecl& t : allTables()) {
            // The point binds tighter than the .* operator, so this reads the member of t that
            // c.flag points to.
            if (t.*c.flag) marked.insert(t.fileName);
        }
        EXPECT_EQ(marked, c.tables) << c.what;
    }
    std::set<std::string_view> special;
    for (const TableDecl& t : allTables()) {
        if (!t.specialStep.empty()) special.insert(t.fileName);
    }
    // This check goes one way only: the named tables must have a special step, while others may
    // have one without failing here.
    for (std::string_view name : {"Adressen.dbf", "AdrTemp.dbf", "Vermitt.dbf", "VGlas.dbf",
                                  "VKFZ.dbf", "Datermin.dbf", "Datodo.dbf", "Datwv.dbf"}) {
        EXPECT_TRUE(special.count(name)) << name;
    }
}

// Tells whether a declared text fits its field. Empty fits any type and leaves the field blank.
// Dates and numbers are checked by length and characters, not by meaning: a date needs eight
// digits, and a number may hold digits, point and minus sign.
bool validValue(const FieldDecl& f, std::string_view v) {
    if (v.empty()) return true;
    switch (f.type) {
        case 'C':
            // Counted in characters, because "ä" is two bytes in the declaration but takes one
            // place in the table. The other types hold ASCII only, so there the byte length will
            // do.
            return charCount(v) <= static_cast<std::size_t>(f.len);
        case 'L':
            return v == "T" || v == "F";
        case 'D':
            return v.size() == 8 && std::all_of(v.begin(), v.end(), [](char c) {
                       return std::isdigit(static_cast<unsigned char>(c));
                   });
        case 'N':
            return v.size() <= static_cast<std::size_t>(f.len) &&
                   std::all_of(v.begin(), v.end(), [](char c) {
                       return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-';
                   });
        default:
            return false;  // memo texts are not seeded
    }
}

void expectFits(const TableDecl& t, const SeedRecord& r) {
    std::set<std::string> seen;
    for (const auto& [field, value] : r.values) {
        const FieldDecl* f = t.findField(field);
        // A missing field ends the check of this record only, as the assertion returns from the
        // helper; the caller goes on with the next record.
        ASSERT_NE(f, nullptr) << t.fileName << " has no field " << field;
        EXPECT_TRUE(validValue(*f, value)) << t.fileName << " " << field << " = '" << value << "'";
        // Lowered first, so the same field written in two spellings is still found to be set
        // twice.
        EXPECT_TRUE(seen.insert(lower(field)).second) << t.fileName << " " << field << " twice";
    }
}

TEST(SchemaRecords, SeedAndFixedRecordsFitTheirFields) {
    std::set<std::string_view> seeded;
    for (const TableDecl& t : allTables()) {
        if (t.hasSeed()) {
            seeded.insert(t.fileName);
            expectFits(t, t.seed);
        }
        for (const SeedRecord& r : t.fixedRecords) expectFits(t, r);
    }
    // Compared as a whole set, so a seed added to a further table fails here until that table is
    // entered.
    EXPECT_EQ(seeded, (std::set<std::string_view>{"Adressen.dbf", "AdrTemp.dbf", "Vermitt.dbf"}));

    // Takes the name exactly as written in the record, unlike findField. A field that is not set
    // gives an empty text, so a misspelt name shows as a failed comparison with the expected
    // value.
    auto valueOf = [](const SeedRecord& r, std::string_view field) -> std::string_view {
        for (const auto& v : r.values) {
            if (v.field == field) return v.value;
        }
        return {};
    };
    EXPECT_EQ(valueOf(table("Adressen.dbf").seed, "Adressnr"), "200001");
    EXPECT_EQ(valueOf(table("AdrTemp.dbf").seed, "Nname"), "Beispiel");
    EXPECT_EQ(valueOf(table("Vermitt.dbf").seed, "VermittNr"), "100001");

    // Records the program reads by number: one control record each, the four selection
    // contexts (record 4 is the protocol selection) and the shipped column sets.
    const std::map<std::string_view, std::size_t> required = {
        {"Steuer.dbf", 1},   {"SteuerB.dbf", 1},  {"SteuB.dbf", 1},    {"Gesell.dbf", 1},
        {"Selekt.dbf", 4},   {"Spalten.dbf", 24}, {"SpaltenS.dbf", 8}, {"SpaltenA.dbf", 4},
        {"SpaltenV.dbf", 4}, {"SpaltenD.dbf", 3},
    };
    for (const TableDecl& t : allTables()) {
        auto it = required.find(t.fileName);
        // A table not listed must have no fixed records, so new ones cannot slip in without an
        // entry above.
        EXPECT_EQ(t.fixedRecords.size(), it == required.end() ? 0u : it->second) << t.fileName;
    }
    // Record 4 is entry 3, as records count from 1. The position matters because the program finds
    // the record by number.
    const SeedRecord& protocol = table("Selekt.dbf").fixedRecords[3];
    EXPECT_EQ(valueOf(protocol, "Bezeichner"), "AdressProtokoll");
    EXPECT_EQ(valueOf(protocol, "Filter"), "T");
    EXPECT_EQ(valueOf(protocol, "Alle"), "F");
    EXPECT_EQ(valueOf(table("SteuB.dbf").fixedRecords[0], "Start"), "0");
    EXPECT_EQ(valueOf(table("SteuB.dbf").fixedRecords[0], "User"), "0");
    // The counters start at 0 so that the first raised number is 1.
    EXPECT_EQ(valueOf(table("SteuerB.dbf").fixedRecords[0], "V_Nr"), "0");
}

// Every shipped column set must read back as the list pages read it: shown flag, width,
// positions 1..n in the order of the record, alignment, and the mandatory columns present.
TEST(SchemaRecords, ShippedColumnSetsAreReadable) {
    // Only the contract and claims layouts have columns that must be present; for the other three
    // only the format is checked.
    const std::map<std::string_view, std::vector<std::string_view>> mandatory = {
        {"Spalten.dbf", {"Adressnr", "Nname", "Verssparte", "VersNr", "Gesell", "V_Nr"}},
        {"SpaltenS.dbf",
         {"Adressnr", "Nname", "Verssparte", "VersNr", "Gesell", "V_Nr", "SchadZahl"}},
    };
    for (std::string_view name :
         {"Spalten.dbf", "SpaltenS.dbf", "SpaltenA.dbf", "SpaltenV.dbf", "SpaltenD.dbf"}) {
        const TableDecl& t = table(name);
        for (std::size_t r = 0; r < t.fixedRecords.size(); ++r) {
            SCOPED_TRACE(std::string(name) + " record " + std::to_string(r + 1));
            // Starts again for each record, since each one is a column set with its own positions.
            int position = 0;
            std::set<std::string_view> shown;
            for (const auto& [field, value] : t.fixedRecords[r].values) {
                if (field == "Sp_bez") {
                    EXPECT_FALSE(value.empty());
                    continue;
                }
                // Stops the test before the fixed places below are read from a value that is too
                // short.
                ASSERT_EQ(value.size(), 6u) << field;
                EXPECT_EQ(value[0], '1') << field;
                // A blank before a single digit is skipped by stoi: " 8" gives 8. Two blanks would
                // make it throw, so a shipped set has to state a width.
                int width = std::stoi(std::string(value.substr(1, 2)));
                EXPECT_TRUE(width >= 1 && width <= 99) << field;
                // The counter goes up once for each column. A value "130 11" must be the first in
                // its record, the next must have " 2" in the same place; a gap, a repeat or a
                // different order fails.
                EXPECT_EQ(std::stoi(std::string(value.substr(3, 2))), ++position) << field;
                // The alignment has to be written as 1, 2 or 3 here, although the reader also
                // accepts a blank as left.
                EXPECT_NE(std::string_view("123").find(value[5]), std::string_view::npos);
                shown.insert(field);
            }
            // After the loop the counter holds the number of columns, so a shipped set needs at
            // least four.
            EXPECT_GT(position, 3);
            auto it = mandatory.find(name);
            if (it == mandatory.end()) continue;
            for (std::string_view m : it->second) EXPECT_TRUE(shown.count(m)) << m;
        }
    }
}

TEST(SchemaLookup, FindsTablesAndFieldsWithoutRegardToCase) {
    ASSERT_NE(findTable("ADRESSEN.DBF"), nullptr);
    EXPECT_EQ(findTable("ADRESSEN.DBF")->fileName, "Adressen.dbf");
    // Compares addresses: both spellings must lead to the one declaration in the list, not to a
    // copy.
    EXPECT_EQ(findTable("steuer.dbf"), &table("Steuer.dbf"));
    // The whole name has to match. Neither the name without its ending nor one with an extra
    // letter finds the table.
    EXPECT_EQ(findTable("Adressen"), nullptr);
    EXPECT_EQ(findTable("Adressen.dbfx"), nullptr);
    EXPECT_EQ(findTable(""), nullptr);
    // Read by the customer window but neither built nor described field by field.
    EXPECT_EQ(findTable("BerufDat.dbf"), nullptr);

    const TableDecl& vermitt = table("Vermitt.dbf");
    ASSERT_NE(vermitt.findField("VERMITTNR"), nullptr);
    EXPECT_EQ(vermitt.findField("VERMITTNR")->name, "VermittNr");
    // A part of a name is not enough for fields either: Vermitt is only the beginning of
    // VermittNr.
    EXPECT_EQ(vermitt.findField("Vermitt"), nullptr);

    // The six tables stand for the five build modes. Rebuilt with a copy, created when missing and
    // index only take the mode; recreated empty (Memo) and rebuilt every run (Selekt, AdrTemp) do
    // not.
    EXPECT_TRUE(table("Vertrag.dbf").takesMode());
    EXPECT_TRUE(table("VBUSelb.dbf").takesMode());
    EXPECT_TRUE(table("Gesell.dbf").takesMode());
    EXPECT_FALSE(table("Memo.dbf").takesMode());
    EXPECT_FALSE(table("Selekt.dbf").takesMode());
    EXPECT_FALSE(table("AdrTemp.dbf").takesMode());
}

}  // namespace
