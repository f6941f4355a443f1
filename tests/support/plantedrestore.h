#pragma once
// Hand-written journals and undo lists of a restore, planted in an office for the tests of what
// a start believes of them: each case plants one file (and what it points at) that names paths
// of other folders, through symbolic links, with control characters or escapes that yield them,
// an index the declarations do not give, or the office's own tables with their true inode
// numbers, or the office's settings or folders lead elsewhere; the start must leave every file
// outside the office and every live table byte for byte as it was (or moved into the set-aside
// folder of its own folder and named), go on, set the list aside and say once, in German, which
// file it ignored and why.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace plantedrestore {

namespace fs = std::filesystem;

// An office to plant in: in the program folder the customer table (with its memo file) and in
// Prov/ the voucher table, each in its declared structure with a few records; a folder outside
// the office with a file that nothing may touch.
class Office {
public:
    Office(fs::path program, fs::path outside);

    // Writes the live tables and the outside file (the folders emptied first).
    void write() const;

    const fs::path& program() const { return program_; }
    const fs::path& outside() const { return outside_; }
    fs::path journal() const;
    fs::path undoList(const fs::path& folder) const;

    // The first line of a journal written for the program folder, or of an undo list written
    // for `folder`, as a restore of this build writes it.
    std::string journalHeader() const;
    std::string undoHeader(const fs::path& folder) const;

    // Every file below the outside folder (a link as its target) and the bytes of every live
    // table and letter, by path.
    std::map<std::string, std::string> untouchable() const;

private:
    fs::path program_;
    fs::path outside_;
};

struct PlantedCase {
    const char* name;
    // Plants the case's file and what it names; returns the file the start must set aside.
    std::function<fs::path(const Office&)> plant;
    // A part of what the user is told about it; "" for a file the start may follow (no box, and
    // the journal goes).
    const char* reason;
    // For a list the start follows: a part of the box that names what it moved aside; "" when
    // it moves nothing of the office.
    const char* moved = "";
    // A part of the question the start asks before anything else (a folder outside the office
    // a settings file names), answered "Nein" as a clerk who does not know the folder does; ""
    // when the start asks nothing.
    const char* asked = "";
};
const std::vector<PlantedCase>& plantedCases();

// For every case: the office written afresh, prepare() (what the program's start needs besides),
// the case planted, then start() under a modal script that expects one warning box naming the
// file and its reason; afterwards the office's untouchable files as before, the file set aside
// under a name no start reads, and a second start that shows nothing. Adds a test failure for
// each fault, naming the case. alsoTold, when given, names a part of a further box the program
// shows at each start for the case as planted ("" for none): the commission program ends with
// one when its data folder is a link.
void startOverEveryCase(const Office& office, const std::function<void()>& prepare,
                        const std::function<void()>& start,
                        const std::function<std::string()>& alsoTold = {});

}  // namespace plantedrestore
