// The records an interrupted rebuild left only in a table's backup copy, found and put back.
#include "framework/lostrecords.h"

#include <charconv>
#include <unordered_map>
#include <unordered_set>

#include "framework/buildfiles.h"
#include "framework/quieterrors.h"
#include "framework/tableinuse.h"
#include "framework/tablebuilder.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/paths.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace schema {

namespace {

// The fields the copy and the table both have, memo fields left out: their positions in each.
struct SharedFields {
    std::vector<int> inTable;
    std::vector<int> inCopy;
};

SharedFields sharedFields(dbf::DbServer& table, dbf::DbServer& copy) {
    SharedFields shared;
    for (int pos = 1; pos <= copy.fCount(); ++pos) {
        const std::optional<dbf::FieldSpec> field = copy.fieldInfo(pos);
        if (!field || field->type == 'M') continue;
        const int there = table.fieldPos(field->name);
        if (there == 0 || table.fieldInfo(there)->type == 'M') continue;
        shared.inTable.push_back(there);
        shared.inCopy.push_back(pos);
    }
    return shared;
}

// One value as text, the same for equal values whatever the field's type or width on either
// side: texts without trailing blanks, numbers in their shortest form, dates as yyyymmdd.
void appendValueText(const rt::Value& value, std::string& out) {
    std::string text;
    if (value.isString()) {
        text = rt::rtrim(value.asString());
    } else if (value.isNumber()) {
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, value.asNumber()).ptr;
        text.assign(digits, end);
    } else if (value.isDate()) {
        text = rt::dtos(value.asDate());
    } else if (value.isLogic()) {
        text = value.asLogic() ? "T" : "F";
    }
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

std::string recordKey(dbf::DbServer& server, const std::vector<int>& positions) {
    std::string key;
    for (const int pos : positions) appendValueText(server.fieldGet(pos), key);
    return key;
}

// The record numbers of the copy's visible records that the table lacks; empty when the copy
// shows no more records than the table holds.
std::vector<std::uint32_t> lackingRecords(dbf::DbServer* table, dbf::DbServer& copy) {
    const std::uint32_t tableRecords = table != nullptr ? table->lastRec() : 0;
    const std::uint32_t copyRecords = copy.lastRec();
    if (copyRecords <= tableRecords) return {};
    std::vector<std::uint32_t> visible;
    for (std::uint32_t r = 1; r <= copyRecords; ++r) {
        copy.goTo(r);
        if (!copy.deleted()) visible.push_back(r);
    }
    if (visible.size() <= tableRecords) return {};
    if (table == nullptr) return visible;
    const SharedFields shared = sharedFields(*table, copy);
    std::unordered_map<std::string, std::uint32_t> present;
    for (std::uint32_t r = 1; r <= tableRecords; ++r) {
        table->goTo(r);
        ++present[recordKey(*table, shared.inTable)];
    }
    std::vector<std::uint32_t> lacking;
    for (const std::uint32_t r : visible) {
        copy.goTo(r);
        const auto found = present.find(recordKey(copy, shared.inCopy));
        if (found != present.end() && found->second > 0) {
            --found->second;
        } else {
            lacking.push_back(r);
        }
    }
    return lacking;
}

// Appends the lacking records of the copy to the table, held alone, after its declared indexes
// were built over it as it is. The number of records appended.
std::uint32_t putBack(const BuildContext& ctx, const TableDecl& decl, const std::string& path,
                      dbf::DbServer& copy, const std::vector<std::uint32_t>& lacking,
                      LostRecords& found) {
    dbf::FileSystem& fs = ctx.files();
    if (!detail::fileExists(fs, path) && !dbf::DbServer::create(path, fieldSpecs(decl), &fs))
        return 0;
    dbf::DbServer table(&fs);
    rt::setNetErr(false);
    if (!table.open(path, /*shared=*/false)) {
        found.inUse = rt::netErr();
        return 0;
    }
    for (const IndexDecl& index : decl.indexes) {
        if (!table.createIndex(ctx.pathIn(decl.folder, index.fileName), std::string(index.key)))
            return 0;
    }
    const std::unordered_set<std::uint32_t> wanted(lacking.begin(), lacking.end());
    copy.setFilter(
        [&wanted](dbf::DbServer& s) { return !s.deleted() && wanted.contains(s.recNo()); });
    const std::uint32_t before = table.lastRec();
    table.appendFrom(copy);
    copy.clearFilter();
    const std::uint32_t arrived = table.lastRec() - before;
    return table.close() ? arrived : 0;
}

}  // namespace

LostRecords putBackLostRecords(const BuildContext& ctx, const TableDecl& decl) {
    LostRecords found;
    const std::string path = ctx.tablePath(decl);
    if (path.empty() || decl.backupName.empty()) return found;
    const std::string copyPath = ctx.pathIn(decl.folder, decl.backupName);
    dbf::FileSystem& fs = ctx.files();
    if (!detail::fileExists(fs, copyPath)) return found;
    found.table = path;
    found.copy = copyPath;
    const fw::QuietErrors quiet;
    try {
        dbf::DbServer copy(&fs);
        if (!copy.open(copyPath, /*shared=*/true, /*readOnly=*/true)) return found;
        std::vector<std::uint32_t> lacking;
        if (detail::fileExists(fs, path)) {
            dbf::DbServer table(&fs);
            // A table nobody can read is no short table to fill up: the run reports it.
            if (!table.open(path, /*shared=*/true, /*readOnly=*/true)) return found;
            lacking = lackingRecords(&table, copy);
        } else {
            lacking = lackingRecords(nullptr, copy);
        }
        found.lacking = static_cast<std::uint32_t>(lacking.size());
        if (!lacking.empty()) found.putBack = putBack(ctx, decl, path, copy, lacking, found);
    } catch (const rt::AbortError&) {
        // Answered quietly: what was put back so far stays, the rest on the next look.
    }
    return found;
}

std::vector<LostRecords> putBackLostRecords(const BuildContext& ctx,
                                            const std::vector<const TableDecl*>& tables) {
    std::vector<LostRecords> found;
    for (const TableDecl* table : tables) {
        LostRecords one = putBackLostRecords(ctx, *table);
        if (one.lacking > 0) found.push_back(std::move(one));
    }
    return found;
}

bool allPutBack(const std::vector<LostRecords>& found) {
    for (const LostRecords& one : found) {
        if (!one.complete()) return false;
    }
    return true;
}

std::string lostRecordsNotice(const std::vector<LostRecords>& found) {
    if (found.empty()) return {};
    std::string text =
        "Eine Reorganisation wurde früher mitten in ihrer Arbeit beendet. Die Sicherungskopie "
        "enthielt danach Datensätze, die in der Tabelle fehlten:\r\n";
    bool missing = false;
    for (const LostRecords& one : found) {
        const std::string records = one.lacking == 1 ? std::string("1 Datensatz")
                                                     : std::to_string(one.lacking) + " Datensätze";
        text += "\r\n„" + os::fileName(one.table) + "“ (Sicherungskopie „" +
                os::fileName(one.copy) + "“): " + records;
        if (one.complete()) {
            text += one.lacking == 1 ? " wurde wieder aufgenommen." : " wurden wieder aufgenommen.";
        } else if (one.inUse) {
            missing = true;
            text +=
                " – nicht wieder aufgenommen: die Tabelle " + std::string(kTableInUseWords) + ".";
        } else {
            missing = true;
            text += " – " + std::to_string(one.putBack) + " davon wieder aufgenommen.";
        }
    }
    text += "\r\n\r\nDie Sicherungskopien bleiben erhalten.";
    if (missing) {
        text +=
            " Die fehlenden Datensätze werden beim nächsten Programmstart oder bei der nächsten "
            "Reorganisation erneut aufgenommen; bis dahin überschreibt die Reorganisation diese "
            "Sicherungskopien nicht.";
    }
    return text;
}

bool tellLostRecords(gui::Window* owner, const std::vector<LostRecords>& found) {
    if (found.empty()) return true;
    const bool all = allPutBack(found);
    if (all) {
        gui::infoBox(owner, kLostRecordsTitle, lostRecordsNotice(found));
    } else {
        gui::warningBox(owner, kLostRecordsTitle, lostRecordsNotice(found));
    }
    return all;
}

}  // namespace schema
