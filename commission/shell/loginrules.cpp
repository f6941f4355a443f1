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

namespace {

// The user number of the row the last login of this run wrote Angemeldet into; empty while
// nobody is logged in here.
std::string& loggedInUserNr() {
    static std::string number;
    return number;
}

// Puts the user table on the first row whose name, trimmed and in upper case, is `name`: the
// name index holds Upper(Username), where the sought name may be only the beginning of a key.
bool seekExactName(dbf::DbServer& users, const std::string& name) {
    if (!users.seek(rt::Value(name))) return false;
    for (; !users.eof(); users.skip(1)) {
        const std::string stored = rt::upper(rt::alltrim(users.fieldGet("Username").asString()));
        if (stored == name) return true;
        if (!stored.starts_with(name)) return false;
    }
    return false;
}

// The message that refuses a password longer than the field holds; empty when it fits.
std::string loginPasswordTooLong(std::string_view password) {
    if (detail::passwordLength(password) <= detail::kPasswordWidth) return {};
    return "Das Passwort darf höchstens " + std::to_string(detail::kPasswordWidth) +
           " Zeichen lang sein.";
}

bool loginLogicField(dbf::DbServer& server, std::string_view field) {
    const rt::Value value = server.fieldGet(field);
    return value.isLogic() && value.asLogic();
}

}  // namespace

LoginResult ANMELDEN(const std::string& dataFolder, std::string_view typedName,
                     std::string_view typedPassword, const NewPasswordAsk& askNewPassword) {
    LoginResult result;
    // The name index holds Upper(Username): letters a-z only change case there.
    const std::string name = rt::upper(rt::alltrim(typedName));

    dbf::DbServer users;
    if (!detail::openUserTable(users, dataFolder)) return result;
    const auto end = [&](LoginOutcome outcome) {
        users.close();
        result.outcome = outcome;
        return result;
    };
    // A blank name would find the first user of all; it names nobody.
    if (name.empty() || !seekExactName(users, name)) return end(LoginOutcome::UnknownName);
    const bool administrator = isAdministratorNr(users.fieldGet("UserNr").asString());
    const std::string stored = users.fieldGetRaw("UserPW");
    if (!detail::passwordMatches(stored, typedPassword)) return end(LoginOutcome::WrongPassword);

    result.passwordChange = loginLogicField(users, "PWChange");
    const bool required = administrator && DECRYPTPROV(stored).empty();
    std::optional<std::string> chosen;
    if ((result.passwordChange || required) && askNewPassword) chosen = askNewPassword(required);
    if (required && !chosen) return end(LoginOutcome::PasswordRequired);

    // The row is written under its lock, read again with it: what another workstation wrote
    // into it meanwhile stays.
    const std::uint32_t record = users.recNo();
    if (!users.rlock(record)) return end(LoginOutcome::NotSaved);
    if (users.deleted()) {
        users.unlock(record);
        return end(LoginOutcome::UnknownName);
    }
    if (chosen) {
        // A password the field cannot hold whole is not taken, nor the change marked done.
        if (!scrambledFieldPut(users, "UserPW", *chosen)) {
            users.unlock(record);
            return end(LoginOutcome::NotSaved);
        }
        users.fieldPut("PWChange", rt::Value(false));
    }
    users.fieldPut("Angemeldet", rt::Value(true));
    const bool written = users.commit();
    users.unlock(record);
    if (!written) return end(LoginOutcome::NotSaved);

    ISTADMINISTRATOR = administrator;
    result.passwordChosen = chosen.has_value();
    result.record = record;
    ADDGLOBAL("USERRECORD", rt::Value(double(record)));
    ADDGLOBAL("USERNAME", rt::Value(rt::trim(users.fieldGet("Username").asString())));
    result.userNr = users.fieldTrimmed("UserNr");
    loggedInUserNr() = result.userNr;
    result.administrator = administrator;
    users.close();

    if (!administrator) RECHTEZUWEISEN(dataFolder, result.userNr);
    result.outcome = LoginOutcome::LoggedIn;
    return result;
}

bool ABMELDEN(const std::string& dataFolder) {
    const rt::Value record = GETGLOBAL("USERRECORD");
    if (loggedInUserNr().empty() || !record.isNumber() || record.asNumber() < 1) return false;
    dbf::DbServer users;
    if (!users.open(userTablePath(dataFolder), true)) return false;
    const auto recno = static_cast<std::uint32_t>(record.asNumber());
    bool written = false;
    // Only the row of the user who logged in here, and only once: after the logoff another
    // workstation may log the same user in.
    if (recno <= users.lastRec() && users.goTo(recno) &&
        users.fieldTrimmed("UserNr") == loggedInUserNr()) {
        written = users.fieldPut("Angemeldet", rt::Value(false)) && users.commit();
    }
    users.close();
    if (written) forgetLogin();
    return written;
}

void forgetLogin() {
    loggedInUserNr().clear();
}

std::string newPasswordRefusal(std::string_view password, std::string_view repetition) {
    const std::string first = detail::passwordNormalForm(password);
    if (first != detail::passwordNormalForm(repetition))
        return "Passwort und Passwortwiederholung sind unterschiedlich\r\n"
               "Bitte geben Sie diese erneut ein.";
    if (rt::length(first) < 4)
        return "Das von Ihnen gewählte Passwort sollte mindestens\r\n"
               "aus 4 numerischen und/oder alphanumerischen Zeichen bestehen!";
    if (std::string refusal = loginPasswordTooLong(first); !refusal.empty()) return refusal;
    const std::string upper = rt::upper(first);
    if (upper.starts_with("ABC") || upper.starts_with("123"))
        return "Bitte vermeiden Sie Zeichenfolgen wie '123' oder 'abc',\r\n"
               "da diese leicht zu erkennen sind.";
    return {};
}

}  // namespace prov
