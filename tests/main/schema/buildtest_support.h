#pragma once
// Helpers of the builder tests: a scratch folder per test with the three table folders, the
// table engine's switches as the program sets them, an error handler that records what it is
// asked, and small readers and writers of tables given as texts.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/buildcontext.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbffile.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/error.h"
#include "tests/support/scratchfolder.h"

namespace buildtest {

// A fresh folder (removed afterwards) holding the program folder itself, the address-data
// folder "Orvath" and the mail-template folder "Mailvorlagen".
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& path() const { return folder_.string(); }
    // The folders set as the program sets them at start (mail folder in use).
    const schema::BuildContext& context() const { return context_; }
    schema::BuildContext& context() { return context_; }
    // The path of a table's file (or of another file in that table's folder).
    std::string tableFile(const schema::TableDecl& table) const;
    std::string fileBeside(const schema::TableDecl& table, std::string_view name) const;

private:
    testsupport::ScratchFolder folder_{"schema"};
    schema::BuildContext context_;
};

// The engine's switches as the program sets them at start, restored afterwards.
class EngineSettings {
public:
    EngineSettings();
    ~EngineSettings();
    EngineSettings(const EngineSettings&) = delete;
    EngineSettings& operator=(const EngineSettings&) = delete;

private:
    dbf::DbSettings saved_;
};

// Records every error object; answers from the script, then with the fallback (Default).
class Handler {
public:
    explicit Handler(rt::ErrorAnswer::Kind fallback = rt::ErrorAnswer::Default);
    ~Handler();
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    void script(std::vector<rt::ErrorAnswer::Kind> answers);
    std::string descriptions() const;
    std::vector<rt::ErrorObject> seen;
    // Runs before each answer (a test frees a lock here, say).
    std::function<void(rt::ErrorObject&)> onError;

private:
    rt::ErrorHandler previous_;
    rt::ErrorAnswer::Kind fallback_;
    std::deque<rt::ErrorAnswer::Kind> script_;
};

// One record given as texts by field name (C text, N number, D "yyyymmdd", L "T"/"F", M text).
struct Row {
    std::map<std::string, std::string> values;
    bool deleted = false;
};

std::vector<dbf::FieldSpec> specsOf(const schema::TableDecl& table);
// Creates the table (replacing it) and appends the rows, marking the deleted ones.
void writeTable(const std::string& path, const std::vector<dbf::FieldSpec>& fields,
                const std::vector<Row>& rows);

// Creates the declared indexes of the table over the file as it is (no PACK, no purge).
void indexAsDeclared(const Scratch& scratch, const schema::TableDecl& table);

// The visible records' values of one field as texts (C and M without trailing blanks, N as
// the number's shortest text, D "yyyymmdd", L "T"/"F"), in record order.
std::vector<std::string> column(const std::string& path, const std::string& field);
// The value of one field of one record (deleted or not) as column() gives it.
std::string valueAt(const std::string& path, std::uint32_t recno, const std::string& field);
std::uint32_t physicalCount(const std::string& path);
std::vector<dbf::FieldSpec> structureOf(const std::string& path);
// Key expression and key count of an index opened over the table; "" and 0 when it cannot be
// opened.
struct IndexFacts {
    std::string key;
    std::uint32_t keys = 0;
};
IndexFacts indexFacts(const std::string& tablePath, const std::string& indexPath);

bool fileThere(const std::string& path);
// The memo file beside a table file.
std::string memoOf(const std::string& tablePath);
// The names in a folder, hidden ones included, sorted and joined by blanks.
std::string listing(const std::string& folder);
std::string bytesOf(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);

}  // namespace buildtest
