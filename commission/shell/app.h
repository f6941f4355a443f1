#pragma once
// prov::APP: the start of the commission program and its end.
//
// START, in this order:
//  1. runtime defaults (deleted records hidden, tables shared);
//  2. the program folder (given, else the working folder) becomes the working folder; a restore
//     of the main program that was killed is finished (fw::finishInterruptedRestoreAtStart:
//     undone, or its index run completed behind a progress dialog; a file of it that fails its
//     checks set aside and told); its data folder "Prov/" is made when missing;
//  3. the information box when the main program Brimsel.Exe is not beside it;
//  4. the shipped first-start table SteuP.dbf when the installation lacks it; the main window
//     is made (not yet shown) and, on the very first run, the user and rights tables;
//  5. Selvane.ini: BRUSHFOCUS, BRUSHBB, BUCHUNGSDIFFERENZ; the grids of the class library take
//     their shaded rows from BRUSHBB;
//  6. the rights areas are loaded (routine "FUNKTIONENEINLESEN" of the login part);
//  7. caption "Quessa Version 1.0   -   <copyright>", SHOW (first start, login, start page);
//  8. the event loop until the main window has closed, then the value store is released.

#include <memory>
#include <string>

namespace prov {

class WINSHELL;

// The caption of the main window.
std::string mainWindowCaption();

class APP {
public:
    explicit APP(std::string programFolder = {});
    ~APP();
    APP(const APP&) = delete;
    APP& operator=(const APP&) = delete;

    // Start-up, event loop, end.
    void START();

    // The steps before the event loop; START runs them. Returns the shown main window.
    WINSHELL& startUp();
    // Closes the main window when it is open and releases the value store; START runs it.
    void shutDown();

    WINSHELL* mainWindow() const { return shell_.get(); }

private:
    std::string folder_;
    std::unique_ptr<WINSHELL> shell_;
    bool ended_ = false;
};

}  // namespace prov
