#pragma once
// A small office of three tables changed together, for the tests of changes over several tables:
// vouchers (the anchor, Prov/Belege.dbf), their lines (Prov/Zeilen.dbf, with a memo) and the
// contracts of the folder above (Vertraege.dbf), each with one index; the tables read back as
// snapshots, their indexes checked, and the folder's files kept and put back between rounds.

#include "platform/dbf/changegroup.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/tablecheck.h"
#include "platform/runtime/strings.h"
#include "tests/support/scratchfolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace changeoffice {

namespace fsys = std::filesystem;

inline std::string amountText(double amount) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", amount);
    return text;
}

// A table's visible records by number: the fields as text, deleted ones left out.
using Snapshot = std::map<std::uint32_t, std::vector<std::string>>;

struct ChangeOffice {
    testsupport::ScratchFolder dir{"changeset"};
    std::string vouchers;   // Prov/Belege.dbf, the anchor
    std::string lines;      // Prov/Zeilen.dbf
    std::string contracts;  // Vertraege.dbf, in the folder above
    dbf::ChangeGroup group;

    ChangeOffice() {
        fsys::create_directories(dir.path() / "Prov");
        vouchers = dir / "Prov/Belege.dbf";
        lines = dir / "Prov/Zeilen.dbf";
        contracts = dir / "Vertraege.dbf";
        group.anchor = vouchers;
        group.otherFolders = {dir.string()};
        make(vouchers, {{"ID", 'N', 6, 0}, {"SUMME", 'N', 10, 2}}, "ID", {{"1", "8"}, {"2", "4"}});
        make(lines, {{"BELEG", 'N', 6, 0}, {"BETRAG", 'N', 10, 2}, {"NOTIZ", 'M', 10, 0}}, "BELEG",
             {{"1", "5", "alt"}, {"1", "3", ""}, {"2", "4", ""}});
        make(contracts, {{"NR", 'N', 6, 0}, {"WERT", 'N', 10, 2}, {"NAME", 'C', 20, 0}}, "NR",
             {{"1", "100", "Erste"}});
    }

    static std::string indexOf(const std::string& table) {
        return table.substr(0, table.size() - 4) + ".ntx";
    }

    static void make(const std::string& table, const std::vector<dbf::FieldSpec>& fields,
                     const std::string& key, const std::vector<std::vector<std::string>>& rows) {
        ASSERT_TRUE(dbf::DbServer::create(table, fields));
        dbf::DbServer server;
        ASSERT_TRUE(server.open(table, /*shared=*/false));
        for (const auto& row : rows) {
            ASSERT_TRUE(server.append());
            for (std::size_t i = 0; i < row.size(); ++i) {
                const dbf::FieldSpec& f = fields[i];
                server.fieldPut(f.name,
                                f.type == 'N' ? rt::Value(std::stod(row[i])) : rt::Value(row[i]));
            }
        }
        ASSERT_TRUE(server.createIndex(indexOf(table), key));
        ASSERT_TRUE(server.close());
    }

    static Snapshot snapshot(const std::string& table) {
        Snapshot rows;
        dbf::DbServer server;
        if (!server.open(table, /*shared=*/true, /*readOnly=*/true)) return {{0, {"unreadable"}}};
        for (std::uint32_t r = 1; r <= server.lastRec(); ++r) {
            server.goTo(r);
            if (server.deleted()) continue;
            for (int f = 1; f <= server.fCount(); ++f) {
                const rt::Value v = server.fieldGet(f);
                rows[r].push_back(v.isNumber() ? amountText(v.asNumber())
                                               : rt::alltrim(v.asString()));
            }
        }
        return rows;
    }
    std::vector<Snapshot> state() const {
        return {snapshot(vouchers), snapshot(lines), snapshot(contracts)};
    }
    // Every table's index holds every record once with its key.
    std::string indexProblems() const {
        std::string problems;
        for (const std::string& table : {vouchers, lines, contracts})
            for (const std::string& p : dbf::validateTable(table, {indexOf(table)}))
                problems.append(table).append(": ").append(p).append("\n");
        return problems;
    }
    bool journalThere() const { return fsys::exists(dir.path() / "Prov/Belege.dbu"); }
};

// The tables saved before a run, put back as they were.
class SavedTables {
public:
    explicit SavedTables(const fsys::path& dir) : dir_(dir) {
        for (const auto& entry : fsys::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files_[entry.path()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    void putBack() const {
        std::vector<fsys::path> extra;
        for (const auto& entry : fsys::recursive_directory_iterator(dir_))
            if (entry.is_regular_file() && !files_.contains(entry.path()))
                extra.push_back(entry.path());
        for (const auto& path : extra) fsys::remove(path);
        for (const auto& [path, bytes] : files_)
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

private:
    fsys::path dir_;
    std::map<fsys::path, std::string> files_;
};

}  // namespace changeoffice
