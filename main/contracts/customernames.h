#pragma once
// The customer's name as the customer window holds it. A contract or claim row keeps only the
// first 15 characters of it (NNAME); a list that shows a name looks the customer up by
// ADRESSNR and shows the name whole.

#include <map>
#include <string>
#include <string_view>

#include "framework/tablefolders.h"
#include "platform/dbf/dbserver.h"

namespace contracts {

class CustomerNames {
public:
    // Opens Adressen.dbf of the address folder for reading.
    explicit CustomerNames(const fw::TableFolders& folders);

    // The whole name of the customer with that number that the row's `stored` name begins:
    // NNAME, or VNAME for a firm (whose name the rows keep in NNAME). `stored` without trailing
    // blanks when the customer is not found, has another name now, or the customer table cannot
    // be read.
    std::string nameOf(std::string_view addressNumber, std::string_view stored);

private:
    dbf::DbServer addresses_;
    struct Names {
        bool firm = false;
        std::string nname;
        std::string vname;
    };
    std::map<std::string, Names, std::less<>> names_;
};

}  // namespace contracts
