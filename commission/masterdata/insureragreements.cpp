// Adds every insurer of the main program's lists to ProvSG.dbf before the agreements window opens.

#include "commission/masterdata/insureragreements.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "commission/masterdata/mastertables.h"
#include "commission/shell/tablescreators.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

std::string trimmedName(dbf::DbServer& table) {
    const rt::Value value = table.fieldGet("Gesell");
    return value.isString() ? rt::alltrim(value.asString()) : std::string();
}

// Appends the names (as stored) of a main-program insurer table to the list; false when the table
// cannot be read.
bool readInsurerNames(const std::string& path, std::vector<std::string>& names) {
    dbf::DbServer table;
    if (!tryOpenTable(table, path)) return false;
    const int field = table.fieldPos("Gesell");
    if (field > 0) {
        for (table.goTop(); !table.eof(); table.skip(1)) {
            const rt::Value value = table.fieldGet(field);
            names.push_back(value.isString() ? value.asString() : std::string());
        }
    }
    table.close();
    return true;
}

// The names of the shipped list and of the firm's own insurers, in memory, in the order of the
// upper-cased name (the order in which equal names are met decides the written form kept).
// Without the shipped list, a working copy GTemp.DBF that older versions left in the data
// folder is read instead; nothing is written into the shared folder.
std::vector<std::string> mainInsurerNames(const std::string& programFolder,
                                          const std::string& dataFolder) {
    std::vector<std::string> names;
    if (!readInsurerNames(os::joinPath(programFolder, "Gesell.DBF"), names))
        readInsurerNames(os::joinPath(dataFolder, "GTemp.DBF"), names);
    readInsurerNames(os::joinPath(programFolder, "GesellEi.DBF"), names);
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return rt::upperLatin1(a) < rt::upperLatin1(b);
    });
    return names;
}

}  // namespace

bool GESELLEINLESEN(const std::string& programFolder, const std::string& dataFolder,
                    std::string* refusal) {
    dbf::DbServer agreements;
    dbf::DbServer links;
    for (const auto& [server, file] :
         {std::pair{&agreements, "ProvSG.dbf"}, std::pair{&links, "TabGRel.dbf"}}) {
        if (!openMasterTable(*server, dataFolder, file)) {
            if (refusal != nullptr) *refusal = masterTableRefusal(file, dataFolder);
            return false;
        }
    }

    // The insurers of the main program, one per upper-cased name, in name order.
    std::vector<std::pair<std::string, std::string>> insurers;
    std::set<std::string> seen;
    for (const std::string& stored : mainInsurerNames(programFolder, dataFolder)) {
        const std::string name = rt::alltrim(stored);
        const std::string key = rt::upperLatin1(name);
        if (!name.empty() && seen.insert(key).second) insurers.emplace_back(key, name);
    }

    std::set<std::string> agreed;
    for (agreements.goTop(); !agreements.eof(); agreements.skip(1))
        agreed.insert(rt::upperLatin1(trimmedName(agreements)));

    // Another workstation may be writing a mark or adding its own new insurers meanwhile: what
    // cannot be written now is added at the next opening.
    const QuietTableErrors quiet;
    bool complete = true;
    for (const auto& [key, name] : insurers) {
        if (agreed.count(key) != 0) continue;
        agreements.goBottom();
        if (!agreements.append()) {
            complete = false;
            break;
        }
        const std::uint32_t appended = agreements.recNo();
        if (!agreements.fieldPut("Gesell", rt::Value(name)) ||
            !agreements.fieldPut("Provision", rt::Value(false)) || !agreements.commit()) {
            // No row without a name stays behind.
            complete = false;
            if (agreements.goTo(appended) && agreements.deleteRecord()) agreements.commit();
        }
    }

    // The link flag: the stored name, blanks and letter case as they are, seeks TabGRel1.
    for (agreements.goTop(); !agreements.eof(); agreements.skip(1)) {
        const rt::Value name = agreements.fieldGet("Gesell");
        std::string key = name.isString() ? name.asString() : std::string();
        // The whole stored width, so that "ABC" does not find the links of "ABCD".
        if (key.size() < 15) key.resize(15, ' ');
        links.goTop();
        const bool linked = links.seek(rt::Value(key));
        const rt::Value stored = agreements.fieldGet("Verknuepf");
        if (!stored.isLogic() || stored.asLogic() != linked) {
            agreements.fieldPut("Verknuepf", rt::Value(linked));
            if (!agreements.commit()) complete = false;
        }
    }
    agreements.close();
    links.close();
    if (!complete && refusal != nullptr) {
        *refusal = std::string(quiet.lockRefused()
                                   ? "Die Datei ProvSG.dbf wird gerade durch einen anderen "
                                     "Benutzer bearbeitet.\r\n"
                                   : "Die Datei ProvSG.dbf konnte nicht geschrieben werden.\r\n") +
                   "Neue Gesellschaften und Verknüpfungen wurden daher nicht vollständig "
                   "übernommen;\r\nsie werden beim nächsten Öffnen des Fensters ergänzt." +
                   otherUsersNote(dataFolder);
    }
    return complete;
}

}  // namespace prov
