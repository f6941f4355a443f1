// The start's question about an address folder outside the program folder.
#include "framework/confirmedoffice.h"

#include "framework/confirmedplaces.h"
#include "platform/gui/modaldriver.h"

namespace fw {

StartOffice confirmedOffice(std::string_view programFolder, gui::Window* owner) {
    StartOffice start;
    // Read once: the question names what the start then works in.
    const OfficeFolders named = officeFoldersNamed(programFolder, &start.addressNamed);
    start.office = named;
    if (addressFolderConfirmed(named)) return start;
    start.office.address = named.program;
    gui::MessageBoxRequest box;
    box.kind = gui::BoxKind::Question;
    box.title = kAddressFolderQuestionTitle;
    box.buttons = gui::BoxButtons::YesNo;
    box.defaultButton = gui::BoxAnswer::No;
    box.text = "Laut „" + std::string(kOfficeSettingsName) +
               "“ liegen die Adressdaten dieses Büros im Ordner „" + named.address +
               "“ außerhalb des Programmordners „" + named.program +
               "“. Dieser Ordner wurde an diesem Arbeitsplatz noch nicht bestätigt.\r\n\r\n"
               "Sollen die Adressdaten in diesem Ordner geführt werden?\r\n\r\n"
               "Bei „Nein“ wird dort nichts angelegt, neu aufgebaut oder ersetzt; das Programm "
               "arbeitet mit den Adressdaten des Programmordners.";
    if (gui::modalDriver().messageBox(owner, box) != gui::BoxAnswer::Yes) {
        start.addressDeclined = true;
        return start;
    }
    // Kept for the next start where the clerk's settings folder takes it; this run uses it
    // either way, as the clerk said.
    ConfirmedPlaces(named.tableFolders(), ConfirmedFor::DataFolders).confirm({named.address});
    start.office = named;
    return start;
}

bool confirmAddressFolder(std::string_view programFolder, std::string_view folder) {
    const OfficeFolders office = officeFoldersWith(programFolder, folder);
    if (!office.addressOutside()) return true;
    return ConfirmedPlaces(office.tableFolders(), ConfirmedFor::DataFolders)
        .confirm({office.address});
}

}  // namespace fw
