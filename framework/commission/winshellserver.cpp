// The main-window base that owns shared table servers: opening, index building, packing, closing.

#include "framework/commission/winshellserver.h"

#include <algorithm>
#include <map>

#include "framework/dlgprogress.h"
#include "platform/gui/pushbutton.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace fwc {

// Opens a list of tables through server objects made by name, owns those objects and builds index
// files that do not exist yet. Factories sit in a program-wide map under upper-case class names.
// The definitions have to be set before OPENSERVER, which makes and registers the servers and then
// runs SETUPSERVER. That step creates missing index files and swaps each server concerned for a
// new one, matching servers to definitions by position. Closing or destroying the window closes
// the tables before their servers are released.
ShellServer::~ShellServer() = default;

namespace {

std::map<std::string, ShellServerFactory>& serverClasses() {
    // Created on first use, so a class can be registered during static initialisation of another
    // source file, whatever the order.
    static std::map<std::string, ShellServerFactory> classes;
    return classes;
}

// The registry's progress dialogs cannot be cancelled: the work runs to its end.
class ServerProgress : public fw::DLGPROGRESS {
public:
    // The upper value is at least 1, so an empty definition list or tables without records still
    // give the dialog a usable range.
    ServerProgress(gui::Window* owner, int count, std::string_view caption)
        : fw::DLGPROGRESS(owner, 0, std::max(count, 1), caption) {
        if (cancelButton_ != nullptr) cancelButton_->disable();
        show();
    }
};

std::string tableFolder(dbf::DbServer& table) {
    return os::parentFolder(table.path());
}

}  // namespace

void registerShellServerClass(std::string_view className, ShellServerFactory factory) {
    // Upper-cased here and in makeShellServer, so the two agree whatever case the caller uses.
    const std::string name = rt::upper(className);
    if (factory) {
        serverClasses()[name] = std::move(factory);
    } else {
        serverClasses().erase(name);
    }
}

std::unique_ptr<ShellServer> makeShellServer(std::string_view className) {
    const auto it = serverClasses().find(rt::upper(className));
    return it == serverClasses().end() ? nullptr : it->second();
}

TARVIK_COMMAND_TABLE(WINSHELLSERVER, WINSHELLABSTRACT)

WINSHELLSERVER::WINSHELLSERVER(gui::Window* owner) : WINSHELLABSTRACT(owner) {}

WINSHELLSERVER::~WINSHELLSERVER() {
    // Covers a window destroyed without CLOSE; after CLOSE the lists are already empty and this
    // does nothing.
    dropAll();
}

void WINSHELLSERVER::SERVER(std::vector<ShellServerDefinition> definitions) {
    definitions_ = std::move(definitions);
}

std::unique_ptr<ShellServer> WINSHELLSERVER::REGISTERSERVER(std::string_view key,
                                                            std::unique_ptr<ShellServer> server) {
    // Keys compare exactly, case included. A replacement keeps its position in the list, which
    // SETUPSERVER relies on while it walks by index.
    for (Pair& pair : servers_) {
        if (pair.first != key) continue;
        std::unique_ptr<ShellServer> previous = std::move(pair.second);
        pair.second = std::move(server);
        return previous;
    }
    servers_.emplace_back(std::string(key), std::move(server));
    return nullptr;
}

void WINSHELLSERVER::UNREGISTERSERVER(std::string_view key) {
    const auto it = std::find_if(servers_.begin(), servers_.end(),
                                 [&](const Pair& pair) { return pair.first == key; });
    if (it == servers_.end()) return;
    dbf::DbServer& table = it->second->TABLE();
    // If the table refuses to close, the pair stays and the server remains owned here. A table not
    // in use needs no closing and its pair is removed at once.
    if (table.used() && !table.close()) return;
    servers_.erase(it);
}

ShellServer* WINSHELLSERVER::GETSERVER(std::string_view key) const {
    for (const Pair& pair : servers_)
        if (pair.first == key) return pair.second.get();
    return nullptr;
}

ShellServer* WINSHELLSERVER::GETSERVERCLASS(std::string_view className) const {
    for (const Pair& pair : servers_)
        if (pair.second && pair.second->className() == className) return pair.second.get();
    return nullptr;
}

void WINSHELLSERVER::CLOSEALLSERVER() {
    for (Pair& pair : servers_)
        if (pair.second && pair.second->TABLE().used()) pair.second->TABLE().close();
}

void WINSHELLSERVER::OPENSERVER() {
    const int n = int(definitions_.size());
    progressCaption_ = "Öffne " + std::to_string(n) + " Datenbanken...";
    {
        // The enclosing block destroys this dialog before SETUPSERVER can show its own.
        ServerProgress progress(this, n, progressCaption_);
        for (int i = 0; i < n; ++i) {
            const ShellServerDefinition& definition = definitions_[std::size_t(i)];
            const std::string text = "Öffne Datei " + definition.displayName;
            progressTexts_.push_back(text);
            progress.UPDATE(i + 1, text);
            std::unique_ptr<ShellServer> server = makeShellServer(definition.className);
            if (server == nullptr) continue;
            server->AUTOCLOSE(false);
            REGISTERSERVER(definition.key, std::move(server));
        }
        progress.ENDDIALOG();
    }
    SETUPSERVER();
}

void WINSHELLSERVER::SETUPSERVER() {
    std::uint32_t total = 0;
    // Kept apart from the total, because a table without records adds 0 and its index files must
    // still be created.
    bool missing = false;
    for (const Pair& pair : servers_) {
        if (pair.second && !pair.second->INDEXOPENED()) {
            total += pair.second->INDEXITEMS();
            missing = true;
        }
    }
    if (!missing) return;
    progressCaption_ = "Erzeuge fehlende Indexe...";
    ServerProgress progress(this, int(total), progressCaption_);
    int step = 0;
    for (std::size_t i = 0; i < servers_.size() && i < definitions_.size(); ++i) {
        ShellServer* server = servers_[i].second.get();
        if (server == nullptr || server->INDEXOPENED()) continue;
        const ShellServerDefinition& definition = definitions_[i];
        dbf::DbServer& table = server->TABLE();
        const std::string folder = tableFolder(table);
        const int records = int(table.lastRec());
        for (const ShellIndexEntry& entry : server->INDEXARRAY()) {
            const std::string text = definition.displayName + ", " + "Index " + entry.label;
            progressTexts_.push_back(text);
            progress.UPDATE(step, text);
            const std::string file = os::joinPath(folder, entry.file);
            // An existing file adds nothing to the step, as the total covers only missing ones.
            // With 500 records and two of three files missing, the step runs 0, 500, 1000.
            if (os::fileExists(file)) continue;
            table.createIndex(file, entry.keyText, entry.key, entry.unique);
            step += records;
            progress.UPDATE(step, text);
        }
        // A new server opens the table with every index now in place.
        table.close();
        std::unique_ptr<ShellServer> fresh = makeShellServer(definition.className);
        if (fresh == nullptr) continue;
        fresh->AUTOCLOSE(false);
        // Taken before the move, which leaves fresh empty; the server object itself stays at the
        // same address.
        ShellServer& reopened = *fresh;
        // The replaced server is handed back and, not being kept, destroyed at the end of this
        // statement. From here on server and table must not be used.
        REGISTERSERVER(definition.key, std::move(fresh));
        // The check comes first, since INDEXOPEN opens the files only when all of them exist.
        reopened.INDEXCHECK();
        reopened.INDEXOPEN();
    }
    progress.ENDDIALOG();
}

void WINSHELLSERVER::dropAll() {
    // Tables are closed while their servers still exist; clearing the list then destroys the
    // servers. The definitions go too, so they must be assigned again before another OPENSERVER.
    CLOSEALLSERVER();
    servers_.clear();
    definitions_.clear();
}

void WINSHELLSERVER::CLOSE(const gui::Event& event) {
    // Done before the base class closes the shell window and ends the event loop.
    dropAll();
    WINSHELLABSTRACT::CLOSE(event);
}

}  // namespace fwc
