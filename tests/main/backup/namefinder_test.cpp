// The restore's lookups of the places its registers name: a path as the disk spells it (the
// exact name before names alike ignoring case, of those the first in sorted order), and the first
// link on the way there, the document's own name included.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/backup/namefinder.h"
#include "platform/folder/heldfolders.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

// Each entry a file with that relative path; one ending in "/" a folder; "name -> target" a
// symbolic link to target (relative to the folder).
void makeEntries(const fs::path& folder, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        const std::size_t arrow = entry.find(" -> ");
        if (arrow != std::string::npos) {
            const fs::path at = folder / entry.substr(0, arrow);
            fs::create_directories(at.parent_path());
            fs::create_symlink(folder / entry.substr(arrow + 4), at);
        } else if (entry.ends_with("/")) {
            fs::create_directories(folder / entry);
        } else {
            fs::create_directories((folder / entry).parent_path());
            std::ofstream(folder / entry) << entry;
        }
    }
}

TEST(NameFinder, FindsThePathAsTheDiskSpellsIt) {
    struct Case {
        const char* what;
        std::vector<std::string> entries;
        std::string asked;
        std::string found;
    };
    const Case cases[] = {
        {"the exact name among names alike",
         {"Brief.rtf", "brief.rtf", "BRIEF.RTF"},
         "brief.rtf",
         "brief.rtf"},
        {"of names alike the first in sorted order, whichever comes last",
         {"brief.rtf", "BRIEF.rtf", "Brief.rtf"},
         "bRiEf.RtF",
         "BRIEF.rtf"},
        {"a folder on the way in another case",
         {"Akten/Brief.rtf"},
         "AKTEN/Brief.rtf",
         "Akten/Brief.rtf"},
        {"from the first part that is missing on, the parts as given",
         {"Akten/"},
         "akten/Neu/BRIEF.rtf",
         "Akten/Neu/BRIEF.rtf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchFolder dir("namefinder");
        makeEntries(dir.path(), c.entries);
        schema::detail::NameFinder finder;
        EXPECT_EQ(finder.found((dir.path() / c.asked).string()), (dir.path() / c.found).string());
    }
}

TEST(NameFinder, SeesTheFirstLinkOnTheWayTheDocumentItselfIncluded) {
    struct Case {
        const char* what;
        std::vector<std::string> entries;
        std::string document;
        std::optional<std::string> link;
    };
    const Case cases[] = {
        {"no link", {"Akten/Brief.rtf"}, "Akten/Brief.rtf", std::nullopt},
        {"the document itself a link",
         {"Akten/Echt.rtf", "Akten/Brief.rtf -> Akten/Echt.rtf"},
         "Akten/Brief.rtf",
         "Akten/Brief.rtf"},
        {"a folder on the way a link",
         {"Echt/Brief.rtf", "Akten -> Echt"},
         "Akten/Brief.rtf",
         "Akten"},
        {"a document still missing behind a link",
         {"Echt/", "Akten -> Echt"},
         "Akten/Neu.rtf",
         "Akten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchFolder dir("namefinder");
        makeEntries(dir.path(), c.entries);
        schema::detail::NameFinder finder;
        const std::optional<std::string> link =
            finder.linkOnTheWay((dir.path() / c.document).string());
        EXPECT_EQ(link, c.link ? std::optional((dir.path() / *c.link).string()) : std::nullopt);
    }
}

// The office's folders are listed as held, a folder below them only without a link on the way:
// a "Prov" exchanged for a link after the start, or a link below the office, never lists the
// folder it leads to, whose names would then stand in the outcome.
TEST(NameFinder, ListsTheOfficesFoldersAsHeldNeverWhereALinkLeads) {
    testsupport::ScratchFolder office("namefinder-buero");
    testsupport::ScratchFolder outside("namefinder-aussen");
    makeEntries(office.path(), {"Prov/Beleg.txt", "Texte/"});
    makeEntries(outside.path(), {"Geheim.txt", "Ordner/Geheim.txt"});
    const auto held = [](const fs::path& folder) {
        return os::HeldFolder{folder.string(),
                              std::make_shared<const os::Folder>(*os::Folder::open(folder))};
    };
    std::vector<os::HeldFolder> previous =
        os::holdFolders({held(office.path()), held(office.path() / "Prov")});
    fs::rename(office.path() / "Prov", office.path() / "Prov.alt");
    fs::create_directory_symlink(outside.path(), office.path() / "Prov");
    fs::create_directory_symlink(outside.path() / "Ordner", office.path() / "Texte" / "Verweis");

    schema::detail::NameFinder finder;
    EXPECT_EQ(finder.found(office / "Prov/geheim.txt"), office / "Prov/geheim.txt");
    EXPECT_EQ(finder.found(office / "Prov/beleg.txt"), office / "Prov/Beleg.txt");
    EXPECT_EQ(finder.found(office / "Texte/Verweis/geheim.txt"),
              office / "Texte/Verweis/geheim.txt");
    // Outside the office as the system names it.
    EXPECT_EQ(finder.found(outside / "geheim.txt"), outside / "Geheim.txt");
    os::holdFolders(std::move(previous));
}

}  // namespace
