#pragma once
// APP: the life of the main program. START is the whole run: start-up, the main window, the
// event loop and shut-down; the three phases are also callable one by one, so that a test runs
// a start, drives the main window and ends the program without an event loop.
//
// Start-up (startUp), in this order: folders and runtime defaults; the write check of the
// program folder (a folder that cannot be written, read-only or on a full disk, is named in one
// German message, and the program ends without writing anything there); the network-path hint;
// a restore that was killed finished in the program, commission and address-data folders (undone,
// or its index run completed behind a progress dialog; a file of it that fails its checks set
// aside and told: fw::finishInterruptedRestoreAtStart); Tarvik.ini into DATENPFAD and the first
// value store; the info panel; Waehrung.ini into LANDNAME and WAEHRUNGSANZEIGE; the grid background
// brush; the text folders; the mail templates; the address-data fall-back (which makes the settings
// due); the shared lists; the first-start test; the copy counter (reset while no other copy runs,
// then +1 with SteuB.dbf kept open); the master-password flag. Then openMainWindow creates and
// shows WINSHELL, and the event loop runs until it closes. Shut-down (shutDown): [System]
// LetzterZugriff, the copy counter -1, AXITGLOBAL.
//
// Settings files are always read in the program folder. A folder without the tables that come
// with the program (SteuB.dbf, Gesell.dbf) gets them first, so that a new installation starts.

#include <memory>
#include <string>

#include "main/shell/copycounter.h"

class WINSHELL;

class APP {
public:
    // programFolder: the folder of the program's tables and settings; empty: the current
    // folder (the program folder is the working folder at start).
    explicit APP(std::string programFolder = {});
    ~APP();
    APP(const APP&) = delete;
    APP& operator=(const APP&) = delete;

    // The whole run; returns when the main window has closed and shut-down has run. An error
    // the user aborts (without a recover point) ends the run the same way: the event loop
    // returns, or start-up stops where the error was, and shut-down runs.
    void START();

    // Steps of start-up up to the main window. False when the program folder cannot be
    // written: the user was told, nothing was written, and the program is to end (the main
    // window is not opened; shut-down writes nothing either).
    bool startUp();
    // Creates the main window (captioned "TARVIK  by  QUENDOR") and runs its SHOW. The window
    // belongs to the APP.
    WINSHELL& openMainWindow();
    // Shut-down after the event loop; also drops the main window. Runs once.
    void shutDown();

    // Start-up fell back to the program folder for the address data.
    bool settingsDue() const { return settingsDue_; }
    // START of SteuB.dbf was 0 at start-up.
    bool firstStart() const { return firstStart_; }
    WINSHELL* mainWindow() const { return shell_.get(); }
    shell::CopyCounter* copyCounter() const { return counter_.get(); }

private:
    std::string folder_;
    std::unique_ptr<shell::CopyCounter> counter_;
    std::unique_ptr<WINSHELL> shell_;
    bool settingsDue_ = false;
    bool firstStart_ = false;
    bool started_ = false;
    bool refused_ = false;
    bool ended_ = false;
};

namespace shell {

// True for a folder reached through a network path name ("\\server\share\...", or
// "//server/share/..." once mapped), left blanks ignored.
bool isNetworkPathName(const std::string& folder);

}  // namespace shell
