// A settlement named by its number, broker and date.
#include "commission/masterdata/settlementname.h"

#include <cmath>

#include "commission/masterdata/mastertables.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"

namespace prov {

std::string settlementTitle(std::int64_t number, const std::string& broker, rt::Date date) {
    return "Provisionsabrechnung Nr. " + std::to_string(number) + " für Vermittler " + broker +
           " vom " + rt::dtoc(date);
}

std::string settlementNamed(const std::string& dataFolder, std::int64_t id) {
    dbf::DbServer settlements;
    // The settlements are few: read in record order, without an index that might be missing.
    if (tryOpenTable(settlements, os::joinPath(dataFolder, "TabProA.dbf"))) {
        for (settlements.goTop(); !settlements.eof(); settlements.skip()) {
            if (std::llround(settlements.fieldGet("AbrechID").asNumber()) != id) continue;
            return settlementTitle(std::llround(settlements.fieldGet("AbrNummer").asNumber()),
                                   settlements.fieldTrimmed("Vermittler"),
                                   settlements.fieldGet("AbrDatum").asDate());
        }
    }
    return "die Provisionsabrechnung mit der Abrechnungs-ID " + std::to_string(id);
}

}  // namespace prov
