// The reorganisation's offer to take in records a table's header does not count.
#include "framework/hiddenrecordsoffer.h"

#include <algorithm>

#include "platform/dbf/dbserver.h"
#include "platform/dbf/hiddenrecords.h"
#include "platform/gui/modaldriver.h"

namespace schema {

namespace {

// Opens the table alone with its declared indexes and takes the records in.
bool takeInHidden(const BuildContext& ctx, const TableDecl& table, const std::string& path) {
    // The server works through the context's own file layer, as does the existence test for the
    // indexes below, so the table and its indexes are looked up in the same place.
    dbf::DbServer server(&ctx.files());
    if (!server.open(path, false)) return false;
    for (const IndexDecl& index : table.indexes) {
        // Each index that exists is attached before the records are taken in, because only an
        // attached index can receive their keys.
        const std::string file = ctx.pathIn(table.folder, index.fileName);
        // A missing index is built by the run.
        if (ctx.files().exists(ctx.files().resolve(file))) server.setIndex(file);
    }
    // The result is kept until the server is closed. Taking in no record counts as failure, so the
    // caller then lists the table as kept.
    const bool taken = server.takeInHiddenRecords() > 0;
    // close() stands first so that it runs even when nothing was taken; with the operands swapped,
    // a false `taken` would skip it. A failed close also makes the result false.
    return server.close() && taken;
}

// Cuts at the last slash of either kind, so "daten\\alt/X.DBF" gives "X.DBF"; a path without a
// separator comes back whole.
std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Works through the tables one by one, and each answer is acted on before the next question
// appears. Every table asked about ends up in exactly one of the two lists; tables that hide
// nothing appear in neither.
HiddenRecordsChoice offerToTakeInHiddenRecords(const BuildContext& ctx, gui::Window* owner,
                                               const std::vector<const TableDecl*>& tables) {
    HiddenRecordsChoice choice;
    std::vector<std::string> asked;
    for (const TableDecl* table : tables) {
        const std::string path = ctx.tablePath(*table);
        // Two declarations may lead to the same file. Remembering the paths keeps the clerk from
        // being asked twice and the file from being listed twice; a table without a path is passed
        // over.
        if (path.empty() || std::find(asked.begin(), asked.end(), path) != asked.end()) continue;
        asked.push_back(path);
        const std::uint32_t hidden = dbf::hiddenRecordsOf(path, &ctx.files());
        if (hidden == 0) continue;
        gui::MessageBoxRequest question;
        question.kind = gui::BoxKind::Question;
        question.title = "Reorganisation";
        question.text =
            dbf::hiddenRecordsText(path, hidden) + "\r\n\r\n" + std::string(kHiddenRecordsQuestion);
        question.buttons = gui::BoxButtons::YesNo;
        // The table is opened only after a "Ja", since && stops at a false `yes`. Any other answer
        // and a failed take-in both lead to the kept list.
        const bool yes = gui::modalDriver().messageBox(owner, question) == gui::BoxAnswer::Yes;
        (yes && takeInHidden(ctx, *table, path) ? choice.taken : choice.kept).push_back(path);
    }
    return choice;
}

std::string keptRecordsNotice(const BuildContext& ctx, const std::vector<std::string>& kept) {
    std::string lines;
    int tables = 0;
    for (const std::string& path : kept) {
        // Counted afresh instead of carried over from the offer, so a table that hides nothing by
        // now drops out of the message.
        const std::uint32_t hidden = dbf::hiddenRecordsOf(path, &ctx.files());
        if (hidden == 0) continue;
        ++tables;
        lines += "\r\n" + fileNameOf(path) + ": " +
                 (hidden == 1 ? std::string("1 verborgener Datensatz")
                              : std::to_string(hidden) + " verborgene Datensätze");
    }
    if (tables == 0) return {};
    // The sentences follow the number of tables listed, not the size of `kept`: with three paths
    // of which one still hides records, the singular is used.
    const bool one = tables == 1;
    return std::string("Die verborgenen Datensätze ") +
           (one ? "dieser Tabelle" : "dieser Tabellen") +
           " wurden nicht aufgenommen; die Reorganisation hat " +
           (one ? "ihre Datensätze" : "deren Datensätze") + " unverändert gelassen:\r\n" + lines +
           "\r\n\r\nDie verborgenen Datensätze sind erhalten. Neue Datensätze werden an " +
           (one ? "diese Tabelle" : "diese Tabellen") +
           " erst angehängt, wenn eine Reorganisation sie aufgenommen hat.";
}

}  // namespace schema
