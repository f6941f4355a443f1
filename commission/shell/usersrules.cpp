// Numbers, reads, saves and removes users with their 13 rights rows, apart from any window.

#include "commission/shell/tablesscrambler.h"
#include "commission/shell/usersrules.h"

#include "commission/shell/tablescommon.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/logintables.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

std::string digits(int number) {
    return std::to_string(number);
}

}  // namespace

int nextUserNumber(dbf::DbServer& users) {
    users.setOrder(1);
    users.goBottom();
    const int last =
        users.eof() ? 0 : int(rt::val(rt::alltrim(users.fieldGet("UserNr").asString())));
    return last + 1;
}

std::uint32_t NEUERANWENDER(dbf::DbServer& users, dbf::DbServer& rights, int& number) {
    number = nextUserNumber(users);
    users.setOrder(2);
    if (!users.append()) {
        number = 0;
        return 0;
    }
    const std::uint32_t record = users.recNo();
    users.fieldPut("UserNr", rt::Value(digits(number)));
    users.commit();
    RECHTEANLEGEN(rights, digits(number));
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
    data.passwort = detail::passwordNormalForm(plainFieldGet(users, "UserPW"));
    const rt::Value change = users.fieldGet("PWChange");
    data.pwChange = change.isLogic() && change.asLogic();
    return data;
}

bool ANWENDERSPEICHERN(dbf::DbServer& users, const ANWENDERDATEN& data, bool neu) {
    users.fieldPut("Username", rt::Value(rt::trim(data.username)));
    scrambledFieldPut(users, "UserPW", detail::passwordNormalForm(data.passwort));
    users.fieldPut("Anrede", rt::Value(data.anrede));
    users.fieldPut("NName", rt::Value(rt::trim(data.nname)));
    users.fieldPut("VName", rt::Value(rt::trim(data.vname)));
    users.fieldPut("Telefon", rt::Value(rt::trim(data.telefon)));
    users.fieldPut("Telefax", rt::Value(rt::trim(data.telefax)));
    users.fieldPut("EMail", rt::Value(rt::trim(data.email)));
    users.fieldPut("PWChange", rt::Value(data.pwChange));
    users.fieldPut("Angemeldet", rt::Value(false));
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
