// Lookup tables: the entries of the pick lists beside free-text fields. One family: each table
// has the one field TabInhalt and one index; they differ in width, key and folder.

#include "framework/maintablegroups.h"

namespace schema::detail {

namespace {

TableDecl lookupTable(std::string_view fileName, std::string_view builder, int width,
                      std::string_view indexFile, std::string_view key,
                      std::string_view backupName) {
    return {
        .fileName = fileName,
        .builder = builder,
        .backupName = backupName,
        .fields = {{"TabInhalt", 'C', width, 0}},
        .indexes = {{indexFile, key}},
    };
}

// The two e-mail lists live in the mail-template folder and are built only while it is in use.
TableDecl mailLookupTable(std::string_view fileName, std::string_view builder,
                          std::string_view indexFile, std::string_view backupName) {
    TableDecl t = lookupTable(fileName, builder, 150, indexFile, "TabInhalt", backupName);
    t.folder = Folder::MailTemplate;
    t.onlyWhenMailFolderInUse = true;
    return t;
}

}  // namespace

std::vector<TableDecl> lookupTables() {
    std::vector<TableDecl> tables;
    tables.reserve(12);
    tables.push_back(
        lookupTable("TabTitel.dbf", "TABTITELDBF", 25, "TabTitel.ntx", "TabInhalt", "TabTit1.dbf"));
    tables.push_back(
        lookupTable("TabHerst.dbf", "TABHERSTDBF", 25, "TabHerst.ntx", "TabInhalt", "TabHer1.dbf"));
    tables.push_back(
        lookupTable("TabUrsp.dbf", "TABURSPDBF", 25, "TabUrsp.ntx", "TabInhalt", "TabUrsp1.dbf"));
    tables.back().deleteFirst = true;
    tables.push_back(lookupTable("TabRForm.dbf", "TABRFORMDBF", 25, "TabRForm.ntx", "TabInhalt",
                                 "TabRFor1.dbf"));
    tables.push_back(
        lookupTable("TabVArt.dbf", "TABVARTDBF", 45, "TabVArt.ntx", "TabInhalt", "TabVArt1.dbf"));
    tables.push_back(
        lookupTable("TabFunk.dbf", "TABFUNKDBF", 30, "TabFunk.ntx", "TabInhalt", "TabFunk1.dbf"));
    // The number lists order by the value at the start of the text ("10 Mio" as 10).
    tables.push_back(
        lookupTable("TabSB.dbf", "TABSBDBF", 15, "TabSB.ntx", "val(TabInhalt)", "TabSB1.dbf"));
    tables.push_back(lookupTable("TabDeck.dbf", "TABDECKDBF", 15, "TabDeck.ntx", "val(TabInhalt)",
                                 "TabDeck1.dbf"));
    tables.push_back(
        lookupTable("TabKFZ.dbf", "TABKFZDBF", 15, "TabKFZ.ntx", "val(TabInhalt)", "TabKFZ1.dbf"));
    tables.push_back(
        lookupTable("TabWKZ.dbf", "TABWKZDBF", 150, "TabWKZ.ntx", "val(TabInhalt)", "TabWKZ1.dbf"));
    tables.push_back(
        mailLookupTable("TabAnred.dbf", "MAILTABANREDEDBF", "TabAnred.ntx", "TabAnr1.dbf"));
    tables.push_back(
        mailLookupTable("TabGruss.dbf", "MAILTABGRUSSDBF", "TabGruss.ntx", "TabGr1.dbf"));
    return tables;
}

}  // namespace schema::detail
