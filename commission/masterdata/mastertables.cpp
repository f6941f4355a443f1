// Opens a commission table with all its indexes, creating it first when it is missing, quietly.

#include "commission/masterdata/mastertables.h"

#include "commission/shell/dateien.h"
#include "commission/shell/errorbox.h"
#include "commission/shell/tablescreators.h"
#include "commission/shell/tableerrors.h"
#include "commission/shell/tablesdecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/hiddenrecords.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "framework/globalstore.h"
#include "framework/officefolders.h"
#include "framework/tableinuse.h"
#include "platform/os/paths.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// While it lives, a failing open or index answers "default" (the open fails) instead of going
// to the program's error dialog; every other error goes on to the handler as before.
class QuietMasterOpen {
public:
    // Installs a handler and keeps the one it replaced, to which it passes on what it does not
    // answer itself. Guards can nest, but each must end before the one around it, since the
    // destructor simply puts its saved handler back. The handler captures this, so the object must
    // not be copied.
    QuietMasterOpen() {
        previous_ = rt::setErrorHandler([this](rt::ErrorObject& e) {
            // Told once in the run's words by the program's handler.
            if (isTableRefusal(e)) return previous_ ? previous_(e) : rt::ErrorAnswer::byDefault();
            if (e.genCode == rt::kGenOpen || e.genCode == rt::kGenShared ||
                e.genCode == rt::kGenCorruption)
                return rt::ErrorAnswer::byDefault();
            return previous_ ? previous_(e) : rt::ErrorAnswer::abort();
        });
    }
    ~QuietMasterOpen() { rt::setErrorHandler(std::move(previous_)); }
    QuietMasterOpen(const QuietMasterOpen&) = delete;
    QuietMasterOpen& operator=(const QuietMasterOpen&) = delete;

private:
    rt::ErrorHandler previous_;
};

}  // namespace

// Pairs each declared index file, joined to the data folder, with its key, in declaration order.
// That order matters because callers choose the current index by number. A table that is not
// declared gives an empty list.
std::vector<fwc::RewriteIndex> masterIndexes(const std::string& dataFolder,
                                             std::string_view fileName) {
    std::vector<fwc::RewriteIndex> indexes;
    if (const schema::TableDecl* decl = findCommissionTable(fileName)) {
        for (const schema::IndexDecl& index : decl->indexes)
            indexes.push_back({os::joinPath(dataFolder, index.fileName), std::string(index.key)});
    }
    return indexes;
}

bool openMasterTable(dbf::DbServer& server, const std::string& dataFolder,
                     std::string_view fileName, int order, bool shared) {
    // An undeclared name is refused before anything is created or opened.
    if (findCommissionTable(fileName) == nullptr) return false;
    // The guard starts before the creation step, so a failure while creating the table is answered
    // as quietly as one while opening it.
    const QuietMasterOpen quiet;
    if (!ensureCommissionTable(dataFolder, fileName)) return false;
    if (!fwc::openWithIndexes(server, os::joinPath(dataFolder, fileName),
                              masterIndexes(dataFolder, fileName), shared))
        return false;
    server.setOrder(order);
    server.goTop();
    return true;
}

bool tryOpenTable(dbf::DbServer& server, const std::string& path) {
    // A missing file is answered here, without asking the table engine to open it.
    if (!os::fileExists(path)) return false;
    const QuietMasterOpen quiet;
    return server.open(path, /*shared=*/true);
}

std::string openContractTable(dbf::DbServer& server, const std::string& programFolder) {
    static constexpr const char* kIndexes[] = {"Vertrag.ntx",  "Vertrag2.ntx", "Vertrag3.ntx",
                                               "Vertrag4.ntx", "Vertrag5.ntx", "Vertrag6.ntx",
                                               "Vertrag7.ntx", "Vertrag8.ntx", "Vertrag9.ntx"};
    if (!tryOpenTable(server, os::joinPath(programFolder, "Vertrag.dbf"))) return "Vertrag.dbf";
    // The guard inside tryOpenTable ended with that call, so the index opens need one of their
    // own.
    const QuietMasterOpen quiet;
    // The position in the list gives the order number, so Vertrag.ntx must stay first for
    // setOrder(1) below to select it. If Vertrag3.ntx is missing, the two indexes already opened
    // are given up with the table and "Vertrag3.ntx" is returned.
    for (const char* index : kIndexes) {
        const std::string path = os::joinPath(programFolder, index);
        if (!os::fileExists(path) || !server.setIndex(path)) {
            server.close();
            return index;
        }
    }
    server.setOrder(1);
    return {};
}

std::string masterTableRefusal(std::string_view fileName) {
    const std::string name(fileName);
    // A table a reorganisation at another workstation holds: the table engine refused it, and
    // the window says so in the run's words.
    if (const std::shared_ptr<const fw::HeldOffice> office = fw::heldOffice()) {
        // The bare file name is looked up in each data folder of the held office, and the first
        // existing file with a reorganisation refusal decides the message. Without a held office,
        // or without such a refusal, the general texts below apply.
        for (const std::string& folder : office->paths().dataFolders()) {
            const std::string path = os::joinPath(folder, name);
            if (!os::fileExists(path)) continue;
            if (std::string refusal = schema::reorganisationRefusal(path); !refusal.empty())
                return refusal;
        }
    }
    // The length test keeps substr within the name. "Vertrag2.ntx" ends in ".NTX" once upper-cased
    // and gets the index text, while "Vertrag.dbf" gets the one about another user.
    if (name.size() > 4 && rt::upper(name.substr(name.size() - 4)) == ".NTX") {
        return "Die Indexdatei " + name +
               " fehlt oder kann nicht gelesen werden.\r\n"
               "Bitte bauen Sie die Indexdateien im Hauptprogramm mit \"Reorganisation\" neu auf.";
    }
    return "Die Datei " + std::string(fileName) +
           " kann zur Zeit nicht geöffnet werden.\r\n"
           "Sie wird vermutlich von einem anderen Benutzer exklusiv genutzt.\r\n"
           "Bitte versuchen Sie es später noch einmal.";
}

std::string masterTableRefusal(std::string_view fileName, const std::string& dataFolder) {
    return masterTableRefusal(fileName) + otherUsersNote(dataFolder);
}

QuietTableErrors::QuietTableErrors() {
    // Sorts errors in steps: refusals known to isTableRefusal go to the earlier handler, table
    // errors are noted in the flags and answered by default, and the rest goes to the earlier
    // handler too, or aborts when there is none.
    previous_ = rt::setErrorHandler([this](rt::ErrorObject& e) {
        if (isTableRefusal(e)) return previous_ ? previous_(e) : rt::ErrorAnswer::byDefault();
        // A table refuses new rows over records its file hides until the reorganisation took
        // those in: the window says so instead of "try again later".
        if (dbf::isClerkNotice(e) && e.subCode == dbf::kSubCodeHiddenRecords) hiddenRecords_ = true;
        switch (e.genCode) {
            case rt::kGenLock:
            case rt::kGenAppendLock:
            case rt::kGenShared:
                lockRefused_ = true;
                break;
            case rt::kGenOpen:
            case rt::kGenCreate:
            case rt::kGenRead:
            case rt::kGenWrite:
            case rt::kGenClose:
            case rt::kGenCorruption:
                // A failed open, read or write counts as a lock only when the system code says so;
                // otherwise lockRefused_ keeps its value and the caller reports a failed write.
                if (e.osCode == rt::kOsLockViolation || e.osCode == rt::kOsSharingViolation)
                    lockRefused_ = true;
                break;
            default:
                return previous_ ? previous_(e) : rt::ErrorAnswer::abort();
        }
        // An error that does not allow the default answer is passed on, although the flags may
        // already be set for it.
        if (!e.canDefault) return previous_ ? previous_(e) : rt::ErrorAnswer::abort();
        return rt::ErrorAnswer::byDefault();
    });
}

QuietTableErrors::~QuietTableErrors() {
    rt::setErrorHandler(std::move(previous_));
}

std::string hiddenRecordsRefusal(const std::string& tablePath) {
    const std::uint32_t hidden = dbf::hiddenRecordsOf(tablePath);
    if (hidden == 0) return {};
    return "Ihre Änderungen wurden nicht gespeichert, Ihre Eingaben bleiben erhalten.\r\n\r\n" +
           dbf::hiddenRecordsText(tablePath, hidden) + "\r\n\r\n" + kHiddenRecordsRemedy;
}

std::string masterTableWriteRefusal(std::string_view fileName, const std::string& dataFolder,
                                    bool lockRefused) {
    // Hidden records are looked for only when no lock was refused, so a lock held elsewhere takes
    // precedence in the message.
    if (!lockRefused) {
        if (std::string hidden = hiddenRecordsRefusal(os::joinPath(dataFolder, fileName));
            !hidden.empty())
            return hidden;
    }
    std::string text = lockRefused ? "Die Datei " + std::string(fileName) +
                                         " wird gerade durch einen anderen Benutzer bearbeitet.\r\n"
                                   : "Die Datei " + std::string(fileName) +
                                         " konnte nicht geschrieben werden.\r\n";
    text +=
        "Ihre Änderungen wurden nicht gespeichert, Ihre Eingaben bleiben erhalten.\r\n"
        "Bitte versuchen Sie es später noch einmal.";
    return text + otherUsersNote(dataFolder);
}

std::string tableFolder(const dbf::DbServer& server) {
    if (!server.used()) return {};
    const std::string& path = server.path();
    // Keeps everything up to and including the last slash: "/office/Prov/ProvSG.dbf" gives
    // "/office/Prov/", and a path without a slash gives an empty text.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string otherUsersNote(const std::string& dataFolder) {
    const rt::Value current = GETGLOBAL("USERNAME");
    // Names are compared in upper case. If USERNAME holds no text, this is empty and no logged-in
    // user is left out.
    const std::string me = rt::upper(rt::alltrim(current.isString() ? current.asString() : ""));
    std::string others;
    // Callers build refusal messages with this note, often under a guard of their own. Table
    // errors met while reading the logins set the flags of this inner guard, so the caller's
    // lockRefused() still describes its own writes.
    const QuietTableErrors quiet;
    for (const std::string& name : loggedInUsers(dataFolder)) {
        if (name.empty() || rt::upper(name) == me) continue;
        // With A, B and C logged in and B the current user, this builds "A, C".
        others += (others.empty() ? "" : ", ") + name;
    }
    return others.empty() ? std::string() : "\r\nZur Zeit ebenfalls angemeldet: " + others;
}

}  // namespace prov
