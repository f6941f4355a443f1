#pragma once
// ConfirmedPlaces: the places outside the office the clerk of this workstation confirmed, so
// that the program uses them without asking again: documents and templates a register names
// outside the office, which the program opens, saves, merges into a letter, carries into a
// backup or where a restore may put one back (ConfirmedFor::Documents), the office's data
// folders a settings file of the office names outside its program folder
// (ConfirmedFor::DataFolders: the address folder of Tarvik.ini, framework/officefolders.h), and
// the programs a file of the office names to be started (ConfirmedFor::Programs: the comparison
// programs of Vergleich.ini, an insurer's software; wherever they lie, framework/namedplaces.h).
//
// A place becomes one only by the clerk: a "Ja" to the question that names it, the filing of a
// document there by the program (the clerk chose the place when saving it), or a folder the
// clerk typed into the program's settings. A document register or a settings file of the office
// says nothing of it: either can come from a backup, another workstation or another program, so
// a place it names is asked about until the clerk has confirmed it here.
//
// A program is confirmed as what it is, not only where: the place the file of the office names,
// the digest of the content the clerk allowed to start (SHA-256, platform/os/programstart.h), and,
// where a symbolic link stands at the place, the file it leads to. Another content there, or a
// link where none was, is not the program the clerk confirmed.
//
// The places are kept in the clerk's own settings folder (os::windowsFolder(), the home of
// win.ini), in "Ablageorte.txt" (documents), "Datenordner.txt" (data folders) and
// "Programme.txt" (programs), one line per
// place: the office's program folder as the system finds it, a tab, the place; for a program
// then a tab and its digest ("sha256:…"), and where a link leads elsewhere, a tab and the file it
// leads to (a line of an earlier version, without a digest, confirms nothing). A backup never
// carries that folder, and only the clerk (or the system's administrator) can write it, who could
// write the places themselves as well: whoever forges the file gains nothing beyond that. The file
// is believed only while it and its folder belong to the clerk's user and nobody else may write
// them, and while the folder lies outside the office's data folders; otherwise nothing is confirmed
// and nothing is written, and every restore asks. A place is compared exactly, as the system names
// it (a restore asks for the path as it will write it, see restorelist.h).

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/tablefolders.h"

namespace fw {

// What a place is confirmed for.
enum class ConfirmedFor { Documents, DataFolders, Programs };

// A program as the clerk confirmed it for starting.
struct ProgramIdentity {
    // The place a file of the office names, absolute.
    std::string place;
    // The file that is started: the place itself, or where a symbolic link at it leads.
    std::string file;
    // The digest of its content; empty for a line of an earlier version, which confirms nothing.
    std::string digest;
    bool operator==(const ProgramIdentity&) const = default;
};

class ConfirmedPlaces {
public:
    // The places confirmed for the office; the file is not believed when it lies in its program
    // or address-data folder.
    explicit ConfirmedPlaces(const TableFolders& office,
                             ConfirmedFor what = ConfirmedFor::Documents);

    bool contains(const std::string& place) const { return places_.contains(place); }
    // Keeps the places as confirmed, in this object and in the file. False when the file may not
    // or could not be written; the places then count for this object only.
    bool confirm(const std::vector<std::string>& places);

    // ConfirmedFor::Programs: what the clerk confirmed at the place, nothing when nothing.
    std::optional<ProgramIdentity> program(const std::string& place) const;
    // Keeps the program as confirmed in place of whatever was confirmed at its place; false as
    // confirm.
    bool confirmProgram(const ProgramIdentity& program);

private:
    void keepProgramLine(const std::string& fields);
    static bool sound(const ProgramIdentity& program);
    bool write() const;

    std::string office_;
    std::string folder_;
    std::string fileName_;
    bool trusted_ = false;
    std::set<std::string> places_;
    std::map<std::string, ProgramIdentity> programs_;
    // The lines of other offices, kept as they are when the file is written.
    std::vector<std::string> others_;
};

// The file of the confirmed places.
std::string confirmedPlacesFile(ConfirmedFor what = ConfirmedFor::Documents);
// The place of a document filed at path, as the confirmed places name it: absolute, each part
// that exists as the system names it; empty for a path that is not absolute or has a part "."
// or "..".
std::string confirmedPlaceOf(std::string_view path);

}  // namespace fw
