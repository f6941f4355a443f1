#pragma once
// Support for the tests of the settings window, the password dialogs and the helper functions:
// a scratch program folder with the program's variables and value stores set to it, and small
// firm-settings and broker tables built in it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/editclasses.h"
#include "framework/inifile.h"
#include "main/shell/globalstore.h"
#include "main/shell/passwordstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/scrambler.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "tests/support/scratchfolder.h"

namespace settingstest {

// A date as the tests compare it: "dd.mm.yyyy", or "empty".
inline std::string text(rt::Date d) {
    return d.isEmpty() ? std::string("empty") : rt::dtoc(d);
}

// A fresh folder standing for the program folder: PROGRAMMPFAD and DATENPFAD point to it (with
// the closing "/"), the value stores and the access role start empty. Removed afterwards.
class ProgramFolder {
public:
    ProgramFolder() : folder_("s2"), path_(folder_.string()) {
        fw::registerEditClasses();
        shell::resetProgramVariables();
        shell::resetGlobalStores();
        ZUGANGSSTATUS.clear();
        PROGRAMMPFAD = path_ + "/";
        DATENPFAD = PROGRAMMPFAD;
    }
    ~ProgramFolder() {
        shell::resetProgramVariables();
        shell::resetGlobalStores();
        ZUGANGSSTATUS.clear();
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // A sub-folder, made on first use, with the closing "/".
    std::string folder(const std::string& name) const {
        std::filesystem::create_directories(path_ + "/" + name);
        return path_ + "/" + name + "/";
    }

    fw::INIFILE tarvikIni() const { return fw::INIFILE(path_ + "/Tarvik.ini"); }
    fw::INIFILE waehrungIni() const { return fw::INIFILE(path_ + "/Waehrung.ini"); }

    // An empty file, as a table that only has to be there.
    void touch(const std::string& name) const { std::ofstream(path_ + "/" + name) << ""; }

private:
    testsupport::ScratchFolder folder_;
    std::string path_;
};

// The firm settings table at path: the letterhead fields, MPW, and GERICHT when asked; one
// record (the firm's) unless records is 0. mpw: raw bytes of the master password field.
inline void createSteuer(const std::string& path, bool withGericht = true, int records = 1,
                         const std::string& mpw = {}) {
    std::vector<dbf::FieldSpec> fields = {
        {"ANUMMER", 'C', 20, 0}, {"V_NR", 'N', 6, 0},    {"MPW", 'C', 20, 0},
        {"ZEILE1", 'C', 50, 0},  {"ZEILE2", 'C', 50, 0}, {"STRASSE", 'C', 35, 0},
        {"LKZ", 'C', 3, 0},      {"PLZ", 'C', 5, 0},     {"ORT", 'C', 30, 0},
        {"TEL1", 'C', 20, 0},    {"TEL2", 'C', 20, 0},   {"FAX", 'C', 20, 0},
    };
    if (withGericht) fields.push_back({"GERICHT", 'C', 30, 0});
    ASSERT_TRUE(dbf::DbServer::create(path, fields));
    dbf::DbServer t;
    ASSERT_TRUE(t.open(path));
    for (int i = 0; i < records; ++i) {
        ASSERT_TRUE(t.append());
        if (i == 0 && !mpw.empty()) t.fieldPutRaw("MPW", mpw);
    }
    t.close();
}

// The first record's field of a table (raw bytes for MPW), "" without a record.
inline std::string firstRecordField(const std::string& path, const std::string& field,
                                    bool raw = false) {
    dbf::DbServer t;
    if (!t.open(path)) return "<no table>";
    t.goTop();
    std::string value;
    if (!t.eof()) value = raw ? t.fieldGetRaw(field) : t.fieldGet(field).asString();
    t.close();
    return value;
}

inline int recordCount(const std::string& path) {
    dbf::DbServer t;
    if (!t.open(path)) return -1;
    const int n = int(t.lastRec());
    t.close();
    return n;
}

struct Broker {
    std::string number;
    std::string password;  // as the broker page stores it: scrambled normal form; "" blank
};

// Vermitt.DBF with its index Vermitt.NTX on VERMITTNR, in the folder.
inline void createVermitt(const std::string& folder, const std::vector<Broker>& brokers) {
    const std::string path = folder + "Vermitt.DBF";
    ASSERT_TRUE(dbf::DbServer::create(
        path, {{"VERMITTNR", 'C', 10, 0}, {"BETREUNR", 'C', 12, 0}, {"PW", 'C', 20, 0}}));
    dbf::DbServer t;
    ASSERT_TRUE(t.open(path));
    for (const Broker& b : brokers) {
        ASSERT_TRUE(t.append());
        t.fieldPut("VERMITTNR", b.number);
        if (!b.password.empty()) t.fieldPutRaw("PW", shell::scramblePassword(b.password));
    }
    ASSERT_TRUE(t.createIndex(folder + "Vermitt.NTX", "VERMITTNR"));
    t.close();
}

// Lets every table error fail quietly (the handler's "ignore") and counts them.
class QuietErrors {
public:
    QuietErrors()
        : previous_(rt::setErrorHandler([this](rt::ErrorObject& e) {
              ++count;
              return e.canDefault ? rt::ErrorAnswer::byDefault() : rt::ErrorAnswer::abort();
          })) {}
    ~QuietErrors() { rt::setErrorHandler(previous_); }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;
    int count = 0;

private:
    rt::ErrorHandler previous_;
};

}  // namespace settingstest
