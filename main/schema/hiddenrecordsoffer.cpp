// The reorganisation's offer to take in records a table's header does not count.
#include "main/schema/hiddenrecordsoffer.h"

#include <algorithm>

#include "main/schema/reorgsteps.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/hiddenrecords.h"
#include "platform/gui/modaldriver.h"

namespace schema {

namespace {

// Opens the table alone with its declared indexes and takes the records in.
bool takeIn(const BuildContext& ctx, const TableDecl& table, const std::string& path) {
    // The second argument asks for exclusive use, so a table that another holder has open is not
    // touched: the open fails and the function returns false.
    dbf::DbServer server(&ctx.files());
    if (!server.open(path, false)) return false;
    // The indexes are attached before the records are taken in, because only an index attached by
    // then can receive their keys.
    for (const IndexDecl& index : table.indexes) {
        const std::string file = ctx.pathIn(table.folder, index.fileName);
        // A missing index is built by the run.
        if (ctx.files().exists(ctx.files().resolve(file))) server.setIndex(file);
    }
    const bool taken = server.takeInHiddenRecords() > 0;
    server.close();
    return taken;
}

}  // namespace

std::vector<std::string> offerToTakeInHiddenRecords(const BuildContext& ctx, gui::Window* owner,
                                                    const RunGates& gates) {
    // Fixed once for the gates passed in, so a table whose row is closed in this run is never
    // asked about.
    const std::vector<std::string> run = tablesOfRun(ctx, gates);
    std::vector<std::string> taken;
    for (const TableDecl& table : allTables()) {
        const std::string path = ctx.tablePath(table);
        // Passes over a declaration without a path, one outside the run, and a file already taken
        // in under an earlier declaration.
        if (path.empty() || std::find(run.begin(), run.end(), path) == run.end() ||
            std::find(taken.begin(), taken.end(), path) != taken.end()) {
            continue;
        }
        const std::uint32_t hidden = dbf::hiddenRecordsOf(path, &ctx.files());
        if (hidden == 0) continue;
        gui::MessageBoxRequest question;
        question.kind = gui::BoxKind::Question;
        question.title = "Reorganisation";
        question.text =
            dbf::hiddenRecordsText(path, hidden) + "\r\n\r\n" + std::string(kHiddenRecordsQuestion);
        question.buttons = gui::BoxButtons::YesNo;
        // Any answer but Yes leaves the file as it is and moves on to the next table.
        if (gui::modalDriver().messageBox(owner, question) != gui::BoxAnswer::Yes) continue;
        // A table the clerk accepted but that could not be opened, or that yielded no record,
        // stays out of the result.
        if (takeIn(ctx, table, path)) taken.push_back(path);
    }
    return taken;
}

}  // namespace schema
