// A scratch commission data folder with tables made by the program's own creators, and users.
#include "tests/support/commissiondata.h"

#include <filesystem>
#include <stdexcept>

#include "commission/shell/tablescreators.h"
#include "commission/shell/tablesdecl.h"
#include "commission/shell/tablesscrambler.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"

namespace testdata {

// Adds the slash only where it is missing, so "x" and "x/" both give "x/Prov/"; an empty program
// folder gives the relative path "Prov/".
std::string commissionDataFolder(const std::string& programFolder) {
    std::string folder = programFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "Prov/";
}

std::string buildCommissionData(const std::string& programFolder, const CommissionDataSpec& spec) {
    std::string data = commissionDataFolder(programFolder);
    // Makes the program folder as well when it is missing, and accepts folders that already exist.
    std::filesystem::create_directories(data);
    const auto& tables = prov::commissionTables();
    // The eleven tables of the reorganisation run come first in the declarations.
    const std::size_t count = spec.allTables ? tables.size() : 11;
    // Takes the tables by their position in the declarations, so the short run depends on that
    // order staying as it is.
    for (std::size_t i = 0; i < count; ++i) {
        if (!prov::createCommissionTable(data, tables[i].fileName, "Voll")) {
            throw std::runtime_error("cannot create " + std::string(tables[i].fileName));
        }
    }
    return data;
}

void addCommissionUser(const std::string& dataFolder, std::string_view userNr,
                       std::string_view userName, std::string_view password, bool loggedIn) {
    dbf::DbServer users;
    if (!users.open(os::joinPath(dataFolder, "ProvUser.dbf"))) {
        throw std::runtime_error("cannot open ProvUser.dbf");
    }
    // The declared indexes are attached before the append, so that the new user's keys reach them
    // too.
    for (const schema::IndexDecl& index : prov::commissionTable("ProvUser.dbf").indexes) {
        users.setIndex(os::joinPath(dataFolder, index.fileName));
    }
    users.append();
    users.fieldPut("UserNr", rt::Value(std::string(userNr)));
    users.fieldPut("Username", rt::Value(std::string(userName)));
    // The scrambled bytes are no readable text, so they go in through fieldPutRaw and not as an
    // rt::Value like the other fields.
    users.fieldPutRaw("UserPW", prov::ENCRYPTPROV(password));
    users.fieldPut("Angemeldet", rt::Value(loggedIn));
    users.commit();
    users.close();
}

// The table lies in the program folder itself, beside "Prov/" and not inside it.
void writeMainProgramFirm(const std::string& programFolder) {
    const std::string path = (std::filesystem::path(programFolder) / "Steuer.dbf").string();
    if (!dbf::DbServer::create(path, {{"ZEILE1", 'C', 40, 0},
                                      {"ZEILE2", 'C', 40, 0},
                                      {"STRASSE", 'C', 30, 0},
                                      {"PLZ", 'C', 5, 0},
                                      {"ORT", 'C', 30, 0}}))
        throw std::runtime_error("Steuer.dbf");
    dbf::DbServer firm;
    if (!firm.open(path, /*shared=*/false) || !firm.append())
        throw std::runtime_error("Steuer.dbf row");
    // These four values are the parts of kMainFirmSender in the header, joined there by " · ";
    // change both together. ZEILE2 stays blank and has no part in that line.
    firm.fieldPut("ZEILE1", rt::Value("Kranz Versicherungsmakler"));
    firm.fieldPut("STRASSE", rt::Value("Hauptstraße 1"));
    firm.fieldPut("PLZ", rt::Value("10115"));
    firm.fieldPut("ORT", rt::Value("Berlin"));
    if (!firm.commit()) throw std::runtime_error("Steuer.dbf write");
    firm.close();
}

}  // namespace testdata
