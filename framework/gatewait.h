#pragma once
// A wait for the gate of a group of tables (platform/dbf/changeset.h), as the clerk sees it: a
// save or a reader that waits while another workstation writes the group's tables. A wait of a
// moment shows nothing; a longer one shows at once a progress window whose bar runs through the
// wait, whose words say whom it waits for, and whose "Abbruch" gives the wait up (the save or
// reader then says it did not get its turn). Meanwhile the progress window is painted and takes
// its own clicks while every other window of the program waits (fw::processProgressEvents), so
// that nothing stands still without a word and no command starts in the middle.

#include <chrono>
#include <string>

namespace dbf {
struct GateWait;
}

namespace fw {

// How long a wait lasts before it is shown.
inline constexpr std::chrono::milliseconds kGateWaitShownAfter{150};

// The caption and the words of the progress window, for the group of the wait: its tables
// named in the clerk's words (dbf::ChangeGroup::words).
inline constexpr const char* kGateWaitCaption = "Warten auf einen anderen Arbeitsplatz";
std::string gateWaitText(const dbf::GateWait& wait);

// From now on every wait for a gate is shown so (dbf::DbSettings::gateWaiting); each program's
// start installs it for its whole run.
void showGateWaits();
// The waits only sleep again (the program's end).
void stopShowingGateWaits();

// From now on the program reads in batches under the gates of its tables' groups
// (dbf::DbSettings::readsUnderGates, platform/dbf/changeset.h "Reads in batches"): whatever a
// window's load, a list, a search, an evaluation or a printout reads between two waits for the
// clerk is read as no other workstation's change leaves it half. A batch ends whenever the
// message loop goes idle (and a box or dialog gives the gates back before it shows), so that no
// gate is held across a clerk's edit. The main program's start installs it for its whole run.
void readUnderGates();
// The batch going on ends and reads take no gate again (the program's end).
void stopReadingUnderGates();
// Ends the batch of reads going on (the message loop calls it when it goes idle): its gates are
// given back, and when one could not be had, the clerk is told once, after the command, that
// what it would have read is not shown.
void endReadBatch();
// The words of that notice, for the gate's own words.
std::string readRefusedText(const std::string& gateWords);

// While it lives, reads take no gate: for a reorganisation, which holds each table it works on
// for itself alone and keeps every other workstation's window and save of this program out of the
// office for its whole run (tableinuse.h), so that no change of another workstation can be half
// done in what it reads; a read under a gate would meet the run's own hold on the group's anchor
// table and refuse the rest of the run's reads. The batch going on ends before; the reads go back
// under the gates when it ends, if they were.
class ReadsOutsideGates {
public:
    ReadsOutsideGates();
    ~ReadsOutsideGates();
    ReadsOutsideGates(const ReadsOutsideGates&) = delete;
    ReadsOutsideGates& operator=(const ReadsOutsideGates&) = delete;

private:
    bool wereUnderGates_ = false;
};

}  // namespace fw
