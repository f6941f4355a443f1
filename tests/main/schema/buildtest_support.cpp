// Builder test helpers: scratch folders, the engine's switches, a recording error handler, tables.
#include "buildtest_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace buildtest {

namespace fs = std::filesystem;

// Sets up the folder layout a builder expects. create_directory makes a single level, so folder_
// must exist before this body runs. The context then points at the same paths, so builder and test
// work on the same files.
Scratch::Scratch() {
    fs::create_directory(folder_ / "Orvath");
    fs::create_directory(folder_ / "Mailvorlagen");
    context_.programFolder = folder_.string();
    context_.addressFolder = folder_ / "Orvath";
    context_.mailFolder = folder_ / "Mailvorlagen";
}

Scratch::~Scratch() = default;

// Asks the build context for the path, so a test looks where a builder given this context resolves
// the table.
std::string Scratch::tableFile(const schema::TableDecl& table) const {
    return context_.tablePath(table);
}

std::string Scratch::fileBeside(const schema::TableDecl& table, std::string_view name) const {
    return context_.pathIn(table.folder, name);
}

// The settings are shared by reference, so the old values are copied in the initialiser list,
// before the body overwrites them. With hideDeleted on, column() passes over marked records; the
// short lock wait keeps runs against a table held elsewhere brief.
EngineSettings::EngineSettings() : saved_(dbf::dbSettings()) {
    dbf::dbSettings().hideDeleted = true;
    dbf::dbSettings().sharedByDefault = true;
    dbf::dbSettings().durable = false;
    dbf::dbSettings().lockWaitMilliseconds = 50;
}

EngineSettings::~EngineSettings() {
    dbf::dbSettings() = saved_;
}

// Installs itself as the error handler for its lifetime. The lambda captures this, so the object
// must stay where it was built while it is installed.
Handler::Handler(rt::ErrorAnswer::Kind fallback) : fallback_(fallback) {
    previous_ = rt::setErrorHandler([this](rt::ErrorObject& e) {
        seen.push_back(e);
        rt::ErrorAnswer::Kind kind = fallback_;
        // Scripted answers are used up in order, then the fallback takes over: with one Retry
        // scripted, the first error gets Retry and the second the fallback.
        if (!script_.empty()) {
            kind = script_.front();
            script_.pop_front();
        }
        // Runs after the error is recorded and the answer chosen but before the answer is
        // returned, so a callback can remove the cause, such as closing a table, before a Retry
        // takes effect.
        if (onError) onError(e);
        return rt::ErrorAnswer{kind, {}};
    });
}

// Puts back the handler found at construction, so nested handlers must end in reverse order of
// creation.
Handler::~Handler() {
    rt::setErrorHandler(std::move(previous_));
}

void Handler::script(std::vector<rt::ErrorAnswer::Kind> answers) {
    script_.assign(answers.begin(), answers.end());
}

std::string Handler::descriptions() const {
    std::string text;
    for (const rt::ErrorObject& e : seen) text += e.operation + ": " + e.description + "\n";
    return text;
}

std::vector<dbf::FieldSpec> specsOf(const schema::TableDecl& table) {
    std::vector<dbf::FieldSpec> specs;
    for (const schema::FieldDecl& f : table.fields) {
        specs.push_back({std::string(f.name), f.type, static_cast<std::uint16_t>(f.len),
                         static_cast<std::uint8_t>(f.dec)});
    }
    return specs;
}

namespace {

// Turns a row's text into the field's type. A logical field is true for exactly "T"; types not
// listed, character and memo among them, take the text as it is.
rt::Value valueFor(char type, const std::string& text) {
    switch (type) {
        case 'N':
            return rt::Value(rt::val(text));
        case 'D':
            return rt::Value(rt::stod(text));
        case 'L':
            return rt::Value(text == "T");
        default:
            return rt::Value(text);
    }
}

// Gives field values one comparable text form: 3 becomes "3", 2.5 becomes "2.50", and strings lose
// their trailing blanks. Other value kinds yield an empty string.
std::string textOf(const rt::Value& v) {
    if (v.isNumber()) {
        const double n = v.asNumber();
        if (n == std::floor(n)) return std::to_string(static_cast<long long>(n));
        return rt::alltrim(rt::str(n, 20, 2));
    }
    if (v.isDate()) return rt::dtos(v.asDate());
    if (v.isLogic()) return v.asLogic() ? "T" : "F";
    if (v.isString()) return rt::rtrim(v.asString());
    return {};
}

void openOrFail(dbf::DbServer& server, const std::string& path) {
    if (!server.open(path, true, true)) throw std::runtime_error("cannot open " + path);
}

}  // namespace

// Fields a row does not name keep what append gave them; a name the table lacks throws, so a
// mistyped fixture cannot pass unnoticed.
void writeTable(const std::string& path, const std::vector<dbf::FieldSpec>& fields,
                const std::vector<Row>& rows) {
    if (!dbf::DbServer::create(path, fields)) throw std::runtime_error("cannot create " + path);
    dbf::DbServer server;
    if (!server.open(path)) throw std::runtime_error("cannot open " + path);
    for (const Row& row : rows) {
        server.append();
        for (const auto& [name, text] : row.values) {
            const int pos = server.fieldPos(name);
            if (pos == 0) throw std::runtime_error("no field " + name + " in " + path);
            server.fieldPut(pos, valueFor(server.fieldInfo(pos)->type, text));
        }
        // Only marks the record, which still counts in physicalCount().
        if (row.deleted) server.deleteRecord();
        server.commit();
    }
    server.close();
}

void indexAsDeclared(const Scratch& scratch, const schema::TableDecl& table) {
    dbf::DbServer server;
    if (!server.open(scratch.tableFile(table))) throw std::runtime_error("cannot open table");
    for (const auto& index : table.indexes) {
        server.createIndex(scratch.fileBeside(table, index.fileName), std::string(index.key));
    }
}

// Walks without an index, hence in record order. Marked records are left out only while
// hideDeleted is on: R1 to R5 with R2 and R4 marked gives R1, R3, R5.
std::vector<std::string> column(const std::string& path, const std::string& field) {
    dbf::DbServer server;
    openOrFail(server, path);
    std::vector<std::string> values;
    for (server.goTop(); !server.eof(); server.skip())
        values.push_back(textOf(server.fieldGet(field)));
    return values;
}

std::string valueAt(const std::string& path, std::uint32_t recno, const std::string& field) {
    dbf::DbServer server;
    openOrFail(server, path);
    server.goTo(recno);
    return textOf(server.fieldGet(field));
}

// Counts marked records too, so it shows whether a table was packed: 5 before and 3 after for the
// same rows.
std::uint32_t physicalCount(const std::string& path) {
    dbf::DbServer server;
    openOrFail(server, path);
    return server.lastRec();
}

std::vector<dbf::FieldSpec> structureOf(const std::string& path) {
    dbf::DbServer server;
    openOrFail(server, path);
    return server.structure();
}

// A table or index that cannot be opened yields default facts instead of an exception, leaving the
// caller's comparison to report it.
IndexFacts indexFacts(const std::string& tablePath, const std::string& indexPath) {
    dbf::DbServer server;
    if (!server.open(tablePath, true, true) || !server.setIndex(indexPath)) return {};
    IndexFacts facts;
    facts.key = server.orderInfo(dbf::OrderInfoKind::Expression).asString();
    facts.keys =
        static_cast<std::uint32_t>(server.orderInfo(dbf::OrderInfoKind::KeyCount).asNumber());
    return facts;
}

bool fileThere(const std::string& path) {
    return fs::exists(os::resolvePath(path));
}

std::string memoOf(const std::string& tablePath) {
    return tablePath.substr(0, tablePath.rfind('.')) + ".dbt";
}

// Names are sorted because directory iteration has no fixed order, which lets two listings be
// compared as strings. Subfolders appear by name only, without their contents.
std::string listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

// A missing file reads as an empty string, so before-and-after comparisons also work for tables
// without a memo file; use fileThere() to tell missing from empty.
std::string bytesOf(const std::string& path) {
    std::ifstream in(os::resolvePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace buildtest
