#pragma once
// The names the two programs write or read in an office folder of their own accord (help pages,
// counters, templates, the cover letter, serial-letter data files, the working list, the memo
// work folder, logs), each planted with what a stranger could put there: a symbolic link to a
// file or a folder outside the office, a second name of an outside file, a FIFO, a socket, a
// folder. One table of them, and the run that drives the act that touches each name over every
// planting: afterwards every outside file is as it was, byte for byte, and nothing was added
// there; the act waited on nothing (a FIFO opened to wait would stop the test program at its
// alarm); a name the program writes had its planted entry set aside into the set-aside folder of
// its own folder and the clerk was told in German which name it was and what stood there; a name
// the program only reads keeps its planted entry, untold.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace plantednames {

namespace fs = std::filesystem;

enum class Program { Main, Commission };

// The acts that touch the names.
enum class Act {
    MainStart,            // the main program's start, to its main window
    FileDocument,         // a document filed in the register (its number taken)
    ShippedTemplates,     // the customer letter choice offering the program's text templates
    Letter,               // a letter filled from the letter frame of the texts folder
    BrokerSerialLetters,  // the brokers' serial-letter data files
    InsurerLetters,       // the insurers' serial-letter data file
    CustomerMailList,     // the customers' serial e-mail list
    WorkingList,          // the working insurer list built anew
    MemoRun,              // the reminders generated
    ErrorLog,             // an error written into its log
    ProgramLog,           // a note written into the program's log
    ErrorReportHeader,    // the header file of the error log read
    CommissionStart,      // the commission program's start, to its main window
    SettlementPrint,      // the settlement's cover letter printed
};

// A name a program owns in its office, below the program folder, and the act that touches it.
struct OwnedName {
    Program program;
    Act act;
    std::string relative;  // "Texte/Brief1.rtf", "Prov/AnschreibenAbrechnung.txt"
    // The act writes the name (whatever stands there is set aside and told); else it only reads
    // it (whatever stands there is left, untold).
    bool written = true;
};
// Every such name of both programs, in the order of their acts.
const std::vector<OwnedName>& ownedNames();

// What is planted.
enum class Kind { LinkToFile, LinkToFolder, SecondName, Fifo, Socket, Folder };
struct Planting {
    Kind kind;
    const char* label;
    // What the clerk is told stood there.
    const char* standing;
};
const std::vector<Planting>& plantings();

// A folder outside the office, beside the program folder (so that a second name of its file can
// be made in the office): a file, a folder with a file, and a file for second names.
class Outside {
public:
    explicit Outside(const fs::path& programFolder);
    ~Outside();
    Outside(const Outside&) = delete;
    Outside& operator=(const Outside&) = delete;

    const fs::path& path() const { return path_; }
    // Every entry below the folder (a link as its target) and the bytes of every file.
    std::map<std::string, std::string> contents() const;

    fs::path file() const { return path_ / "fremd.txt"; }
    fs::path folder() const { return path_ / "Ordner"; }
    fs::path secondNamed() const { return path_ / "zweiter.txt"; }

private:
    fs::path path_;
};

// Plants the kind at path (whatever stood there removed first; the folders above made).
void plant(Kind kind, const fs::path& path, const Outside& outside);

// The acts' own work, per act: readying the office (before the planting) and the act itself.
struct ActDriver {
    std::function<void()> prepare;
    std::function<void()> drive;
};

// For every owned name of the program and every planting, in one run: the driver's prepare, the
// planting at the name, then its drive under a modal script that expects one box naming the
// planted name for a name the program writes (and none for one it only reads), with the clerk's
// message about set-aside entries installed for acts that have no start of their own. Adds a
// failure naming the name and the planting for every fault; an act of the table that has no
// driver is a failure too.
void driveEveryName(Program program, const fs::path& programFolder,
                    const std::map<Act, ActDriver>& drivers);

}  // namespace plantednames
