#pragma once
// The names the two programs write or read in an office folder of their own accord (help pages,
// counters, templates, the cover letter, serial-letter data files, the working list, the memo
// work folder and the reminder table's files, logs): one table of them, run through the shared
// planted cases (plantedentries.h: a symbolic link to an outside file or folder, a second name of
// an outside file, a FIFO, a socket, a folder at each name) by the act that touches each name.
// Besides what every planted row is held to (the outside as it was, byte for byte; the entry
// refused or set aside), the act waited on nothing (a FIFO opened to wait would stop the test
// program at its alarm); a name the program writes holds what the program wrote, its planted entry
// lies in the set-aside folder of its own folder, and the clerk was told in German which name it
// was and what stood there; a name the program only reads keeps its planted entry, untold.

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

// The acts' own work, per act: readying the office (before the planting) and the act itself.
struct ActDriver {
    std::function<void()> prepare;
    std::function<void()> drive;
};

// For every owned name of the program and every planted kind, in one run: the driver's prepare,
// the kind planted at the name, then its drive under a modal script that expects one box naming
// the planted name for a name the program writes (and none for one it only reads), with the
// clerk's message about set-aside entries installed for acts that have no start of their own.
// The outside lies beside the program folder (a second name of its file is made in the office).
// Adds a failure naming the name and the kind for every fault; an act of the table that has no
// driver is a failure too.
void driveEveryName(Program program, const fs::path& programFolder,
                    const std::map<Act, ActDriver>& drivers);

}  // namespace plantednames
