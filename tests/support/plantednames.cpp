// The names the programs own in an office, planted, and the run of their acts over each.
#include "tests/support/plantednames.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "framework/setasidenotice.h"
#include "platform/folder/folder.h"
#include "platform/folder/setaside.h"
#include "platform/gui/modalscript.h"

namespace plantednames {

namespace {

// Far longer than any act here takes; a FIFO opened to wait would hold the act for ever.
constexpr unsigned kActAlarmSeconds = 120;

std::string hostName() {
    char host[64] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    return host;
}

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A socket at path, left behind by a server that is gone: bound from inside its folder, since a
// socket's path is short.
void socketAt(const fs::path& path) {
    const fs::path working = fs::current_path();
    fs::current_path(path.parent_path());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    struct sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string name = path.filename().string();
    ASSERT_LT(name.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const struct sockaddr*>(&address), sizeof address), 0)
        << std::strerror(errno);
    ::close(fd);
    fs::current_path(working);
}

// Whether the entry is of the kind planted.
bool isOfKind(const struct stat& entry, Kind kind) {
    switch (kind) {
        case Kind::LinkToFile:
        case Kind::LinkToFolder:
            return S_ISLNK(entry.st_mode);
        case Kind::SecondName:
            return S_ISREG(entry.st_mode) && entry.st_nlink > 1;
        case Kind::Fifo:
            return S_ISFIFO(entry.st_mode);
        case Kind::Socket:
            return S_ISSOCK(entry.st_mode);
        case Kind::Folder:
            return S_ISDIR(entry.st_mode);
    }
    return false;
}

std::optional<struct stat> entryAt(const fs::path& path) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) return std::nullopt;
    return entry;
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.insert(entry.path().filename().string());
    return names;
}

// The set-aside entries that came with the act.
std::vector<std::string> newIn(const fs::path& folder, const std::set<std::string>& before) {
    std::vector<std::string> added;
    for (const std::string& name : namesIn(folder))
        if (before.count(name) == 0) added.push_back(name);
    return added;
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

const std::vector<Planting>& plantings() {
    static const std::vector<Planting> kinds = {
        {Kind::LinkToFile, "a link to an outside file", "eine symbolische Verknüpfung"},
        {Kind::LinkToFolder, "a link to an outside folder", "eine symbolische Verknüpfung"},
        {Kind::SecondName, "a second name of an outside file",
         "ein zweiter Name einer anderen Datei"},
        {Kind::Fifo, "a FIFO", "keine gewöhnliche Datei"},
        {Kind::Socket, "a socket", "keine gewöhnliche Datei"},
        {Kind::Folder, "a folder", "ein Ordner"},
    };
    return kinds;
}

Outside::Outside(const fs::path& programFolder)
    : path_(programFolder.parent_path() / ("draussen-" + programFolder.filename().string())) {
    fs::remove_all(path_);
    writeText(file(), "fremd\r\n");
    writeText(folder() / "inhalt.txt", "inhalt\r\n");
    writeText(secondNamed(), "zweiter Name\r\n");
}

Outside::~Outside() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::map<std::string, std::string> Outside::contents() const {
    std::map<std::string, std::string> seen;
    for (const auto& entry : fs::recursive_directory_iterator(path_)) {
        const std::string relative = fs::relative(entry.path(), path_).string();
        seen[relative] = entry.is_directory() ? std::string("<Ordner>") : bytesOf(entry.path());
    }
    return seen;
}

void plant(Kind kind, const fs::path& path, const Outside& outside) {
    fs::remove_all(path);
    fs::create_directories(path.parent_path());
    switch (kind) {
        case Kind::LinkToFile:
            fs::create_symlink(outside.file(), path);
            break;
        case Kind::LinkToFolder:
            fs::create_directory_symlink(outside.folder(), path);
            break;
        case Kind::SecondName:
            fs::create_hard_link(outside.secondNamed(), path);
            break;
        case Kind::Fifo:
            EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
            break;
        case Kind::Socket:
            socketAt(path);
            break;
        case Kind::Folder:
            writeText(path / "drin.txt", "im Ordner\r\n");
            break;
    }
}

void driveEveryName(Program program, const fs::path& programFolder,
                    const std::map<Act, ActDriver>& drivers) {
    const Outside outside(programFolder);
    const std::map<std::string, std::string> untouched = outside.contents();
    for (const OwnedName& owned : ownedNames()) {
        if (owned.program != program) continue;
        const auto driver = drivers.find(owned.act);
        if (driver == drivers.end()) {
            ADD_FAILURE() << "no act drives " << owned.relative;
            continue;
        }
        for (const Planting& planting : plantings()) {
            SCOPED_TRACE(owned.relative + ", planted as " + planting.label);
            if (driver->second.prepare) driver->second.prepare();
            const fs::path at = programFolder / owned.relative;
            plant(planting.kind, at, outside);
            const fs::path aside = at.parent_path() / std::string(os::kSetAsideFolderName);
            const std::set<std::string> asideBefore = namesIn(aside);
            {
                gui::test::ModalScript script;
                if (owned.written) script.expectBox(gui::BoxAnswer::Ok, at.string());
                // An act within a start has the start's message; any other the program's.
                const bool tellHere = !os::setAsideIsHeard();
                if (tellHere) fw::tellSetAsideEntries();
                ::alarm(kActAlarmSeconds);
                driver->second.drive();
                ::alarm(0);
                if (tellHere) fw::stopTellingSetAsideEntries();
                if (owned.written && !script.shown().empty()) {
                    const gui::ShownModal& box = script.shown().front();
                    EXPECT_EQ(box.title, fw::kSetAsideTitle);
                    std::string text = box.text;
                    for (const std::string& item : box.items) text += "\n" + item;
                    EXPECT_NE(text.find(planting.standing), std::string::npos) << text;
                }
            }
            EXPECT_EQ(outside.contents(), untouched) << "something outside the office changed";
            const std::optional<struct stat> now = entryAt(at);
            const std::vector<std::string> added = newIn(aside, asideBefore);
            if (owned.written) {
                // The name holds what the program wrote (or, for a work folder, nothing), and
                // what was planted lies in the set-aside folder.
                EXPECT_TRUE(!now || (S_ISREG(now->st_mode) && now->st_nlink == 1))
                    << "the planted entry still stands at the name";
                ASSERT_EQ(added.size(), 1u) << "one entry set aside in " << aside;
                const std::optional<struct stat> moved = entryAt(aside / added.front());
                EXPECT_TRUE(moved && isOfKind(*moved, planting.kind)) << added.front();
            } else {
                EXPECT_TRUE(now && isOfKind(*now, planting.kind)) << "a read name is left";
                EXPECT_TRUE(added.empty());
            }
        }
        fs::remove_all(programFolder / owned.relative);
    }
}

}  // namespace plantednames
