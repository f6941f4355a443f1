#pragma once
// The clerk's message about an entry the table engine found where it makes a file (a symbolic
// link, a FIFO, a second name of another file at a work name or marker) and moved out of the
// way instead of writing through it, or about a change marker whose names leave its folder
// (platform/dbf/dbsettings.h, SetAsideNotice): each told once, naming the file and where it lies
// now.

#include <string>

namespace dbf {
struct SetAsideNotice;
}

namespace fw {

inline constexpr const char* kSetAsideTitle = "Datei beiseitegelegt";

// The words of the message.
std::string setAsideText(const dbf::SetAsideNotice& notice);

// From now on every entry the table engine sets aside is told in a message box.
void tellSetAsideEntries();
// Nothing is told any more (the program ends).
void stopTellingSetAsideEntries();

}  // namespace fw
