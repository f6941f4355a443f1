// The declared keys of the index files, handed to the table servers, and the clerk's message
// about an index that held another key.
#include "framework/declaredkeys.h"

#include <map>
#include <memory>
#include <set>

#include "platform/dbf/dbsettings.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace fw {

namespace {

// Connects the declared index keys to the table servers through two callbacks in the shared
// database settings. One looks up the declared key for an index path by its bare file name, the
// other turns a notice about a differing key into a message box. Both keep their data alive
// through shared pointers, so they work on after the installing call has returned. Installing
// again replaces both callbacks, and releasing clears them.
std::string declaredKeysFileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void holdIndexesToDeclaredKeys(const std::vector<schema::TableDecl>& tables) {
    auto keys = std::make_shared<std::map<std::string, std::string>>();
    std::set<std::string> ambiguous;
    for (const schema::TableDecl& table : tables) {
        for (const schema::IndexDecl& index : table.indexes) {
            const std::string name = rt::upper(index.fileName);
            // The first declaration of a name stays in the map; a later one is only compared with
            // it, ignoring case, so the same key in another spelling is no conflict.
            const auto [at, added] = keys->emplace(name, std::string(index.key));
            if (!added && rt::upper(at->second) != rt::upper(index.key)) ambiguous.insert(name);
        }
    }
    // Conflicting names go only after the loop. Erased at once, a name declared with keys A, B and
    // A again would be re-entered by the third declaration and pass as unambiguous.
    for (const std::string& name : ambiguous) keys->erase(name);
    dbf::dbSettings().declaredKey = [keys](const std::string& indexPath) -> std::string {
        // The lookup upper-cases the name just as the map was filled, so folder and letter case
        // make no difference. An unlisted or ambiguous name yields an empty key.
        const auto at = keys->find(rt::upper(declaredKeysFileName(indexPath)));
        return at == keys->end() ? std::string() : at->second;
    };
    auto told = std::make_shared<std::set<std::string>>();
    dbf::dbSettings().indexKeyNotice = [told](const dbf::IndexKeyNotice& notice) {
        // A refused index is met again at every open until it can be rebuilt: once is enough.
        if (!notice.rebuilt && !told->insert(notice.index).second) return;
        // A rebuilt index is forgotten here, so that a later refusal of the same index is told
        // again.
        if (notice.rebuilt) told->erase(notice.index);
        const gui::BoxKind kind =
            notice.rebuilt ? gui::BoxKind::Information : gui::BoxKind::Warning;
        gui::messageBox(nullptr, kind, indexKeyNoticeTitle(notice), indexKeyNoticeText(notice));
    };
}

// Both lists are checked as one, so a file name that the two programs declare with different keys
// counts as ambiguous too.
void holdIndexesToDeclaredKeys(const std::vector<schema::TableDecl>& own,
                               const std::vector<schema::TableDecl>& othersOpened) {
    std::vector<schema::TableDecl> tables = own;
    tables.insert(tables.end(), othersOpened.begin(), othersOpened.end());
    holdIndexesToDeclaredKeys(tables);
}

// Clearing the callbacks also drops the key map and the record of indexes already told.
void releaseDeclaredKeys() {
    dbf::dbSettings().declaredKey = nullptr;
    dbf::dbSettings().indexKeyNotice = nullptr;
}

std::string indexKeyNoticeTitle(const dbf::IndexKeyNotice& notice) {
    return notice.rebuilt ? "Index neu aufgebaut" : "Index nicht verwendbar";
}

std::string indexKeyNoticeText(const dbf::IndexKeyNotice& notice) {
    const std::string what = "Der Index " + declaredKeysFileName(notice.index) + " der Tabelle " +
                             declaredKeysFileName(notice.table) +
                             " war nach einem anderen Schlüssel sortiert (" + notice.found +
                             ") als vorgesehen (" + notice.declared + ").";
    if (notice.rebuilt) {
        return what +
               "\r\n\r\nEr wurde soeben mit dem vorgesehenen Schlüssel neu aufgebaut. Die Daten "
               "der Tabelle sind unverändert.";
    }
    return what +
           "\r\n\r\nEr kann jetzt nicht neu aufgebaut werden, weil ein anderer Arbeitsplatz oder "
           "ein anderes Programm ihn geöffnet hat oder die Tabelle nur gelesen werden darf. Bis "
           "dahin zeigt das Programm die Datensätze in der Reihenfolge ihrer Erfassung und findet "
           "über diesen Index nichts.\r\n\r\nDer Index wird beim nächsten Öffnen der Tabelle neu "
           "aufgebaut, sobald niemand sonst ihn benutzt; Sie können dazu auch die Reorganisation "
           "aufrufen.";
}

}  // namespace fw
