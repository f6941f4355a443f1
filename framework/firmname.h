#pragma once
// The firm's name: the first letterhead line (ZEILE1) of the firm settings Steuer.dbf in the
// address-data folder, as the letters print it and the PDF files name their author; and the
// firm's letterhead as a whole (both letterhead lines and the postal address) for letters that
// name their sender.

#include <string>

#include "framework/tablefolders.h"

namespace fw {

// Empty when the table is missing, cannot be read or holds no record.
std::string firmName(const TableFolders& folders);

// The firm's letterhead, each field without trailing blanks; every field empty when the table is
// missing, cannot be read or holds no record (readable then tells which).
struct FirmLetterhead {
    std::string name;      // ZEILE1
    std::string name2;     // ZEILE2
    std::string street;    // STRASSE
    std::string country;   // LKZ
    std::string postcode;  // PLZ
    std::string town;      // ORT
    std::string court;     // GERICHT; a firm table of an older structure has none
    bool readable = false;

    // "name · street · postcode town", leaving out what is empty.
    std::string senderLine() const;
};
FirmLetterhead firmLetterhead(const TableFolders& folders);

}  // namespace fw
