// The label a notice names a box by, found in the form as the clerk sees it: the label before the
// box on its line (passing over "-" and "%"), a check box or button before it, the label above a
// column of boxes but never a heading over a whole line, a check box's own caption, the frame
// around a box of no label, the label of the page a panel's box stands beside, nothing where the
// form shows none.
#include "platform/gui/controllabel.h"

#include "platform/gui/form.h"
#include "tests/platform/gui/guitest.h"

#include <gtest/gtest.h>

namespace {

using gui::ControlKind;

constexpr gui::ControlRow label(int id, const char* text, int x, int y, int width) {
    return {.id = id,
            .kind = ControlKind::FixedText,
            .text = text,
            .x = x,
            .y = y + 2,
            .width = width,
            .height = 8};
}
constexpr gui::ControlRow box(int id, const char* name, int x, int y, int width) {
    return {.id = id,
            .kind = ControlKind::SingleLineEdit,
            .name = name,
            .x = x,
            .y = y,
            .width = width,
            .height = 12};
}

constexpr gui::ControlRow kControllabelRows[] = {
    // A label, a box of another column further right on the same line.
    label(100, "&Gebühr:", 5, 5, 40),
    box(101, "SLEGEBUEHR", 50, 5, 40),
    label(102, "Ort:", 100, 5, 20),
    box(103, "SLEORT", 125, 5, 60),
    // "- [rate] % " after the row's label.
    label(104, "Nachlass:", 5, 20, 40),
    label(105, "-", 46, 20, 4),
    box(106, "SLEPRO", 52, 20, 20),
    label(107, "%", 74, 20, 6),
    box(108, "SLENACHLASS", 125, 20, 40),
    // A check box, and a button, that the box follows.
    {.id = 109,
     .kind = ControlKind::CheckBox,
     .name = "CHKKUENDIGUNG",
     .text = "gekündigt zum",
     .x = 5,
     .y = 36,
     .width = 60,
     .height = 10},
    box(110, "SLEKUENDZUM", 70, 35, 40),
    {.id = 111,
     .kind = ControlKind::PushButton,
     .name = "PSHBEITRAG",
     .text = "Beitrag =",
     .x = 115,
     .y = 35,
     .width = 35,
     .height = 12},
    box(112, "SLEBEITRAG", 152, 35, 40),
    // A column headed by its label.
    label(113, "Versicherungssumme", 5, 52, 80),
    box(114, "SLEVSU", 5, 62, 50),
    // A box with no label at all.
    box(115, "SLEFREI", 150, 80, 30),
    // A day's heading over its lines of a time list and a box.
    label(116, "Montag, 4. Mai 2026", 5, 100, 120),
    {.id = 117,
     .kind = ControlKind::ComboBox,
     .name = "UHRZEIT08",
     .x = 5,
     .y = 110,
     .width = 30,
     .height = 40},
    box(118, "TERMIN08", 40, 110, 100),
    // A frame around a box of no label, and around a labelled one.
    {.id = 119,
     .kind = ControlKind::GroupBox,
     .text = "Bemerkung",
     .x = 5,
     .y = 130,
     .width = 190,
     .height = 40},
    box(120, "SLEBEMERKUNG", 10, 140, 170),
    label(121, "Intern:", 10, 155, 30),
    box(122, "SLEINTERN", 45, 155, 60),
};

constexpr gui::FormSpec kControllabelForm{.name = "DLGLABELS",
                                          .caption = "Beschriftungen",
                                          .width = 200,
                                          .height = 175,
                                          .controls = kControllabelRows};

TEST(ControlLabel, TheBoxIsNamedAsTheFormLabelsIt) {
    gui::testing::RecordingWindow window;
    gui::buildForm(window, kControllabelForm);
    const std::pair<const char*, const char*> cases[] = {
        {"SLEGEBUEHR", "Gebühr"},
        {"SLEORT", "Ort"},
        {"SLEPRO", "Nachlass"},
        {"SLENACHLASS", "Nachlass"},
        {"SLEKUENDZUM", "gekündigt zum"},
        {"SLEBEITRAG", "Beitrag"},
        {"SLEVSU", "Versicherungssumme"},
        {"CHKKUENDIGUNG", "gekündigt zum"},
        {"SLEFREI", ""},
        {"TERMIN08", ""},
        {"SLEBEMERKUNG", "Bemerkung"},
        {"SLEINTERN", "Intern"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(gui::controlLabel(*window.control(name)), expected) << name;
}

// A panel (a sub-form of a page) shows boxes on the lines the page labels: each is named by the
// page's label of its line, its own form having none.
TEST(ControlLabel, APanelsBoxIsNamedByTheLabelOfThePageItStandsIn) {
    constexpr gui::ControlRow kPageRows[] = {label(100, "Vorname:", 5, 5, 40),
                                             label(101, "Geb.-Dat:", 5, 20, 40)};
    // On the page's lines: the panel stands at the page's top, right of its labels.
    constexpr gui::ControlRow kPanelRows[] = {box(100, "KIND1", 0, 5, 40),
                                              box(101, "KIND1GEB", 0, 20, 40)};
    gui::testing::RecordingWindow page;
    gui::buildForm(page, {.name = "PAGE", .width = 200, .height = 60, .controls = kPageRows});
    gui::testing::RecordingWindow panel(&page, gui::Placement::Embedded);
    gui::buildForm(panel, {.name = "PANEL", .width = 60, .height = 40, .controls = kPanelRows});
    panel.setOrigin({150, 0});
    panel.show();
    EXPECT_EQ(gui::controlLabel(*panel.control("KIND1")), "Vorname");
    EXPECT_EQ(gui::controlLabel(*panel.control("KIND1GEB")), "Geb.-Dat");
}

}  // namespace
