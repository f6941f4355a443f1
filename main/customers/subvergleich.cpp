// The address page's comparison buttons, and the notice that comparisons run in their own program.
#include "main/customers/subvergleich.h"

namespace {

using K = gui::ControlKind;

// Lays out two windows from constant control tables, a narrow panel of picture buttons and a
// notice dialog, and gives both the same button size through this helper. In the panel, six button
// commands end in one private method that climbs the chain of owners and runs the comparison
// command there. In the notice the same button names return, but its command table connects PSHOK
// alone, so the pictures carry no action of the dialog's own. The dialog must build its controls
// before POSTINIT, which looks them up by name.
constexpr gui::ControlRow pictureButton(int id, const char* name, const char* bitmap, int x,
                                        int y) {
    return {.id = id,
            .kind = K::PushButton,
            .name = name,
            .x = x,
            .y = y,
            .width = 38,
            .height = 35,
            .bitmap = bitmap};
}

// Stacked from top to bottom; the ids follow the order in which the lines were added.
constexpr gui::ControlRow kPanelRows[] = {
    pictureButton(100, "PSHSPKV", "spkv", 0, 0),
    pictureButton(101, "PSHSPRS", "sprs", 0, 35),
    pictureButton(102, "PSHSPHAFT", "sphaft", 0, 105),
    pictureButton(103, "PSHSPHAUSR", "sphausr", 0, 70),
    pictureButton(104, "PSHSPLV", "splv", 0, 140),
    pictureButton(105, "PSHSPBU", "spbu", 0, 175),
    pictureButton(106, "PSHSPKFZ", "spkfz", 0, 210),
};

// The height is exactly the stack of seven buttons, 7 * 35 = 245; the lowest starts at 210.
// Another button needs 35 more here.
constexpr gui::FormSpec kPanelForm{.name = "SUBVERGLEICH_VO",
                                   .width = 38,
                                   .height = 245,
                                   .font = {"MS Sans Serif", 8},
                                   .controls = kPanelRows};

constexpr gui::FontSpec kNotice{"MS Sans Serif", 14};
constexpr gui::FontSpec kSubvergleichLine{"MS Sans Serif", 12, true};

// Callers pass the y of the button the text belongs to. The added 12 centres the line: beside a
// button from 84 to 119 the text runs from 96 to 108. The callers' x is the button's left edge
// plus 42, so 10 gives 52.
constexpr gui::ControlRow lineText(int id, const char* name, const char* caption, int x, int y) {
    return {.id = id,
            .kind = K::FixedText,
            .name = name,
            .text = caption,
            .x = x,
            .y = y + 12,
            .width = 80,
            .height = 12,
            .font = &kSubvergleichLine};
}

// These ids are independent of the panel's: PSHSPKV is 100 there and 107 here. What links a button
// to its action is the name, not the id.
constexpr gui::ControlRow kNoticeRows[] = {
    lineText(100, "TXT1", "Kranken", 52, 84),
    lineText(101, "TXT2", "Leben", 182, 124),
    {.id = 102,
     .kind = K::FixedIcon,
     .x = 8,
     .y = 8,
     .width = 20,
     .height = 20,
     .bitmap = "ATARVIK"},
    {.id = 103,
     .kind = K::FixedBitmap,
     .x = 390,
     .y = 0,
     .width = 40,
     .height = 204,
     .bitmap = "Quendor"},
    pictureButton(104, "PSHSPHAFT", "sphaft", 140, 84),
    pictureButton(105, "PSHSPHAUSR", "sphausr", 10, 164),
    pictureButton(106, "PSHSPRS", "sprs", 10, 124),
    pictureButton(107, "PSHSPKV", "spkv", 10, 84),
    pictureButton(108, "PSHSPLV", "splv", 140, 124),
    pictureButton(109, "PSHSPBU", "spbu", 140, 164),
    pictureButton(110, "PSHSPKFZ", "spkfz", 270, 84),
    {.id = 111,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "Schließen",
     .x = 310,
     .y = 184,
     .width = 60,
     .height = 14,
     .style = gui::style::DefaultButton},
    lineText(112, "TXT3", "Rechtsschutz", 52, 124),
    lineText(113, "TXT4", "Hausrat", 52, 164),
    lineText(114, "TXT5", "Haftpflicht", 182, 84),
    lineText(115, "TXT6", "BU", 182, 164),
    {.id = 116,
     .kind = K::FixedText,
     .name = "TXTMELDUNG",
     .text = "Meldung...",
     .x = 36,
     .y = 6,
     .width = 346,
     .height = 72,
     .font = &kNotice},
};

constexpr gui::FormSpec kNoticeForm{.name = "DLGMELDUNG",
                                    .caption = "Achtung Hinweis",
                                    .width = 430,
                                    .height = 204,
                                    .font = {"MS Sans Serif", 8},
                                    .controls = kNoticeRows};

}  // namespace

// --- SUBVERGLEICH ------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(SUBVERGLEICH_VO, customers::AddressPanel)

const gui::FormSpec& SUBVERGLEICH_VO::form() {
    return kPanelForm;
}

SUBVERGLEICH_VO::SUBVERGLEICH_VO(gui::Window* owner)
    : customers::AddressPanel(owner, "SUBVERGLEICH_VO") {
    gui::buildForm(*this, kPanelForm);
}

// PSHSPKFZ stands in the form but has no entry here, which is why the motor button stays without
// effect. A new line of insurance needs both a row in the form and an entry in this table.
TARVIK_COMMAND_TABLE(SUBVERGLEICH, SUBVERGLEICH_VO, {"PSHSPKV", &SUBVERGLEICH::PSHSPKV},
                     {"PSHSPRS", &SUBVERGLEICH::PSHSPRS}, {"PSHSPHAUSR", &SUBVERGLEICH::PSHSPHAUSR},
                     {"PSHSPHAFT", &SUBVERGLEICH::PSHSPHAFT}, {"PSHSPLV", &SUBVERGLEICH::PSHSPLV},
                     {"PSHSPBU", &SUBVERGLEICH::PSHSPBU})

SUBVERGLEICH::SUBVERGLEICH(gui::Window* owner) : SUBVERGLEICH_VO(owner) {}

void SUBVERGLEICH::DATEIVERGLEICH() {
    // Climbs three owners: page, customer window, main window. A null at one step makes the
    // following ones null too, so a panel or page opened without that chain does nothing.
    gui::Window* page = owner();
    gui::Window* window = page != nullptr ? page->owner() : nullptr;
    gui::Window* shell = window != nullptr ? window->owner() : nullptr;
    // The test keeps the click silent when the outermost owner is a window that does not offer
    // this command.
    if (shell != nullptr && shell->hasCommand("DATEIVERGLEICH"))
        shell->runCommand("DATEIVERGLEICH");
}

// --- DLGMELDUNG --------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGMELDUNG, gui::DialogWindow, {"PSHOK", &DLGMELDUNG::PSHOK})

const gui::FormSpec& DLGMELDUNG::form() {
    return kNoticeForm;
}

DLGMELDUNG::DLGMELDUNG(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kNoticeForm);
    POSTINIT();
}

void DLGMELDUNG::POSTINIT() {
    control("TXTMELDUNG")
        ->setText(
            "Die QUENDOR-Vergleiche sind wie bisher von Ihrem Orvath-Vergleichsprogramm aus "
            "zu starten. Zu einem späteren Zeitpunkt erfolgt die Aktivierung dieser "
            "Schnittstelle. Folgende QUENDOR Vergleichsprogramme stehen zur Verfügung:");
    // The focus starts on the closing button rather than on a picture button, although those come
    // earlier in the form, so the keyboard can end the notice at once.
    control("PSHOK")->setFocus();
}

void DLGMELDUNG::PSHOK() {
    // Ends the dialog with the result 1.
    endDialog(1);
}
