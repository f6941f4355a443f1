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

// The working copy: Gesell.DBF copied afresh when it exists (only its names are needed), the
// firm's own insurers appended, indexed by upper-cased name. False when there is none.
bool buildWorkingCopy(dbf::DbServer& copy, const std::string& programFolder,
                      const std::string& dataFolder) {
    const std::string path = dataPath(dataFolder, "GTemp.DBF");
    const std::string shipped = os::joinPath(programFolder, "Gesell.DBF");
    const std::string own = os::joinPath(programFolder, "GesellEi.DBF");
    if (os::fileExists(shipped)) {
        dbf::DbServer source;
        if (source.open(shipped, true, true)) {
            source.copyTo(path, {"Gesell"});
            source.close();
        }
    }
    if (!os::fileExists(path)) {
        if (!os::fileExists(own)) return false;
        if (!dbf::DbServer::create(path, {{"Gesell", 'C', 15, 0}})) return false;
    }
    if (!copy.open(path, false)) return false;
    copy.createIndex(dataPath(dataFolder, "GTemp.NTX"), "Upper(Gesell)");
    if (os::fileExists(own)) copy.appendFrom(own, {"Gesell"});
    copy.goTop();
    return true;
}

}  // namespace

bool GESELLEINLESEN(const std::string& programFolder, const std::string& dataFolder) {
    dbf::DbServer agreements;
    dbf::DbServer links;
    if (!openMasterTable(agreements, dataFolder, "ProvSG.dbf")) return false;
    if (!openMasterTable(links, dataFolder, "TabGRel.dbf")) return false;

    // The insurers of the main program, one per upper-cased name, in index order.
    std::vector<std::pair<std::string, std::string>> insurers;
    std::set<std::string> seen;
    {
        dbf::DbServer copy;
        if (buildWorkingCopy(copy, programFolder, dataFolder)) {
            for (copy.goTop(); !copy.eof(); copy.skip(1)) {
                const std::string name = trimmedName(copy);
                const std::string key = rt::upperLatin1(name);
                if (!name.empty() && seen.insert(key).second) insurers.emplace_back(key, name);
            }
            copy.close();
        }
    }

    std::set<std::string> agreed;
    for (agreements.goTop(); !agreements.eof(); agreements.skip(1))
        agreed.insert(rt::upperLatin1(trimmedName(agreements)));

    for (const auto& [key, name] : insurers) {
        if (agreed.count(key) != 0) continue;
        agreements.goBottom();
        if (!agreements.append()) break;
        agreements.fieldPut("Gesell", rt::Value(name));
        agreements.fieldPut("Provision", rt::Value(false));
        agreements.commit();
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
            agreements.commit();
        }
    }
    agreements.close();
    links.close();
    return true;
}

}  // namespace prov
