#pragma once
// The clerk's message about an entry the table engine found where it makes a file (a symbolic
// link, a FIFO, a second name of another file at a work name or marker) and moved out of the
// way instead of writing through it, or about a change marker whose names leave its folder
// (platform/dbf/dbsettings.h, SetAsideNotice): each told once, naming the file and where it lies
// now.

#include <functional>
#include <string>
#include <vector>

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

// While it lives (a reorganisation run, which may find something at many of the names it
// writes), what the table engine sets aside is gathered; told() then names all of it in one
// box, with the entries in a list. Where nothing is told (no box installed), nothing is
// gathered either. An end without told() tells them as they would have been told.
class SetAsideGathering {
public:
    SetAsideGathering();
    ~SetAsideGathering();
    SetAsideGathering(const SetAsideGathering&) = delete;
    SetAsideGathering& operator=(const SetAsideGathering&) = delete;

    void told();

private:
    std::function<void(const dbf::SetAsideNotice&)> saved_;
    std::vector<dbf::SetAsideNotice> gathered_;
};

}  // namespace fw
