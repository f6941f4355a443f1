// The start-up check of the utility library: every function the program imports is there in
// the library it was loaded with; a damaged library (one export missing) is refused with a
// message that names what is missing.

#include "main/shell/skarnimports.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/gui/modalscript.h"

namespace {

// Checks the import list and the two functions that work on it: one returns the names a lookup
// cannot resolve, the other turns them into an error box and a false result. The lookup is passed
// in, so the same check runs against the loaded library, a damaged one opened by hand, or a
// function that withholds names. A modal script answers the box and records what it showed.
TEST(SkarnImports, AreTheTwentyFourExportsButDeleteAllFiles) {
    const std::set<std::string> names(shell::skarnImports().begin(), shell::skarnImports().end());
    EXPECT_EQ(names.size(), 24u);
    EXPECT_EQ(shell::skarnImports().size(), 24u);
    EXPECT_EQ(names.count("DeleteAllFiles"), 0u);
    for (const char* used : {"SizeOfAllFiles", "SizeOfFiles", "IsDirectoryExist",
                             "IsDriveWriteable", "GetDiskLabel", "Psz2Psz"})
        EXPECT_EQ(names.count(used), 1u) << used;
}

TEST(SkarnImports, TheLoadedLibraryHasThemAll) {
    gui::test::ModalScript script;  // no box
    EXPECT_TRUE(shell::missingSkarnImports(shell::loadedLibraryLookup()).empty());
    EXPECT_TRUE(shell::checkSkarnImports(shell::loadedLibraryLookup()));
}

TEST(SkarnImports, ADamagedLibraryIsRefusedWithTheMissingFunctionNamed) {
    // RTLD_LOCAL keeps this library's symbols out of the global scope, which the RTLD_DEFAULT
    // lookup further down searches.
    void* damaged = ::dlopen(TARVIK_DAMAGED_SKARN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(damaged, nullptr) << ::dlerror();
    const shell::SymbolLookup lookup = [damaged](const char* name) {
        return ::dlsym(damaged, name);
    };
    EXPECT_EQ(shell::missingSkarnImports(lookup), std::vector<std::string>{"GetDiskLabel"});

    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "\"GetDiskLabel\"");
    EXPECT_FALSE(shell::checkSkarnImports(lookup));
    // Stops the test here unless exactly one box was shown, since the lines below index the first
    // entry.
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].boxKind, gui::BoxKind::Error);
    EXPECT_EQ(script.shown()[0].title, "Tarvik");
    EXPECT_EQ(script.shown()[0].text,
              "Tarvik kann nicht gestartet werden.\r\n"
              "Der Programmbibliothek libskarn.so fehlt die Funktion \"GetDiskLabel\".\r\n"
              "Bitte installieren Sie das Programm neu.");
    ::dlclose(damaged);

    // Several missing ones are all named.
    script.expectBox(gui::BoxAnswer::Ok,
                     "fehlen die Funktionen \"SizeOfOpenFile\", "
                     "\"AllFilesExistsInArray\" und \"Psz2Psz\".");
    // No damaged library is needed here, as a null from the lookup counts as missing. The set
    // sorts \"Psz2Psz\" before \"SizeOfOpenFile\", yet the message names the latter first: its
    // order does not come from this set.
    const std::set<std::string> gone = {"SizeOfOpenFile", "AllFilesExistsInArray", "Psz2Psz"};
    EXPECT_FALSE(shell::checkSkarnImports([&gone](const char* name) -> void* {
        return gone.count(name) != 0 ? nullptr : ::dlsym(RTLD_DEFAULT, name);
    }));
}

}  // namespace
