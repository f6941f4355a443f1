#pragma once
// A program that a file of the office names to be started (the comparison programs of
// Vergleich.ini, an insurer's software in DOSPFAD of GesellA.dbf): decided, asked about, opened
// and started in one call, so that what runs is what the clerk of this workstation confirmed.
//
// The name leads to a place as every name of the office does (namedplaces.h; a relative one in
// the program folder). A program is asked about wherever it lies, the office's folders included
// (every workstation, a backup and other programs write there), and it is confirmed as what it
// is: its place and the digest of its content (confirmedplaces.h, "Programme.txt"). So:
//
//   - An outside place not confirmed with its content is asked about before anything looks at
//     it; after "Ja" what stands there is read, started and kept as confirmed.
//   - A place in the office, or one confirmed with its content, is opened without following a
//     link (platform/folder/programfile.h) and read once (platform/os/programstart.h). The
//     program read starts without a word while it is what the clerk confirmed. Another content,
//     or a symbolic link at its place, is asked about again, the box saying that the program
//     changed since it was confirmed. After "Ja" the place is opened and read anew, and only a
//     program of the content the box was about is started (else the box comes again, saying it
//     was changed while the question was open): nothing exchanged while the box waits is
//     started in its stead.
//   - A script whose first line names its interpreter inside the office's folders, or without
//     its full path, is refused without a question: the system starts the interpreter by that
//     name, which any workstation could exchange.
//   - A link at the place (or at a folder on the way) is followed one step, to the path its words
//     name, where no further link may stand; an outside path it leads to is asked about before
//     it is looked at.
//   - The box names the whole command with its arguments, "Nein" preselected, and for a program
//     in the office's folders says that every workstation of the office can change it.
//   - What is started is the file read, in its own folder, never a path again.
//
// "… nicht gefunden" is an answer only for a place in the office or one the clerk allowed.

#include <string>
#include <string_view>
#include <vector>

#include "framework/officefolders.h"

namespace gui {
class Window;
}

namespace fw {

struct ProgramRequest {
    // The program's path as the file holds it; a relative one lies in the program folder.
    std::string_view stored;
    // Who names it, as the question begins: "Die Datei Vergleich.ini".
    std::string_view source;
    // Its arguments, each handed over whole and named in the question with it.
    std::vector<std::string> arguments;
    // The question's owner window.
    gui::Window* owner = nullptr;
};

struct ProgramStart {
    enum class Outcome {
        None,  // the name is empty
        Started,
        NotFound,  // nothing at the place (in the office, or allowed by the clerk)
        Refused,   // not started: the clerk said "Nein", or the name or the file is refused
        Failed,    // read and allowed, but the system did not start it
    };
    Outcome outcome = Outcome::None;
    // Refused: why, in German, naming the program; else empty.
    std::string refusal;
};

// Starts the program the stored name leads to, as the rules above allow it.
ProgramStart startNamedProgram(const OfficeFolders& office, const ProgramRequest& request);

// "„/a/b“ „1 2“": a program and its arguments as a question names them, each whole.
std::string commandText(std::string_view program, const std::vector<std::string>& arguments);

}  // namespace fw
