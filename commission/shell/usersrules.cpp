// Numbers, reads, saves and removes users with their 13 rights rows, apart from any window.

#include "commission/shell/usersrules.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "commission/shell/tablesscrambler.h"

#include "commission/shell/tablescommon.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/logintables.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

std::string digits(int number) {
    return std::to_string(number);
}

// How often and how long the numbering waits for another workstation's short write.
constexpr int kUsersLockTries = 20;
constexpr auto kUsersLockPause = std::chrono::milliseconds(100);

}  // namespace

int nextUserNumber(dbf::DbServer& users) {
    // The number of a deleted user is not given again.
    const dbf::DeletedRowsInView deletedToo;
    users.setOrder(0);
    int highest = 0;
    for (users.goTop(); !users.eof(); users.skip(1))
        highest = std::max(highest, int(rt::val(rt::alltrim(users.fieldGet("UserNr").asString()))));
    users.setOrder(1);
    return highest + 1;
}

std::uint32_t NEUERANWENDER(dbf::DbServer& users, dbf::DbServer& rights, int& number) {
    number = 0;
    // Under the file lock no other workstation appends or numbers a user in between.
    bool locked = users.flock();
    for (int tries = 1; !locked && tries < kUsersLockTries; ++tries) {
        std::this_thread::sleep_for(kUsersLockPause);
        locked = users.flock();
    }
    if (!locked) {
        users.setOrder(2);
        return 0;
    }
    const int drawn = nextUserNumber(users);
    users.setOrder(2);
    std::uint32_t record = 0;
    if (users.append()) {
        record = users.recNo();
        users.fieldPut("UserNr", rt::Value(digits(drawn)));
        if (users.commit()) number = drawn;
    }
    // No lock stays behind: the new user may log in elsewhere as soon as the row is saved.
    users.unlock();
    if (number == 0) return 0;
    RECHTEANLEGEN(rights, digits(number));
    rights.unlock();
    return record;
}

bool RECHTEANLEGEN(dbf::DbServer& rights, std::string_view userNr) {
    bool all = true;
    for (const RECHTEBEREICH& area : RECHTEBEREICHE()) {
        if (!rights.append()) return false;
        rights.fieldPut("UserNr", rt::Value(std::string(userNr)));
        scrambledFieldPut(rights, "Modul", area.key);
        scrambledFieldPut(rights, "Anzeige", area.name);
        for (std::string_view kind : kRechteArten) rights.fieldPut(kind, rt::Value(false));
        all = rights.commit() && all;
    }
    return all;
}

ANWENDERDATEN ANWENDEREINLESEN(dbf::DbServer& users) {
    ANWENDERDATEN data;
    // An empty salutation is the list's blank item.
    std::string anrede = rt::trim(users.fieldGet("Anrede").asString());
    if (anrede.empty()) anrede.push_back(' ');
    data.anrede = std::move(anrede);
    data.vname = rt::trim(users.fieldGet("VName").asString());
    data.nname = rt::trim(users.fieldGet("NName").asString());
    data.telefon = rt::trim(users.fieldGet("Telefon").asString());
    data.telefax = rt::trim(users.fieldGet("Telefax").asString());
    data.email = rt::trim(users.fieldGet("EMail").asString());
    data.username = rt::trim(users.fieldGet("Username").asString());
    const rt::Value change = users.fieldGet("PWChange");
    data.pwChange = change.isLogic() && change.asLogic();
    return data;
}

bool ANWENDERSPEICHERN(dbf::DbServer& users, const ANWENDERDATEN& data, bool neu) {
    users.fieldPut("Username", rt::Value(rt::trim(data.username)));
    const std::string password = detail::passwordNormalForm(data.passwort);
    if (!password.empty()) scrambledFieldPut(users, "UserPW", password);
    users.fieldPut("Anrede", rt::Value(data.anrede));
    users.fieldPut("NName", rt::Value(rt::trim(data.nname)));
    users.fieldPut("VName", rt::Value(rt::trim(data.vname)));
    users.fieldPut("Telefon", rt::Value(rt::trim(data.telefon)));
    users.fieldPut("Telefax", rt::Value(rt::trim(data.telefax)));
    users.fieldPut("EMail", rt::Value(rt::trim(data.email)));
    users.fieldPut("PWChange", rt::Value(data.pwChange));
    ANWENDERINFO(users, neu ? "NEU" : "AEND");
    return users.commit();
}

int deleteRightsOf(dbf::DbServer& rights, std::string_view userNr) {
    const std::string wanted = rt::alltrim(userNr);
    int deleted = 0;
    rights.setOrder(1);
    for (rights.goTop(); !rights.eof(); rights.skip(1)) {
        if (rights.fieldTrimmed("UserNr") != wanted) continue;
        if (rights.deleteRecord() && rights.commit()) ++deleted;
    }
    return deleted;
}

}  // namespace prov
