// Answers the table layer's errors "default" while a window or run works, and keeps them.

#include "commission/shell/tableerrors.h"

#include <utility>

#include "framework/refusedtable.h"
#include "platform/dbf/hiddenrecords.h"
#include "platform/gui/modaldriver.h"

namespace prov {

bool isTableRefusal(const rt::ErrorObject& e) {
    return dbf::isClerkNotice(e) && e.subCode == dbf::kSubCodeTableRefused;
}

void tellTableUnavailable(gui::Window* owner, const std::string& words) {
    if (!fw::refusalTold()) gui::infoBox(owner, "Hinweis", words);
}

CollectedTableErrors::CollectedTableErrors() {
    previous_ = rt::setErrorHandler([this](rt::ErrorObject& e) {
        // A table a reorganisation elsewhere holds: the program tells it once in the run's
        // words, and the caller says nothing more of its own about it.
        if (isTableRefusal(e)) {
            refused_ = true;
            return previous_ ? previous_(e) : rt::ErrorAnswer::byDefault();
        }
        errors_.push_back(e);
        if (e.canDefault) return rt::ErrorAnswer::byDefault();
        return previous_ ? previous_(e) : rt::ErrorAnswer::abort();
    });
}

CollectedTableErrors::~CollectedTableErrors() {
    rt::setErrorHandler(std::move(previous_));
}

bool CollectedTableErrors::heldElsewhere() const {
    for (const rt::ErrorObject& e : errors_) {
        if (e.osCode == rt::kOsSharingViolation || e.osCode == rt::kOsLockViolation ||
            e.genCode == rt::kGenLock || e.genCode == rt::kGenShared)
            return true;
    }
    return false;
}

bool CollectedTableErrors::diskFull() const {
    for (const rt::ErrorObject& e : errors_)
        if (e.osCode == rt::kOsDiskFull) return true;
    return false;
}

}  // namespace prov
