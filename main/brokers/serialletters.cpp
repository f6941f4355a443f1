// Writes the brokers' serial-letter data files Uber1.txt, Uber2.txt ... whole or not at all.
#include "main/brokers/serialletters.h"

#include "framework/officefolder.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/strings.h"

namespace brokers {

namespace {

// Moving this limit only changes where the files are cut: 1201 rows give files of 500, 500 and 201
// lines.
constexpr int kPerFile = 500;
// The seven names stand in the order of the fields that serialLetterLine writes, so the two have
// to change together. The comma after the last name opens an empty eighth column, which each data
// line has as well.
constexpr const char* kHeader = "A,AdrNr,Anrede,Namen,Strasse,Ort,BAnrede,\r\n";

// A value without special characters is returned as it is. Haus "Nord", 2 comes back as "Haus
// ""Nord"", 2".
std::string quoted(const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    return "\"" + rt::strTran(value, "\"", "\"\"") + "\"";
}

// Written whole beside the file and renamed over it, through the folder's handle: whatever else
// stands at its name (a link, a FIFO, a folder, a second name of another file) is set aside and
// named first, never written through.
bool writeWhole(const std::optional<os::Folder>& folder, const std::string& name,
                const std::string& utf8) {
    // An office folder that could not be had counts as a failed write. The text is turned into the
    // Windows character set only here; up to this point it is UTF-8.
    return folder && folder->writeOwn(name, rt::fromUtf8(utf8, rt::CodePage::Ansi1252));
}

}  // namespace

std::string serialLetterLine(dbf::DbServer& brokers) {
    const std::string anrede = rt::rtrim(brokers.fieldText("ANREDE"));
    const std::string titel = rt::rtrim(brokers.fieldText("TITEL"));
    const std::string land = rt::rtrim(brokers.fieldText("LAND"));
    // Decides both grammatical forms below: "Herrn" for the address and "geehrter" for the
    // salutation. Any other form of address, an empty one too, takes the form without the ending.
    const bool herr = rt::equalsPrefix(anrede, "Herr");
    const std::string names = (titel.empty() ? "" : titel + " ") +
                              rt::rtrim(brokers.fieldText("VNAME")) + " " +
                              rt::rtrim(brokers.fieldText("NNAME"));
    const std::string place = (land.empty() ? "" : land + " ") +
                              rt::rtrim(brokers.fieldText("PLZ")) + " " +
                              rt::rtrim(brokers.fieldText("ORT"));
    // "Herr", "Dr." and "Huber" give "Sehr geehrter Herr Dr. Huber"; "Frau" without a title gives
    // "Sehr geehrte Frau Huber".
    const std::string salutation = std::string("Sehr geehrte") + (herr ? "r " : " ") + anrede +
                                   " " + (titel.empty() ? "" : titel + " ") +
                                   rt::rtrim(brokers.fieldText("NNAME"));
    const std::string fields[] = {
        " ",       rt::padR(brokers.fieldText("VERMITTNR"), 10), herr ? anrede + "n" : anrede,
        names,     rt::rtrim(brokers.fieldText("STRASSE")),      place,
        salutation};
    std::string line;
    for (const std::string& f : fields) line += quoted(f) + ",";
    return line;
}

SerialLetterRun writeSerialLetterFiles(dbf::DbServer& brokers, const std::string& folder) {
    SerialLetterRun run;
    const std::optional<os::Folder> at = fw::officeFolder(folder);
    brokers.goTop();
    // The end is tested before a file is begun, so a server without rows writes no file, and 1000
    // rows make two files without an empty third.
    while (!brokers.eof()) {
        std::string content = kHeader;
        int lines = 0;
        while (!brokers.eof() && lines < kPerFile) {
            content += serialLetterLine(brokers) + "\r\n";
            ++lines;
            brokers.skip(1);
        }
        const std::string name = "Uber" + std::to_string(run.files + 1) + ".txt";
        if (!writeWhole(at, name, content)) {
            // The folder is joined to the name as it stands, without a separator in between. The
            // counters are raised only after a successful write, so the run returned here still
            // tells what was finished before the failure.
            run.failedFile = folder + name;
            return run;
        }
        ++run.files;
        run.brokers += lines;
        run.fileNames.push_back(name);
    }
    return run;
}

std::string serialLetterMessage(const SerialLetterRun& run, const std::string& folder) {
    std::string text = "Übertrag erfolgreich beendet. ";
    if (run.files == 1) {
        text += "Es wurde 1 Datei  'Uber1.txt' im Verzeichnis " + folder + " erstellt";
    } else {
        const std::string n = std::to_string(run.files);
        text += "Es wurden " + n + " Dateien  Uber1.txt  bis  Uber" + n + ".txt erstellt";
    }
    text += " - mit insgesamt " + std::to_string(run.brokers) + " Datensätzen. ";
    text += run.files == 1 ? "Diese kann" : "Diese können";
    text += " für den SerienDruck Ihrer Textverarbeitung verwendet werden.";
    return text;
}

}  // namespace brokers
