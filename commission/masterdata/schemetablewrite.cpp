// Rewrites a whole commission table from memory, putting the old table back when a step fails.

#include "commission/masterdata/schemetablewrite.h"

#include "commission/shell/tablescreators.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"

namespace prov {

namespace {

bool openWithIndexes(dbf::DbServer& server, const SchemeTableRewrite& job) {
    if (!server.open(dataPath(job.dataFolder, job.table), /*shared=*/true)) return false;
    for (const std::string& index : job.indexes) {
        if (!server.setIndex(dataPath(job.dataFolder, index))) {
            server.close();
            return false;
        }
    }
    server.setOrder(1);
    return true;
}

// Whether another server or program has the table open: a file in use is not deleted under it
// (its holder would go on writing into a file nobody reads any more).
bool heldElsewhere(const std::string& table) {
    dbf::DbServer probe;
    if (!probe.open(table, /*shared=*/false)) return true;
    probe.close();
    return false;
}

// The old table back from the copy, with fresh indexes.
void restoreFromCopy(const SchemeTableRewrite& job) {
    const std::string table = dataPath(job.dataFolder, job.table);
    const std::string copy = dataPath(job.dataFolder, job.copy);
    if (!os::fileExists(copy)) return;
    if (os::copyFile(copy, table)) {
        job.creator(job.dataFolder, "");
        os::deleteFile(copy);
    }
}

}  // namespace

RewriteOutcome rewriteCommissionTable(const SchemeTableRewrite& job,
                                      const std::function<bool(dbf::DbServer&)>& writeRows) {
    const std::string table = dataPath(job.dataFolder, job.table);
    const std::string copy = dataPath(job.dataFolder, job.copy);
    const bool existed = os::fileExists(table);
    if (existed && !os::copyFile(table, copy)) return RewriteOutcome::CopyFailed;

    dbf::DbServer server;
    bool opened = false;
    if (!existed || (!heldElsewhere(table) && os::deleteFile(table))) {
        job.creator(job.dataFolder, "Voll");
        opened = openWithIndexes(server, job);
    } else {
        // Someone else holds the file: empty it in place. Packing needs the table alone, so
        // the deleted rows stay (hidden) until the next reorganisation.
        opened = openWithIndexes(server, job);
        if (opened) {
            for (server.goTop(); !server.eof(); server.skip(1)) server.deleteRecord();
            opened = server.commit();
        }
    }
    if (!opened) {
        if (existed) restoreFromCopy(job);
        return RewriteOutcome::OpenFailed;
    }

    server.beginBulk();
    bool written = writeRows(server);
    written = server.endBulk() && written;
    written = server.close() && written;
    if (!written) {
        restoreFromCopy(job);
        return RewriteOutcome::WriteFailed;
    }
    job.creator(job.dataFolder, "");
    if (os::fileExists(copy)) os::deleteFile(copy);
    return RewriteOutcome::Written;
}

std::string rewriteHeldTable(std::unique_ptr<dbf::DbServer>& held,
                             const std::function<std::string()>& rewrite,
                             const std::function<bool(dbf::DbServer&)>& reopen) {
    if (held) held->close();
    held.reset();
    const std::string failure = rewrite();
    if (failure.empty()) return failure;
    held = std::make_unique<dbf::DbServer>();
    if (!reopen(*held)) held.reset();
    return failure;
}

std::string rewriteFailureText(RewriteOutcome outcome, std::string_view table) {
    const std::string name(table);
    switch (outcome) {
        case RewriteOutcome::Written:
            return {};
        case RewriteOutcome::CopyFailed:
            return "Die Sicherungskopie von " + name +
                   " konnte nicht angelegt werden.\r\nDie Änderungen wurden nicht gespeichert!";
        case RewriteOutcome::OpenFailed:
            return "Die Datei " + name +
                   " konnte nicht geöffnet werden.\r\nDie Änderungen wurden nicht gespeichert!";
        case RewriteOutcome::WriteFailed:
            return "Beim Schreiben von " + name +
                   " ist ein Fehler aufgetreten.\r\nDer vorherige Stand wurde wiederhergestellt.";
    }
    return {};
}

}  // namespace prov
