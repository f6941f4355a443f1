#pragma once
// The clerk's message about an entry found where the program makes or writes a file of its own
// (a symbolic link, a FIFO, a socket, a folder, a second name of another file at a table's work
// name or marker, a help page, a counter) and moved out of the way instead of writing through
// it, or about a change marker whose names leave its folder (platform/folder/setaside.h): each
// told once, naming the file and where it lies now.

#include <string>
#include <vector>

#include "platform/folder/setaside.h"

namespace fw {

inline constexpr const char* kSetAsideTitle = "Datei beiseitegelegt";

// The words of the message.
std::string setAsideText(const os::SetAsideNotice& notice);

// From now on every entry set aside (by the table engine or any other writer) is told in a
// message box.
void tellSetAsideEntries();
// Nothing is told any more (the program ends).
void stopTellingSetAsideEntries();

// While it lives (a start or a reorganisation run, which may find something at many of the
// names it writes), what is set aside is gathered; told() then names all of it in one box, with
// the entries in a list. Where nothing is told (no box installed), nothing is gathered either.
// A gathering inside another (a reorganisation run during a start) hands what it gathered to
// the outer one at told(), which names it with its own. At its end a gathering either tells
// what it still holds as it would have been told (EachAsItCame: a run cut short names each), or
// in its one box (OneBox: a start, whichever way it ends).
class SetAsideGathering {
public:
    enum class Ending { EachAsItCame, OneBox };
    explicit SetAsideGathering(Ending ending = Ending::EachAsItCame);
    ~SetAsideGathering();
    SetAsideGathering(const SetAsideGathering&) = delete;
    SetAsideGathering& operator=(const SetAsideGathering&) = delete;

    void told();

private:
    os::SetAsideListener saved_;
    Ending ending_;
    SetAsideGathering* outer_;
    std::vector<os::SetAsideNotice> gathered_;
};

}  // namespace fw
