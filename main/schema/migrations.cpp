// Contract states carried into the customers' marks (in a full reorganisation) and into the claims.
#include "main/schema/migrations.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/tablebuilder.h"
#include "main/schema/customerstates.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace schema {

namespace {

// Vertrag.dbf with its index Vertrag.ntx. False when the table or its index cannot be opened
// (reported by the table layer).
bool openContracts(const BuildContext& ctx, dbf::DbServer& contracts) {
    return contracts.open(ctx.pathIn(Folder::Program, "Vertrag.dbf")) &&
           contracts.setIndex(ctx.pathIn(Folder::Program, contractIndexFile(1)));
}

// The run holds its tables: exclusive use where it can be had, so that the records go out
// without a lock and a header read each; shared when another program has the table open.
bool openHeld(dbf::DbServer& table, const std::string& path) {
    return table.open(path, /*shared=*/false) || table.open(path, /*shared=*/true);
}

// The marks a transfer gives an address, one bit per mark.
using Marks = unsigned;

// Which marks each address earns from the contracts: for every contract that stateMarks gives
// marks, the address with its number (the first visible key of Adressnr.ntx that begins with
// it, as a seek finds it) collects them, by record number. The contracts are read once, in
// record order (the marks do not depend on the order), and each customer is sought once.
template <class StateMarks>
std::unordered_map<std::uint32_t, Marks> collectMarks(const BuildContext& ctx,
                                                      dbf::DbServer& contracts,
                                                      dbf::DbServer& addresses,
                                                      StateMarks stateMarks) {
    std::unordered_map<std::string, Marks> byNumber;
    contracts.clearOrder();
    const int number = contracts.fieldPos("Adressnr");
    const int state = contracts.fieldPos("Vertrag");
    std::uint32_t read = 0;
    for (bool ok = contracts.goTop(); ok && !contracts.eof(); ok = contracts.skip()) {
        if (const Marks marks = stateMarks(contracts.fieldText(state)))
            byNumber[contracts.fieldText(number)] |= marks;
        if (ctx.stillWorking && ++read % 256 == 0) ctx.stillWorking();
    }
    std::unordered_map<std::uint32_t, Marks> byRecord;
    byRecord.reserve(byNumber.size());
    std::uint32_t sought = 0;
    for (const auto& [key, marks] : byNumber) {
        if (addresses.seek(rt::Value(key))) byRecord[addresses.recNo()] |= marks;
        if (ctx.stillWorking && ++sought % 256 == 0) ctx.stillWorking();
    }
    return byRecord;
}

// One field a transfer sets in every visible address: the value with the mark, the one
// without it. Each is written as the field stores it (L as "T"/"F", C padded with blanks).
struct MarkedField {
    int pos = 0;
    Marks mark = 0;
    rt::Value with;
    rt::Value without;
};

// The stored bytes of a value put into the field: only a logical and a short text come here.
std::string storedForm(const rt::Value& value, std::size_t length) {
    std::string bytes = value.isLogic() ? std::string(value.asLogic() ? "T" : "F")
                                        : value.asString().substr(0, length);
    bytes.resize(length, ' ');
    return bytes;
}

// Gives every visible address the values its marks call for, writing only the records whose
// fields change, without a sync per record and with one at the end. Records marked deleted
// keep their values.
void applyMarks(const BuildContext& ctx, dbf::DbServer& addresses,
                const std::unordered_map<std::uint32_t, Marks>& byRecord,
                const std::vector<MarkedField>& fields) {
    struct Target {
        int pos;
        std::string with;
        std::string without;
    };
    std::vector<Target> targets;
    for (const MarkedField& f : fields) {
        const std::size_t length = addresses.fieldGetRaw(f.pos).size();
        targets.push_back({f.pos, storedForm(f.with, length), storedForm(f.without, length)});
    }
    addresses.clearOrder();
    addresses.beginBulk();
    std::uint32_t seen = 0;
    for (bool ok = addresses.goTop(); ok && !addresses.eof(); ok = addresses.skip()) {
        const auto it = byRecord.find(addresses.recNo());
        const Marks marks = it == byRecord.end() ? 0 : it->second;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const bool marked = (marks & fields[i].mark) != 0;
            const std::string& want = marked ? targets[i].with : targets[i].without;
            if (addresses.fieldGetRaw(targets[i].pos) != want)
                addresses.fieldPut(targets[i].pos, marked ? fields[i].with : fields[i].without);
        }
        if (ctx.stillWorking && ++seen % 256 == 0) ctx.stillWorking();
    }
    addresses.endBulk();
}

// A transfer: the marks the contracts' states give, into the fields of every visible address.
// A table or index that cannot be opened is reported by the table layer and changes nothing;
// nor does a run that leaves the addresses' records as they are (the clerk kept the records
// their file hides).
template <class StateMarks>
void transfer(const BuildContext& ctx, StateMarks stateMarks,
              const std::vector<std::pair<std::string_view, MarkedField>>& named) {
    const std::string addressFile = ctx.pathIn(Folder::AddressData, "Adressen.dbf");
    if (ctx.keepsRecordsOf(addressFile)) return;
    dbf::DbServer contracts(&ctx.files());
    dbf::DbServer addresses(&ctx.files());
    if (!openHeld(contracts, ctx.pathIn(Folder::Program, "Vertrag.dbf")) ||
        !contracts.setIndex(ctx.pathIn(Folder::Program, contractIndexFile(1))) ||
        !openHeld(addresses, addressFile) ||
        !addresses.setIndex(ctx.pathIn(Folder::AddressData, "Adressnr.ntx"))) {
        return;
    }
    const auto byRecord = collectMarks(ctx, contracts, addresses, stateMarks);
    contracts.close();
    std::vector<MarkedField> fields;
    for (const auto& [name, field] : named) {
        fields.push_back(field);
        fields.back().pos = addresses.fieldPos(name);
    }
    applyMarks(ctx, addresses, byRecord, fields);
}

}  // namespace

void ADRESSENREPLACE(const BuildContext& ctx, std::string_view mode) {
    if (!isFullMode(mode)) return;
    constexpr Marks kEigen = 1, kFremd = 2;
    transfer(ctx,
             [](const std::string& state) -> Marks {
                 if (rt::equalsPrefix(state, "Eigen")) return kEigen;
                 if (rt::equalsPrefix(state, "Fremd")) return kFremd;
                 return 0;
             },
             {{"Eigen", {0, kEigen, rt::Value(true), rt::Value(false)}},
              {"Fremd", {0, kFremd, rt::Value(true), rt::Value(false)}}});
}

void ADRESSENREPLACE2(const BuildContext& ctx, std::string_view mode) {
    if (!isFullMode(mode)) return;
    constexpr Marks kContract = 1;
    transfer(ctx,
             [](const std::string& state) -> Marks { return makesCustomer(state) ? kContract : 0; },
             {{"Kennz", {0, kContract, rt::Value("K"), rt::Value("I")}}});
}

void SCHADENREPLACE(const BuildContext& ctx) {
    dbf::DbServer contracts(&ctx.files());
    dbf::DbServer claims(&ctx.files());
    if (!openContracts(ctx, contracts) ||
        !claims.open(ctx.pathIn(Folder::Program, "Schaden.dbf")) ||
        !claims.setIndex(ctx.pathIn(Folder::Program, "Schaden.ntx"))) {
        return;
    }
    const int openClaims = contracts.fieldPos("Schaden");
    contracts.setFilter(
        [openClaims](dbf::DbServer& c) { return c.fieldGet(openClaims).asNumber() > 0; });
    contracts.goTop();
    const char* const kMatched[] = {"Verssparte", "Gesell", "VersNr"};
    const int claimNumber = claims.fieldPos("Adressnr");
    bool ok = true;
    while (ok && !contracts.eof()) {
        const std::string number = contracts.fieldText(contracts.fieldPos("Adressnr"));
        const std::string state = contracts.fieldText(contracts.fieldPos("Vertrag"));
        bool more = claims.seek(rt::Value(number));
        while (more && !claims.eof() && claims.fieldText(claimNumber) == number) {
            bool same = true;
            for (const char* field : kMatched) {
                same = same && claims.fieldText(claims.fieldPos(field)) ==
                                   contracts.fieldText(contracts.fieldPos(field));
            }
            if (same) claims.fieldPut("Vertrag", rt::Value(state));
            more = claims.skip();
        }
        ok = contracts.skip();
    }
}

}  // namespace schema
