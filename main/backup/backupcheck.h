#pragma once
// The check of a backup's tables before a restore replaces anything: a backup table that is cut
// short, whose header or memo file is damaged, or whose fields do not fit the table the program
// declares under its name, would replace a sound live table; the restore refuses the whole
// backup instead and names the file.
//
// A table is sound for a restore when
//   - its header reads (DBF signature, lengths, field descriptors);
//   - its file holds every record its header counts (bytes beyond the count are the table
//     engine's to repair at the next open, as in a live table);
//   - it has its memo file when it has memo fields, and every memo a record that is not deleted
//     names lies inside that file and ends with its end mark;
//   - for a declared table: every declared field it holds has the declared type, and every
//     declared index key can be built over its fields (the index run after the restore builds
//     them). A declared field it lacks is allowed: a backup from before a program update lacks
//     the fields the update added, and the full reorganisation adds them.
// Reads only.

#include <string>

namespace dbf {
class FileSystem;
}

namespace schema {
struct TableDecl;
}

namespace schema::detail {

// Nothing when the backup table at path is sound (see above), else what the user is told: the
// file (the table or its memo file) and the reason in German (failureText). declared: the
// declaration the restored table must fit, nullptr for a table the program does not declare.
std::string backupTableDamage(dbf::FileSystem& fs, const std::string& path,
                              const TableDecl* declared);

}  // namespace schema::detail
