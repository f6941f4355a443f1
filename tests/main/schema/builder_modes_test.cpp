// The build protocol as one table of cases: a representative builder of every build mode and
// variant, called with each kind of mode text, over each prior state of its folder. The
// expected outcome is stated once per build mode below, from the rules of the protocol; every
// case checks records, field values, structure, backup copy, index files, seed and fixed records.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "buildtest_support.h"
#include "main/schema/builders.h"
#include "main/schema/tabledecl.h"
#include "platform/runtime/strings.h"

namespace {

using buildtest::Row;
using schema::BuildMode;
using schema::TableDecl;

// A builder, its table and a character field whose value tells the records apart.
struct BuilderCase {
    const char* builder;
    const char* table;
    const char* marker;
};

// One builder for every build mode and every variant of the protocol.
const BuilderCase kBuilders[] = {
    {"VHAUSRDBF", "VHausr.dbf", "VersNr"},         // rebuilt with copy, two indexes
    {"ADRESSENDBF", "Adressen.dbf", "Nname"},      // address folder, memo, copies kept, PACK, seed
    {"VERTRAGDBF", "Vertrag.dbf", "VersNr"},       // PACK in both modes, memo, nine indexes
    {"STEUERBDBF", "SteuerB.dbf", "BNummer"},      // no index, fixed record
    {"FILTERDBF", "Filter.dbf", "Bez"},            // no index
    {"RISIKO2DBF", "Risiko2.dbf", "Risikobez"},    // delete first, backup Risiko3.dbf
    {"PROTOKOLDBF", "Protokol.dbf", "VersNr"},     // copy opened as a table, memo
    {"BACKUPDBF", "Backup.dbf", "Meldung"},        // no seed, one index
    {"VBUSELBSTDBF", "VBUSelb.dbf", "VersNr"},     // created when missing
    {"MEMODBF", "Memo.dbf", "Termin"},             // recreated empty
    {"ADRTEMPDBF", "AdrTemp.dbf", "Nname"},        // rebuilt on every run, delete first, seed
    {"SELEKTIONDBF", "Selekt.dbf", "Bezeichner"},  // rebuilt on every run, fixed records 1-4
    {"GESELLORG", "Gesell.dbf", "Gesell"},         // index only
    {"MAILTABANREDEDBF", "TabAnred.dbf", "TabInhalt"},  // mail-template folder
    {"SPALTENSDBF", "SpaltenS.dbf", "Sp_bez"},          // column sets, no index, fixed records 1-8
};

struct ModeCase {
    const char* text;
    bool full;
};

const ModeCase kModes[] = {
    {"Voll", true}, {"Voll  ", true}, {"Index", false}, {"", false}, {"voll", false},
};

enum class Prior {
    Missing,         // no table file
    WithDeleted,     // the table in its structure: R1 to R5, R2 and R4 marked as deleted
    OlderStructure,  // the same records in a structure with a field more and a field less
    StaleCopy,       // no table, only a backup copy left by an interrupted run
};

const char* priorName(Prior p) {
    switch (p) {
        case Prior::Missing:
            return "Missing";
        case Prior::WithDeleted:
            return "WithDeleted";
        case Prior::OlderStructure:
            return "OlderStructure";
        case Prior::StaleCopy:
            return "StaleCopy";
    }
    return "";
}

const std::vector<std::string> kAll = {"R1", "R2", "R3", "R4", "R5"};
const std::vector<std::string> kBuilderModesLive = {"R1", "R3", "R5"};

std::string upper(std::string_view s) {
    return rt::upper(s);
}

// The first memo field of the table, or nothing.
std::string memoField(const TableDecl& t) {
    for (const auto& f : t.fields) {
        if (f.type == 'M') return std::string(f.name);
    }
    return {};
}

bool usedByIndex(const TableDecl& t, std::string_view field) {
    for (const auto& index : t.indexes) {
        if (upper(index.key).find(upper(field)) != std::string::npos) return true;
    }
    return false;
}

// The field the older structure lacks: the last one that neither tells the records apart nor
// takes part in a key (so that index mode can still index the older table).
std::string droppedField(const TableDecl& t, const std::string& marker) {
    for (auto it = t.fields.rbegin(); it != t.fields.rend(); ++it) {
        std::string name(it->name);
        if (upper(name) != upper(marker) && name != memoField(t) && !usedByIndex(t, name)) {
            return name;
        }
    }
    return {};
}

std::vector<Row> priorRows(const TableDecl& t, const std::string& marker) {
    std::vector<Row> rows;
    const std::string memo = memoField(t);
    for (const std::string& m : kAll) {
        Row r;
        r.values[marker] = m;
        if (!memo.empty()) r.values[memo] = "Notiz " + m;
        r.deleted = m == "R2" || m == "R4";
        rows.push_back(r);
    }
    return rows;
}

// How an empty field of that type reads back.
std::string blankText(char type) {
    switch (type) {
        case 'N':
            return "0";
        case 'L':
            return "F";
        case 'D':
            return "        ";
        default:
            return "";
    }
}

struct Expected {
    bool table = true;                 // the table file exists afterwards
    std::vector<std::string> records;  // markers of the visible records, in record order
    std::uint32_t physical = 0;        // records in the file, marked ones included
    bool currentStructure = true;
    bool copyLeft = false;
    bool indexesFresh = true;  // every declared index written anew over the table
    bool bytesUnchanged = false;
    bool seed = false;          // the seed record follows the records
    bool fixed = false;         // the missing fixed records follow them
    std::size_t fixedFrom = 0;  // the first fixed record that was missing
};

// The outcome the protocol promises, per build mode.
Expected expectedOf(const TableDecl& t, bool fullMode, Prior prior) {
    const bool hadTable = prior == Prior::WithDeleted || prior == Prior::OlderStructure;
    const bool hadRecords = prior != Prior::Missing;
    Expected e;
    auto rebuilt = [&] {
        e.records = hadRecords ? kBuilderModesLive : std::vector<std::string>{};
        e.seed = t.hasSeed() && e.records.empty();
        e.fixed = true;
        e.fixedFrom = std::min(e.records.size(), t.fixedRecords.size());
        e.physical = static_cast<std::uint32_t>(e.records.size() + (e.seed ? 1 : 0) +
                                                (t.fixedRecords.size() - e.fixedFrom));
        e.copyLeft = t.copiesKept && hadRecords;
    };
    auto untouched = [&] {
        e.records = kBuilderModesLive;
        e.physical = t.packBothModes ? 3 : 5;
        e.currentStructure = prior != Prior::OlderStructure;
        e.indexesFresh = !t.indexes.empty();
        e.bytesUnchanged = t.indexes.empty() && !t.packBothModes;
    };
    switch (t.buildMode) {
        case BuildMode::RebuiltWithCopy:
        case BuildMode::RebuiltEveryRun:
            // Index mode builds a missing table as full mode does, the records of a left-over
            // backup copy included.
            if (fullMode || t.buildMode == BuildMode::RebuiltEveryRun || !hadTable) {
                rebuilt();
            } else {
                untouched();
            }
            break;
        case BuildMode::CreatedWhenMissing:
            if (hadTable) {
                untouched();
            } else {
                e.physical = 0;
            }
            break;
        case BuildMode::RecreatedEmpty:
            e.physical = 0;
            break;
        case BuildMode::IndexOnly:
            if (hadTable) {
                untouched();
            } else {
                e.table = false;
                e.indexesFresh = false;
            }
            break;
    }
    return e;
}

// Readable case descriptions in test listings.
void PrintTo(const BuilderCase& b, std::ostream* os) {
    *os << b.builder;
}
void PrintTo(const ModeCase& m, std::ostream* os) {
    *os << '"' << m.text << '"';
}
void PrintTo(Prior p, std::ostream* os) {
    *os << priorName(p);
}

using Param = std::tuple<BuilderCase, ModeCase, Prior>;

class BuildProtocol : public ::testing::TestWithParam<Param> {
protected:
    buildtest::EngineSettings settings;
    buildtest::Scratch scratch;
};

TEST_P(BuildProtocol, LeavesTheTableAsTheBuildModePromises) {
    const auto& [builder, mode, prior] = GetParam();
    const TableDecl& t = schema::declaredTable(builder.table);
    const std::string table = scratch.tableFile(t);
    const std::string copy = t.backupName.empty() ? "" : scratch.fileBeside(t, t.backupName);

    // The prior state, with junk where the index files are, so that a stale index shows.
    std::vector<dbf::FieldSpec> older = buildtest::specsOf(t);
    const std::string dropped = droppedField(t, builder.marker);
    if (prior == Prior::OlderStructure) {
        std::erase_if(older, [&](const dbf::FieldSpec& f) { return f.name == dropped; });
        older.push_back({"XALT", 'C', 10, 0});
    }
    std::vector<Row> rows = priorRows(t, builder.marker);
    if (prior == Prior::OlderStructure) {
        for (Row& r : rows) r.values["XALT"] = "alt";
    }
    if (prior == Prior::StaleCopy) buildtest::writeTable(copy, older, rows);
    if (prior == Prior::WithDeleted || prior == Prior::OlderStructure) {
        buildtest::writeTable(table, older, rows);
        for (const auto& index : t.indexes) {
            buildtest::writeBytes(scratch.fileBeside(t, index.fileName), "stale");
        }
    }
    const std::string before = buildtest::bytesOf(table);

    buildtest::Handler handler;
    ASSERT_TRUE(schema::runBuilder(scratch.context(), builder.builder, mode.text));
    const Expected e = expectedOf(t, mode.full, prior);

    // No mode over no prior state asks the error handler: a missing table is built.
    EXPECT_TRUE(handler.seen.empty()) << handler.descriptions();
    ASSERT_EQ(buildtest::fileThere(table), e.table);
    EXPECT_EQ(!copy.empty() && buildtest::fileThere(copy), e.copyLeft);
    if (e.copyLeft && prior != Prior::StaleCopy) {
        // A kept copy is the whole old table, marked records included.
        EXPECT_EQ(buildtest::bytesOf(copy), before);
    }
    if (!e.table) return;
    if (e.bytesUnchanged) {
        EXPECT_EQ(buildtest::bytesOf(table), before);
    }

    // Records and their values.
    std::vector<std::string> markers = buildtest::column(table, builder.marker);
    ASSERT_GE(markers.size(), e.records.size());
    markers.resize(e.records.size());
    EXPECT_EQ(markers, e.records);
    EXPECT_EQ(buildtest::physicalCount(table), e.physical);
    const std::string memo = memoField(t);
    if (!memo.empty() && !e.records.empty()) {
        std::vector<std::string> notes = buildtest::column(table, memo);
        notes.resize(e.records.size());
        EXPECT_EQ(notes, (std::vector<std::string>{"Notiz R1", "Notiz R3", "Notiz R5"}));
    }

    // Structure: the declared one after a rebuild, the older one where the table was kept.
    const std::vector<dbf::FieldSpec> now = buildtest::structureOf(table);
    std::vector<std::string> names;
    for (const auto& f : now) names.push_back(f.name);
    std::vector<std::string> declared;
    for (const auto& f : t.fields) declared.push_back(upper(f.name));
    if (e.currentStructure) {
        EXPECT_EQ(names, declared);
        if (prior == Prior::OlderStructure && !dropped.empty() && !e.records.empty()) {
            EXPECT_EQ(buildtest::valueAt(table, 1, dropped), blankText(t.findField(dropped)->type));
        }
    } else {
        EXPECT_NE(std::find(names.begin(), names.end(), "XALT"), names.end());
    }

    // Seed and fixed records follow the records that were there.
    std::uint32_t recno = static_cast<std::uint32_t>(e.records.size());
    auto expectHolds = [&](const schema::SeedRecord& r) {
        ++recno;
        for (const auto& v : r.values) {
            std::string want(v.value);
            const auto* f = t.findField(v.field);
            if (f->type == 'C') want = rt::rtrim(want);
            if (f->type == 'N') want = std::to_string(static_cast<long long>(std::stod(want)));
            EXPECT_EQ(buildtest::valueAt(table, recno, std::string(v.field)), want)
                << "record " << recno << " field " << v.field;
        }
    };
    if (e.seed) expectHolds(t.seed);
    if (e.fixed) {
        for (std::size_t i = e.fixedFrom; i < t.fixedRecords.size(); ++i) {
            expectHolds(t.fixedRecords[i]);
        }
    }

    // Index files: written anew over the table with the declared key.
    if (e.indexesFresh) {
        for (const auto& index : t.indexes) {
            const buildtest::IndexFacts facts =
                buildtest::indexFacts(table, scratch.fileBeside(t, index.fileName));
            EXPECT_EQ(facts.key, index.key) << index.fileName;
            EXPECT_EQ(facts.keys, e.physical) << index.fileName;
        }
    }
}

std::string caseName(const ::testing::TestParamInfo<Param>& info) {
    const auto& [builder, mode, prior] = info.param;
    std::string m = mode.text;
    std::string modeName = m.empty()      ? "Empty"
                           : m == "Voll"  ? "Voll"
                           : m == "Index" ? "Index"
                           : m == "voll"  ? "LowerVoll"
                                          : "VollBlanks";
    return std::string(builder.builder) + "_" + modeName + "_" + priorName(prior);
}

// Every builder with every mode over every prior state; a left-over backup copy only where the
// table has one.
std::vector<Param> allCases() {
    std::vector<Param> cases;
    for (const BuilderCase& b : kBuilders) {
        const bool hasCopy = !schema::declaredTable(b.table).backupName.empty();
        for (const ModeCase& m : kModes) {
            for (Prior p :
                 {Prior::Missing, Prior::WithDeleted, Prior::OlderStructure, Prior::StaleCopy}) {
                if (p != Prior::StaleCopy || hasCopy) cases.emplace_back(b, m, p);
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(BuilderModeState, BuildProtocol, ::testing::ValuesIn(allCases()),
                         caseName);

}  // namespace
