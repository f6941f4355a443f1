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
            .x = rate ? 206 : 8,
            .y = y,
            .width = rate ? 32 : 194,
            .height = 8,
            .style = rate ? gui::style::AlignRight : 0u};
}

// The rates in force, each as a share of the whole premium, which is what the premium dialog
// computes with; where the law taxes only a share of the premium the line says so.
constexpr gui::ControlRow kDlginfovsteuerRows[] = {
    line(100, "TXTKEINE", "keine Steuer (Leben, Kranken, Pflege, BU)", 8, false),
    line(101, "TXTKEINEPRO", "0%", 8, true),
    line(102, "TXTFEUER", "Feuer, Feuer-BU (22% auf 60% des Beitrags)", 20, false),
    line(103, "TXTFEUERPRO", "13,2%", 20, true),
    line(104, "TXTWOHNGEB", "Wohngebäude mit Feuer (19% auf 86%)", 32, false),
    line(105, "TXTWOHNGEBPRO", "16,34%", 32, true),
    line(106, "TXTHAUSRAT", "Hausrat mit Feuer (19% auf 85%)", 44, false),
    line(107, "TXTHAUSRATPRO", "16,15%", 44, true),
    line(108, "TXTUNFALL", "Unfall mit Prämienrückgewähr", 56, false),
    line(109, "TXTUNFALLPRO", "3,8%", 56, true),
    line(111, "TXTSONSTIGE", "Sonstige Versicherungen", 68, false),
    line(112, "TXTSONSTIGEPRO", "19%", 68, true),
    {.id = 110,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "Schließen",
     .x = 188,
     .y = 86,
     .width = 50,
     .height = 14,
     .style = gui::style::DefaultButton},
};

constexpr gui::FormSpec kDlginfovsteuerForm{.name = "dlgInfoVSteuer_vo",
                                            .caption = "Info zur Versicherungssteuer",
                                            .width = 246,
                                            .height = 106,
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
