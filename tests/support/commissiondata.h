#pragma once
// The shared test data of the commission program: a scratch program folder whose data folder
// "Prov/" holds every commission table, made by the program's own creators (so every table has
// its structure, index files and default rows: the administrator in ProvUser.dbf, the 24 lines
// of TabSR.dbf, the 15 contract states of TabVF.dbf).

#include <string>
#include <string_view>

namespace testdata {

struct CommissionDataSpec {
    // Also the tables outside the reorganisation run: ProvKto.dbf, TabVF.dbf, TempGB.dbf,
    // SysModul.dbf and TabAGPro.DBF.
    bool allTables = true;
};

// Creates programFolder (when missing) and its data folder "Prov/" with the tables; existing
// tables keep their rows and get new index files. Returns the data folder, ending in "/".
std::string buildCommissionData(const std::string& programFolder,
                                const CommissionDataSpec& spec = {});

// The data folder of a program folder: programFolder + "Prov/".
std::string commissionDataFolder(const std::string& programFolder);

// Appends a user to ProvUser.dbf of the data folder (indexes kept up to date): number, login
// name, password (stored scrambled), logged-in flag.
void addCommissionUser(const std::string& dataFolder, std::string_view userNr,
                       std::string_view userName, std::string_view password = {},
                       bool loggedIn = false);

// The main program's firm settings Steuer.dbf in programFolder with one firm, whose sender
// line the commission printouts name it by is kMainFirmSender.
void writeMainProgramFirm(const std::string& programFolder);
inline constexpr const char* kMainFirmSender =
    "Kranz Versicherungsmakler · Hauptstraße 1 · 10115 Berlin";

}  // namespace testdata
