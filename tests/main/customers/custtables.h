#pragma once
// The tables of the customer tests, built by the schema's own builders in a scratch folder
// (program folder, address folder "Orvath" below it), with the engine's switches as the program
// sets them, and small writers for the few records a case needs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/tablefolders.h"
#include "framework/buildcontext.h"
#include "main/schema/builders.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"
#include "tests/support/scratchfolder.h"

namespace custtest {

class Tables {
public:
    Tables() : saved_(dbf::dbSettings()) {
        dbf::dbSettings().hideDeleted = true;
        dbf::dbSettings().sharedByDefault = true;
        dbf::dbSettings().durable = false;
        const std::string& path = folder_.string();
        std::filesystem::create_directory(path + "/Orvath");
        ctx_.programFolder = path;
        ctx_.addressFolder = path + "/Orvath";
        folders_.program = path + "/";
        folders_.address = path + "/Orvath/";
    }
    ~Tables() { dbf::dbSettings() = saved_; }
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;

    // Runs the schema's builder of that name ("ADRESSVDBF") in full mode.
    void build(std::string_view builder) {
        ASSERT_TRUE(schema::runBuilder(ctx_, builder, "Voll")) << builder;
    }
    const fw::TableFolders& folders() const { return folders_; }
    std::string program(std::string_view file) const { return folders_.inProgram(file); }
    std::string address(std::string_view file) const { return folders_.inAddress(file); }

    // Opens a table of the program folder (or the address folder) with one index.
    static void open(dbf::DbServer& s, const std::string& table, const std::string& index) {
        ASSERT_TRUE(s.open(table)) << table;
        ASSERT_TRUE(s.setIndex(index)) << index;
    }

private:
    dbf::DbSettings saved_;
    testsupport::ScratchFolder folder_{"cust"};
    schema::BuildContext ctx_;
    fw::TableFolders folders_;
};

// A field value given as text: N a number, D "yyyymmdd", L "T" or "F", else the text.
inline rt::Value valueFor(dbf::DbServer& s, std::string_view field, const std::string& text) {
    const rt::Value type = s.fieldInfo(dbf::FieldInfoKind::Type, s.fieldPos(field));
    const std::string t = type.isString() ? type.asString() : std::string("C");
    if (t == "N") return rt::Value(std::stod(text));
    if (t == "D") return rt::Value(rt::stod(text));
    if (t == "L") return rt::Value(text == "T");
    return rt::Value(text);
}

// Appends a record with the values by field name, commits it and releases its lock.
inline void appendRow(dbf::DbServer& s, const std::map<std::string, std::string>& values) {
    ASSERT_TRUE(s.append());
    for (const auto& [field, value] : values)
        ASSERT_TRUE(s.fieldPut(field, valueFor(s, field, value))) << field;
    ASSERT_TRUE(s.commit());
    ASSERT_TRUE(s.unlock());
}

// Every visible row's values of one field, in the server's order.
inline std::vector<std::string> column(dbf::DbServer& s, std::string_view name) {
    std::vector<std::string> out;
    for (s.goTop(); !s.eof(); s.skip(1)) out.push_back(rt::trim(s.fieldText(name)));
    return out;
}

}  // namespace custtest
