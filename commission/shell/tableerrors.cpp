// Answers the table layer's errors "default" while a window or run works, and keeps them.

#include "commission/shell/tableerrors.h"

#include <utility>

namespace prov {

CollectedTableErrors::CollectedTableErrors() {
    previous_ = rt::setErrorHandler([this](rt::ErrorObject& e) {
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
