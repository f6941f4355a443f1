// Whether a backup's table may replace a live one: header, length, memo file, fields.
#include "main/backup/backupcheck.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/tableschema.h"
#include "main/backup/backupfiles.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbffile.h"
#include "platform/dbf/dbtfile.h"
#include "platform/dbf/endian.h"
#include "platform/dbf/fieldcodec.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/formaterror.h"
#include "platform/dbf/keybuilder.h"
#include "platform/dbf/tablefiles.h"
#include "platform/os/paths.h"

namespace schema::detail {

namespace {

namespace L = dbf::layout;

// The length the header asks for, against the file's: a backup table cut short (a copy that
// ran out of space, a stick pulled) holds fewer records than it counts. Empty when it holds
// them all or the header is too short to tell (the open says why).
std::string shortness(dbf::FileSystem& fs, const std::string& path) {
    std::unique_ptr<dbf::File> file = fs.open(path, dbf::OpenMode::ReadOnly);
    std::uint8_t prefix[L::kOffRecordLength + 2] = {};
    if (file->readAt(0, prefix, sizeof prefix) != sizeof prefix) return {};
    const std::uint64_t needed = dbf::detail::getU16(prefix + L::kOffHeaderLength) +
                                 std::uint64_t{dbf::detail::getU32(prefix + L::kOffRecordCount)} *
                                     dbf::detail::getU16(prefix + L::kOffRecordLength);
    const std::uint64_t size = file->size();
    if (size >= needed) return {};
    return "Die Tabelle ist kürzer, als ihr Dateikopf angibt: " + groupedDigits(size) + " von " +
           groupedDigits(needed) + " Bytes.";
}

// Against the declaration: the declared fields it holds have their declared types, and the
// declared keys can be built over its fields.
std::string misfit(const dbf::DbfFile& table, const TableDecl& declared) {
    for (const dbf::Field& field : table.fields()) {
        const FieldDecl* wanted = declared.findField(field.name);
        if (wanted == nullptr || wanted->type == field.type) continue;
        return "Das Feld " + field.name + " hat den Typ " + std::string(1, field.type) + " statt " +
               std::string(1, wanted->type) + ".";
    }
    for (const IndexDecl& index : declared.indexes) {
        dbf::detail::KeyBuilder key;
        rt::CompileError error;
        if (key.compile(index.key, table.fields(), error)) continue;
        return "Der Schlüssel " + std::string(index.key) + " des Index " +
               std::string(index.fileName) +
               " lässt sich aus den Feldern der Tabelle nicht bilden.";
    }
    return {};
}

// Every memo a record that is not deleted names: inside the memo file, with its end mark.
// Empty when all are there, else the damage told for the file concerned.
std::string memoDamage(dbf::FileSystem& fs, dbf::DbfFile& table) {
    const std::string memoPath = fs.resolve(dbf::detail::companionPath(table.path(), ".dbt"));
    if (!fs.exists(memoPath)) return failureText(memoPath, "Die Memodatei der Tabelle fehlt.");
    dbf::TableOptions options;
    options.access = dbf::Access::ReadOnly;
    std::unique_ptr<dbf::DbtFile> memo;
    try {
        memo = dbf::DbtFile::open(fs, memoPath, options);
    } catch (const dbf::FormatError&) {
        return failureText(memoPath, "Die Memodatei ist beschädigt.");
    }
    const std::size_t length = table.recordLength();
    constexpr std::uint32_t kRecordsAtOnce = 256;
    std::vector<std::uint8_t> records(std::size_t{kRecordsAtOnce} * length);
    for (std::uint32_t first = 1; first <= table.recordCount(); first += kRecordsAtOnce) {
        const std::uint32_t got = table.readRecords(first, kRecordsAtOnce, records.data());
        for (std::uint32_t i = 0; i < got; ++i) {
            const std::uint8_t* record = records.data() + std::size_t{i} * length;
            if (record[0] == L::kFlagDeleted) continue;
            const std::string recno = std::to_string(first + i);
            for (const dbf::Field& field : table.fields()) {
                if (field.type != L::kTypeMemo) continue;
                const std::optional<std::uint32_t> block =
                    dbf::detail::readMemoBlock(record + field.offset, field.length);
                if (!block) {
                    return failureText(table.path(),
                                       "Datensatz " + recno + ", Feld " + field.name +
                                           ": der Verweis auf den Memotext ist beschädigt.");
                }
                try {
                    memo->read(*block);
                } catch (const dbf::FormatError&) {
                    return failureText(memoPath, "Der Memotext von Datensatz " + recno + ", Feld " +
                                                     field.name + ", fehlt oder ist beschädigt.");
                }
            }
        }
        if (got < kRecordsAtOnce) break;
    }
    return {};
}

}  // namespace

std::string backupTableDamage(dbf::FileSystem& fs, const std::string& path,
                              const TableDecl* declared) {
    try {
        if (const std::string cut = shortness(fs, path); !cut.empty())
            return failureText(path, cut);
        dbf::TableOptions options;
        options.access = dbf::Access::ReadOnly;
        std::unique_ptr<dbf::DbfFile> table;
        try {
            table = dbf::DbfFile::open(fs, path, options);
        } catch (const dbf::FormatError&) {
            return failureText(path,
                               "Die Datei ist keine lesbare Tabelle: ihr Dateikopf ist "
                               "beschädigt.");
        }
        if (declared != nullptr) {
            if (const std::string why = misfit(*table, *declared); !why.empty())
                return failureText(path, why);
        }
        if (table->hasMemo()) return memoDamage(fs, *table);
        return {};
    } catch (const dbf::IoError& error) {
        return failureText(error.path().empty() ? path : error.path(), error);
    } catch (const dbf::FormatError& error) {
        return failureText(error.path().empty() ? path : error.path(),
                           "Die Datei ist beschädigt und kann nicht gelesen werden.");
    }
}

}  // namespace schema::detail
