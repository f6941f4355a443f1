// The main program's about box form: product icon, title, version, copyright, free memory.
#include "main/shell/dlgabout.h"

#include "platform/gui/form.h"
#include "main/shell/shellpictures.h"

namespace {

// The rows with a name are the ones code can look up and fill; the two unnamed texts are fixed
// captions beside the figures. The group boxes are 4 units high and have no text, so they act as
// horizontal rules. The figure columns start at x 135, and the wider one ends at 135 + 69 = 204,
// just left of the OK button at 206; a longer figure needs both moved.
constexpr gui::ControlRow kDlgaboutRows[] = {
    {.id = 100, .kind = gui::ControlKind::GroupBox, .x = 12, .y = 86, .width = 173, .height = 4},
    {.id = 101,
     .kind = gui::ControlKind::FixedIcon,
     .x = 12,
     .y = 7,
     .width = 33,
     .height = 30,
     .bitmap = "Tarvik"},
    {.id = 102, .kind = gui::ControlKind::GroupBox, .x = 13, .y = 40, .width = 173, .height = 4},
    {.id = 103,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTAPP",
     .text = "App",
     .x = 12,
     .y = 51,
     .width = 173,
     .height = 12},
    {.id = 104,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTVERSION",
     .text = "Version",
     .x = 12,
     .y = 63,
     .width = 182,
     .height = 12},
    {.id = 105,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTCOPYRIGHT",
     .text = "Copyright",
     .x = 12,
     .y = 75,
     .width = 180,
     .height = 12},
    {.id = 106,
     .kind = gui::ControlKind::FixedText,
     .text = "Arbeitsspeicher:",
     .x = 13,
     .y = 97,
     .width = 73,
     .height = 12},
    {.id = 107,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTFREEMEMORY",
     .text = "0000/0000",
     .x = 135,
     .y = 97,
     .width = 66,
     .height = 12},
    {.id = 108,
     .kind = gui::ControlKind::FixedText,
     .text = "Systemressourcen",
     .x = 13,
     .y = 109,
     .width = 80,
     .height = 12},
    {.id = 109,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTFREERESSOURCES",
     .text = "00",
     .x = 135,
     .y = 109,
     .width = 69,
     .height = 12},
    {.id = 110,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 206,
     .y = 114,
     .width = 53,
     .height = 12,
     .style = gui::style::DefaultButton},
};

// Refers to the row array above, so both stay at namespace scope, where they last as long as the
// program.
constexpr gui::FormSpec kDlgaboutForm{.name = "dlgAbout_vo",
                                      .caption = "INFO",
                                      .width = 266,
                                      .height = 132,
                                      .font = {"MS Sans Serif", 8},
                                      .controls = kDlgaboutRows};

}  // namespace

namespace shell {

// Pictures are registered before the form is handed out because the icon row names its bitmap
// "Tarvik" as plain text, and that name must be known when the form is built. The reference points
// to a constant with static lifetime: callers may keep it and must not free it.
const gui::FormSpec& aboutForm() {
    registerShellPictures();
    return kDlgaboutForm;
}

}  // namespace shell
