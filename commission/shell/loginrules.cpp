// Logging a user in and out over the user table, and the rules a new password must meet.

#include "commission/shell/tablesscrambler.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/logintables.h"
#include "framework/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

bool isAdministratorNr(std::string_view userNr) {
    return rt::val(rt::alltrim(userNr)) == double(kAdministratorNr);
}

LoginResult ANMELDEN(const std::string& dataFolder, std::string_view typedName,
                     std::string_view typedPassword,
                     const std::function<void(dbf::DbServer& users)>& askNewPassword) {
    LoginResult result;
    // The name index holds Upper(Username): letters a-z only change case there.
    const std::string name = rt::upper(rt::trim(typedName));
    const std::string password = detail::passwordNormalForm(typedPassword);

    dbf::DbServer users;
    if (!detail::openUserTable(users, dataFolder)) return result;
    // A blank name would find the first user of all; it names nobody.
    if (name.empty() || !users.seek(rt::Value(name))) {
        result.outcome = LoginOutcome::UnknownName;
        users.close();
        return result;
    }
    const bool administrator = isAdministratorNr(users.fieldGet("UserNr").asString());
    if (detail::passwordNormalForm(plainFieldGet(users, "UserPW")) != password) {
        result.outcome = LoginOutcome::WrongPassword;
        users.close();
        return result;
    }

    ISTADMINISTRATOR = administrator;
    const rt::Value change = users.fieldGet("PWChange");
    result.passwordChange = change.isLogic() && change.asLogic();
    if (result.passwordChange && askNewPassword) askNewPassword(users);
    users.fieldPut("Angemeldet", rt::Value(true));
    result.record = users.recNo();
    ADDGLOBAL("USERRECORD", rt::Value(double(result.record)));
    ADDGLOBAL("USERNAME", rt::Value(rt::trim(users.fieldGet("Username").asString())));
    result.userNr = users.fieldTrimmed("UserNr");
    result.administrator = administrator;
    users.close();

    if (!administrator) RECHTEZUWEISEN(dataFolder, result.userNr);
    result.outcome = LoginOutcome::LoggedIn;
    return result;
}

bool ABMELDEN(const std::string& dataFolder) {
    const rt::Value record = GETGLOBAL("USERRECORD");
    if (!record.isNumber() || record.asNumber() < 1) return false;
    dbf::DbServer users;
    if (!users.open(userTablePath(dataFolder), true)) return false;
    const auto recno = static_cast<std::uint32_t>(record.asNumber());
    bool written = false;
    if (recno <= users.lastRec() && users.goTo(recno)) {
        written = users.fieldPut("Angemeldet", rt::Value(false)) && users.commit();
    }
    users.close();
    return written;
}

std::string newPasswordRefusal(std::string_view password, std::string_view repetition) {
    const std::string first = detail::passwordNormalForm(password);
    if (first != detail::passwordNormalForm(repetition))
        return "Passwort und Passwortwiederholung sind unterschiedlich\r\n"
               "Bitte geben Sie diese erneut ein.";
    if (rt::length(first) < 4)
        return "Das von Ihnen gewählte Passwort sollte mindestens\r\n"
               "aus 4 numerischen und/oder alphanumerischen Zeichen bestehen!";
    if (first.starts_with("ABC") || first.starts_with("123"))
        return "Bitte vermeiden Sie Zeichenfolgen wie '123' oder 'abc',\r\n"
               "da diese leicht zu erkennen sind.";
    return {};
}

}  // namespace prov
