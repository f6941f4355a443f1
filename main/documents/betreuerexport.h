#pragma once
// The data of one account manager (Betreuer) exported into a folder as tables of the program's
// own structure: the customers whose BETREUNR is his (compared trimmed and without regard to
// case), the brokers assigned to him, the customers' rows of the 16 customer tables, and the
// insurer tables copied whole.
//
// The export never touches live data and never leaves half a set behind:
// - the program folder and the address-data folder are refused as targets;
// - the tables are written into a fresh subfolder of the chosen folder, named after the
//   account manager and the day, first under a working name that is renamed when everything
//   is written; a failure removes the working folder and nothing else;
// - the scrambled password of the brokers (PW) is left empty;
// - paths are absolute; the process's current folder is not changed.

#include <functional>
#include <string>
#include <vector>

#include "framework/tablefolders.h"

namespace documents {

// The exported tables, in the order of export.
const std::vector<std::string>& exportedTables();
// The insurer files copied whole after the tables.
const std::vector<std::string>& copiedInsurerFiles();

struct ExportOutcome {
    bool done = false;
    std::string folder;   // the subfolder written, when done
    std::string message;  // why not, when not done
    int customers = 0;
};

// progress(text, percent) is called for each table row read.
using ExportProgress = std::function<void(const std::string& text, int percent)>;

ExportOutcome exportBetreuer(const fw::TableFolders& folders, const std::string& betreuer,
                             const std::string& targetFolder, const ExportProgress& progress = {});

}  // namespace documents
