#pragma once
// What a name that a file of the office holds leads to, when the program turns it into a file, a
// folder or a program to start: the one place that decides it. A register's ABLAGE (DokVW.dbf,
// TextVor.dbf), a resubmission's document (DABLAGE of Datwv.dbf), the text block of a letter, the
// comparison programs of Vergleich.ini and an insurer's software (DOSPFAD of GesellA.dbf) all come
// here, and the backup's carrying of registered documents decides by it; nothing else turns such
// a name into a path.
//
// A file of the office can come from a backup, another workstation or another program: what it
// names is not what the clerk chose. So:
//
//   - A relative name lies in the folder it is read against (the texts folder for the registers,
//     the program folder for a program) and never climbs out of it: a ".." that would leave that
//     folder refuses the name.
//   - An absolute name below one of the office's folders as the start holds them (the program
//     folder with its texts, commission and mail folders, and the address folder), written as
//     the start names them or as the system finds them (an office held through a link), is
//     inside: read as the place in the office it stands for. Another way there (a link
//     elsewhere) is not looked at: such a name is outside. A ".." that would leave the office
//     refuses it, and so does a ".." anywhere outside it.
//   - Any other name is outside. A document, template or folder there is used only where the
//     clerk of this workstation confirmed that place for that use (confirmedplaces.h); otherwise
//     the clerk is asked, the box naming the full path, "Nein" preselected, and "Ja" keeps the
//     place confirmed. A run without a window asks nothing: it leaves the place out, and the
//     refusal says so for its outcome.
//   - A program is asked about wherever it lies, and started only as what the clerk confirmed
//     for starting, its place and its content: namedprogram.h.
//
// Nothing outside is read, written or started before that: "Nein" leaves everything as it was,
// and the answer's refusal says so in German for the caller's box or outcome.

#include <string>
#include <string_view>
#include <vector>

#include "framework/officefolders.h"
#include "framework/tablefolders.h"

namespace gui {
class Window;
}

namespace fw {

// What the name is turned into (a program: namedprogram.h).
enum class NameUse {
    Document,  // a document or template, read and saved (ConfirmedFor::Documents)
    Folder,    // a folder worked in (ConfirmedFor::DataFolders)
};

// Where a name leads, decided without asking anyone and without looking at anything outside.
struct NamedPlace {
    enum class Where { None, Inside, Outside, Refused };
    Where where = Where::None;
    // Native and absolute, "." and ".." taken out; for Inside below the office's folders as the
    // start holds them. Empty for None and Refused.
    std::string path;
    // Inside the texts folder: the path relative to it ("Kunden/K200001_0001.RTF"), as the
    // registers store it; else empty.
    std::string inTexts;
    // Refused: why, in German, naming the name as stored.
    std::string why;
};
// The place of a name as stored (blanks around it dropped, stored forms with backslashes or a
// drive letter read as the system's), a relative one read against the folder base.
NamedPlace placeNamed(std::string_view stored, const OfficeFolders& office,
                      OfficePart base = OfficePart::Texts);

struct NameRequest {
    // The name as the file holds it.
    std::string_view stored;
    NameUse use = NameUse::Document;
    // Who names it, as the question begins: "Das Dokumentenregister (DokVW.dbf)".
    std::string_view source;
    // What a relative name is read against.
    OfficePart base = OfficePart::Texts;
    // The question's owner window.
    gui::Window* owner = nullptr;
    // False for a run without a window: nothing is asked, an unconfirmed place is left out.
    bool mayAsk = true;
};

struct PlaceToUse {
    // What to act on (native, absolute); empty when the name is not to be used.
    std::string path;
    // Why it is not used, in German, naming the full path; empty when it is used or the name is
    // empty.
    std::string refusal;
    bool used() const { return !path.empty(); }
};
// The place the name leads to as the clerk allows it, asking where the rules above say so.
PlaceToUse placeToUse(const OfficeFolders& office, const NameRequest& request);

// The office of the folders the caller works in: the one the run holds when it is theirs, else
// the office of those folders (a window run without a start, a tool).
OfficeFolders officeOf(const TableFolders& folders);

}  // namespace fw
