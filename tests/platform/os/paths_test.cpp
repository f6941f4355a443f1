// Stored paths made native: drive letters, joining, resolving names ignoring case.
#include "platform/os/paths.h"

#include "tests/platform/os/scratchfolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testsupport::ScratchFolder;

// Restores the drive mapping after a test.
class ScopedDriveRoot {
public:
    // setDriveRoot returns the folder mapped until now, so one call both installs the new mapping
    // and keeps the old one. The initialiser reads the parameter letter, not letter_, and so does
    // not depend on the order of the fields.
    ScopedDriveRoot(char letter, std::string folder)
        : letter_(letter), previous_(os::setDriveRoot(letter, std::move(folder))) {}
    // Runs however the test body is left, so later tests in the same process see the earlier
    // mapping again.
    ~ScopedDriveRoot() { os::setDriveRoot(letter_, previous_); }

private:
    char letter_;
    std::string previous_;
};

// With no folder mapped, a drive letter followed by a separator, or standing alone, becomes the
// root, whereas C:x.ini loses its drive and stays relative.
TEST(NativePath, MapsStoredPaths) {
    struct Case {
        const char* stored;
        const char* native;
    } cases[] = {
        {"C:\\Daten\\Kunden.dbf", "/Daten/Kunden.dbf"},
        {"c:\\daten\\", "/daten/"},
        {"C:", "/"},
        {"C:x.ini", "x.ini"},
        {"Texte\\Kunden\\", "Texte/Kunden/"},
        {"Memo.ini", "Memo.ini"},
        {"/home/a/b.ini", "/home/a/b.ini"},
        {"\\\\server\\share\\x", "//server/share/x"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(os::nativePath(c.stored), c.native) << c.stored;
        // A native path must pass through unchanged, so converting twice gives the same as
        // converting once.
        EXPECT_EQ(os::nativePath(os::nativePath(c.stored)), c.native) << "twice: " << c.stored;
    }
}

TEST(NativePath, DriveLetterMapsToItsFolder) {
    ScopedDriveRoot mapping('c', "/srv/tarvik");
    EXPECT_EQ(os::nativePath("C:\\Daten\\x.dbf"), "/srv/tarvik/Daten/x.dbf");
    EXPECT_EQ(os::nativePath("c:"), "/srv/tarvik");
    // With a mapped folder, a name right after the colon lands in that folder; without one it
    // stays relative, as in the table above.
    EXPECT_EQ(os::nativePath("C:x"), "/srv/tarvik/x");
    EXPECT_EQ(os::nativePath("D:\\x"), "/x");
    // A relative folder would make the mapping depend on the current folder: refused.
    os::setDriveRoot('C', "relative");
    // The refused call leaves the earlier mapping in force.
    EXPECT_EQ(os::nativePath("C:\\x"), "/srv/tarvik/x");
}

// The result is native as well as joined: drive letters and backslashes go. Surplus separators at
// the joint collapse, as in /data// plus x.ntx, but an empty folder adds none, so x.txt stays
// relative, and an empty name keeps the folder's trailing one.
TEST(JoinPath, PutsExactlyOneSeparatorAtTheJoint) {
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    } cases[] = {
        {"/data", "x.dbf", "/data/x.dbf"},
        {"/data/", "x.dbf", "/data/x.dbf"},
        {"C:/Daten/", "/x.dbf", "/Daten/x.dbf"},
        {"C:\\Daten\\", "\\x", "/Daten/x"},
        {"/prog/", "Texte\\Kunden\\", "/prog/Texte/Kunden/"},
        {"", "x.txt", "x.txt"},
        {"/data/", "", "/data/"},
        {"/", "x", "/x"},
        {"Daten", "x.dbf", "Daten/x.dbf"},
        {"Daten/", "x.dbf", "Daten/x.dbf"},
        {"Daten\\", "x.dbf", "Daten/x.dbf"},
        {"/data//", "x.ntx", "/data/x.ntx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(os::joinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
    }
}

TEST(ResolvePath, FindsNamesIgnoringCaseComponentByComponent) {
    ScratchFolder dir;
    std::filesystem::create_directories(dir / "Texte/Kunden");
    os::testing::writeBytes(dir / "Texte/Kunden/Brief.RTF", "x");
    os::testing::writeBytes(dir / "TARVIK.INI", "x");
    os::testing::writeBytes(dir / "Größe.txt", "x");

    EXPECT_EQ(os::resolvePath(dir / "Tarvik.ini"), dir / "TARVIK.INI");
    EXPECT_EQ(os::resolvePath(dir / "texte\\KUNDEN\\brief.rtf"), dir / "Texte/Kunden/Brief.RTF");
    EXPECT_EQ(os::resolvePath(dir / "GRÖSSE.txt"), dir / "GRÖSSE.txt") << "ß has no capital";
    EXPECT_EQ(os::resolvePath(dir / "GRÖßE.TXT"), dir / "Größe.txt");
    // Missing parts keep the case the caller gives; the existing folder is still resolved.
    EXPECT_EQ(os::resolvePath(dir / "TEXTE/Neu/Datei.TXT"), dir / "Texte/Neu/Datei.TXT");
    EXPECT_EQ(os::resolvePath(dir / "texte/kunden/"), dir / "Texte/Kunden/");
}

TEST(ResolvePath, ExactNameWinsAndOtherwiseTheFirstInOrder) {
    ScratchFolder dir;
    os::testing::writeBytes(dir / "memo.ini", "a");
    os::testing::writeBytes(dir / "MEMO.INI", "b");
    os::testing::writeBytes(dir / "Memo.ini", "c");
    EXPECT_EQ(os::resolvePath(dir / "memo.ini"), dir / "memo.ini");
    // No file is spelled mEMO.ini, so byte order decides: E sorts before e, which puts MEMO.INI
    // ahead of Memo.ini and memo.ini.
    EXPECT_EQ(os::resolvePath(dir / "mEMO.ini"), dir / "MEMO.INI");
}

TEST(ResolvePath, RelativePathsStayRelative) {
    ScratchFolder dir;
    os::testing::writeBytes(dir / "Steuer.DBF", "x");
    os::testing::ScopedCurrentFolder cwd(dir.string());
    EXPECT_EQ(os::resolvePath("steuer.dbf"), "Steuer.DBF");
    EXPECT_EQ(os::resolvePath("neu.dbf"), "neu.dbf");
    // The scratch path may run through a link, which canonical() resolves before the comparison.
    EXPECT_EQ(os::currentFolder(), std::filesystem::canonical(dir.string()).string());
}

TEST(WindowsFolder, OverrideAndDefault) {
    ScratchFolder dir;
    std::string previous = os::setWindowsFolder(dir.string() + "/");
    EXPECT_EQ(os::windowsFolder(), dir.string());
    os::setWindowsFolder(previous);

    std::string config = dir / "config";
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because the setenv call below may invalidate the text getenv points to.
    std::string oldValue = old != nullptr ? old : "";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // Must be asked while the variable still points into the scratch folder; it is put back before
    // the checks.
    std::string defaultFolder = os::windowsFolder();
    if (old != nullptr) {
        ::setenv("XDG_CONFIG_HOME", oldValue.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_EQ(defaultFolder, config + "/tarvik");
    EXPECT_TRUE(std::filesystem::is_directory(defaultFolder)) << "created on first use";
}

}  // namespace
