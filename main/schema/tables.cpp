// Joins every group's table declarations into the one master list, and finds a table by name.
#include <stdexcept>
#include <string>
#include <utility>

#include "main/schema/tablegroups.h"

namespace schema {

namespace {

// The first call of allTables() joins the groups once, and both lookups then read that one
// constant list. findTable() answers an undeclared name with null; declaredTable() throws instead,
// for callers that count on the table being declared.
std::vector<TableDecl> joinGroups() {
    using Group = std::vector<TableDecl> (*)();
    constexpr Group groups[] = {
        detail::addressTables,  detail::contractTables,     detail::claimTables,
        detail::insurerTables,  detail::lineTablesI,        detail::lineTablesII,
        detail::calendarTables, detail::protocolTables,     detail::documentTables,
        detail::lookupTables,   detail::columnLayoutTables,
    };
    std::vector<TableDecl> all;
    for (Group group : groups) {
        std::vector<TableDecl> part = group();
        for (TableDecl& t : part) all.push_back(std::move(t));
    }
    return all;
}

}  // namespace

const std::vector<TableDecl>& allTables() {
    // Built once, even if several threads ask first at the same time, and unchanged afterwards, so
    // the pointers findTable() gives out stay valid until the program ends.
    static const std::vector<TableDecl> tables = joinGroups();
    return tables;
}

const TableDecl* findTable(std::string_view fileName) {
    for (const TableDecl& t : allTables()) {
        // The first match in group order wins.
        if (sameName(t.fileName, fileName)) return &t;
    }
    return nullptr;
}

const TableDecl& declaredTable(std::string_view fileName) {
    const TableDecl* table = findTable(fileName);
    if (table == nullptr) {
        throw std::logic_error("no table declaration for " + std::string(fileName));
    }
    return *table;
}

}  // namespace schema
