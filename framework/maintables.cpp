// Joins every group's table declarations into the one master list, finds a table by name and
// lists the contract table's indexes.
#include <stdexcept>
#include <string>
#include <utility>

#include "framework/maintablegroups.h"

namespace schema {

namespace {

// Calls each group's function once, in the order of the array, and moves the declarations into a
// single list. allTables() keeps that list, findTable searches it from the front, and the other
// lookups go through findTable, so of two declarations with equal names the earlier one would be
// found.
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
    // Initialised at the first call, with concurrent first callers waiting, so the pointers
    // findTable returns stay valid. A group function must not call allTables(): entering this
    // initialisation again is undefined behaviour.
    static const std::vector<TableDecl> tables = joinGroups();
    return tables;
}

const TableDecl* findTable(std::string_view fileName) {
    for (const TableDecl& t : allTables()) {
        if (sameName(t.fileName, fileName)) return &t;
    }
    return nullptr;
}

const TableDecl* captionedTable(std::string_view fileNameOrPath) {
    // Cuts up to the last slash of either kind: "C:\Daten\Spalten.dbf" becomes "Spalten.dbf"; a
    // bare name stays as it is.
    if (const std::size_t slash = fileNameOrPath.find_last_of("/\\");
        slash != std::string_view::npos)
        fileNameOrPath.remove_prefix(slash + 1);
    const TableDecl* table = findTable(fileNameOrPath);
    // Follows columnsOf one step only; the result is nullptr when the table it names is not
    // declared.
    if (table != nullptr && !table->columnsOf.empty()) return findTable(table->columnsOf);
    return table;
}

const TableDecl& declaredTable(std::string_view fileName) {
    const TableDecl* table = findTable(fileName);
    if (table == nullptr) {
        throw std::logic_error("no table declaration for " + std::string(fileName));
    }
    return *table;
}

std::vector<std::string_view> contractIndexFiles() {
    std::vector<std::string_view> files;
    for (const IndexDecl& index : declaredTable("Vertrag.dbf").indexes)
        files.push_back(index.fileName);
    return files;
}

std::string_view contractIndexFile(int order) {
    const std::vector<IndexDecl>& indexes = declaredTable("Vertrag.dbf").indexes;
    // The test for less than 1 comes first, so the cast to unsigned never sees a negative number.
    // Order 3 then reads element 2.
    if (order < 1 || static_cast<std::size_t>(order) > indexes.size())
        throw std::out_of_range("no contract index of order " + std::to_string(order));
    return indexes[static_cast<std::size_t>(order) - 1].fileName;
}

}  // namespace schema
