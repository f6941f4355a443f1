// The table harness: a DBF file as the program meets it, through DbServer.

#include "fuzz/harness.h"
#include "fuzz/harnesssupport.h"
#include "platform/dbf/dbffile.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/formaterror.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

#include <string>
#include <vector>

namespace fuzz {

namespace {

// A sound memo file for tables with M fields: next free block 3, "Notiz" in block 1 and a
// longer text in block 2, so that memo fields of the input find something to read.
std::string memoFile() {
    std::string bytes(3 * 512, '\0');
    bytes[0] = 3;
    bytes.replace(512, 7, "Notiz\x1A\x1A");
    bytes.replace(1024, 13, "Zweite Notiz\x1A");
    bytes[1024 + 13] = '\x1A';
    return bytes;
}

// The reader's own promise about a table it opens: fields of at least one byte that follow each
// other and fill the record after its deletion flag.
std::string checkStructure(const std::string& path) {
    std::unique_ptr<dbf::DbfFile> table;
    try {
        table = dbf::DbfFile::open(dbf::realFileSystem(), path);
    } catch (const dbf::FormatError&) {
        return {};
    }
    std::uint64_t offset = 1;
    for (const dbf::Field& f : table->fields()) {
        if (f.length == 0) return "field " + f.name + " of length 0 was accepted";
        if (f.offset != offset) return "field " + f.name + " does not follow the one before it";
        offset += f.length;
    }
    if (offset != table->recordLength()) return "the fields do not fill the record";
    return {};
}

// Every record forward, reading every field, and a few back from the bottom.
std::string walk(dbf::DbServer& server) {
    const std::uint32_t count = server.lastRec();
    std::uint32_t visited = 0;
    for (server.goTop(); !server.eof(); server.skip(1)) {
        for (int i = 1; i <= server.fCount(); ++i) server.fieldGet(i);
        if (++visited > count) return "a walk visits more records than the table counts";
    }
    server.goBottom();
    for (int i = 0; i < 3 && !server.bof() && !server.eof(); ++i) server.skip(-1);
    if (server.countVisible() > count) return "more visible records than the table counts";
    return {};
}

rt::Value sampleValue(const dbf::FieldSpec& f) {
    switch (f.type) {
        case 'C':
            return rt::Value("Fuzz");
        case 'N':
            return rt::Value(7);
        case 'D':
            return rt::Value(rt::Date::fromYmd(2024, 5, 17));
        case 'L':
            return rt::Value(true);
        default:
            return rt::Value("Notiz aus dem Test");
    }
}

bool sameValue(const dbf::FieldSpec& f, const rt::Value& put, const rt::Value& got) {
    if (f.type == 'C') {
        return rt::rtrim(got.asString()) == rt::rtrim(put.asString().substr(0, f.length));
    }
    if (f.type == 'N') return got.isNumber() && got.asNumber() == put.asNumber();
    if (f.type == 'D') return got.isDate() && got.asDate() == put.asDate();
    if (f.type == 'L') return got.isLogic() && got.asLogic() == put.asLogic();
    return got.isString() && got.asString() == put.asString();
}

// Appends a record, puts a value into every field and reads them back from the file. Values
// that a field cannot hold, and damage found on the way, go through the handler; only when the
// handler heard of nothing must every value come back.
std::string appendAndReadBack(dbf::DbServer& server, const detail::Session& session) {
    const int errors = session.errors();
    if (!server.append()) return {};
    const std::uint32_t recno = server.recNo();
    const std::vector<dbf::FieldSpec> fields = server.structure();
    std::vector<rt::Value> values;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        values.push_back(sampleValue(fields[i]));
        server.fieldPut(static_cast<int>(i) + 1, values.back());
    }
    server.commit();
    if (session.errors() != errors) return {};
    server.goTop();
    if (!server.goTo(recno) || server.recNo() != recno) return "the appended record is not there";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!sameValue(fields[i], values[i], server.fieldGet(static_cast<int>(i) + 1))) {
            return "field " + fields[i].name + " does not read back what was put";
        }
    }
    return {};
}

}  // namespace

std::string checkTable(std::string_view input) {
    detail::Session session;
    detail::ScratchFolder dir;
    const std::string path = dir.file("Fuzz.dbf");
    detail::writeFile(path, input);
    detail::writeFile(dir.file("Fuzz.dbt"), memoFile());

    if (std::string fault = checkStructure(path); !fault.empty()) return fault;
    try {
        dbf::DbServer server;
        for (bool shared : {true, false}) {
            if (!server.open(path, shared)) return {};
            if (std::string fault = walk(server); !fault.empty()) return fault;
        }
        // Exclusive now: the append goes through the buffered path and commit writes it.
        if (std::string fault = appendAndReadBack(server, session); !fault.empty()) return fault;
        if (std::string fault = walk(server); !fault.empty()) return fault;
        server.close();
    } catch (const rt::AbortError&) {
        // An error that allowed no default: the handler's answer, not a fault.
    }
    return {};
}

}  // namespace fuzz
