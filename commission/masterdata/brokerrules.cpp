// The broker agreements merged with the main program's brokers, their checks and the table rewrite.

#include "commission/masterdata/brokerrules.h"

#include <cmath>
#include <set>

#include "commission/masterdata/mastertables.h"
#include "commission/masterdata/schemetablewrite.h"
#include "commission/shell/tablescommon.h"
#include "commission/shell/tablescreators.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

std::string text(const rt::Value& value) {
    return value.isString() ? value.asString() : std::string();
}

bool keyPresent(const std::multiset<std::string>& keys, const std::string& key) {
    const auto it = keys.lower_bound(key);
    return it != keys.end() && it->compare(0, key.size(), key) == 0;
}

}  // namespace

const std::vector<grid::ArrayField>& brokerFields() {
    static const std::vector<grid::ArrayField> fields = {
        {"Vermittler", 'C', 15, 0}, {"Provision", 'L', 1, 0}, {"Schema", 'C', 8, 0},
        {"StornoRes", 'N', 5, 2},   {"StornoMax", 'N', 7, 2}, {"StornoKto", 'N', 8, 2},
    };
    return fields;
}

const std::vector<std::string>& brokerSchemeChoices() {
    static const std::vector<std::string> choices = {" ",        "Schema 1", "Schema 2", "Schema 3",
                                                     "Schema 4", "Schema 5", "Schema 6", "Schema 7",
                                                     "Schema 8", "Schema 9"};
    return choices;
}

bool openBrokerAgreements(dbf::DbServer& server, const std::string& dataFolder) {
    return openMasterTable(server, dataFolder, "ProvSV.dbf");
}

bool openBrokerTable(dbf::DbServer& server, const std::string& programFolder,
                     const std::string& dataFolder) {
    if (!server.open(os::joinPath(programFolder, "Vermitt.dbf"), /*shared=*/true)) return false;
    if (!server.createIndex(dataPath(dataFolder, "VTemp.NTX"), "Upper(VermittNr)")) {
        server.close();
        return false;
    }
    server.goTop();
    return true;
}

BrokerRows mergeBrokerRows(dbf::DbServer& agreements, dbf::DbServer* brokers,
                           const BrokerProgress& progress) {
    BrokerRows rows;
    std::multiset<std::string> keys;
    std::uint32_t counter = 1;
    const auto step = [&] {
        ++counter;
        if (progress) progress(counter);
    };
    agreements.setOrder(1);
    for (agreements.goTop(); !agreements.eof(); agreements.skip(1)) {
        const rt::Value number = agreements.fieldGet("Vermittler");
        if (!rt::alltrim(text(number)).empty()) {
            rows.push_back({number, agreements.fieldGet("Provision"), agreements.fieldGet("Schema"),
                            agreements.fieldGet("StornoRes"), agreements.fieldGet("StornoMax"),
                            agreements.fieldGet("StornoKto")});
            keys.insert(rt::alltrim(text(number)));
        }
        step();
    }
    if (brokers == nullptr) return rows;
    const int field = brokers->fieldPos("VermittNr");
    for (brokers->goTop(); !brokers->eof(); brokers->skip(1)) {
        const rt::Value number = brokers->fieldGet(field);
        const std::string key = rt::alltrim(text(number));
        if (!key.empty() && !keyPresent(keys, key)) {
            rows.push_back({number, rt::Value(false), rt::Value(""), rt::Value(0.0), rt::Value(0.0),
                            rt::Value(0.0)});
            keys.insert(key);
        }
        step();
    }
    return rows;
}

bool brokerHasAgreement(std::string_view scheme) {
    return !rt::alltrim(scheme).empty();
}

double brokerTypedNumber(std::string_view typed) {
    std::string text = rt::alltrim(typed);
    if (text.find(',') != std::string::npos) {
        text = rt::strTran(text, ".", "");
        text = rt::strTran(text, ",", ".");
    }
    return rt::val(text);
}

bool brokerNumberFits(double value, int length, int decimals) {
    if (!std::isfinite(value)) return false;
    const double rounded = rt::round(value, decimals);
    // Digits before the point, a sign for negatives, the point and the decimals.
    const int integerPlaces = length - (decimals > 0 ? decimals + 1 : 0) - (rounded < 0 ? 1 : 0);
    if (integerPlaces <= 0) return std::fabs(rounded) < 1.0 && integerPlaces == 0;
    return std::fabs(rounded) < std::pow(10.0, integerPlaces);
}

const char* brokerStatusIcon(bool provision) {
    return provision ? "ICOCHK_ON" : "ICOCHK_OFF";
}

std::string saveBrokerAgreements(const std::string& dataFolder, grid::ArrayServer& rows) {
    SchemeTableRewrite job{dataFolder,
                           "ProvSV.DBF",
                           "ProvSV.TMP",
                           {"ProvSV_1.ntx"},
                           [](const std::string& folder, std::string_view mode) {
                               return STAMMPROVVERMITTLER(folder, mode);
                           }};
    const std::vector<grid::ArrayField>& fields = brokerFields();
    const RewriteOutcome outcome = rewriteCommissionTable(job, [&](dbf::DbServer& table) {
        // In the row set's current order, which the grid shows.
        std::vector<std::uint32_t> order;
        const bool filtered = !rows.filterText().empty();
        if (filtered) {
            for (std::uint32_t n = 1; n <= rows.lastRec(); ++n) order.push_back(n);
        } else {
            order = rows.visibleRecNos();
        }
        for (const std::uint32_t recno : order) {
            if (rows.deletedAt(recno)) continue;
            if (!table.append()) return false;
            for (int pos = 1; pos <= int(fields.size()); ++pos) {
                if (!table.fieldPut(fields[std::size_t(pos - 1)].name, rows.valueAt(recno, pos)))
                    return false;
            }
            ANWENDERINFO(table, "NEU");
            if (!table.commit()) return false;
        }
        return true;
    });
    return rewriteFailureText(outcome, "ProvSV.DBF");
}

}  // namespace prov
