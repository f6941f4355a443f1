#pragma once
// The serial-letter data files of the broker window: "Uber1.txt", "Uber2.txt" ... in the
// program folder, at most 500 brokers a file, for the mail merge of an external word
// processor. Each file begins with the header line "A,AdrNr,Anrede,Namen,Strasse,Ort,BAnrede,"
// and CR LF; each broker is one line of eight comma-separated fields ending with CR. The text is
// written in the Windows character set.
//
// A field that holds a comma, a double quote or a line break is written in double quotes (a
// quote inside doubled), so that a street such as "Am Markt 1, Hinterhaus" stays one field.
// Each file is written through a temporary file and replaces the old one only when it was
// written whole.

#include <string>
#include <vector>

namespace dbf {
class DbServer;
}

namespace brokers {

// One broker's data line (without its CR) from the server's current row.
std::string serialLetterLine(dbf::DbServer& brokers);

struct SerialLetterRun {
    int files = 0;                       // files written
    int brokers = 0;                     // broker lines written
    std::vector<std::string> fileNames;  // names written, in order ("Uber1.txt" ...)
    std::string failedFile;              // the file that could not be written; empty: none
};

// Writes the files for every row the server shows, in its current order, from the first;
// stops at the first file that cannot be written. The server's position is not restored.
SerialLetterRun writeSerialLetterFiles(dbf::DbServer& brokers, const std::string& folder);

// The closing message for a run that wrote at least one file.
std::string serialLetterMessage(const SerialLetterRun& run, const std::string& folder);

}  // namespace brokers
