#pragma once
// Letters to insurers from the insurer window: a letter to the insurer in front, filled from the
// page's template into a letter file of its own, and the serial-letter data file Uber.txt of
// the program folder for the marked or all insurers of the shown category.
//
// Three kinds, one per page: the administrative office (agency records, optionally addressed
// to one of seven department contacts), the account manager (agency records) and the head
// office (the working insurer list with each row's agency record).
//
// Uber.txt: a header line ending in CR LF, then one line per insurer ending in CR, each line
// with a comma after its last field; the text in the Windows character set. Every value of a
// data line stands in double quotes (a quote inside doubled), so a comma in a firm name stays
// inside its field. The file is replaced as a whole or not at all.

#include <optional>
#include <string>
#include <vector>

namespace dbf {
class DbServer;
}
namespace gui {
class Window;
}

namespace insurers {

enum class LetterPage { Office, Manager, HeadOffice };

struct LetterChoice {
    bool current = false;  // a letter to the insurer in front
    bool marked = false;   // serial data for the rows whose AUSW is true
    bool all = false;      // serial data for every row of the category
    std::string department = "kein";
    std::string category;  // CSPARTE of the window
};

struct LetterRun {
    std::vector<std::string> lines;     // data lines, without their line ends
    std::optional<std::string> letter;  // the filled letter file
    bool letterWanted = false;
    std::string letterError;  // why the letter could not be filled
};

// The data line fields of the pages (values trimmed, not yet quoted).
std::vector<std::string> officeFields(dbf::DbServer& agencies, const std::string& salutation);
std::vector<std::string> managerFields(dbf::DbServer& agencies);
std::vector<std::string> headOfficeFields(dbf::DbServer& list, const std::string& anredeB);
// The salutation of a letter to the office for the department ("kein": VSANREDEB).
std::string officeSalutation(dbf::DbServer& agencies, const std::string& department);
// "[LKZ ]PLZ ORT".
std::string placeLine(const std::string& lkz, const std::string& plz, const std::string& ort);

// The header of the page's data file (without line end).
std::string dataHeader(LetterPage page);
// One data line: " " and the quoted values, each followed by a comma.
std::string dataLine(const std::vector<std::string>& fields);

// Walks the page's table as the choice asks and fills the letter for a single letter. The
// table walked (agencies for the office and account-manager pages, the list for the head
// office) is put back on its row; the list's notifications are suspended during the walk.
LetterRun runLetters(gui::Window* caller, LetterPage page, const LetterChoice& choice,
                     dbf::DbServer& list, dbf::DbServer& agencies);

// Writes Uber.txt into the folder (header and lines, Windows character set). False with the
// reason in error.
bool writeDataFile(const std::string& path, LetterPage page, const std::vector<std::string>& lines,
                   std::string& error);

// The whole run of a letter command: walks, writes Uber.txt (reporting a failed write), shows
// the success box for serial data only after the file is written, and opens the single letter
// in the word processor, or says why there is none. Returns the letter file, if any.
std::optional<std::string> runLetterChoice(gui::Window* caller, LetterPage page,
                                           const LetterChoice& choice, dbf::DbServer& list,
                                           dbf::DbServer& agencies);

}  // namespace insurers
