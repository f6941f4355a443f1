#include "main/documents/documentclasses.h"

#include "main/documents/rtfeditor.h"
#include "main/shell/serviceregistry.h"

namespace documents {

void registerDocumentClasses() {
    // RTFEDITOR (owner, file or "Unbenannt n", read-only): the word processor.
    shell::registerWindowClass("RTFEDITOR", [](gui::Window& owner, const shell::Arguments& a) {
        const std::string file = !a.empty() && a[0].isString() ? a[0].asString() : std::string();
        const bool readOnly = a.size() > 1 && a[1].isLogic() && a[1].asLogic();
        auto* editor = new RTFEDITOR(&owner, file, readOnly);
        editor->deleteWhenDestroyed();
        return static_cast<gui::Window*>(editor);
    });
}

}  // namespace documents
