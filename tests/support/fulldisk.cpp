// A full disk at the change's journal, at the first table write or at the commit mark, under each
// save and run of a table of rows.
#include "tests/support/fulldisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/error.h"

namespace fulldisk {

namespace {

// The files in the folder and below it, by their paths below it; left out: the change markers
// (*.dbj), which the servers a fixture keeps open hold, and a register's counter (*.num), which
// a save raises whether or not its row stays (a number is never given twice).
std::string listing(const std::string& folder) {
    // Only names are gathered, not sizes or contents, so comparing two listings shows files added
    // or removed. A changed value has to show in the row's own state().
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && extension != ".dbj" && extension != ".num")
            names.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    // Directory iteration has no fixed order, so without the sort two listings of an unchanged
    // folder could differ.
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) text += name + " ";
    return text;
}

std::string lower(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isJournal(const std::string& path) {
    return lower(path).ends_with(".dbu");
}

// A table's own file or a work file of it: the change markers and journals are none.
bool isTableFile(const std::string& path) {
    const std::string name = lower(path);
    // This test comes first because the next one searches anywhere in the path: "a.dbf.lck"
    // contains ".dbf" but must not count, while "a.dbf.tmp" does.
    if (name.ends_with(".dbj") || name.ends_with(".dbu") || name.ends_with(".lck")) return false;
    return name.find(".dbf") != std::string::npos || name.find(".dbt") != std::string::npos ||
           name.find(".ntx") != std::string::npos;
}

// Passes a file's writes on until the chosen point is met. The state is shared with the FullDiskAt
// that wrapped the file, so a journal write seen through one file can arm the refusal in another.
class Watched final : public dbftest::ForwardingFile {
public:
    Watched(std::unique_ptr<dbf::File> file, std::shared_ptr<FullDiskAt::State> state)
        : ForwardingFile(std::move(file)), state_(std::move(state)) {}

    void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
        // The decision falls before anything is forwarded, so a refused write leaves no partial
        // data in the file.
        if (refuses(offset, data, n)) {
            ++state_->refused;
            throw dbf::IoError(ENOSPC, "write", path(),
                               "write " + path() + ": No space left on device");
        }
        ForwardingFile::writeAt(offset, data, n);
        // Set only after the forwarded write has returned; a journal write that throws does not
        // count as written.
        if (isJournal(path())) state_->journalWritten = true;
    }

private:
    bool refuses(std::uint64_t offset, const void* data, std::size_t n) {
        switch (state_->point) {
            case Point::Journal:
                return isJournal(path());
            case Point::JournalEntry:
                // Writes that start inside the head pass, so the journal can be begun and the disk
                // fills only at what follows it.
                return isJournal(path()) && offset >= dbf::layout::kUndoHeadSize;
            case Point::CommitMark:
                // The length is checked before the byte is read. Only a write of exactly the state
                // byte with the committed value is refused; other state values pass.
                return isJournal(path()) && offset == dbf::layout::kUndoOffState && n == 1 &&
                       *static_cast<const std::uint8_t*>(data) == dbf::layout::kUndoCommitted;
            case Point::FirstTableWrite:
                // Unlike the journal points, which refuse every matching write, this one refuses
                // once, and later table writes pass.
                if (state_->tableRefused || !isTableFile(path())) return false;
                // With afterJournal set, the writes .dbf, .dbu, .dbf, .ntx go: passed, passed
                // (journalWritten becomes true), refused, passed.
                if (state_->afterJournal && !state_->journalWritten) return false;
                state_->tableRefused = true;
                return true;
        }
        return false;
    }

    std::shared_ptr<FullDiskAt::State> state_;
};

}  // namespace

std::string nameOf(Point point) {
    switch (point) {
        case Point::Journal:
            return "journal";
        case Point::JournalEntry:
            return "journal's entries";
        case Point::FirstTableWrite:
            return "first table write";
        case Point::CommitMark:
            return "commit mark";
    }
    return {};
}

FullDiskAt::FullDiskAt(Point point, bool afterJournal)
    : state_(std::make_shared<State>(State{point, afterJournal})) {}

std::unique_ptr<dbf::File> FullDiskAt::wrap(std::unique_ptr<dbf::File> file) {
    // Every file gets the same state, so refused() counts over all files opened through this disk.
    return std::make_unique<Watched>(std::move(file), state_);
}

// Returns an empty string when the message is right; otherwise all complaints are joined, so one
// failure shows everything wrong with it.
std::string wordsProblem(const std::string& words) {
    std::string problem;
    if (words.find("Datenträger voll") == std::string::npos &&
        words.find("Datenträger ist voll") == std::string::npos)
        problem += "the full disk is not named; ";
    if (words.find("Bitte schaffen Sie Platz auf dem Datenträger") == std::string::npos)
        problem += "nothing says to make room; ";
    // These must not appear: hints at other users or at retrying, and raw system text. The
    // exception thrown by Watched, shown unchanged with an absolute path, would trip both "No
    // space" and "write /".
    for (const char* wrong :
         {"anderen Benutzer", "anderen Arbeitsplatz", "gleich noch einmal", "Fenster",
          "Wiederholen", "No space", "write /", "open /", "Schreibfehler"}) {
        if (words.find(wrong) != std::string::npos)
            problem += std::string("it says \"") + wrong + "\"; ";
    }
    return problem;
}

std::vector<Row> inFolder(const std::string& folder, std::vector<Row> rows) {
    // The rows were taken by value, so the caller's list keeps its own folders.
    for (Row& row : rows) row.folder = folder;
    return rows;
}

void runRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        for (const Point point : row.points) {
            SCOPED_TRACE(row.name + ", full at the " + nameOf(point));
            row.prepare();
            // Taken after prepare() and before the full disk is installed, so it is the state the
            // failed save must leave behind.
            const std::string before = row.state();
            const std::string files = row.folder.empty() ? std::string() : listing(row.folder);
            // What reaches the program's error handler: a full disk must never.
            std::vector<rt::ErrorObject> heard;
            // The handler answers in place of a user and writes into the local heard, so the
            // previous one must be back before this pass ends.
            const rt::ErrorHandler previous = rt::setErrorHandler([&](rt::ErrorObject& e) {
                heard.push_back(e);
                return e.canDefault ? rt::ErrorAnswer::byDefault() : rt::ErrorAnswer::abort();
            });
            FullDiskAt disk(point, row.writesJournal);
            dbf::FileSystem* const engine = dbf::dbSettings().fileSystem;
            // Installed only around save(), because disk is local to this pass and the settings
            // keep just a pointer to it.
            dbf::dbSettings().fileSystem = &disk;
            std::string words;
            try {
                words = row.save();
            } catch (const rt::AbortError& e) {
                ADD_FAILURE() << "the save ended by an error: " << e.error().description;
            }
            // Put back before the checks, so that state() below works on the ordinary file system.
            dbf::dbSettings().fileSystem = engine;
            rt::setErrorHandler(previous);

            // Zero means the save never reached the chosen point, and the comparisons below would
            // prove nothing.
            EXPECT_GT(disk.refused(), 0) << "the save met no full disk";
            EXPECT_EQ(wordsProblem(words), "") << words;
            for (const rt::ErrorObject& e : heard)
                EXPECT_NE(e.osCode, rt::kOsDiskFull) << "the error box heard: " << e.description;
            EXPECT_EQ(row.state(), before);
            if (!row.folder.empty()) {
                // Journals (.dbu) are part of the listing, so one left behind by the failed save
                // is reported here, as is a stray work file.
                EXPECT_EQ(listing(row.folder), files);
            }
        }
    }
}

}  // namespace fulldisk
