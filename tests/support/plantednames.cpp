// The names the programs own in an office, planted, and the run of their acts over each.
#include "tests/support/plantednames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "framework/setasidenotice.h"
#include "platform/folder/folder.h"
#include "platform/folder/setaside.h"
#include "platform/gui/modalscript.h"
#include "tests/support/plantedentries.h"

namespace plantednames {

namespace {

// Far longer than any act here takes; a FIFO opened to wait would hold the act for ever.
constexpr unsigned kActAlarmSeconds = 120;

std::string hostName() {
    char host[64] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    return host;
}

std::optional<struct stat> entryAt(const fs::path& path) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) return std::nullopt;
    return entry;
}

// What the clerk is told stood at the name, by what stands there.
std::string standingOf(const struct stat& entry) {
    if (S_ISLNK(entry.st_mode)) return "eine symbolische Verknüpfung";
    if (S_ISDIR(entry.st_mode)) return "ein Ordner";
    if (S_ISREG(entry.st_mode)) return "ein zweiter Name einer anderen Datei";
    return "keine gewöhnliche Datei";
}

// Whether two entries are of one kind (a link, a second name, a FIFO, a socket, a folder).
bool sameKind(const struct stat& a, const struct stat& b) {
    return (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT) &&
           (!S_ISREG(a.st_mode) || (a.st_nlink > 1) == (b.st_nlink > 1));
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.insert(entry.path().filename().string());
    return names;
}

// The act of a row, with what is asked of it beyond the shared rows' checks.
void actOn(const OwnedName& owned, const fs::path& at, const ActDriver& driver) {
    const std::optional<struct stat> planted = entryAt(at);
    ASSERT_TRUE(planted) << "nothing planted at " << at;
    const fs::path aside = at.parent_path() / std::string(os::kSetAsideFolderName);
    const std::set<std::string> asideBefore = namesIn(aside);
    {
        gui::test::ModalScript script;
        if (owned.written) script.expectBox(gui::BoxAnswer::Ok, at.string());
        // An act within a start has the start's message; any other the program's.
        const bool tellHere = !os::setAsideIsHeard();
        if (tellHere) fw::tellSetAsideEntries();
        ::alarm(kActAlarmSeconds);
        driver.drive();
        ::alarm(0);
        if (tellHere) fw::stopTellingSetAsideEntries();
        if (owned.written && !script.shown().empty()) {
            const gui::ShownModal& box = script.shown().front();
            EXPECT_EQ(box.title, fw::kSetAsideTitle);
            std::string text = box.text;
            for (const std::string& item : box.items) text += "\n" + item;
            EXPECT_NE(text.find(standingOf(*planted)), std::string::npos) << text;
        }
    }
    std::vector<std::string> added;
    for (const std::string& name : namesIn(aside))
        if (asideBefore.count(name) == 0) added.push_back(name);
    const std::optional<struct stat> now = entryAt(at);
    if (!owned.written) {
        EXPECT_TRUE(added.empty()) << "a name the program only reads is left as it is";
        return;
    }
    // The name holds what the program wrote (or, for a work folder, nothing), and what was
    // planted lies in the set-aside folder.
    EXPECT_TRUE(!now || (S_ISREG(now->st_mode) && now->st_nlink == 1))
        << "the planted entry still stands at the name";
    ASSERT_EQ(added.size(), 1u) << "one entry set aside in " << aside;
    const std::optional<struct stat> moved = entryAt(aside / added.front());
    EXPECT_TRUE(moved && sameKind(*moved, *planted)) << added.front();
}

}  // namespace

const std::vector<OwnedName>& ownedNames() {
    static const std::vector<OwnedName> names = [] {
        const std::string workFolder = ".memoneu-" + hostName() + "-" + std::to_string(::getpid());
        return std::vector<OwnedName>{
            {Program::Main, Act::MainStart, "Tarvik.hlp"},
            {Program::Main, Act::MainStart, "Tarvik_up.hlp"},
            {Program::Main, Act::FileDocument, "DokVW.num"},
            {Program::Main, Act::ShippedTemplates, "Texte/Kunden/Terminbestaetigung.rtf"},
            {Program::Main, Act::ShippedTemplates, "TextVor.num"},
            {Program::Main, Act::Letter, "Texte/Brief1.rtf"},
            {Program::Main, Act::BrokerSerialLetters, "Uber1.txt"},
            {Program::Main, Act::InsurerLetters, "Uber.txt"},
            {Program::Main, Act::CustomerMailList, "EMail1.txt"},
            {Program::Main, Act::WorkingList, "GesTemp.dbf"},
            {Program::Main, Act::MemoRun, workFolder},
            {Program::Main, Act::MemoRun, "Memo.dbf"},
            {Program::Main, Act::MemoRun, "Memo.ntx"},
            {Program::Main, Act::MemoRun, "Memo2.ntx"},
            {Program::Main, Act::MemoRun, "Memo3.ntx"},
            // The error log is named after the moment of the error: the road's clock stands at
            // 17 March, 8:15.
            {Program::Main, Act::ErrorLog, "03170815.E00"},
            {Program::Main, Act::ProgramLog, "Tarvik.log"},
            {Program::Main, Act::ErrorReportHeader, "TarvikE.ECF", false},
            {Program::Commission, Act::CommissionStart, "Selvane.hlp"},
            {Program::Commission, Act::CommissionStart, "Selvup.hlp"},
            {Program::Commission, Act::SettlementPrint, "Prov/AnschreibenAbrechnung.txt"},
        };
    }();
    return names;
}

void driveEveryName(Program program, const fs::path& programFolder,
                    const std::map<Act, ActDriver>& drivers) {
    const fs::path outsideFolder =
        programFolder.parent_path() / ("draussen-" + programFolder.filename().string());
    {
        const testsupport::Outside outside(outsideFolder);
        for (const OwnedName& owned : ownedNames()) {
            if (owned.program != program) continue;
            const auto driver = drivers.find(owned.act);
            if (driver == drivers.end()) {
                ADD_FAILURE() << "no act drives " << owned.relative;
                continue;
            }
            const fs::path at = programFolder / owned.relative;
            fs::create_directories(at.parent_path());
            testsupport::PlantedRow row;
            row.what = owned.relative;
            row.name = [at] { return fs::path(at); };
            row.act = [&owned, at, &driver] { actOn(owned, at, driver->second); };
            row.mayStay = !owned.written;
            const std::function<void()> prepare =
                driver->second.prepare ? driver->second.prepare : [] {};
            testsupport::runPlantedRows({row}, prepare, outside);
            std::error_code ec;
            fs::remove_all(at, ec);
        }
    }
    std::error_code ec;
    fs::remove_all(outsideFolder, ec);
}

}  // namespace plantednames
