// Opens the user and rights tables with their indexes and reads their fields for the login.

#include "commission/shell/logintables.h"

#include "commission/shell/tablescreators.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/tableerrors.h"
#include "commission/shell/tablesscrambler.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/strings.h"

namespace prov {

// Builds the paths of the user and rights tables, opens them shared with their indexes, and
// compares a typed password with a stored one. Both open functions go through openWithIndexes,
// which leaves the table open at the top of the chosen order or closed again. The password check
// works on descrambled text and needs only the raw field, not an open table.
std::string userTablePath(const std::string& dataFolder) {
    return os::joinPath(dataFolder, "ProvUser.DBF");
}

std::string rightsTablePath(const std::string& dataFolder) {
    return os::joinPath(dataFolder, "ProvRech.DBF");
}

namespace detail {

namespace {

// A table another program holds, or a damaged one, gives false: the callers say so in words of
// their own.
bool openWithIndexes(dbf::DbServer& server, const std::string& dataFolder, const std::string& table,
                     std::initializer_list<const char*> indexes, int order) {
    // Stays alive until the function returns, so it covers the opening of the indexes as well as
    // that of the table.
    const CollectedTableErrors quiet;
    if (!server.open(table, true)) return false;
    // The order number counts the indexes from 1 as they are listed, so the sequence of the list
    // matters.
    for (const char* index : indexes)
        if (!server.setIndex(os::joinPath(dataFolder, index))) {
            // One index that fails gives up the whole table, so no caller works on a table with
            // only part of its orders.
            server.close();
            return false;
        }
    server.setOrder(order);
    server.goTop();
    return true;
}

}  // namespace

bool openUserTable(dbf::DbServer& users, const std::string& dataFolder) {
    // Order 2 is ProvUs_2; the login seeks the upper-case name and depends on this order being the
    // active one.
    return openWithIndexes(users, dataFolder, userTablePath(dataFolder),
                           {"ProvUs_1.NTX", "ProvUs_2.NTX", "ProvUs_3.NTX"}, 2);
}

bool openRightsTable(dbf::DbServer& rights, const std::string& dataFolder) {
    return openWithIndexes(rights, dataFolder, rightsTablePath(dataFolder),
                           {"ProvR_1.NTX", "ProvR_2.NTX"}, 1);
}

std::string passwordNormalForm(std::string_view typed) {
    return rt::alltrim(typed);
}

bool passwordMatches(std::string_view storedField, std::string_view typed) {
    const std::string stored = DECRYPTPROV(storedField);
    const auto asStored = [](std::string_view plain) { return DECRYPTPROV(ENCRYPTPROV(plain)); };
    const std::string entered = passwordNormalForm(typed);
    if (asStored(entered) == stored) return true;
    // A stored GEHEIM equals its own upper case, so a typed Geheim is raised to GEHEIM and
    // accepted. A stored Geheim does not, so a typed GEHEIM is refused.
    return stored == rt::upperLatin1(stored) && asStored(rt::upperLatin1(entered)) == stored;
}

// Counting the UTF-8 bytes would refuse too early: fifteen letters ü are 30 bytes there but 15
// here, and just fit the field.
std::size_t passwordLength(std::string_view password) {
    return rt::fromUtf8(password, rt::CodePage::Ansi1252).size();
}

}  // namespace detail
}  // namespace prov
