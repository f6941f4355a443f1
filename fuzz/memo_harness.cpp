// The memo harness: a DBT file of any content beside a sound table whose first record points
// at a block the input chooses.

#include "fuzz/harness.h"
#include "fuzz/harnesssupport.h"
#include "platform/dbf/dbffile.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"

#include <cstdio>
#include <string>

namespace fuzz {

namespace {

constexpr std::uint64_t kBlock = 512;

std::uint64_t roundUp(std::uint64_t bytes) {
    return (bytes + kBlock - 1) / kBlock * kBlock;
}

// Two records: the first with the input's block number, the second with block 1.
void writeTable(const std::string& path, std::uint32_t block) {
    auto table = dbf::DbfFile::create(dbf::realFileSystem(), path,
                                      {{"NOTIZ", 'M', 10, 0}, {"NAME", 'C', 10, 0}});
    for (std::uint32_t b : {block, 1u}) {
        char record[22];
        std::snprintf(record, sizeof record, " %10u%-10s", b, "Name");
        table->append(reinterpret_cast<const std::uint8_t*>(record));
    }
}

// Reads the memo of the current record, writes text over it and reads it back from the file.
// A write that the handler heard nothing about must read back as written and may make the memo
// file grow by the blocks of the text at most.
std::string rewrite(dbf::DbServer& server, const detail::Session& session,
                    const std::string& memoPath, const std::string& text) {
    const std::uint32_t recno = server.recNo();
    server.fieldGet("NOTIZ");
    const std::uint64_t before = detail::fileSize(memoPath);
    const int errors = session.errors();
    server.fieldPut("NOTIZ", rt::Value(text));
    server.commit();
    if (session.errors() != errors) return {};
    const std::uint64_t after = detail::fileSize(memoPath);
    const std::uint64_t need = roundUp(text.size() + 2);
    if (after > roundUp(before) + need) {
        return "writing a memo of " + std::to_string(text.size()) + " bytes made the memo file " +
               "grow from " + std::to_string(before) + " to " + std::to_string(after) + " bytes";
    }
    server.goTop();
    server.goTo(recno);
    rt::Value back = server.fieldGet("NOTIZ");
    if (session.errors() != errors) return "a memo just written cannot be read";
    if (!back.isString() || back.asString() != text) return "a memo does not read back as written";
    return {};
}

std::string text(std::size_t length, char first) {
    std::string t;
    for (std::size_t i = 0; i < length; ++i) t += static_cast<char>(first + i % 26);
    return t;
}

}  // namespace

std::string checkMemo(std::string_view input) {
    if (input.size() < 5) return {};
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(input[i]); };
    const std::uint32_t block =
        byte(0) | byte(1) << 8 | byte(2) << 16 | static_cast<std::uint32_t>(byte(3)) << 24;
    const std::size_t length = byte(4) * 7u;

    detail::Session session;
    detail::ScratchFolder dir;
    const std::string path = dir.file("Memo.dbf");
    const std::string memoPath = dir.file("Memo.dbt");
    writeTable(path, block);
    detail::writeFile(memoPath, input.substr(5));

    try {
        dbf::DbServer server;
        if (!server.open(path, true)) return {};
        server.goTop();
        if (std::string fault = rewrite(server, session, memoPath, text(length, 'a'));
            !fault.empty()) {
            return fault;
        }
        server.goTo(2);
        if (std::string fault = rewrite(server, session, memoPath, text(length + 600, 'A'));
            !fault.empty()) {
            return fault;
        }
        server.goTo(1);
        server.fieldGet("NOTIZ");
        server.close();
    } catch (const rt::AbortError&) {
        // An error that allowed no default: the handler's answer, not a fault.
    }
    return {};
}

}  // namespace fuzz
