// The information box with the insurance tax rates by kind of cover, from the premium dialog.
#include "main/contracts/dlginfovsteuer.h"

#include "framework/aatarvik.h"

namespace contracts {

namespace {

using gui::ControlKind;

constexpr gui::ControlRow line(int id, const char* name, const char* text, int y, bool rate) {
    return {.id = id,
            .kind = ControlKind::FixedText,
            .name = name,
            .text = text,
            .x = rate ? 176 : 8,
            .y = y,
            .width = rate ? 32 : 164,
            .height = 8,
            .style = rate ? gui::style::AlignRight : 0u};
}

constexpr gui::ControlRow kDlginfovsteuerRows[] = {
    line(100, "TXTKEINE", "keine Steuer", 8, false),
    line(101, "TXTKEINEPRO", "0%", 8, true),
    line(102, "TXTFEUER", "Feuer (incl.F-KBU); Mietverlust nur Feuer", 20, false),
    line(103, "TXTFEUERPRO", "10%", 20, true),
    line(104, "TXTWOHNGEB", "Wohngebäude mit Feuer", 32, false),
    line(105, "TXTWOHNGEBPRO", "14,75%", 32, true),
    line(106, "TXTMIETVERLUST", "Mietverlust Feuer in Kombination", 44, false),
    line(107, "TXTMIETVERLUSTPRO", "15%", 44, true),
    line(108, "TXTSONSTIGE", "Sonstige Versicherungen", 56, false),
    line(109, "TXTSONSTIGEPRO", "15%", 56, true),
    {.id = 110,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "Schließen",
     .x = 158,
     .y = 74,
     .width = 50,
     .height = 14,
     .style = gui::style::DefaultButton},
};

constexpr gui::FormSpec kDlginfovsteuerForm{.name = "dlgInfoVSteuer_vo",
                                            .caption = "Info zur Versicherungssteuer",
                                            .width = 216,
                                            .height = 94,
                                            .font = {"MS Sans Serif", 8},
                                            .controls = kDlginfovsteuerRows};

}  // namespace

TARVIK_COMMAND_TABLE(DLGINFOVSTEUER_VO, gui::DialogWindow)

const gui::FormSpec& DLGINFOVSTEUER_VO::form() {
    return kDlginfovsteuerForm;
}

DLGINFOVSTEUER_VO::DLGINFOVSTEUER_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlginfovsteuerForm);
    fw::AATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGINFOVSTEUER, DLGINFOVSTEUER_VO, {"PSHOK", &DLGINFOVSTEUER::PSHOK})

DLGINFOVSTEUER::DLGINFOVSTEUER(gui::Window* owner) : DLGINFOVSTEUER_VO(owner) {}

void DLGINFOVSTEUER::PSHOK() {
    endDialog(1);
}

}  // namespace contracts
