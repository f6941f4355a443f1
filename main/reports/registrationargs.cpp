// What report registrations share: arguments by position, the customer and contract found by key.
#include "main/reports/registrationargs.h"

#include "main/reports/reportframe.h"
#include "main/shell/programvariables.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

namespace reports {

// Reads report arguments by position and opens the customer and contract tables on the row a
// report asks for. The typed readers share one bounds-checked lookup, so a short argument list
// behaves as if it were filled up with nil. The returned reference points into the argument list
// or at the one static nil, so it must not outlive the list. The table openers answer true only
// when the table is open and the row was found; after a false answer the table may still be open.
const rt::Value& argument(const shell::Arguments& args, std::size_t n) {
    static const rt::Value nil;
    return n < args.size() ? args[n] : nil;
}

int number(const shell::Arguments& args, std::size_t n) {
    const rt::Value& v = argument(args, n);
    // The conversion to int drops the fraction: 2.9 gives 2.
    return v.isNumber() ? int(v.asNumber()) : 0;
}

std::string text(const shell::Arguments& args, std::size_t n) {
    const rt::Value& v = argument(args, n);
    if (v.isSymbol()) return v.asSymbol().name();
    return v.isString() ? v.asString() : std::string();
}

bool logic(const shell::Arguments& args, std::size_t n) {
    const rt::Value& v = argument(args, n);
    return v.isLogic() && v.asLogic();
}

bool openCustomer(dbf::DbServer& address, const std::string& customer) {
    const fw::TableFolders folders = shell::programFolders();
    if (!address.open(folders.inAddress("Adressen.dbf"), true, true)) return false;
    // The index is attached before the seek, which looks the customer up through it.
    address.setIndex(folders.inAddress("Adressnr.ntx"));
    return address.seek(rt::Value(customer));
}

bool openContract(dbf::DbServer& contracts, const std::string& customer, double contractNumber,
                  bool readOnly) {
    const fw::TableFolders folders = shell::programFolders();
    if (!contracts.open(folders.inProgram("Vertrag.dbf"), true, readOnly)) return false;
    if (!readOnly) {
        // A writer keeps every index of the table up to date.
        for (const schema::IndexDecl& index : schema::declaredTable("Vertrag.dbf").indexes) {
            const std::string path = folders.inProgram(std::string(index.fileName));
            if (os::fileExists(os::resolvePath(path))) contracts.setIndex(path);
        }
        // Several indexes may be attached by now, so the order is selected explicitly before the
        // search by customer.
        contracts.setOrder(1);
        return seekCustomerRow(contracts, customer, contractNumber);
    }
    // A reader changes no keys, so the one index that the search needs is enough.
    contracts.setIndex(folders.inProgram(schema::contractIndexFile(1)));
    return seekCustomerRow(contracts, customer, contractNumber);
}

}  // namespace reports
