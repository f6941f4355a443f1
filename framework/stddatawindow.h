#pragma once
// STDDATAWINDOW: a plain viewer of any DBF table — a data window with the data-window menu
// (MENDATA) over a table server on a file the caller names, captioned "Anzeige DBF: " and the
// file name as passed. The main window opens it from its open-file command
// (ShellHooks::NEWDATAWINDOW) and shows it in its browse view.
//
// In this window the menu's end command (DATEIENDE) and close command (FENSTERSCHLIESSEN)
// close the viewer's table and the viewer, not the program; the delete command deletes the
// current record without asking. The viewer does not register with the main window.
//
// The table: without a server the viewer opens its own on the file (shared, as every table of
// the program) and owns it; a server passed in stays the caller's, which must keep it until
// the viewer is gone or has closed it. A file that cannot be opened leaves an empty viewer
// (the error went to the program's error handler).

#include <memory>
#include <string>
#include <string_view>

#include "platform/gui/datawindow.h"

namespace fw {

class STDDATAWINDOW : public gui::DataWindow {
    TARVIK_COMMANDS
public:
    // readOnly: opens the table read-only (the server's third argument); not used with a
    // server passed in.
    STDDATAWINDOW(gui::Window* owner, std::string_view fileName, bool readOnly = false,
                  dbf::DbServer* server = nullptr);
    ~STDDATAWINDOW() override;

    // Closes the table, then ends the window.
    void DATEIENDE();
    // Marks the current record deleted and moves to the next (at the end of the table when it
    // was the last); no question is asked.
    void DATENSATZLOESCHEN();
    // The same as DATEIENDE.
    void FENSTERSCHLIESSEN();

private:
    std::unique_ptr<dbf::DbServer> own_;
};

}  // namespace fw
