// Numbers, reads, saves and removes users with their 13 rights rows, apart from any window.

#include "commission/shell/usersrules.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "commission/shell/tablesscrambler.h"

#include "commission/shell/tablescommon.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/logintables.h"
#include "commission/shell/tableerrors.h"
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

// The form's fields into the row's buffer. A password the field cannot hold whole puts nothing
// more (false): the user would log in with the old one.
bool putUserData(dbf::DbServer& users, const ANWENDERDATEN& data) {
    users.fieldPut("Username", rt::Value(rt::trim(data.username)));
    const std::string password = detail::passwordNormalForm(data.passwort);
    if (!password.empty() && !scrambledFieldPut(users, "UserPW", password)) return false;
    users.fieldPut("Anrede", rt::Value(data.anrede));
    users.fieldPut("NName", rt::Value(rt::trim(data.nname)));
    users.fieldPut("VName", rt::Value(rt::trim(data.vname)));
    users.fieldPut("Telefon", rt::Value(rt::trim(data.telefon)));
    users.fieldPut("Telefax", rt::Value(rt::trim(data.telefax)));
    users.fieldPut("EMail", rt::Value(rt::trim(data.email)));
    users.fieldPut("PWChange", rt::Value(data.pwChange));
    return true;
}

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

std::uint32_t NEUERANWENDER(dbf::DbServer& users, dbf::DbServer& rights, const ANWENDERDATEN& data,
                            const RECHTEWAHL& chosen, int& number, std::string_view* refusedTable) {
    number = 0;
    if (refusedTable != nullptr) *refusedTable = {};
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
    // The row goes into the table whole, its number and data in one write; a grid on the server
    // hears of it afterwards, not in between, where its look would write the row half.
    users.suspendNotification();
    if (users.appendOnWrite() && users.fieldPut("UserNr", rt::Value(digits(drawn))) &&
        putUserData(users, data)) {
        ANWENDERINFO(users, "NEU");
        if (users.commit()) {
            record = users.recNo();
            number = drawn;
        }
    }
    users.resetNotification();
    std::string_view refused = number == 0 ? "ProvUser.dbf" : "";
    if (number != 0 && !(RECHTEANLEGEN(rights, digits(number), chosen) && rights.unlock())) {
        number = 0;
        refused = "ProvRech.dbf";
    }
    if (number == 0) {
        users.discardChanges();
        rights.discardChanges();
    }
    if (refusedTable != nullptr) *refusedTable = refused;
    // No lock stays behind: the new user may log in elsewhere as soon as the change is done.
    users.unlock();
    return number == 0 ? 0 : record;
}

bool RECHTEANLEGEN(dbf::DbServer& rights, std::string_view userNr, const RECHTEWAHL& chosen) {
    bool all = true;
    std::size_t n = 0;
    for (const RECHTEBEREICH& area : RECHTEBEREICHE()) {
        if (!rights.append()) return false;
        rights.fieldPut("UserNr", rt::Value(std::string(userNr)));
        const bool named = scrambledFieldPut(rights, "Modul", area.key) &&
                           scrambledFieldPut(rights, "Anzeige", area.name);
        for (std::size_t kind = 0; kind < kRechteArten.size(); ++kind)
            rights.fieldPut(kRechteArten[kind], rt::Value(chosen[n][kind]));
        ++n;
        all = rights.commit() && all;
        // A row whose area could not be put whole names no area: the user is not made.
        if (!named) return false;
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
    if (!putUserData(users, data)) {
        users.discardChanges();
        return false;
    }
    ANWENDERINFO(users, neu ? "NEU" : "AEND");
    if (users.commit()) return true;
    // Nothing of a failed save may reach the row later, with the next move or unlock.
    users.discardChanges();
    return false;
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

bool removeRightsOf(dbf::DbServer& rights, std::string_view userNr) {
    rights.discardChanges();
    deleteRightsOf(rights, userNr);
    const std::string wanted = rt::alltrim(userNr);
    bool none = true;
    for (rights.goTop(); none && !rights.eof(); rights.skip(1))
        none = rights.fieldTrimmed("UserNr") != wanted;
    rights.goTop();
    return none;
}

bool removeUserRow(dbf::DbServer& users, std::uint32_t record) {
    users.discardChanges();
    if (!users.goTo(record) || users.recNo() != record) return false;
    if (!users.deleted() && users.deleteRecord()) users.commit();
    users.discardChanges();
    users.goTo(record);
    return users.recNo() == record && users.deleted();
}

std::string usersHeldElsewhere(std::string_view table) {
    return "Die Tabelle " + std::string(table) +
           " kann zurzeit nicht geschrieben werden, da sie oder der Datensatz\r\n"
           "von einem anderen Programm oder Arbeitsplatz benutzt wird.";
}

std::string usersWriteFailure(const CollectedTableErrors& errors, std::string_view table,
                              bool journalFull) {
    const std::string name(table);
    if (journalFull || errors.diskFull())
        return "Die Tabelle " + name + " konnte nicht geschrieben werden (" +
               rt::dosErrString(rt::kOsDiskFull) + ").";
    if (errors.heldElsewhere()) return usersHeldElsewhere(table);
    if (const std::string cause = errors.cause(); !cause.empty())
        return "Die Tabelle " + name + " konnte nicht geschrieben werden (" + cause + ").";
    return "Die Tabelle " + name + " konnte nicht geschrieben werden.";
}

std::string usersTryAgain(const CollectedTableErrors& errors, bool journalFull,
                          std::string_view again) {
    if (journalFull || errors.diskFull()) return fw::diskFullText();
    return std::string(again);
}

}  // namespace prov
