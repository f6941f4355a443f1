#pragma once
// Tables as declarations: one TableDecl per table that a program creates, rebuilds or indexes.
// Plain data, no table access; the builders (tablebuilder.h) read these declarations and do the
// file work. Both programs declare their tables this way: the main program's list is in
// main/schema, the commission program's in commission/shell.
//
// Every text here points at a string literal with static storage, so the declarations can be
// copied and kept freely. Texts are UTF-8; conversion to the tables' code page happens where a
// value is written into a table.

#include <string_view>
#include <vector>

namespace schema {

// One field descriptor in the order of the table's structure. The name is written in the mixed
// case the program uses; the file holds it in capitals (at most ten characters).
struct FieldDecl {
    std::string_view name;
    char type;  // 'C' text, 'N' number, 'D' date (len 8), 'L' logical (len 1), 'M' memo (len 10)
    int len;
    int dec;
    // The German word that heads the field's column where a list or printout shows it (the
    // windows' and data sheets' word: "Sparte", "Vertrags-Nr."); empty where no list offers it.
    std::string_view caption = {};
};

// One NTX index of a table, one key per file, in the table's folder.
struct IndexDecl {
    std::string_view fileName;  // as written, e.g. "Adrename.ntx"
    std::string_view key;       // key expression text stored in the index header
    // The index is created with a key function that computes the same key as the text (the
    // upper-case address keys). The text stays the one written into the file, so other tools
    // that read the header see the same expression.
    bool keyFunction = false;
};

// The folder that holds a table with its memo file, backup copy and indexes.
enum class Folder {
    Program,       // the working folder at start
    AddressData,   // the folder of Adressen.dbf; the program folder unless Tarvik.ini names another
    MailTemplate,  // the program folder plus "Mailvorlagen\", only while Mailer.ini exists there
};

// How a builder treats its table.
enum class BuildMode {
    // Full mode: copy to the backup copy, create anew, append the copy by field name, delete the
    // copy, create the indexes. Index mode: open and re-create the indexes (nothing at all for a
    // table without indexes); a missing table is built as in full mode.
    RebuiltWithCopy,
    // Both modes create the table only when its file is missing (with its seed record) and
    // re-create the indexes.
    CreatedWhenMissing,
    // Deleted and created empty on every call, then indexed. Takes no mode.
    RecreatedEmpty,
    // Takes no mode and always does what full mode does for RebuiltWithCopy.
    RebuiltEveryRun,
    // Never created (the table comes with the program); indexed when its file exists.
    IndexOnly,
};

// A value put into one field by name. The text is the value as the program writes it: C fields
// as text, N fields as a decimal number with a point, D fields as "yyyymmdd", L fields as "T" or
// "F". Fields not named stay empty.
struct FieldValue {
    std::string_view field;
    std::string_view value;
};

struct SeedRecord {
    std::vector<FieldValue> values;
};

struct TableDecl {
    std::string_view fileName;  // as written, e.g. "Adressen.dbf"
    std::string_view builder;   // the builder function's name, e.g. "ADRESSENDBF"
    Folder folder = Folder::Program;
    BuildMode buildMode = BuildMode::RebuiltWithCopy;
    std::string_view backupName;  // e.g. "Adress1.dbf"; empty when the table has no backup copy
    bool memoBackup = false;      // the backup copy has a memo file too (same base name, ".dbt")
    std::vector<FieldDecl> fields;
    std::vector<IndexDecl> indexes;  // in creation order; the last one stays the controlling order

    // Variants of the protocol.
    // After the backup copy is made, the table file (and memo file) is deleted before the table
    // is created anew.
    bool deleteFirst = false;
    // The backup copy is opened as a table of its own and handed to the append.
    bool copyOpenedAsTable = false;
    // The backup copy and its memo file stay on disk after the append; the next full run
    // overwrites them.
    bool copiesKept = false;
    // The table is packed in both modes, after opening and before the indexes.
    bool packBothModes = false;
    // The reorganisation runs the builder only when the mail-template folder is in use.
    bool onlyWhenMailFolderInUse = false;
    // The reorganisation runs the builder only when [Start] AndererPfad of Tarvik.ini is "Nein".
    bool onlyWhenAndererPfadNein = false;

    // The step that this table adds to the protocol (seed record, de-duplication, purge,
    // migration, sort), in words; empty when there is none.
    std::string_view specialStep;

    // Appended in full mode when the table holds no record after the append; no values = none.
    SeedRecord seed;
    // Appended in this order after the seed record, under the same condition: the default rows
    // of a checklist table.
    std::vector<SeedRecord> seedRows;

    // Records the program reads by record number or expects to exist (the one record of a
    // control table, the selection contexts, the shipped column sets). A builder that rebuilt
    // the table and finds fewer records afterwards appends the missing ones from this list,
    // numbered on from the records present; records already there are never changed. A table
    // that no builder writes (the shipped Gesell.dbf) holds them as it is shipped.
    std::vector<SeedRecord> fixedRecords;

    // A layout table of column sets: the data table whose fields its columns name (and whose
    // captions head them); empty for any other table.
    std::string_view columnsOf;

    bool hasSeed() const { return !seed.values.empty() || !seedRows.empty(); }
    // Whether the builder receives the mode text (all but RecreatedEmpty and RebuiltEveryRun).
    bool takesMode() const;
    bool hasMemoFields() const;
    // The field of that name, compared without regard to case; nullptr when there is none.
    const FieldDecl* findField(std::string_view name) const;
};

// ASCII comparison without regard to case, as the program compares table and field names.
bool sameName(std::string_view a, std::string_view b);

}  // namespace schema
