#pragma once
// Reading a column set: one record of a column-layout table (Spalten.dbf and its siblings),
// which holds for each data field of the same name a six-character value:
//   character 1    "1": the field is a column of the set; anything else: it is not
//   characters 2-3 width in characters, right-aligned ("blank" while none is set)
//   characters 4-5 position in the set, right-aligned; sorted as text, so a blank comes first
//   character 6    alignment: "1" or blank left, "2" centred, "3" right
// and in Sp_bez the set's name. A reader finds the data field by name, never by position.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class FileSystem;
}

namespace schema {

enum class ColumnAlignment { Left, Centred, Right };

struct ColumnSetting {
    std::string field;     // the data field, named as the layout table names it
    int width = 0;         // characters; 0 while no width is set
    std::string position;  // the two position characters as stored
    ColumnAlignment alignment = ColumnAlignment::Left;
};

struct ColumnSet {
    std::string name;                    // Sp_bez without trailing blanks
    std::vector<ColumnSetting> columns;  // sorted by position text; equal ones in field order
};

// One value read as above; nothing when it does not make the field a column. A value shorter
// than six characters reads as padded with blanks.
std::optional<ColumnSetting> columnSetting(std::string_view field, std::string_view value);

// The column set in record recordNo of the layout table. Nothing when the table cannot be
// opened (reported through the error handler) or holds no such record.
std::optional<ColumnSet> readColumnSet(const std::string& layoutTablePath, std::uint32_t recordNo,
                                       dbf::FileSystem* fs = nullptr);

}  // namespace schema
