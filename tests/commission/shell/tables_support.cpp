// A scratch program folder for the table tests, and readers and writers of table rows as texts.

#include "tables_support.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "platform/dbf/dbserver.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace fs = std::filesystem;

namespace tablestest {

// The table engine's settings are shared by the whole test, so saved_ copies them before the body
// changes any.
Scratch::Scratch() : saved_(dbf::dbSettings()) {
    program_ = folder_.withSlash();
    data_ = program_;
    // The closing slash matters: file() only joins this path and a name.
    data_.append("Prov/");
    fs::create_directory(data_);
    dbf::dbSettings().hideDeleted = true;
    dbf::dbSettings().sharedByDefault = true;
    dbf::dbSettings().durable = false;
    dbf::dbSettings().lockWaitMilliseconds = 50;
}

Scratch::~Scratch() {
    // Puts back every setting, including those a test changed itself while the folder lived, such
    // as fileSystem.
    dbf::dbSettings() = saved_;
}

bool Scratch::exists(const std::string& name) const {
    for (const auto& entry : fs::directory_iterator(data_)) {
        // Both names are compared in upper case, so "PROVUSER.DBF" finds "ProvUser.dbf" even where
        // the file system tells case apart.
        if (rt::upper(entry.path().filename().string()) == rt::upper(name)) return true;
    }
    return false;
}

std::vector<Row> readRows(const std::string& path, const std::string& indexPath) {
    dbf::DbServer table;
    // Throws instead of returning no rows, so a table that cannot be opened never passes for an
    // empty one.
    if (!table.open(path, true, true)) throw std::runtime_error("cannot open " + path);
    if (!indexPath.empty() && !table.setIndex(indexPath)) {
        throw std::runtime_error("cannot open " + indexPath);
    }
    std::vector<Row> rows;
    const auto fields = table.structure();
    // The index is set before goTop, so the walk starts at the first row in index order.
    for (table.goTop(); !table.eof(); table.skip()) {
        Row row;
        for (const auto& f : fields) {
            const rt::Value v = table.fieldGet(f.name);
            std::string text;
            switch (f.type) {
                case 'N':
                    text = rt::ntrim(v.asNumber());
                    break;
                case 'D':
                    text = rt::dtos(v.asDate());
                    break;
                case 'L':
                    text.assign(1, v.asLogic() ? 'T' : 'F');
                    break;
                default:
                    text = rt::trim(v.asString());
            }
            row[rt::upper(f.name)] = text;
        }
        rows.push_back(row);
    }
    return rows;
}

void appendRow(const std::string& path, const Row& values, bool deleted) {
    dbf::DbServer table;
    if (!table.open(path)) throw std::runtime_error("cannot open " + path);
    table.append();
    for (const auto& [name, text] : values) {
        const int pos = table.fieldPos(name);
        // Position 0 means the table has no such field; a misspelt name ends the test here instead
        // of being skipped.
        if (pos == 0) throw std::runtime_error("no field " + name);
        switch (table.fieldInfo(pos)->type) {
            case 'N':
                table.fieldPut(pos, rt::Value(rt::val(text)));
                break;
            case 'D':
                // This is the runtime's stod, not the standard library's: it turns "20260304" into
                // 4 March 2026, the reverse of dtos in readRows.
                table.fieldPut(pos, rt::Value(rt::stod(text)));
                break;
            case 'L':
                // Only "T" stores true; "t", "F" and an empty text store false.
                table.fieldPut(pos, rt::Value(text == "T"));
                break;
            default:
                table.fieldPut(pos, rt::Value(text));
        }
    }
    if (deleted) table.deleteRecord();
    table.commit();
    table.close();
}

std::vector<std::string> column(const std::vector<Row>& rows, const std::string& field) {
    std::vector<std::string> out;
    // Row keys are upper case, so "UserNr" is looked up as "USERNR"; at() throws for an unknown
    // field.
    for (const Row& r : rows) out.push_back(r.at(rt::upper(field)));
    return out;
}

}  // namespace tablestest
