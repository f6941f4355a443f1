// The address page's printing: what the customer print choice names, each through the report
// registered under its class name.

#include "main/customers/tabadress1.h"

#include <algorithm>

#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"

namespace {

// n counts from 1, as the print choice does, so element n lies at index n - 1. A value that is no
// array, a short array or an element that is not logical all count as not ticked.
bool ticked(const rt::Value& choice, std::size_t n) {
    if (!choice.isArray() || !choice.asArray() || choice.asArray()->size() < n) return false;
    const rt::Value& v = (*choice.asArray())[n - 1];
    return v.isLogic() && v.asLogic();
}

}  // namespace

void TABADRESS1::DATENSATZDRUCKEN(const rt::Value& choice, int mode) {
    if (mode != 1 && mode != 2) return;
    if (dbf::DbServer* db = server(); db != nullptr && db->used()) db->commit();
    const rt::Value modeValue(mode);
    if (ticked(choice, 1) || ticked(choice, 2) || ticked(choice, 3))
        shell::runDialog("RPTADRESS1", this, {modeValue, choice});
    if (ticked(choice, 4)) {
        // Element 12 is index 11; a shorter choice yields its last element instead. The size is at
        // least 4 here, because element 4 was ticked, so size - 1 cannot wrap. Anything but a
        // number selects column set 1.
        const rt::Value& set =
            (*choice.asArray())[std::min<std::size_t>(11, choice.asArray()->size() - 1)];
        shell::runDialog("RPTLISTEADRESS", this,
                         {modeValue, set.isNumber() ? set : rt::Value(1), rt::Value("ADRESS")});
    }
    bool notice = false;
    // Several ticked notices still start one report, which receives the whole choice.
    for (std::size_t n = 5; n <= 10; ++n) notice = notice || ticked(choice, n);
    if (notice)
        shell::runDialog("RPTMITTEILUNG", this,
                         {modeValue, choice, rt::Value(!ticked(choice, 11))});
}
