#pragma once
// fwc::WINSHELLSERVER: a main-window base that owns a set of shared table servers, one per table
// of a list of definitions, opened behind a progress dialog and handed out by key or by class.
// It builds index files that are missing and opens them, and closes them when the window closes.
//
// The servers are table servers that know their own index list (the class library's shell
// servers): what the registry needs of one is the interface ShellServer below, and each server
// class is made by name through registerShellServerClass, without arguments.
//
// Definition i and registered server i belong together: OPENSERVER registers the servers in the
// order of the definitions, SETUPSERVER takes the display name, key and class of definition i
// for the server at position i.
//
// Nothing of the commission program derives from this class; it is there for windows that
// keep their tables in the main window.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/commission/winshellabstract.h"
#include "platform/dbf/dbserver.h"

namespace fwc {

// One index of a shell server: label for the progress text, file name relative to the table's
// folder, key expression (text, and a function computing the same key), unique flag.
struct ShellIndexEntry {
    std::string label;
    std::string file;
    std::string keyText;
    dbf::KeyFunction key;
    bool unique = false;
};

// A table server that declares its indexes, checks which index files exist (INDEXCHECK) and
// opens them when all do (INDEXOPEN).
class ShellServer {
public:
    virtual ~ShellServer();
    // The server's class name, as it was registered.
    virtual std::string className() const = 0;
    // The open table.
    virtual dbf::DbServer& TABLE() = 0;
    virtual const std::vector<ShellIndexEntry>& INDEXARRAY() const = 0;
    // True once INDEXOPEN opened the index files.
    virtual bool INDEXOPENED() const = 0;
    // Records still to be indexed for the missing index files (INDEXCHECK).
    virtual std::uint32_t INDEXITEMS() const = 0;
    virtual void INDEXCHECK() = 0;
    virtual void INDEXOPEN() = 0;
    // FALSE keeps the server open after its last client window has gone.
    virtual void AUTOCLOSE(bool autoClose) = 0;
};

using ShellServerFactory = std::function<std::unique_ptr<ShellServer>()>;
// Makes the class known by name (any case); an empty factory removes it.
void registerShellServerClass(std::string_view className, ShellServerFactory factory);
// A new server of the class, nullptr when the class is not registered.
std::unique_ptr<ShellServer> makeShellServer(std::string_view className);

// One table of the list: the server class, the key it is registered under, and the name the
// progress dialogs show.
struct ShellServerDefinition {
    std::string className;
    std::string key;
    std::string displayName;
};

class WINSHELLSERVER : public WINSHELLABSTRACT {
    TARVIK_COMMANDS
public:
    using Pair = std::pair<std::string, std::unique_ptr<ShellServer>>;

    explicit WINSHELLSERVER(gui::Window* owner = nullptr);
    ~WINSHELLSERVER() override;

    // Reading answers the registered pairs; assigning sets the definitions.
    const std::vector<Pair>& SERVER() const { return servers_; }
    void SERVER(std::vector<ShellServerDefinition> definitions);
    const std::vector<ShellServerDefinition>& definitions() const { return definitions_; }

    // Replaces the server of an existing key (the previous one is handed back, not closed) or
    // appends the pair.
    std::unique_ptr<ShellServer> REGISTERSERVER(std::string_view key,
                                                std::unique_ptr<ShellServer> server);
    // Closes the server of the key; only when it closed is the pair removed.
    void UNREGISTERSERVER(std::string_view key);
    void CLOSESERVER(std::string_view key) { UNREGISTERSERVER(key); }
    // nullptr when nothing matches.
    ShellServer* GETSERVER(std::string_view key) const;
    ShellServer* GETSERVERCLASS(std::string_view className) const;
    // Closes every server; the pairs stay.
    void CLOSEALLSERVER();

    // One server per definition behind the progress "Öffne n Datenbanken...", then SETUPSERVER.
    void OPENSERVER();
    // Builds the missing index files of every server whose indexes are not open, behind
    // "Erzeuge fehlende Indexe...", and opens each such server anew. No dialog when none is
    // missing.
    void SETUPSERVER();

    void CLOSE(const gui::Event& event) override;

    // The progress texts shown so far, in order, and the caption of the last dialog.
    const std::vector<std::string>& progressTexts() const { return progressTexts_; }
    const std::string& progressCaption() const { return progressCaption_; }

private:
    void dropAll();

    std::vector<Pair> servers_;
    std::vector<ShellServerDefinition> definitions_;
    std::vector<std::string> progressTexts_;
    std::string progressCaption_;
};

}  // namespace fwc
