// Reads the firm's name and letterhead from the firm settings.
#include "framework/firmname.h"

#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace fw {

// Each call opens Steuer.dbf afresh, copies the letterhead fields of its first record and closes
// it again; firmName takes the same path and keeps only the name, so nothing is cached between
// calls.
std::string firmName(const TableFolders& folders) {
    return firmLetterhead(folders).name;
}

FirmLetterhead firmLetterhead(const TableFolders& folders) {
    FirmLetterhead firm;
    const std::string path = folders.inAddress("Steuer.dbf");
    if (!os::fileExists(os::resolvePath(path))) return firm;
    dbf::DbServer steuer;
    if (!steuer.open(path, true, true)) return firm;
    // Set before the record test, so an opened table without records gives true with empty fields.
    firm.readable = true;
    steuer.goTop();
    if (!steuer.eof()) {
        const auto field = [&](const char* name) {
            return steuer.fieldPos(name) > 0 ? rt::trim(steuer.fieldText(name)) : std::string();
        };
        firm.name = field("ZEILE1");
        firm.name2 = field("ZEILE2");
        firm.street = field("STRASSE");
        firm.country = field("LKZ");
        firm.postcode = field("PLZ");
        firm.town = field("ORT");
        firm.court = field("GERICHT");
    }
    steuer.close();
    return firm;
}

std::string FirmLetterhead::senderLine() const {
    std::string line;
    // The trim removes the joining blank when one half is empty: "" and "Ulm" give "Ulm", and two
    // empty halves give "", which the loop skips.
    const std::string place = rt::alltrim(postcode + " " + town);
    for (const std::string& part : {name, street, place}) {
        if (part.empty()) continue;
        if (!line.empty()) line += " · ";
        line += part;
    }
    return line;
}

}  // namespace fw
