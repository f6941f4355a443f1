// The printer choice dialog: lists the installed printers and keeps the default in win.ini.

#include "framework/commission/dlgprinter.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <utility>

#include "framework/dtawindow.h"
#include "framework/inifile.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/form.h"
#include "platform/gui/listbox.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/pushbutton.h"

namespace fwc {

// --- the installed printers ---------------------------------------------------------------------

namespace {

// The static inside the function is built on first use, so the source can be set before anything
// else here has run. The returned reference is the one slot that installedPrinters reads and
// setPrinterSource replaces.
PrinterSource& printerSource() {
    static PrinterSource source;
    return source;
}

std::vector<InstalledPrinter> desktopPrinters() {
    std::vector<InstalledPrinter> list;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        const std::string location = info.location().toStdString();
        // The port must not stay empty: it becomes the third part of the "Device" entry, and the
        // dialog shows "(Kein)" when that part is empty.
        list.push_back({info.printerName().toStdString(), info.makeAndModel().toStdString(),
                        location.empty() ? std::string("CUPS") : location});
    }
    return list;
}

// The name has to come first, because the dialog finds the default printer by comparing the start
// of this line. Name "Laser" and port "LPT1" give "Laser an LPT1".
std::string lineOf(const InstalledPrinter& p) {
    return p.name + " an " + p.port;
}

}  // namespace

// An empty function tests false and leads to the desktop's list. Nothing is cached, so each call
// asks again.
std::vector<InstalledPrinter> installedPrinters() {
    return printerSource() ? printerSource()() : desktopPrinters();
}

// The old source is handed back so that a caller can restore it later by passing it in again.
PrinterSource setPrinterSource(PrinterSource source) {
    return std::exchange(printerSource(), std::move(source));
}

// --- layout ------------------------------------------------------------------------------------

namespace {

using gui::ControlKind;

constexpr gui::FontSpec kSansSerif{.family = "MS Sans Serif", .pointSize = 8};

// The names tie the rows to the code: the constructor looks controls up by them and the command
// table binds the buttons by them, so a rename has to be made in all these places. Rows without a
// name are never looked up here.
constexpr gui::ControlRow kFwwinprinterRows[] = {
    {.id = 100,
     .kind = ControlKind::GroupBox,
     .text = "Standarddrucker",
     .x = 7,
     .y = 5,
     .width = 283,
     .height = 30},
    {.id = 101,
     .kind = ControlKind::FixedText,
     .name = "TXTPRINTER",
     .text = "Druckername",
     .x = 14,
     .y = 18,
     .width = 268,
     .height = 10,
     .font = &kSansSerif},
    {.id = 102,
     .kind = ControlKind::GroupBox,
     .text = "&Drucker",
     .x = 7,
     .y = 40,
     .width = 283,
     .height = 98},
    {.id = 103,
     .kind = ControlKind::ListBox,
     .name = "LSTPRINTER",
     .x = 14,
     .y = 52,
     .width = 269,
     .height = 60},
    {.id = 104,
     .kind = ControlKind::PushButton,
     .name = "PSHPRINTER",
     .text = "Als Standard&drucker verwenden",
     .x = 14,
     .y = 117,
     .width = 130,
     .height = 14},
    {.id = 105,
     .kind = ControlKind::FixedText,
     .text = "Ändern des Standarddruckers oder der Optionen beeinflußt die",
     .x = 7,
     .y = 144,
     .width = 220,
     .height = 9},
    {.id = 106,
     .kind = ControlKind::FixedText,
     .text = "aktuelle und alle Anwendungen für MS-Windows.",
     .x = 7,
     .y = 153,
     .width = 220,
     .height = 9},
    {.id = 107,
     .kind = ControlKind::PushButton,
     .name = "PSHCANCEL",
     .text = "&Abbrechen",
     .x = 233,
     .y = 146,
     .width = 57,
     .height = 14,
     .style = gui::style::DefaultButton},
    {.id = 108,
     .kind = ControlKind::PushButton,
     .name = "PSHOPTIONS",
     .text = "&Optionen...",
     .x = 150,
     .y = 117,
     .width = 66,
     .height = 14},
};

// The width leaves equal margins around the group boxes: 7 + 283 + 7 = 297.
constexpr gui::FormSpec kFwwinprinterForm{.name = "dlgPrinter_vo",
                                          .caption = "Druckereinrichtung",
                                          .width = 297,
                                          .height = 169,
                                          .controls = kFwwinprinterRows};

}  // namespace

TARVIK_COMMAND_TABLE(DLGPRINTER_VO, DLGWINDOW)

DLGPRINTER_VO::DLGPRINTER_VO(gui::Window* owner) : DLGWINDOW(owner, true) {
    // The form has to be built first, since the lookups below search for the controls it creates.
    gui::buildForm(*this, kFwwinprinterForm);
    txtPrinter_ = control<gui::FixedText>("TXTPRINTER");
    lstPrinter_ = control<gui::ListBox>("LSTPRINTER");
    pshPrinter_ = control<gui::PushButton>("PSHPRINTER");
    pshCancel_ = control<gui::PushButton>("PSHCANCEL");
    pshOptions_ = control<gui::PushButton>("PSHOPTIONS");
    setCaption("Druckereinrichtung");
}

// --- behaviour ---------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGPRINTER, DLGPRINTER_VO, {"PSHPRINTER", &DLGPRINTER::PSHPRINTER},
                     {"PSHCANCEL", &DLGPRINTER::PSHCANCEL}, {"PSHOPTIONS", &DLGPRINTER::PSHOPTIONS})

DLGPRINTER::DLGPRINTER(gui::Window* owner) : DLGPRINTER_VO(owner) {
    // The dialog works on this one copy. The handlers use a line's index in the list box as the
    // index into printers_, so both must keep the same order and length.
    printers_ = installedPrinters();
    // selected_ has 16 bits and counts from 1, with 0 for none. 65535 printers still fit; position
    // 65536 would wrap to 0 and read as no selection.
    if (printers_.size() > 0xFFFF) printers_.resize(0xFFFF);
    for (const InstalledPrinter& p : printers_) lstPrinter_->addItem(lineOf(p));

    const std::string device = fw::WININIFILE().GETSTRING("Windows", "Device");
    const std::string name = fw::TOKEN(device, 1);
    // "Laser,PCL,LPT1" shows as "Laser an LPT1". An entry without a third part shows "(Kein)" even
    // if it has a name, while the search below goes by the name alone.
    txtPrinter_->setText(fw::TOKEN(device, 3).empty() ? std::string("(Kein)")
                                                      : name + " an " + fw::TOKEN(device, 3));
    // The first line that begins with the default printer's name (every line begins with an
    // empty name).
    for (std::size_t i = 0; i < printers_.size(); ++i) {
        // Only as many characters as the name has are compared, so "Laser" also matches "Laser 2
        // an LPT1" when that line comes first.
        if (lineOf(printers_[i]).compare(0, name.size(), name) != 0) continue;
        lstPrinter_->setCurrentItem(int(i));
        selected_ = std::uint16_t(i + 1);
        break;
    }
}

// Position 1 is element 0. printers_ is not changed after the constructor, so a stored position
// stays valid.
std::string DLGPRINTER::PRINTER() const {
    return selected_ > 0 ? printers_[selected_ - 1u].name : std::string();
}

std::string DLGPRINTER::DRIVER() const {
    return selected_ > 0 ? printers_[selected_ - 1u].driver : std::string();
}

// This is the port alone, not the joined "Device" entry.
std::string DLGPRINTER::DEVICE() const {
    return selected_ > 0 ? printers_[selected_ - 1u].port : std::string();
}

void DLGPRINTER::PSHPRINTER() {
    const int current = lstPrinter_->currentItem();
    // Both bounds are checked before the index is used, which also covers an empty list.
    if (current < 0 || std::size_t(current) >= printers_.size()) return;
    selected_ = std::uint16_t(current + 1);
    const InstalledPrinter& p = printers_[std::size_t(current)];
    // The order name, driver, port is what the constructor takes apart again: it reads parts 1 and
    // 3.
    fw::WININIFILE().WRITESTRING("Windows", "Device", p.name + "," + p.driver + "," + p.port);
    txtPrinter_->setText(lineOf(p));
    // The choice is already written and closing does not undo it, so the button no longer offers
    // to cancel.
    pshCancel_->setText("&Schließen");
    pshCancel_->setFocus();
}

// Escape and the close box arrive here too, through DLGWINDOW::DISPATCH, so these ways of ending
// also give 1 rather than IDCANCEL.
void DLGPRINTER::PSHCANCEL() {
    ENDDIALOG(1);
}

void DLGPRINTER::PSHOPTIONS() {
    const int current = lstPrinter_->currentItem();
    if (current < 0 || std::size_t(current) >= printers_.size()) return;
    // The printer object lives only for this call. Neither selected_ nor the "Device" entry is
    // touched, so PRINTER, DRIVER and DEVICE answer as before.
    QPrinter printer;
    printer.setPrinterName(QString::fromStdString(printers_[std::size_t(current)].name));
    gui::modalDriver().printerSetup(this, printer);
    lstPrinter_->setFocus();
    pshCancel_->setText("&Schließen");
}

void DLGPRINTER::LISTBOXCLICK(const gui::ControlEvent& event) {
    DLGPRINTER_VO::LISTBOXCLICK(event);
    // PSHPRINTER takes the list's current line, not a position from the event.
    if (event.control == lstPrinter_) PSHPRINTER();
}

}  // namespace fwc
