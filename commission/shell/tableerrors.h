#pragma once
// prov::CollectedTableErrors: while it lives, every error of the table layer that may be
// answered "default" is answered so and kept, so that the failing operation returns false and
// the caller says in its own German words what failed; an error that may not be defaulted goes
// on to the handler installed before. For the commission windows and runs that must tell the
// user about a table that cannot be opened or written instead of ending the command silently.
// A table refused because a reorganisation elsewhere holds it is not kept: it goes on to the
// handler, which tells it in the run's words, and refused() says so.

#include <string>
#include <vector>

#include "platform/runtime/error.h"

namespace gui {
class Window;
}

namespace prov {

// Whether the error is the table engine's refusal of an open while a reorganisation elsewhere
// holds the table: a handler that quiets a window's table errors passes it on, so that the
// program tells it once in the run's words.
bool isTableRefusal(const rt::ErrorObject& e);

// A window's own box "Hinweis" about a table it could not open or read: shown, unless the program
// told during this command that a reorganisation elsewhere holds the tables (the window would
// only say the same in other words, and wrongly: "used by another user").
void tellTableUnavailable(gui::Window* owner, const std::string& words);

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
    // Whether a table was refused because a reorganisation elsewhere holds it (told already).
    bool refused() const { return refused_; }

private:
    rt::ErrorHandler previous_;
    std::vector<rt::ErrorObject> errors_;
    bool refused_ = false;
};

}  // namespace prov
