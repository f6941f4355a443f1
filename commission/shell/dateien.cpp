// The reorganisation run over the commission tables, refused while other users are logged in.

#include "commission/shell/dateien.h"

#include <memory>

#include "commission/shell/tablescreators.h"
#include "commission/shell/tablesdecl.h"
#include "commission/shell/tablesdialogs.h"
#include "commission/shell/dlglaufzeitbalken.h"
#include "framework/buildfiles.h"
#include "framework/globalstore.h"
#include "framework/buildcontext.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

using Creator = bool (*)(const std::string&, std::string_view);

struct RunStep {
    std::string_view table;
    Creator creator;
};

constexpr RunStep kRun[] = {
    {"ProvUser.dbf", SYSTEMUSERDBF},     {"ProvRech.dbf", SYSTEMRECHTEDBF},
    {"ProvGB.dbf", DATENGESELLBELEGE},   {"ProvSG.dbf", STAMMPROVGESELL},
    {"ProvSV.dbf", STAMMPROVVERMITTLER}, {"ProvMtxt.dbf", STAMMMAHNTEXT},
    {"TabSchem.dbf", TABPROVSCHEMA},     {"TabProZ.dbf", TABPROVZUGEORDNET},
    {"TabSR.dbf", TABSTORNORES},         {"TabProA.dbf", TABPROVABRECHNUNG},
    {"TabGRel.dbf", TABGESELLRELATION},
};
constexpr int kSteps = int(std::size(kRun));

// Ends the progress window however the run leaves ANLEGEN.
struct EndsProgress {
    DLGLAUFZEITBALKEN& dialog;
    ~EndsProgress() { dialog.ENDDIALOG(); }
};

}  // namespace

std::vector<std::string> loggedInUsers(const std::string& dataFolder) {
    std::vector<std::string> names;
    if (!commissionTableExists(dataFolder, "ProvUser.dbf")) return names;
    dbf::DbServer users;
    if (!users.open(dataPath(dataFolder, "ProvUser.dbf"), true, true)) return names;
    if (commissionTableExists(dataFolder, "ProvUs_1.ntx")) {
        users.setIndex(dataPath(dataFolder, "ProvUs_1.ntx"));
    }
    for (users.goTop(); !users.eof(); users.skip()) {
        if (users.fieldGet("Angemeldet").asLogic()) {
            names.push_back(rt::alltrim(users.fieldGet("Username").asString()));
        }
    }
    return names;
}

bool otherUsersLoggedIn(const std::vector<std::string>& loggedIn, std::string_view currentUser) {
    const std::string me = rt::upper(rt::alltrim(currentUser));
    for (const std::string& name : loggedIn) {
        if (me.empty() || rt::upper(name) != me) return true;
    }
    return false;
}

DATEIEN::DATEIEN(gui::Window*, std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}

DATEIEN& DATEIEN::ANLEGEN(gui::Window* owner, bool, std::string_view mode) {
    failed_.clear();
    const std::vector<std::string> names = loggedInUsers(dataFolder_);
    const rt::Value current = GETGLOBAL("USERNAME");
    if (otherUsersLoggedIn(names, current.isString() ? current.asString() : std::string())) {
        DLGUSERLOG notice(owner, names);
        notice.show();
        outcome_ = Outcome::Refused;
        return *this;
    }
    DLGLAUFZEITBALKEN progress(owner, 1, kSteps, "Dateien Reorganisieren/Indizieren...");
    progress.show();
    const EndsProgress ends{progress};
    for (int step = 1; step <= kSteps; ++step) {
        const RunStep& row = kRun[step - 1];
        if (!row.creator(dataFolder_, mode)) failed_.emplace_back(row.table);
        progress.UPDATE(step, "");
    }
    outcome_ = Outcome::Completed;
    return *this;
}

bool anyCommissionTable(const std::string& dataFolder) {
    for (const schema::TableDecl& table : commissionTables()) {
        if (commissionTableExists(dataFolder, table.fileName)) return true;
        if (!table.backupName.empty() && commissionTableExists(dataFolder, table.backupName))
            return true;
    }
    return false;
}

UserTables createUserTablesWhenMissing(const std::string& dataFolder) {
    if (commissionTableExists(dataFolder, "ProvUser.dbf")) return UserTables::Present;
    if (anyCommissionTable(dataFolder)) return UserTables::Missing;
    const bool ok = SYSTEMUSERDBF(dataFolder, "Voll") && SYSTEMRECHTEDBF(dataFolder, "Voll");
    return ok ? UserTables::Created : UserTables::Failed;
}

}  // namespace prov
