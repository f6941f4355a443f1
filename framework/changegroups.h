#pragma once
// The office's tables that the programs change together, each group under one gate
// (platform/dbf/changeset.h): a save that writes several of them writes them as one change, a
// reader that needs them as one reads under the gate, and a change a killed program left is taken
// back before anything reads or writes them again.
//
//   commission   ProvGB.dbf of the commission folder (the anchor: the vouchers), the other tables
//                of that folder (the vouchers' lines TabProZ.dbf, the settlements TabProA.dbf,
//                the brokers' agreements ProvSV.dbf, the scheme TabSchem.dbf) and the contracts of
//                the program folder (Vertrag.dbf, whose values an allocation writes back)
//   contract     Vertrag.dbf of the program folder (the anchor), every other table beside it (the
//                line pages' tables, the counters, the contacts, links and protocols) and those of
//                the address folder (the customers, the calendar): the main program's saves of
//                several tables
//   document     DokVW.dbf of the program folder (the anchor) and the resubmissions of the
//                address folder: a document filed with its resubmission
//   users        ProvUser.dbf of the commission folder (the anchor) and the users' rights beside
//                it: a user made or deleted with its rights
//
// Each group names the tables the programs declare in its folders that its changes write
// (schema::allTables of the main program, schema::commissionTables; of the main program's tables
// the commission group names the contracts alone), with their declared indexes: a change writes
// no other table and keeps only those indexes in its journal, and a journal that names anything
// else is set aside with nothing it says done.

#include <string>
#include <string_view>
#include <vector>

#include "framework/officefolders.h"
#include "platform/dbf/changegroup.h"

namespace dbf {
class FileSystem;
}

namespace fw {

dbf::ChangeGroup commissionChanges(std::string_view programFolder,
                                   std::string_view commissionFolder);
// The address folder is the office's as the run holds it (officeOfRun), so that every change
// of the group names its folders alike, whatever Tarvik.ini says meanwhile.
dbf::ChangeGroup contractChanges(std::string_view programFolder);
dbf::ChangeGroup documentChanges(std::string_view programFolder);
dbf::ChangeGroup userChanges(std::string_view commissionFolder);
// Every group of the office.
std::vector<dbf::ChangeGroup> officeChangeGroups(const OfficeFolders& office);

// Each program puts them into dbf::dbSettings().changeGroups at its start for its whole run: a
// server that opens one of their tables for writing takes back first what a killed program left
// unfinished.

// What a start does before any window: the change a killed program left in each group's journal
// is taken back, every table of the group as before it (a journal that records nothing
// unfinished only goes). A group whose change cannot be taken back now (a table held elsewhere,
// a colleague's change going on) keeps its journal for the next one who takes its gate. Errors of
// the table layer are answered without a window. fs: nullptr takes the table engine's. Throws
// nothing.
void settlePendingChanges(const OfficeFolders& office, dbf::FileSystem* fs = nullptr);

}  // namespace fw
