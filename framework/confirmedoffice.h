#pragma once
// The address folder Tarvik.ini names outside the program folder is the office's only once the
// clerk confirmed it at this workstation: a settings file of the office can come from a backup,
// another workstation or another program, and must not choose where the programs create,
// rebuild or write tables. Until then each start asks, naming the folder; "Ja" keeps it
// confirmed in the clerk's own settings folder (confirmedplaces.h), "Nein" leaves it alone for
// this run: the program works with the program folder's address data, and nothing is created,
// rebuilt or replaced in the folder named.

#include <string>
#include <string_view>

#include "framework/officefolders.h"

namespace gui {
class Window;
}

namespace fw {

inline constexpr const char* kAddressFolderQuestionTitle = "Ordner der Adressdaten";

struct StartOffice {
    OfficeFolders office;
    // The folder Tarvik.ini named for the address data (addressFolderEntry: native, ending in
    // "/"; "" for none), as read with the office, whether or not it holds address data.
    std::string addressNamed;
    // The clerk said "Nein" to the address folder named.
    bool addressDeclined = false;
};

// The office of the program folder as the clerk chose it, asking about an address folder
// outside it that is not confirmed yet (with owner as the box's owner). Tarvik.ini is read once,
// before the question: what the clerk confirms is what the start works in, whatever the file
// says by the time the answer comes.
StartOffice confirmedOffice(std::string_view programFolder, gui::Window* owner = nullptr);

// Keeps the folder (native or stored) as the address folder the clerk chose for the office of
// the program folder, as the settings page does when the clerk types it. False when it could not
// be kept (the next start asks then).
bool confirmAddressFolder(std::string_view programFolder, std::string_view folder);

}  // namespace fw
