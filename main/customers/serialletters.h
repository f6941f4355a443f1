#pragma once
// The files the customer window writes for other programs from the addresses it shows: the
// serial-letter data files "Uber1.txt", "Uber2.txt" ... (comma-separated, at most 500 addresses
// a file, for a word processor's mail merge) and the serial e-mail list "EMail1.txt"
// (semicolon-separated, for a mail program's serial mail). Both are written in Windows-1252, the
// code page other programs read, with CR LF after every line.
//
// Fields are quoted where the separator would otherwise shift the columns: a field that holds
// the separator, a double quote or a line break is written in double quotes, its quotes
// doubled. Every other field is written as it stands, so files of plain addresses keep the
// layout mail merges already know.
//
// Every file is written whole (never half) and read back; a file whose bytes on disk are not
// the bytes meant is reported as not written. Serial-letter files of an earlier, longer export
// (numbers above the new count) are removed, so a merge never takes stale addresses; one that
// cannot be removed is named in the outcome.
//
// Plain functions over the rows of a table server: the server's present order and filter decide
// which rows come, in which order. The caller suspends the window's notifications and puts the
// server back on its row (TABADRESS1 does).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class DbServer;
}

namespace customers {

// Every "ß" of the text spelt "ss".
std::string CONVERT2MAIL(std::string_view text);

// A field for a file separated by `separator`: quoted as described above when needed.
std::string separatedField(std::string_view value, char separator);

inline constexpr int kSerialLetterRowsPerFile = 500;
inline constexpr std::string_view kSerialLetterHeader = "A,AdrNr,Anrede,Namen,Strasse,Ort,BAnrede,";
inline constexpr std::string_view kMailListHeader =
    "Adressnr;Anrede;EMailanrede;Titel;Vorname;Nachname;EMail;Werbemail";

// The fields of the current row's serial-letter line (UTF-8), eight of them, the last empty.
std::vector<std::string> serialLetterFields(dbf::DbServer& addresses);
// The current row's e-mail list fields (UTF-8); empty when the row has no e-mail address.
std::vector<std::string> mailListFields(dbf::DbServer& addresses);

struct ExportOutcome {
    bool written = false;                 // every file written and read back as meant
    int files = 0;                        // files written
    int rows = 0;                         // address lines written
    std::string failedFile;               // the file that failed, when not written
    std::string error;                    // why (German), when not written
    std::vector<std::string> staleFiles;  // files of an earlier export that could not be removed
};

// The rows of the server from its first row into folder/Uber<n>.txt. With no row nothing is
// written and nothing removed (files 0, rows 0, written true). progress(row) after each row.
ExportOutcome writeSerialLetterFiles(dbf::DbServer& addresses, const std::string& folder,
                                     const std::function<void(int)>& progress = {});

// The rows with an e-mail address into path ("EMail1.txt"): the header and one line each.
ExportOutcome writeMailList(dbf::DbServer& addresses, const std::string& path);

// The file name of serial-letter file n.
std::string serialLetterFileName(int n);

}  // namespace customers
