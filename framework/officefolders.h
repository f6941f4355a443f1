#pragma once
// OfficeFolders: the folders of one office, computed in one place and held open once per start.
// Every start, backup, restore and file act of the programs asks this one answer, so that they
// agree on what belongs to the office:
//
//   program      the program folder, absolute and lexically normal, without a trailing "/"
//   commission   "Prov" below it, the commission program's folder
//   address      the folder of the customer table: the one Tarvik.ini names ([Verzeichnisse]
//                Orvath) while it holds an Adressen.dbf, else the program folder
//   texts        "Texte" below the program folder, the letters and text templates
//   mail         "Mailvorlagen" below the program folder, the mail templates
//
// Each name is taken as the disk spells it (a setting "ADRESSDATEN" finds "Adressdaten"), and
// no symbolic link is followed: a folder reached through one keeps the name that leads there,
// so that a check can see the link. No other code names these folders or joins their names to
// a path: it asks for the part (officePartPath) or the folder held (HeldOffice).
//
// A root is what the clerk chose: the program folder is the one the clerk started the program
// in; an address folder outside it (or reached through a link) only once the clerk confirmed it
// at this workstation (confirmedOffice, which asks). Everything else is reached below those two
// without following a link.
//
// Held for the run: each start opens the office's folders once (holdOffice) and keeps them in
// the program's value store (second store, key kHeldOfficeKey), the one place for program-wide
// objects; callers reach them through heldOffice(). The same folders are held for every file
// act by path (platform/folder/heldfolders.h: the table engine, the settings files, a letter
// read or written by its path), which reaches every file below them through them. The end of
// the program lets them go (releaseOffice).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/tablefolders.h"
#include "platform/folder/folder.h"
#include "platform/runtime/value.h"

namespace fw {

inline constexpr std::string_view kCommissionFolderName = "Prov";
inline constexpr std::string_view kTextsFolderName = "Texte";
inline constexpr std::string_view kMailFolderName = "Mailvorlagen";
// The settings file and entry that name the address folder, and the table that marks it.
inline constexpr std::string_view kOfficeSettingsName = "Tarvik.ini";
inline constexpr std::string_view kAddressFolderSection = "Verzeichnisse";
inline constexpr std::string_view kAddressFolderKey = "Orvath";
inline constexpr std::string_view kAddressTableName = "Adressen.dbf";
// The value store's key of the office held for the run.
inline constexpr std::string_view kHeldOfficeKey = "TARVIKBUERO";

// A folder of the office.
enum class OfficePart { Program, Commission, Address, Texts, Mail };

struct OfficeFolders {
    std::string program;
    std::string commission;
    std::string address;
    std::string texts;
    std::string mail;

    // Whether the address data lies in a folder of its own.
    bool separateAddress() const { return address != program; }
    // Whether that folder lies outside the program folder, so that only the clerk's
    // confirmation makes it part of the office.
    bool addressOutside() const;
    // The path of a part.
    const std::string& path(OfficePart part) const;
    // The folders that hold tables, each once: program, commission, address.
    std::vector<std::string> dataFolders() const;
    // The folders the clerk chose for the office, through which every file below them is
    // reached: the program folder, and the address folder when it lies apart.
    std::vector<std::string> roots() const;
    // The same folders as the framework's table dialogs take them.
    TableFolders tableFolders() const;
};

// The office of the program folder (empty: the current folder), its address folder as
// Tarvik.ini there names it while it lies inside the program folder or the clerk confirmed it
// at this workstation (confirmedoffice.h); else none of its own.
OfficeFolders officeFolders(std::string_view programFolder);
// The same with the address folder Tarvik.ini names, confirmed or not: for the question that
// asks about it, never to act in. entry (when given) gets the folder the setting names
// (addressFolderEntry), from the same read.
OfficeFolders officeFoldersNamed(std::string_view programFolder, std::string* entry = nullptr);
// The office of the program folder with an address folder the clerk chose (native or stored
// form; empty or the program folder: none of its own). A folder that holds no Adressen.dbf is
// no address folder.
OfficeFolders officeFoldersWith(std::string_view programFolder, std::string_view addressFolder);
// Whether the clerk confirmed the office's address folder at this workstation (so for one
// inside the program folder, or none).
bool addressFolderConfirmed(const OfficeFolders& office);

// The path of a folder the program keeps below a program folder (commission, texts, mail),
// as the disk spells it, with a closing "/"; the program folder itself for Program and Address.
std::string officePartPath(std::string_view programFolder, OfficePart part);

// The folder (native, ending in "/") an Orvath entry names: relative entries lie in the program
// folder, absolute ones are kept; "" for an empty entry. Not looked up on disk.
std::string addressFolderEntry(std::string_view stored, std::string_view programFolder);

// The office's folders of one start, each opened once and held for the program's run.
class HeldOffice : public rt::Object {
public:
    // Opens the folders of the office: the program folder as the clerk started the program in
    // it, an address folder outside it as the clerk confirmed it (the caller asked first:
    // confirmedOffice), every other folder below the program folder without following a link.
    // A folder missing (or refused: a link below the program folder) is held as none.
    explicit HeldOffice(OfficeFolders office);
    std::string className() const override { return "TARVIKBUERO"; }

    const OfficeFolders& paths() const { return paths_; }
    // The folder held; nullptr when it was missing or refused.
    const os::Folder* folder(OfficePart part) const;
    std::shared_ptr<const os::Folder> shared(OfficePart part) const;
    // Why the folder is not held, in German ("" when it is).
    const std::string& refusal(OfficePart part) const;
    // The folder below the program folder (commission, texts, mail) made when missing and held
    // from now on (for every file act by path too); nullptr when it cannot be made or is
    // refused.
    const os::Folder* made(OfficePart part) const;
    // The folders held, with their paths, as the file acts by path take them.
    std::vector<std::pair<std::string, std::shared_ptr<const os::Folder>>> held() const;

private:
    struct Part {
        std::shared_ptr<const os::Folder> folder;
        std::string refusal;
    };
    Part& part(OfficePart which) const;

    OfficeFolders paths_;
    // Made when missing on the first use (made()), hence mutable: the run's one office.
    mutable Part parts_[5];
};

// Holds the office for this start: its folders opened once, kept in the value store and held
// for every file act by path (os::holdFolders). Returns the office held.
std::shared_ptr<const HeldOffice> holdOffice(const OfficeFolders& office);
// The office of this start; nullptr when none is held (before a start, after its end).
std::shared_ptr<const HeldOffice> heldOffice();
// Lets the office's folders go (the program's end).
void releaseOffice();
// The office of the program folder as this run holds it: the held office when it is that
// folder's (read once by the start, as the clerk confirmed it; a change of Tarvik.ini meanwhile
// counts from the next start), else officeFolders (no start holds one: a tool, a test).
OfficeFolders officeOfRun(std::string_view programFolder);

}  // namespace fw
