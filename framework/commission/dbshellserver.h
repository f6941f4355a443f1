#pragma once
// DBSHELLSERVER: a table server that declares its own table and indexes. A table's server
// class derives from it; its constructor assigns FIELDARRAY and INDEXARRAY and then calls INIT
// with the table's file name:
//
//     class PROVKTOSERVER : public fwc::DBSHELLSERVER {
//     public:
//         explicit PROVKTOSERVER(const std::string& folder) {
//             FIELDARRAY(...);
//             INDEXARRAY(...);
//             INIT(folder + "ProvKto");
//         }
//     };
//
// INIT creates the table from FIELDARRAY when its file is missing, opens it, completes the
// index entries and checks whether every index file exists. Only then (INDEXCHECKED) are the
// index files opened (INDEXOPENED); otherwise INDEXITEMS tells how many keys the missing ones
// need, and whoever builds them runs INDEXCHECK and INDEXOPEN again.
//
// Index entries (INDEXARRAY), one program array each:
//   single index files:   {caption, file name, key expression, key block, unique flag}
//   compound index (CDX): {caption, file name, tag name, key expression, key block, unique}
// File names are relative to the table's folder; INIT appends the driver's index extension to
// a name without one and FALSE as unique flag to an entry that ends without a logical.
//
// The table engine keeps single NTX index files; a compound-index driver is recognised by its
// name ("CDX" in RDDNAME) for the checks, but its files cannot be opened by this engine.

#include <cstdint>
#include <optional>
#include <string>

#include "framework/commission/dbdynamic.h"

namespace fwc {

class DBSHELLSERVER : public DBDYNAMIC {
public:
    explicit DBSHELLSERVER(dbf::FileSystem* fs = nullptr);
    ~DBSHELLSERVER() override;

    const rt::Value& INDEXARRAY() const { return indexArray_; }
    void INDEXARRAY(const rt::Value& entries) { indexArray_ = entries; }
    // The table's fields {{name, type, length, decimals}, ...}, used to create a missing table.
    const rt::Value& FIELDARRAY() const { return fieldArray_; }
    void FIELDARRAY(const rt::Value& fields) { fieldArray_ = fields; }
    // Extra per-field data a server class may keep.
    const rt::Value& FIELDCARGO() const { return fieldCargo_; }
    void FIELDCARGO(const rt::Value& cargo) { fieldCargo_ = cargo; }

    // Opens the table (".DBF" appended to a name without a dot), creating it first from
    // FIELDARRAY when its file is missing, then INDEXCHECK and INDEXOPEN. False when the table
    // could neither be created nor opened.
    bool INIT(const std::string& fileName, std::optional<bool> shared = std::nullopt,
              bool readOnly = false, const std::string& driver = {});

    DBSHELLSERVER& INDEXCHECK();
    // Opens every index file while INDEXCHECKED is set; an index this server has open already
    // (one just built, say) is not opened a second time.
    DBSHELLSERVER& INDEXOPEN();

    bool INDEXCHECKED() const { return indexChecked_; }
    bool INDEXOPENED() const { return indexOpened_; }
    bool ISCDX() const { return isCdx_; }
    std::uint32_t INDEXITEMS() const { return indexItems_; }
    // {{caption, order name}, ...}: the tag name with a compound index, else the file name
    // cut before its first ".".
    rt::Value INDEXARRAY2DIM() const;
    // The folder of the opened table, ending in "/".
    const std::string& tableFolder() const { return folder_; }
    // The full path of an index entry's file (element 2 in the table's folder).
    std::string indexPath(const rt::Value& entry) const;

private:
    std::uint32_t indexFileCount() const;
    bool indexFileOpen(const std::string& path);

    rt::Value indexArray_ = rt::Value::array();
    rt::Value fieldArray_;
    rt::Value fieldCargo_ = rt::Value::array();
    bool indexChecked_ = false;
    bool indexOpened_ = false;
    bool isCdx_ = false;
    std::uint32_t indexItems_ = 0;
    std::string folder_;
};

}  // namespace fwc
