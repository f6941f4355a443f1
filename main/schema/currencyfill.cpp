// Marks old contracts, protocols and claims without a currency code as DEM (no command calls it).
#include "main/schema/currencyfill.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace schema {

namespace {

// Puts the code DEM into records of four tables whose currency text is too short.
// VERTRAGWAEHRUNGFUELLEN first opens the tables with their indexes, since the progress range needs
// the sum of their record counts, then walks them one after another and closes them at the end.
// The position in filledTables() ties each server to its file, indexes and progress text.
struct FilledTable {
    std::string_view file;
    std::vector<std::string_view> indexes;
    std::string_view text;
};

const std::array<FilledTable, 4>& filledTables() {
    static const std::array<FilledTable, 4> tables = {{
        {"Vertrag.dbf", contractIndexFiles(), "...Verträge"},
        {"Vertragb.dbf", {}, "...Verträge"},
        {"ProtoA.dbf", {"ProtoA.ntx", "ProtoA2.ntx"}, "...Protokolle"},
        {"Schaden.dbf", {"Schaden.ntx", "Schaden2.ntx"}, "...Schäden"},
    }};
    return tables;
}

}  // namespace

void VERTRAGWAEHRUNGFUELLEN(const BuildContext& ctx, FillProgress* progress) {
    std::vector<std::unique_ptr<dbf::DbServer>> servers;
    std::uint32_t total = 0;
    for (const FilledTable& t : filledTables()) {
        auto server = std::make_unique<dbf::DbServer>(&ctx.files());
        bool open = server->open(ctx.pathIn(Folder::Program, t.file));
        for (std::string_view index : t.indexes) {
            open = open && server->setIndex(ctx.pathIn(Folder::Program, index));
        }
        if (open) {
            server->setOrder(t.indexes.empty() ? 0 : 1);
            total += server->lastRec();
        } else {
            // The empty slot is still pushed below, so that servers[i] and filledTables()[i]
            // belong to the same table.
            server.reset();
        }
        servers.push_back(std::move(server));
    }

    if (progress != nullptr) {
        // 250 records give a highest step of 2; 40 give 0, which max raises to 1.
        progress->begin(1, std::max<int>(1, static_cast<int>(total / 100)),
                        "Währungsergänzungen...");
        progress->update(1, std::string(filledTables()[0].text));
    }
    // Both counters run on across the tables. As record starts at 1, the first move comes after 99
    // records.
    int record = 1;
    int step = 1;
    for (std::size_t i = 0; i < servers.size(); ++i) {
        dbf::DbServer* table = servers[i].get();
        if (table == nullptr) continue;
        const int currency = table->fieldPos("Waehrung");
        if (currency == 0) continue;
        bool ok = table->goTop();
        while (ok && !table->eof()) {
            // "DM " trims to two characters and is overwritten, as is a blank field; "EUR" has
            // three and stays.
            if (rt::length(rt::rtrim(table->fieldGet(currency).asString())) < 3) {
                table->fieldPut(currency, rt::Value("DEM"));
            }
            // A failed skip ends this table only; the outer loop goes on with the next.
            ok = table->skip();
            ++record;
            if (record % 100 == 0) {
                ++step;
                if (progress != nullptr)
                    progress->update(step, std::string(filledTables()[i].text));
            }
        }
    }
    for (auto& server : servers) {
        if (server) server->close();
    }
    if (progress != nullptr) progress->end();
}

}  // namespace schema
