#pragma once
// The one place where a failure of the table layer becomes the clerk's words. The engine
// describes its failures for the error log ("write …/Vertrag.dbf: No space left on device", "the
// file is in use by another program or window"); what a box or notice of either program says of
// a failed save or run is built here from the error's codes instead: its cause ("Datenträger
// voll", "Datei von anderem Benutzer geöffnet", …) and what to do about it, a full disk always as
// a full disk with the advice to make room, never as another user's doing and never with a try
// again at once.
//
// fw::CollectedErrors: while it lives, the failures it keeps are answered "default" (the failing
// operation returns false) and kept, so that the run or save tells them once, in these words,
// where it ends. Any other error goes on to the handler installed before it: for the
// reorganisations, whatever is no failure of a file step (a fault of the program itself) still
// reaches the program's error box. A table refused because a reorganisation elsewhere holds it is
// not kept either: it goes on to the handler, which tells it in the run's words, and refused()
// says so.

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/error.h"

namespace dbf {
class ChangeSet;
}

namespace fw {

// What to do about a full disk, wherever a save or a run failed for one.
inline constexpr std::string_view kMakeRoomWords = "Bitte schaffen Sie Platz auf dem Datenträger";
// "Der Datenträger ist voll. Bitte schaffen Sie Platz auf dem Datenträger und versuchen Sie es
// noch einmal." for a save that failed for a full disk.
std::string diskFullText();

// Whether the error says that the disk is full (no space left, a quota or a size limit).
bool isDiskFull(const rt::ErrorObject& e);
// Whether it says that another window, workstation or program holds the file or record.
bool isHeldElsewhere(const rt::ErrorObject& e);
// Whether it is a failure of a file step the clerk can be told of (the disk, the system, the file
// itself, another program's hold, a table's own German notice), not a fault of the program.
bool isFileFailure(const rt::ErrorObject& e);
// Whether it is the table engine's refusal of an open while a reorganisation elsewhere holds the
// table: told once in the run's words by the program's handler.
bool isTableRefusal(const rt::ErrorObject& e);
// The clerk's words for the cause of the failure: the system's for its code ("Datenträger voll",
// "Zugriff verweigert"), a table's own German notice, else the words of its kind of failure
// ("Schreibfehler"); never the engine's own description. "" when it names none.
std::string causeOf(const rt::ErrorObject& e);

class CollectedErrors;

// What a save of several tables that failed adds to its words when the disk was full (a write it
// made, kept by failures, or its change's journal, dbf::ChangeSet::diskFull): a line break and
// diskFullText(); "" otherwise.
std::string fullDiskWords(const dbf::ChangeSet& change, const CollectedErrors& failures);
// The same for a save of one table.
std::string fullDiskWords(const CollectedErrors& failures);

class CollectedErrors {
public:
    enum class Keep {
        AnyThatMayBeDefaulted,  // every error that allows "default" (a window's table errors)
        FileFailures,           // failures of file steps only (isFileFailure), for a run
        FullDisk,               // a full disk only (isDiskFull), for a save told in its own words
    };
    explicit CollectedErrors(Keep keep = Keep::AnyThatMayBeDefaulted);
    ~CollectedErrors();
    CollectedErrors(const CollectedErrors&) = delete;
    CollectedErrors& operator=(const CollectedErrors&) = delete;

    bool any() const { return !errors_.empty(); }
    const std::vector<rt::ErrorObject>& errors() const { return errors_; }
    // Whether one of them says that another server, window or program holds the file or record.
    bool heldElsewhere() const;
    // Whether one of them says that the disk is full.
    bool diskFull() const;
    // Whether a table was refused because a reorganisation elsewhere holds it (told already).
    bool refused() const { return refused_; }
    // The cause of the failures kept, a full disk before any other, else the first that names
    // one; "" when none does.
    std::string cause() const;
    // Forgets what was kept.
    void clear() { errors_.clear(); }

private:
    Keep keep_;
    rt::ErrorHandler previous_;
    std::vector<rt::ErrorObject> errors_;
    bool refused_ = false;
};

}  // namespace fw
