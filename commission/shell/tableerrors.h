#pragma once
// prov::CollectedTableErrors: while it lives, every error of the table layer that may be
// answered "default" is answered so and kept, so that the failing operation returns false and
// the caller says in its own German words what failed; an error that may not be defaulted goes
// on to the handler installed before. For the commission windows and runs that must tell the
// user about a table that cannot be opened or written instead of ending the command silently.

#include <vector>

#include "platform/runtime/error.h"

namespace prov {

class CollectedTableErrors {
public:
    CollectedTableErrors();
    ~CollectedTableErrors();
    CollectedTableErrors(const CollectedTableErrors&) = delete;
    CollectedTableErrors& operator=(const CollectedTableErrors&) = delete;

    bool any() const { return !errors_.empty(); }
    const std::vector<rt::ErrorObject>& errors() const { return errors_; }
    // Whether one of them says that another server, window or program holds the file or record.
    bool heldElsewhere() const;
    // Whether one of them says that the disk is full (no space left, a quota or size limit).
    bool diskFull() const;

private:
    rt::ErrorHandler previous_;
    std::vector<rt::ErrorObject> errors_;
};

}  // namespace prov
