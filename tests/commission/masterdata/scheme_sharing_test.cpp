// The commission scheme saved on one workstation while another opens it, and a save killed in
// the middle: two processes on one data folder. The opener never meets an error or a scheme
// that is half old, half new or missing an index; what a killed save left behind is gone after
// the next open, and the scheme is then the old one or the new one, every row found by its key.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commission/masterdata/schemerules.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/grid/arrayserver.h"
#include "platform/runtime/strings.h"
#include "schemetest.h"
#include "tests/support/schemesaves.h"

namespace {

namespace stdfs = std::filesystem;

// The keys of the scheme in key order, after checking that the key index lists every record
// and that a seek of each key finds its record; empty with `whole` false when it does not.
std::vector<std::string> schemeSharingKeys(dbf::DbServer& scheme, bool& whole) {
    whole = true;
    scheme.setOrder(3);
    std::vector<std::pair<std::string, std::uint32_t>> listed;
    for (scheme.goTop(); !scheme.eof(); scheme.skip(1))
        listed.emplace_back(rt::trim(scheme.fieldGet("Schluessel").asString()), scheme.recNo());
    if (listed.size() != scheme.lastRec()) whole = false;
    std::vector<std::string> keys;
    for (const auto& [key, recno] : listed) {
        keys.push_back(key);
        for (int order = 1; order <= 3; ++order) {
            scheme.setOrder(order);
            const char* field = order == 1 ? "Gesell" : order == 2 ? "Verssparte" : "Schluessel";
            scheme.goTo(recno);
            const rt::Value value = scheme.fieldGet(field);
            scheme.setOrder(order);
            if (!scheme.seek(value)) whole = false;
        }
        scheme.setOrder(3);
        if (!scheme.seek(rt::Value(key)) || scheme.recNo() != recno) whole = false;
    }
    return keys;
}

// Hands every call on to the real file system, and ends the process without a word at the
// first rename the predicate picks, as a power cut or a killed program would end it.
class SchemeSharingKiller final : public dbf::FileSystem {
public:
    explicit SchemeSharingKiller(std::function<bool(const std::string& to)> killAt)
        : killAt_(std::move(killAt)) {}
    std::unique_ptr<dbf::File> open(const std::string& path, dbf::OpenMode mode) override {
        return real().open(path, mode);
    }
    bool exists(const std::string& path) override { return real().exists(path); }
    void remove(const std::string& path) override { real().remove(path); }
    void rename(const std::string& from, const std::string& to) override {
        if (killAt_(to)) ::kill(::getpid(), SIGKILL);
        real().rename(from, to);
    }
    void syncFolder(const std::string& folder) override { real().syncFolder(folder); }
    std::string resolve(const std::string& path) override { return real().resolve(path); }

private:
    static dbf::FileSystem& real() { return dbf::realFileSystem(); }
    std::function<bool(const std::string&)> killAt_;
};

bool schemeSharingEndsWith(const std::string& text, const std::string& end) {
    return rt::upper(text).ends_with(rt::upper(end));
}

class SchemeSharing : public schemetest::SchemeTest {
protected:
    std::unique_ptr<grid::ArrayServer> rowSet(const std::string& insurer, int count) {
        prov::SchemeRows values;
        for (int n = 1; n <= count; ++n) {
            const std::string risk = std::to_string(n);
            std::vector<rt::Value> r = {rt::Value(insurer), rt::Value("Kfz"), rt::Value(risk),
                                        rt::Value("")};
            for (int p = 0; p < 10; ++p) r.emplace_back(double(p));
            r.emplace_back(prov::schemeKey(insurer, "Kfz", risk));
            values.push_back(r);
        }
        return std::make_unique<grid::ArrayServer>(prov::schemeFields(), values);
    }

    static std::vector<std::string> keysOf(const std::string& insurer, int count) {
        std::vector<std::string> keys;
        for (int n = 1; n <= count; ++n)
            keys.push_back(rt::upper(insurer) + "KFZ" + std::to_string(n));
        return keys;
    }

    void saveScheme(grid::ArrayServer& rows) { testsupport::saveSchemeUntilFree(data(), rows); }

    // The names in the data folder that are no table, memo or index of the program: work files
    // and change markers.
    std::set<std::string> strayFiles() const {
        std::set<std::string> names;
        for (const auto& entry : stdfs::directory_iterator(data())) {
            const std::string name = entry.path().filename().string();
            if (std::count(name.begin(), name.end(), '.') > 1 ||
                schemeSharingEndsWith(name, ".dbj") || schemeSharingEndsWith(name, ".tmp"))
                names.insert(name);
        }
        return names;
    }
};

// Another program opens the scheme as the scheme window does, again and again, while this one
// saves it twenty times: every open succeeds without an error and finds one whole scheme (the
// old one or one of the saved ones) with indexes that list and find every row; the last save
// is what stays.
TEST_F(SchemeSharing, ASaveWhileAnotherProgramOpensTheSchemeRaisesNoErrorAndLosesNothing) {
    auto old = rowSet("Alt", 4);
    saveScheme(*old);
    auto three = rowSet("Neu", 3);
    auto five = rowSet("Anders", 5);
    const std::vector<std::vector<std::string>> wholeSchemes{keysOf("Alt", 4), keysOf("Neu", 3),
                                                             keysOf("Anders", 5)};
    testsupport::readWhileSavingScheme(
        program(), data(),
        [&] {
            dbf::DbServer scheme;
            if (!prov::openSchemeTable(scheme, data(), false)) return 2;
            bool whole = false;
            const std::vector<std::string> keys = schemeSharingKeys(scheme, whole);
            scheme.close();
            if (!whole) return 3;
            if (std::find(wholeSchemes.begin(), wholeSchemes.end(), keys) == wholeSchemes.end())
                return 4;
            return 0;
        },
        {three.get(), five.get()}, 20,
        "2: an open failed, 3: an index missed a row, 4: a mixed scheme");

    dbf::DbServer scheme;
    ASSERT_TRUE(prov::openSchemeTable(scheme, data(), false));
    bool whole = false;
    EXPECT_EQ(schemeSharingKeys(scheme, whole), keysOf("Anders", 5));
    EXPECT_TRUE(whole);
    scheme.close();
    EXPECT_EQ(strayFiles(), std::set<std::string>{});
}

// A save killed before the scheme's rename leaves the old scheme, one killed after it (before
// its indexes followed) the new one; both leave their work files, which the next open of the
// scheme removes while it repairs the indexes.
TEST_F(SchemeSharing, AKilledSaveLeavesTheOldSchemeOrTheNewOneAndTheNextOpenClearsItsFiles) {
    struct Case {
        const char* killedBefore;
        std::function<bool(const std::string&)> killAt;
        bool newScheme;
    };
    const std::vector<Case> cases{
        {"the table's rename",
         [](const std::string& to) { return schemeSharingEndsWith(to, "TabSchem.dbf"); }, false},
        {"the first index's rename",
         [](const std::string& to) { return schemeSharingEndsWith(to, ".ntx"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killedBefore);
        auto old = rowSet("Alt", 4);
        saveScheme(*old);
        auto fresh = rowSet("Neu", 3);
        const pid_t saver = ::fork();
        ASSERT_NE(saver, -1);
        if (saver == 0) {
            SchemeSharingKiller killer(c.killAt);
            dbf::dbSettings().fileSystem = &killer;
            prov::saveSchemeTable(data(), *fresh);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_NE(strayFiles(), std::set<std::string>{});

        dbf::DbServer scheme;
        ASSERT_TRUE(prov::openSchemeTable(scheme, data(), false));
        bool whole = false;
        EXPECT_EQ(schemeSharingKeys(scheme, whole),
                  c.newScheme ? keysOf("Neu", 3) : keysOf("Alt", 4));
        EXPECT_TRUE(whole);
        scheme.close();
        EXPECT_EQ(strayFiles(), std::set<std::string>{});
    }
}

}  // namespace
