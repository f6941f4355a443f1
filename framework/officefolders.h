#pragma once
// OfficeFolders: the folders of one office, computed in one place. Every backup, restore and
// start check asks this one answer, so that they agree on what belongs to the office:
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
// so that a check can see the link.

#include <string>
#include <string_view>
#include <vector>

#include "framework/tablefolders.h"

namespace fw {

inline constexpr std::string_view kCommissionFolderName = "Prov";
inline constexpr std::string_view kTextsFolderName = "Texte";
inline constexpr std::string_view kMailFolderName = "Mailvorlagen";
// The settings file and entry that name the address folder, and the table that marks it.
inline constexpr std::string_view kOfficeSettingsName = "Tarvik.ini";
inline constexpr std::string_view kAddressFolderSection = "Verzeichnisse";
inline constexpr std::string_view kAddressFolderKey = "Orvath";
inline constexpr std::string_view kAddressTableName = "Adressen.dbf";

struct OfficeFolders {
    std::string program;
    std::string commission;
    std::string address;
    std::string texts;
    std::string mail;

    // Whether the address data lies in a folder of its own.
    bool separateAddress() const { return address != program; }
    // The folders that hold tables, each once: program, commission, address.
    std::vector<std::string> dataFolders() const;
    // The folders the clerk chose for the office, through which the table engine reaches every
    // file below them: the program folder, and the address folder when it lies apart.
    std::vector<std::string> roots() const;
    // The same folders as the framework's table dialogs take them.
    TableFolders tableFolders() const;
};

// The office of the program folder (empty: the current folder), its address folder as
// Tarvik.ini there names it.
OfficeFolders officeFolders(std::string_view programFolder);
// The office of the program folder with the address folder already known (native or stored
// form; empty or the program folder: none of its own). A folder that holds no Adressen.dbf is
// no address folder.
OfficeFolders officeFoldersWith(std::string_view programFolder, std::string_view addressFolder);

// The folder (native, ending in "/") an Orvath entry names: relative entries lie in the program
// folder, absolute ones are kept; "" for an empty entry. Not looked up on disk.
std::string addressFolderEntry(std::string_view stored, std::string_view programFolder);

}  // namespace fw
