// The table layer's failures kept for a run or a save, and their causes in the clerk's words.
#include "framework/collectederrors.h"

#include <utility>

#include "framework/tableinuse.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dberror.h"
#include "platform/dbf/hiddenrecords.h"

namespace fw {

// Sorts the table layer's errors into kinds, words their causes for the clerk, and gathers them
// while a CollectedErrors object lives. Its constructor installs an error handler that keeps the
// chosen errors and passes the others on; the destructor puts the former handler back. The
// questions about a full disk, a held table or the cause then read the kept list.
std::string diskFullText() {
    return "Der Datenträger ist voll. " + std::string(kMakeRoomWords) +
           " und versuchen Sie es noch einmal.";
}

std::string fullDiskWords(const dbf::ChangeSet& change, const CollectedErrors& failures) {
    return change.diskFull() ? "\r\n" + diskFullText() : fullDiskWords(failures);
}

std::string fullDiskWords(const CollectedErrors& failures) {
    return failures.diskFull() ? "\r\n" + diskFullText() : std::string();
}

bool isDiskFull(const rt::ErrorObject& e) {
    return e.osCode == rt::kOsDiskFull;
}

bool isHeldElsewhere(const rt::ErrorObject& e) {
    return e.osCode == rt::kOsSharingViolation || e.osCode == rt::kOsLockViolation ||
           e.genCode == rt::kGenLock || e.genCode == rt::kGenShared ||
           e.genCode == rt::kGenAppendLock;
}

bool isFileFailure(const rt::ErrorObject& e) {
    // Any operating system code counts, whatever genCode says; the switch decides only for errors
    // without one.
    if (e.osCode != 0 || dbf::isClerkNotice(e)) return true;
    switch (e.genCode) {
        case rt::kGenCreate:
        case rt::kGenOpen:
        case rt::kGenClose:
        case rt::kGenRead:
        case rt::kGenWrite:
        case rt::kGenCorruption:
        case rt::kGenShared:
        case rt::kGenReadOnly:
        case rt::kGenAppendLock:
        case rt::kGenLock:
            return true;
        default:
            return false;
    }
}

bool isTableRefusal(const rt::ErrorObject& e) {
    return dbf::isClerkNotice(e) && e.subCode == dbf::kSubCodeTableRefused;
}

std::string causeOf(const rt::ErrorObject& e) {
    // Without a system code the sharing and lock errors get their words here; with one they go to
    // causeWords.
    if (e.osCode == 0 && e.genCode == rt::kGenShared) return std::string(schema::kTableInUseWords);
    if (e.osCode == 0 && (e.genCode == rt::kGenLock || e.genCode == rt::kGenAppendLock))
        return rt::dosErrString(rt::kOsLockViolation);
    return dbf::detail::causeWords(e);
}

CollectedErrors::CollectedErrors(Keep keep) : keep_(keep) {
    // The handler captures this, so the object must stay where it is until its destructor runs,
    // and nested collectors must end in reverse order.
    previous_ = rt::setErrorHandler([this](rt::ErrorObject& e) {
        // A table a reorganisation elsewhere holds: the program tells it once in the run's
        // words, and the caller says nothing more of its own about it.
        if (isTableRefusal(e)) {
            // A refusal sets only this flag and never enters errors_, so cause() and
            // heldElsewhere() know nothing of it.
            refused_ = true;
            return previous_ ? previous_(e) : rt::ErrorAnswer::byDefault();
        }
        if ((keep_ == Keep::FileFailures && !isFileFailure(e)) ||
            (keep_ == Keep::FullDisk && !isDiskFull(e)))
            return previous_ ? previous_(e) : rt::ErrorAnswer::abort();
        // Kept before it is answered; the previous handler hears of it only when the error allows
        // no default.
        errors_.push_back(e);
        if (e.canDefault) return rt::ErrorAnswer::byDefault();
        return previous_ ? previous_(e) : rt::ErrorAnswer::abort();
    });
}

CollectedErrors::~CollectedErrors() {
    rt::setErrorHandler(std::move(previous_));
}

bool CollectedErrors::heldElsewhere() const {
    for (const rt::ErrorObject& e : errors_)
        if (isHeldElsewhere(e)) return true;
    return false;
}

bool CollectedErrors::diskFull() const {
    for (const rt::ErrorObject& e : errors_)
        if (isDiskFull(e)) return true;
    return false;
}

std::string CollectedErrors::cause() const {
    // A full disk outranks earlier errors: after a sharing violation and then a full disk, the
    // full disk is named.
    if (diskFull()) return rt::dosErrString(rt::kOsDiskFull);
    for (const rt::ErrorObject& e : errors_)
        if (std::string words = causeOf(e); !words.empty()) return words;
    return {};
}

}  // namespace fw
