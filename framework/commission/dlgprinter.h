#pragma once
// DLGPRINTER: the modal printer choice "Druckereinrichtung" of the commission build's class
// library. It lists the installed printers, shows the default printer, makes the chosen one
// the default and opens the printer's own set-up.
//
// The installed printers are the desktop's (Qt's printer information; tests set their own
// list with setPrinterSource). The default printer is the entry "Device" of the section
// "Windows" in the program's win.ini (fw::WININIFILE): printer name, driver and port joined by
// commas. Other programs are not told of a change.
//
// After the dialog, PRINTER, DRIVER and DEVICE tell the printer that was default when it
// opened or the one made default last.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/commission/dlgwindow.h"

namespace gui {
class FixedText;
class ListBox;
class PushButton;
}  // namespace gui

namespace fwc {

struct InstalledPrinter {
    std::string name;
    std::string driver;
    std::string port;
};

// The installed printers now, in the desktop's order: the source's list, or the desktop's
// printers (name, make and model as the driver, location as the port, "CUPS" without one).
std::vector<InstalledPrinter> installedPrinters();
using PrinterSource = std::function<std::vector<InstalledPrinter>()>;
// An empty function returns to the desktop's list. Returns the previous source.
PrinterSource setPrinterSource(PrinterSource source);

// The layout: form "dlgPrinter_vo", 297 x 169 dialog units, modal.
class DLGPRINTER_VO : public DLGWINDOW {
    TARVIK_COMMANDS
public:
    explicit DLGPRINTER_VO(gui::Window* owner);

protected:
    gui::FixedText* txtPrinter_;   // 101 TXTPRINTER
    gui::ListBox* lstPrinter_;     // 103 LSTPRINTER
    gui::PushButton* pshPrinter_;  // 104 PSHPRINTER
    gui::PushButton* pshCancel_;   // 107 PSHCANCEL
    gui::PushButton* pshOptions_;  // 108 PSHOPTIONS
};

class DLGPRINTER : public DLGPRINTER_VO {
    TARVIK_COMMANDS
public:
    // Fills the list ("name an port" per printer) and shows the default printer; the first
    // line that begins with the default printer's name is made current and selected.
    explicit DLGPRINTER(gui::Window* owner);

    // Name, driver and port of the selected printer; "" when none is selected.
    std::string PRINTER() const;
    std::string DRIVER() const;
    std::string DEVICE() const;
    // 0: none; else the position (from 1) of the selected printer.
    std::uint16_t selectedPrinter() const { return selected_; }

    // Makes the list's current printer the default: writes "Device", shows it, and the cancel
    // button becomes "&Schließen". Without a current line nothing happens.
    void PSHPRINTER();
    // Ends the dialog with 1 (only while valid).
    void PSHCANCEL();
    // Opens the printer set-up of the list's current printer (the default stays); without a
    // current line nothing happens.
    void PSHOPTIONS();
    // A double-click on a printer makes it the default at once.
    void LISTBOXCLICK(const gui::ControlEvent& event) override;

private:
    std::vector<InstalledPrinter> printers_;
    std::uint16_t selected_ = 0;
};

}  // namespace fwc
