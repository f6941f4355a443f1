// The bytes of a built index. Other xBase programs read and keep up the indexes this engine
// builds, and offices hold indexes built by earlier versions of it, so every road a build takes
// (small or large table, one thread or several, keys held in memory or sorted in runs that wait
// in a work file) writes exactly the file these tests pin: the small builds against index files
// kept as fixtures, the large ones, whose files are too big to keep, against the size and a hash of
// the same files. Keys of every type the tables use, short and long, duplicate keys, deleted
// records, blank fields, letters above 127, keys the evaluator computes, a unique index, and a
// descending index of another program rebuilt by a pack.

#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/ntx_layout.h"
#include "platform/runtime/date.h"
#include "server_testutil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using servertest::TempDir;

std::string digits(long value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*ld", width, value);
    return text;
}

// A customer table of n records: names with umlauts and in small letters, repeated; blank
// postcodes, dates and amounts; negative amounts and counts; every 50th record deleted.
std::string customerTable(const TempDir& dir, const std::string& name, long n) {
    std::string path = dir.file(name);
    EXPECT_TRUE(dbf::DbServer::create(path, {{"ADRESSNR", 'C', 6, 0},
                                             {"NNAME", 'C', 30, 0},
                                             {"VNAME", 'C', 20, 0},
                                             {"PLZ", 'C', 5, 0},
                                             {"GEBDAT", 'D', 8, 0},
                                             {"BETRAG", 'N', 12, 2},
                                             {"ANZAHL", 'N', 6, 0}}));
    static const char* const kNames[] = {"Müller",   "Schmidt", "Schön",   "von Berg",
                                         "Üztürk",   "Weber",   "straßer", "Meyer",
                                         "Hoffmann", "Krüger",  "Bauer",   "Zimmermann"};
    static const char* const kFirst[] = {"Hans",  "Anna", "Jörg",   "Klaus", "Sabine",
                                         "petra", "Uwe",  "Birgit", "René",  "Ute"};
    const rt::Date base = rt::Date::fromYmd(1940, 1, 1);
    dbf::DbServer s;
    EXPECT_TRUE(s.open(path, false));
    for (long i = 1; i <= n; ++i) {
        s.append();
        s.fieldPut(1, rt::Value(digits((i * 7) % (n / 2 + 1), 6)));
        std::string nname = kNames[(i * 7) % 12];
        if (i % 5 != 0) nname += " " + digits((i * 7919) % n, 7);
        s.fieldPut(2, rt::Value(nname));
        s.fieldPut(3, rt::Value(kFirst[(i * 3) % 10]));
        if (i % 23 != 0) s.fieldPut(4, rt::Value(digits(10000 + (i * 7919) % 89999, 5)));
        if (i % 17 != 0) s.fieldPut(5, rt::Value(base + (i * 5347) % 25000));
        if (i % 19 != 0) {
            const long cents = i % 13 == 0 ? 0 : (i * 7727) % 200001 - 100000;
            s.fieldPut(6, rt::Value(static_cast<double>(cents) / 100.0));
        }
        s.fieldPut(7, rt::Value(static_cast<double>((i * 31) % 10000 - (i % 3 == 2 ? 5000 : 0))));
        if (i % 50 == 0) s.deleteRecord();
    }
    EXPECT_TRUE(s.close());
    return path;
}

struct Build {
    const char* file;
    const char* key;
    bool unique;
};

// The fast paths over the raw bytes (texts, Upper, a date, DToS, numbers, Val) and the
// evaluator (Str, Left), a unique index.
const Build kBuilds[] = {
    {"name", "Upper(NNAME)+Upper(VNAME)", false},
    {"nr", "ADRESSNR", false},
    {"geb", "GEBDAT", false},
    {"betrag", "BETRAG", false},
    {"anzahl", "ANZAHL", false},
    {"plzgeb", "PLZ+DToS(GEBDAT)", false},
    {"plzval", "Val(PLZ)", false},
    {"nname_u", "NNAME", true},
    {"evaluated", "Str(BETRAG,10,2)+Left(VNAME,3)", false},
};

// Appended step by step: GCC 12 at -O1 misreads the chained operator+ as out of bounds.
std::string ntxFile(const char* prefix, const char* name) {
    std::string file = prefix;
    file += name;
    file += ".ntx";
    return file;
}

// Builds every index of kBuilds over the table, then packs a copy of it with all of them open
// and one of them marked descending in its header as another program marks it (the pack
// rebuilds each and keeps the mark). Returns the files: name.ntx … and packed_name.ntx ….
std::vector<std::string> buildAll(const TempDir& dir, long n) {
    dbf::dbSettings().hideDeleted = false;
    std::vector<std::string> files;
    dbf::DbServer s;
    auto buildEach = [&](const std::string& table, const char* prefix) {
        EXPECT_TRUE(s.open(table, false));
        for (const Build& b : kBuilds) {
            const std::string file = ntxFile(prefix, b.file);
            EXPECT_TRUE(s.createIndex(dir.file(file), b.key, {}, b.unique)) << b.key;
            files.push_back(file);
        }
        EXPECT_TRUE(s.close());
    };
    buildEach(customerTable(dir, "kunden.dbf", n), "");
    const std::string packed = customerTable(dir, "gepackt.dbf", n);
    buildEach(packed, "packed_");
    {
        std::vector<std::uint8_t> bytes = storetest::readBytes(dir.file("packed_name.ntx"));
        bytes[dbf::kNtxHdrDescending] = 1;
        storetest::writeBytes(dir.file("packed_name.ntx"), bytes);
    }
    EXPECT_TRUE(s.open(packed, false));
    for (const Build& b : kBuilds) {
        EXPECT_TRUE(s.setIndex(dir.file(ntxFile("packed_", b.file))));
    }
    EXPECT_TRUE(s.pack());
    EXPECT_TRUE(s.close());
    return files;
}

std::string fixturePath(const std::string& name) {
    std::string path = TARVIK_FIXTURES_DIR;
    path += "/ntxbuild/";
    path += name;
    return path;
}

// 64-bit FNV-1a over the file's bytes.
std::uint64_t hashOf(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 14695981039346656037ULL;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ULL;
    }
    return h;
}

// The roads of a build: every key in memory, or the keys sorted in runs that wait in a work file
// (the memory a build may take set so low that there are some ten runs), which is gone after.
struct Road {
    const char* what;
    std::uint64_t memory;  // dbSettings().indexBuildMemory
};

std::vector<std::string> buildAllOn(const Road& road, long n, const TempDir& dir) {
    dbf::dbSettings().indexBuildMemory = road.memory;
    std::vector<std::string> files = buildAll(dir, n);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.ends_with(".runs") || name.ends_with(".tmp")) << name << " was left";
    }
    return files;
}

class NtxBuildBytes : public ::testing::Test {
protected:
    servertest::Settings settings_;
    servertest::Handler handler_;
};

// 300 records: a tree of three levels written in one block, the sort of a small batch.
TEST_F(NtxBuildBytes, SmallBuildsWriteTheFixtureFiles) {
    for (const Road& road : {Road{"keys in memory", 0}, Road{"keys in runs", 3000}}) {
        SCOPED_TRACE(road.what);
        TempDir dir("ntxbuild");
        for (const std::string& file : buildAllOn(road, 300, dir)) {
            SCOPED_TRACE(file);
            const std::vector<std::uint8_t> built = storetest::readBytes(dir.file(file));
            const std::vector<std::uint8_t> kept = storetest::readBytes(fixturePath(file));
            ASSERT_EQ(built.size(), kept.size());
            EXPECT_TRUE(built == kept);
        }
    }
    EXPECT_TRUE(handler_.seen.empty());
}

// 100,000 records: batches sorted on several threads, pages written while the next are filled.
TEST_F(NtxBuildBytes, LargeBuildsWriteTheSameFilesAsBefore) {
    struct Kept {
        const char* file;
        std::size_t size;
        std::uint64_t hash;
    };
    const Kept kept[] = {
        {"name.ntx", 6405120, 0x686bd899da9c6b8eULL},
        {"nr.ntx", 1654784, 0xc3c4cc1acd968bc2ULL},
        {"geb.ntx", 1899520, 0x4c91e0dfd51ab0a3ULL},
        {"betrag.ntx", 2331648, 0x1e49cf9b58549ac3ULL},
        {"anzahl.ntx", 1654784, 0xdd015e463f2a881cULL},
        {"plzgeb.ntx", 2442240, 0x0951b5d68feec9fbULL},
        {"plzval.ntx", 3203072, 0x47116961d49acdeaULL},
        {"nname_u.ntx", 3418112, 0x8194832a16bbadccULL},
        {"evaluated.ntx", 2442240, 0x75336a32d0bd486dULL},
        {"packed_name.ntx", 6276096, 0x6f6fa2448673d816ULL},
        {"packed_nr.ntx", 1620992, 0x1fe34a042a3d2536ULL},
        {"packed_geb.ntx", 1860608, 0xff925eeb9a87aa45ULL},
        {"packed_betrag.ntx", 2284544, 0x7e763545a5f9bafbULL},
        {"packed_anzahl.ntx", 1620992, 0xc530d0a3ec970c64ULL},
        {"packed_plzgeb.ntx", 2394112, 0xef7a6f7f9ff34ec2ULL},
        {"packed_plzval.ntx", 3138560, 0xd3170b6723fc5102ULL},
        {"packed_nname_u.ntx", 3418112, 0x7203c1e5e072ecb5ULL},
        {"packed_evaluated.ntx", 2394112, 0x95eaebc5049a8dddULL},
    };
    for (const Road& road : {Road{"keys in memory", 0}, Road{"keys in runs", 1000000}}) {
        SCOPED_TRACE(road.what);
        TempDir dir("ntxbuild");
        const std::vector<std::string> files = buildAllOn(road, 100000, dir);
        ASSERT_EQ(files.size(), std::size(kept));
        for (std::size_t i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(files[i]);
            const std::vector<std::uint8_t> built = storetest::readBytes(dir.file(files[i]));
            EXPECT_EQ(files[i], kept[i].file);
            EXPECT_EQ(built.size(), kept[i].size);
            EXPECT_EQ(hashOf(built), kept[i].hash);
        }
    }
    EXPECT_TRUE(handler_.seen.empty());
}

}  // namespace
