// Reads and stores the scrambled master password and checks broker logins against Vermitt.DBF.
#include "main/shell/passwordstore.h"

#include "main/shell/programvariables.h"
#include "main/shell/scrambler.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

// Opens a table of the program folder for each question, reads or writes the scrambled password
// and closes the table again. The master password functions share field MPW of Steuer.DBF, while
// brokerLoginMatches searches Vermitt.DBF. ZUGANGSSTATUS is only defined here; no function below
// touches it.
std::string ZUGANGSSTATUS;

namespace shell {

namespace {

std::string programFile(std::string_view name) {
    return os::joinPath(PROGRAMMPFAD, name);
}

}  // namespace

std::optional<std::string> readMasterPassword() {
    dbf::DbServer steuer;
    if (!steuer.open(programFile("Steuer.DBF"))) return std::nullopt;
    // Position 0 means the table has no such field.
    if (steuer.fieldPos("MPW") == 0) {
        steuer.close();
        return std::nullopt;
    }
    // At end of file there is no record to read, so an empty table yields an empty string and not
    // a failure.
    std::string stored = steuer.eof() ? std::string() : steuer.fieldGetRaw("MPW");
    steuer.close();
    return stored;
}

bool masterPasswordSet() {
    const std::optional<std::string> stored = readMasterPassword();
    return stored && !unscramblePassword(*stored).empty();
}

bool storeMasterPassword(std::string_view typed) {
    dbf::DbServer steuer;
    if (!steuer.open(programFile("Steuer.DBF"))) return false;
    bool written = steuer.fieldPos("MPW") > 0;
    // The firm's record is the first one; a table built empty has none yet.
    if (written && steuer.eof()) written = steuer.append();
    if (written) {
        // Input that is empty in normal form is stored as an empty string, not scrambled, so
        // masterPasswordSet then reports no password.
        const std::string bytes =
            passwordNormalForm(typed).empty() ? std::string() : scramblePassword(typed);
        written = steuer.fieldPutRaw("MPW", bytes) && steuer.commit();
    }
    steuer.close();
    return written;
}

bool brokerLoginMatches(std::string_view number, std::string_view password) {
    dbf::DbServer vermitt;
    if (!vermitt.open(programFile("Vermitt.DBF"))) return false;
    bool found = false;
    if (vermitt.setIndex(programFile("Vermitt.NTX")) && vermitt.fieldPos("VERMITTNR") > 0 &&
        vermitt.fieldPos("PW") > 0) {
        const std::string wanted = passwordNormalForm(number);
        vermitt.goTop();
        while (!vermitt.eof() && !found) {
            const std::string nr = passwordNormalForm(vermitt.fieldGet("VERMITTNR").asString());
            // A matching number with a wrong password does not end the search, as a later record
            // may carry the same number.
            found = nr == wanted && passwordMatches(vermitt.fieldGetRaw("PW"), password);
            // A failed skip must end the loop, or the same record could be tested forever.
            if (!found && !vermitt.skip(1)) break;
        }
    }
    vermitt.close();
    return found;
}

}  // namespace shell
