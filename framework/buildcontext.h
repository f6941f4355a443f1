#pragma once
// Where the builders do their file work: the folders the program settled on at start and the
// file system underneath the table engine. Passed to every builder explicitly, so that a test
// builds every table in a scratch folder and can put a fault-injecting file system below.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/tableschema.h"

namespace dbf {
class FileSystem;
}

namespace schema {

struct BuildContext {
    // The working folder at start; it holds every table but those of the two folders below.
    std::string programFolder;
    // The folder of Adressen.dbf and GesellA.dbf; empty means the program folder.
    std::string addressFolder;
    // The mail-template folder ("Mailvorlagen" below the program folder) while Mailer.ini
    // existed there at start; empty while it is not in use.
    std::string mailFolder;
    // The file system of every table and file operation; nullptr takes the table engine's
    // setting (the real file system unless a test installed another).
    dbf::FileSystem* fileSystem = nullptr;
    // Called now and then while a builder or a transfer works through a large table, so that
    // the run's progress dialog can repaint and take a click (the program has one thread). It
    // may be called very often and must decide itself how often it lets events run; it must
    // not touch the tables. Empty: nothing to keep alive.
    std::function<void()> stillWorking;
    // Table files (as tablePath gives them) whose records this run leaves as they are: the
    // clerk declined to take in the records their files hide beyond the header's count
    // (hiddenrecordsoffer.h). Their builder only builds their index files again: no copy, no
    // rebuild, no pack, no record appended, written or marked.
    std::vector<std::string> recordsKept;
    // Told of each table a builder left as it was (its file as tablePath gives it), and whether
    // that was because another window, workstation or program held it at its turn. Empty:
    // nobody listens (every failure went to the error handler installed all the same, which
    // names the cause).
    std::function<void(const std::string& tableFile, bool inUse)> notBuilt;

    // The folder that holds tables of that kind; empty for the mail-template folder while it is
    // not in use.
    std::string folder(Folder which) const;
    // A file in that folder; empty when the folder is not in use.
    std::string pathIn(Folder which, std::string_view fileName) const;
    // The table file of a declaration; empty when its folder is not in use.
    std::string tablePath(const TableDecl& table) const;
    dbf::FileSystem& files() const;
    // Whether the run leaves the records of that table file as they are (recordsKept).
    bool keepsRecordsOf(std::string_view tableFile) const;
};

}  // namespace schema
