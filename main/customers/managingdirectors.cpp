// A firm's managing directors list under the value-store key GF, built from its contact rows.
#include "main/customers/managingdirectors.h"

#include <memory>

#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace customers {

namespace {}  // namespace

// Turns a firm's contact rows into the text elements of its list. managingDirectorsList() seeks
// the first row and moves the server along, while managingDirectorEntry() only reads the row in
// front.
std::string managingDirectorEntry(dbf::DbServer& contacts, std::string_view number) {
    const rt::Value chosen = contacts.fieldGet("WAHL");
    std::string entry = (chosen.isLogic() && chosen.asLogic()) ? "X" : " ";
    entry += rt::padR(number, 6) + rt::padR(contacts.fieldText("ANREDE"), 4) + " ";
    const std::string title = rt::trim(contacts.fieldText("TITEL"));
    if (!title.empty()) entry += title + " ";
    entry += rt::trim(contacts.fieldText("VNAME")) + " " + rt::trim(contacts.fieldText("NNAME"));
    return entry;
}

rt::Value managingDirectorsList(dbf::DbServer& contacts, std::string_view number) {
    auto list = std::make_shared<rt::Array>();
    // Padded to six characters because the loop compares it with the field's text without
    // trimming.
    const std::string key = rt::padR(number, 6);
    list->emplace_back(" " + key + rt::space(50));
    if (contacts.seek(rt::Value(key))) {
        const std::uint32_t first = contacts.recNo();
        // Relies on the index order: the firm's rows are neighbours, so the first other number
        // ends the list.
        while (!contacts.eof() && contacts.fieldText("ADRESSNR") == key) {
            list->emplace_back(managingDirectorEntry(contacts, key));
            contacts.skip(1);
        }
        contacts.goTo(first);
    }
    return rt::Value(list);
}

}  // namespace customers
