#pragma once
// A table that another window, workstation or program holds open, as both programs'
// reorganisations name it to the clerk in German (their builders' hold on a table reports it,
// and the look before a run spares the clerk a half run).
// The table engine's own words for it ("the file is in use by another program or window", "pack
// needs the table to itself") go to the error log; what the clerk reads is said here.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class File;
class FileSystem;
}  // namespace dbf

namespace schema {

// The words after a table's name: "wird gerade von einem anderen Fenster oder Arbeitsplatz
// benutzt".
inline constexpr std::string_view kTableInUseWords =
    "wird gerade von einem anderen Fenster oder Arbeitsplatz benutzt";

// "Die Tabelle „Adressen.dbf“ wird gerade von einem anderen Fenster oder Arbeitsplatz benutzt."
// for the table at that path (its file name only).
std::string tableInUseText(std::string_view tablePath);

// "Die Datei Adressen.dbf wird gerade reorganisiert; bitte versuchen Sie es in einigen Minuten
// erneut." for the table at that path (its file name only): what a window that cannot open a
// table a reorganisation holds tells the clerk, instead of calling the table unreadable.
std::string tableReorganisedText(std::string_view tablePath);

// The mark a reorganisation sets on the folders of the tables it rebuilds, for every other
// window, workstation and program of the office: a lock on the file Reorganisation.lck in each
// folder, kept for as long as the mark lives (a run holds it over every folder of the run from
// before its look at what others hold to its end, or to the look's refusal, which it tells the
// clerk only after letting go; a builder alone over its table's folder) and let
// go with it; the file goes when nobody has it open any more. While it lives, this program opens
// the tables of those folders as it always does; every other program that installed
// refuseTablesBeingReorganised opens none of them (the table engine's open refuses with
// tableReorganisedText), so that no window, start or save of a colleague holds a table the run is
// about to rebuild. A folder where the file cannot be made (a read-only share) gets no mark: the
// builder's hold on each table still guards it, only the colleague's words are the plainer ones.
class ReorganisationMark {
public:
    ReorganisationMark(dbf::FileSystem& fs, const std::vector<std::string>& folders);
    // The folder of the table.
    ReorganisationMark(dbf::FileSystem& fs, const std::string& tablePath);
    ~ReorganisationMark();
    ReorganisationMark(const ReorganisationMark&) = delete;
    ReorganisationMark& operator=(const ReorganisationMark&) = delete;

private:
    struct Held;
    dbf::FileSystem& fs_;
    std::vector<Held> held_;
    std::function<std::string(const std::string&)> previousRefusal_;
};

// What a run that ended without letting go of its mark (killed, a power cut) left: the mark's file
// in each of the folders, where nobody holds its lock and it is the empty file a mark makes, is
// removed; one a run holds, or one that is no mark's, stays. A start does this before it opens a
// table. Throws nothing.
void removeMarksOfEndedRuns(dbf::FileSystem& fs, const std::vector<std::string>& folders);

// The table engine's refusal while another program's reorganisation holds the table's folder
// (dbf::DbSettings::openRefusal): tableReorganisedText for a table of a marked folder, else "".
// Each program installs it at its start for its whole run.
std::string reorganisationRefusal(const std::string& tablePath);
void refuseTablesBeingReorganised();
// "Die Daten dieses Büros werden gerade an einem anderen Arbeitsplatz reorganisiert; …" while a
// reorganisation of another program holds one of the folders, else "": what a start says before it
// ends instead of opening tables one refusal after the other.
std::string officeReorganisedText(const std::vector<std::string>& folders);

// Whether someone holds the table open (a window of this program, another workstation, or
// another xBase program with its lock on the file): an exclusive open is refused. False when the
// file is missing. An open that fails for another reason (a damaged table) reports its error as
// every open does and counts as held.
bool tableHeldOpen(dbf::FileSystem& fs, const std::string& path);

// The tables of the list that someone holds open, in the list's order: each held one is looked
// at again, a few milliseconds apart, until the patience runs out, so that a colleague's save,
// which has a table open for a moment, is not taken for a window that holds it.
std::vector<std::string> tablesHeldOpen(dbf::FileSystem& fs, const std::vector<std::string>& paths,
                                        std::chrono::milliseconds patience);

}  // namespace schema
