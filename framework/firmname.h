#pragma once
// The firm's name: the first letterhead line (ZEILE1) of the firm settings Steuer.dbf in the
// address-data folder, as the letters print it and the PDF files name their author.

#include <string>

#include "framework/tablefolders.h"

namespace fw {

// Empty when the table is missing, cannot be read or holds no record.
std::string firmName(const TableFolders& folders);

}  // namespace fw
