// Full customer names for the lists of contracts and claims.
#include "main/contracts/customernames.h"

#include <array>

#include "main/customers/pagerules.h"
#include "platform/os/files.h"
#include "platform/runtime/strings.h"

namespace contracts {

CustomerNames::CustomerNames(const fw::TableFolders& folders) {
    const std::string table = folders.inAddress("Adressen.dbf");
    const std::string index = folders.inAddress("Adressnr.ntx");
    if (!os::fileExists(table) || !os::fileExists(index)) return;
    if (!addresses_.open(table, true, true) || !addresses_.setIndex(index)) addresses_.close();
}

std::string CustomerNames::nameOf(std::string_view addressNumber, std::string_view stored) {
    std::string shown = rt::rtrim(stored);
    const std::string key = rt::rtrim(addressNumber);
    if (!addresses_.used() || key.empty() || shown.empty()) return shown;
    auto known = names_.find(key);
    if (known == names_.end()) {
        Names names;
        if (addresses_.seek(rt::Value(rt::padR(key, 6))) &&
            rt::rtrim(addresses_.fieldGet("ADRESSNR").asString()) == key) {
            names.firm = customers::isFirmSalutation(addresses_.fieldGet("ANREDE").asString());
            names.nname = rt::rtrim(addresses_.fieldGet("NNAME").asString());
            names.vname = rt::rtrim(addresses_.fieldGet("VNAME").asString());
        }
        known = names_.emplace(key, std::move(names)).first;
    }
    // The row keeps the beginning of the name the customer had when the row was written; a name
    // the customer no longer has stays as the row keeps it.
    const Names& n = known->second;
    for (const std::string* whole :
         n.firm ? std::array{&n.vname, &n.nname} : std::array{&n.nname, &n.vname}) {
        if (whole->size() >= shown.size() && whole->compare(0, shown.size(), shown) == 0)
            return *whole;
    }
    return shown;
}

}  // namespace contracts
