// Contract states carried into the customers' marks (in a full reorganisation) and into the claims.
#include "main/schema/migrations.h"

#include <array>
#include <string>

#include "framework/tablebuilder.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace schema {

namespace {

// A contract is in a state when its Vertrag begins with the state's word: the comparison runs
// over the word's length, so the blanks that pad the field never matter.
template <std::size_t N>
bool inStates(const std::string& state, const std::array<std::string_view, N>& states) {
    for (std::string_view s : states) {
        if (rt::equalsPrefix(state, s)) return true;
    }
    return false;
}

// Vertrag.dbf in Vertrag.ntx order. False when the table or its index cannot be opened
// (reported by the table layer).
bool openContracts(const BuildContext& ctx, dbf::DbServer& contracts) {
    return contracts.open(ctx.pathIn(Folder::Program, "Vertrag.dbf")) &&
           contracts.setIndex(ctx.pathIn(Folder::Program, contractIndexFile(1)));
}

// Restricts the contracts to those in one of the states and goes to the first of them.
template <std::size_t N>
void onlyStates(dbf::DbServer& contracts, const std::array<std::string_view, N>& states) {
    const int state = contracts.fieldPos("Vertrag");
    contracts.setFilter(
        [state, &states](dbf::DbServer& c) { return inStates(c.fieldText(state), states); });
    contracts.goTop();
}

bool openAddresses(const BuildContext& ctx, dbf::DbServer& addresses) {
    return addresses.open(ctx.pathIn(Folder::AddressData, "Adressen.dbf")) &&
           addresses.setIndex(ctx.pathIn(Folder::AddressData, "Adressnr.ntx"));
}

// Puts the values into every visible address.
void resetAll(dbf::DbServer& addresses, const std::vector<std::pair<int, rt::Value>>& values) {
    bool ok = addresses.goTop();
    while (ok && !addresses.eof()) {
        for (const auto& [field, value] : values) addresses.fieldPut(field, value);
        ok = addresses.skip();
    }
}

// For every contract of the restricted table, in index order: the address with its number
// (the first key of Adressnr.ntx that begins with it) gets mark(addresses, contracts).
template <class Mark>
void markAddresses(dbf::DbServer& contracts, dbf::DbServer& addresses, Mark mark) {
    const int number = contracts.fieldPos("Adressnr");
    bool ok = true;
    while (ok && !contracts.eof()) {
        if (addresses.seek(rt::Value(contracts.fieldText(number)))) mark();
        ok = contracts.skip();
    }
}

}  // namespace

void ADRESSENREPLACE(const BuildContext& ctx, std::string_view mode) {
    if (!isFullMode(mode)) return;
    static constexpr std::array<std::string_view, 2> kStates = {"Eigen", "Fremd"};
    dbf::DbServer contracts(&ctx.files());
    dbf::DbServer addresses(&ctx.files());
    if (!openContracts(ctx, contracts) || !openAddresses(ctx, addresses)) return;
    onlyStates(contracts, kStates);
    const int state = contracts.fieldPos("Vertrag");
    const int eigen = addresses.fieldPos("Eigen");
    const int fremd = addresses.fieldPos("Fremd");
    resetAll(addresses, {{eigen, rt::Value(false)}, {fremd, rt::Value(false)}});
    markAddresses(contracts, addresses, [&] {
        const std::string s = contracts.fieldText(state);
        if (rt::equalsPrefix(s, "Eigen")) addresses.fieldPut(eigen, rt::Value(true));
        if (rt::equalsPrefix(s, "Fremd")) addresses.fieldPut(fremd, rt::Value(true));
    });
}

void ADRESSENREPLACE2(const BuildContext& ctx, std::string_view mode) {
    if (!isFullMode(mode)) return;
    static constexpr std::array<std::string_view, 9> kStates = {
        "Eigen",  "Antrag",     "Deckungsauftrag",   "nicht zustandegek.", "Stornogefahr",
        "Storno", "Altvertrag", "ruht-Anwartschaft", "ruht-beitragsfrei"};
    dbf::DbServer contracts(&ctx.files());
    dbf::DbServer addresses(&ctx.files());
    if (!openContracts(ctx, contracts) || !openAddresses(ctx, addresses)) return;
    onlyStates(contracts, kStates);
    const int kennz = addresses.fieldPos("Kennz");
    resetAll(addresses, {{kennz, rt::Value("I")}});
    markAddresses(contracts, addresses, [&] { addresses.fieldPut(kennz, rt::Value("K")); });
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
