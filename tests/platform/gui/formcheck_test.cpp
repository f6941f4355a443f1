// The form check on a deliberately bad form: it names every caption that does not fit, and
// none of the captions that do.

#include "tests/support/formcheck.h"

#include <QGroupBox>
#include <QImage>
#include <QPixmap>

#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/fixedimage.h"
#include "platform/gui/form.h"
#include "platform/gui/groupbox.h"
#include "platform/gui/listview.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/tabcontrol.h"
#include "tests/platform/gui/guitest.h"

namespace {

using gui::ControlKind;

constexpr gui::FontSpec kUnknownFont{"Quendor Grotesk", 8};

constexpr gui::ControlRow kBadRows[] = {
    // Too narrow: the "=" wraps onto a second line the height does not show.
    {.id = 100,
     .kind = ControlKind::FixedText,
     .name = "TXTKURS",
     .text = "Umtauschkurs:  1 EUR =",
     .x = 4,
     .y = 4,
     .width = 60,
     .height = 12},
    // Wraps onto more lines than it has, down into the button below it.
    {.id = 101,
     .kind = ControlKind::FixedText,
     .name = "TXTPFAD",
     .text = "In welchem Pfad läuft das Programm Orvath.Exe, bzw. wo liegt die Adressen.dbf "
             "(ev. Netzwerkpfad).",
     .x = 4,
     .y = 20,
     .width = 100,
     .height = 19},
    {.id = 102,
     .kind = ControlKind::PushButton,
     .name = "PSHWORKDIR",
     .text = "Arbeitspfad",
     .x = 4,
     .y = 40,
     .width = 53,
     .height = 12},
    // Fits, but meets the text beside it: "Fehler vom31.12.2026".
    {.id = 103,
     .kind = ControlKind::FixedText,
     .name = "TXTVOM",
     .text = "Fehler vom",
     .x = 4,
     .y = 56,
     .width = 38,
     .height = 11},
    {.id = 104,
     .kind = ControlKind::FixedText,
     .name = "TXTDATUM",
     .text = "31.12.2026",
     .x = 41,
     .y = 56,
     .width = 60,
     .height = 11},
    {.id = 105,
     .kind = ControlKind::CheckBox,
     .name = "CHKAUTO",
     .text = "Automatische Datensicherung bei Programmende",
     .x = 4,
     .y = 70,
     .width = 150,
     .height = 11},
    {.id = 106,
     .kind = ControlKind::RadioButton,
     .name = "RDBZENTRIERT",
     .text = "zentriert",
     .x = 110,
     .y = 4,
     .width = 30,
     .height = 11},
    {.id = 107,
     .kind = ControlKind::PushButton,
     .name = "PSHMEMO",
     .text = "Anzuzeigende Memobereiche auswählen",
     .x = 110,
     .y = 20,
     .width = 100,
     .height = 12},
    {.id = 108,
     .kind = ControlKind::GroupBox,
     .name = "GRPHAUSRAT",
     .text = "Hausrat/Wohngebäudeversicherung",
     .x = 110,
     .y = 36,
     .width = 60,
     .height = 30},
    // Inside the group box: where it belongs.
    {.id = 109,
     .kind = ControlKind::FixedText,
     .name = "TXTWERT",
     .text = "Wert:",
     .x = 114,
     .y = 48,
     .width = 30,
     .height = 12},
    // Beyond the right edge of the form.
    {.id = 110,
     .kind = ControlKind::FixedText,
     .name = "TXTRAND",
     .text = "Rand",
     .x = 200,
     .y = 4,
     .width = 40,
     .height = 12},
    // A right-aligned label before its edit, with room to spare.
    {.id = 111,
     .kind = ControlKind::FixedText,
     .name = "TXTHAFTUNG",
     .text = "Haftung Text:",
     .x = 110,
     .y = 86,
     .width = 58,
     .height = 12,
     .style = gui::style::AlignRight},
    {.id = 112,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEHAFTUNG",
     .x = 172,
     .y = 85,
     .width = 50,
     .height = 12},
    {.id = 113,
     .kind = ControlKind::CheckBox,
     .name = "CHKJA",
     .text = "Ja",
     .x = 4,
     .y = 86,
     .width = 30,
     .height = 11},
    // A family nobody installed: drawn in another font than the one it was measured for.
    {.id = 114,
     .kind = ControlKind::FixedText,
     .name = "TXTSCHRIFT",
     .text = "Schrift",
     .x = 40,
     .y = 86,
     .width = 40,
     .height = 12,
     .font = &kUnknownFont},
};

constexpr gui::FormSpec kBadForm{.name = "dlgSchlecht_vo",
                                 .width = 230,
                                 .height = 100,
                                 .font = {"MS Sans Serif", 8},
                                 .controls = kBadRows};

using Finding = std::pair<std::string, std::string>;  // control, problem

std::set<Finding> findings(const gui::Window& window) {
    std::set<Finding> out;
    for (const gui::test::Misfit& m : gui::test::misfits(window)) {
        // "clipped (489 wide in one line)" counts as "clipped", "drawn in DejaVu Sans for
        // missing ..." as "drawn in".
        const std::size_t detail = m.problem.rfind("drawn in", 0) == 0 ? 8 : m.problem.find(" (");
        out.insert({m.control, m.problem.substr(0, detail)});
    }
    return out;
}

TEST(FormCheck, NamesEveryCaptionThatDoesNotFitAndNoneThatDoes) {
    gui::testing::RecordingWindow window;
    gui::buildForm(window, kBadForm);
    EXPECT_EQ(gui::test::formName(window), "dlgSchlecht_vo");
    const std::set<Finding> expected{
        {"TXTKURS", "clipped"},
        {"TXTPFAD", "clipped"},
        {"TXTPFAD", "runs into PSHWORKDIR"},
        {"TXTVOM", "runs into TXTDATUM"},
        {"CHKAUTO", "clipped"},
        {"RDBZENTRIERT", "clipped"},
        {"PSHMEMO", "clipped"},
        {"GRPHAUSRAT", "clipped"},
        {"TXTRAND", "outside the form"},
        {"TXTSCHRIFT", "drawn in"},
    };
    EXPECT_EQ(findings(window), expected);
}

TEST(FormCheck, ATextTheProgramPutsInIsMeasuredAsShown) {
    gui::testing::RecordingWindow window;
    gui::buildForm(window, kBadForm);
    window.control("TXTDATUM")->setText("31.12.2026-23:59:59 und noch viel mehr Text");
    EXPECT_TRUE(findings(window).count({"TXTDATUM", "clipped"}));
    window.control("TXTKURS")->setText("Kurs:");
    EXPECT_FALSE(findings(window).count({"TXTKURS", "clipped"}));
}

// Lists and pictures: a column must show its caption and the widest value it was made for; a
// picture must fit its box and lie under no other control.
constexpr gui::ControlRow kListRows[] = {
    {.id = 100,
     .kind = ControlKind::ListView,
     .name = "LVLISTE",
     .x = 4,
     .y = 4,
     .width = 200,
     .height = 60},
    // A picture far larger than its box, beside an edit: drawn smaller, it fits.
    {.id = 101,
     .kind = ControlKind::FixedBitmap,
     .name = "BMPTEL",
     .x = 4,
     .y = 70,
     .width = 12,
     .height = 12},
    {.id = 102,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLETEL",
     .x = 17,
     .y = 70,
     .width = 47,
     .height = 12},
    // A box that holds the picture at its own size, under the edit beside it.
    {.id = 103,
     .kind = ControlKind::FixedBitmap,
     .name = "BMPFAX",
     .x = 4,
     .y = 86,
     .width = 30,
     .height = 24},
    {.id = 104,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEFAX",
     .x = 17,
     .y = 86,
     .width = 47,
     .height = 12},
};

constexpr gui::FormSpec kListForm{.name = "dlgListe_vo",
                                  .width = 230,
                                  .height = 115,
                                  .font = {"MS Sans Serif", 8},
                                  .controls = kListRows};

TEST(FormCheck, ListColumnsShowCaptionAndWidestValueAndPicturesFitTheirPlace) {
    gui::testing::RecordingWindow window;
    gui::buildForm(window, kListForm);
    auto* list = window.control<gui::ListView>("LVLISTE");
    // Asked for narrower than the caption and the value: the list widens them.
    list->addColumn("Maschinen-Art/Bezeichnung", 10);
    list->fitColumn(list->addColumn("Wert", 10, gui::Alignment::Right), "1234567.89");
    // Narrowed afterwards by the program: the check names both.
    const int narrowed = list->addColumn("Jahresprämie", 10, gui::Alignment::Right);
    list->fitColumn(narrowed, "1234567.89");
    list->setColumnWidth(narrowed, 12);
    // A column of no width keeps a value out of sight and is no misfit.
    list->setColumnWidth(list->addColumn("Satz"), 0);
    QPixmap big(36, 36);
    big.fill(Qt::darkBlue);
    window.control<gui::FixedImage>("BMPTEL")->setPixmap(big);
    window.control<gui::FixedImage>("BMPFAX")->setPixmap(big);
    const std::set<Finding> expected{
        {"LVLISTE[3]", "clipped"},
        {"LVLISTE[3]", "value clipped"},
        {"BMPFAX", "runs into SLEFAX"},
    };
    EXPECT_EQ(findings(window), expected);
}

// A dialog's title bar shows its caption beside the close box: a caption wider than the dialog
// ends in "…". A plain window (a page, a panel) has no title bar of its own.
constexpr gui::ControlRow kTitleRows[] = {
    {.id = 100,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "OK",
     .x = 4,
     .y = 4,
     .width = 40,
     .height = 12},
};

TEST(FormCheck, ADialogTitleMustFitTheDialog) {
    constexpr gui::FormSpec kNarrow{.name = "dlgTitel_vo",
                                    .caption = "Volltextsuche in: Vorname/Firma1 und Nachname",
                                    .width = 140,
                                    .height = 30,
                                    .font = {"MS Sans Serif", 8},
                                    .controls = kTitleRows};
    constexpr gui::FormSpec kWide{.name = "dlgTitel_vo",
                                  .caption = "Volltextsuche",
                                  .width = 140,
                                  .height = 30,
                                  .font = {"MS Sans Serif", 8},
                                  .controls = kTitleRows};
    gui::testing::RecordingWindow owner;
    gui::DialogWindow narrow(&owner);
    gui::buildForm(narrow, kNarrow);
    EXPECT_EQ(findings(narrow), (std::set<Finding>{{"(title)", "clipped"}}));
    gui::DialogWindow wide(&owner);
    gui::buildForm(wide, kWide);
    EXPECT_TRUE(findings(wide).empty());
    // The same caption on a page: no title bar, nothing to cut.
    gui::testing::RecordingWindow page;
    gui::buildForm(page, kNarrow);
    EXPECT_TRUE(findings(page).empty());
}

// A group box: what reaches into it lies inside its line, clear of its title. A button nine
// units below the box's top, as the forms place a group's first row, is inside.
constexpr gui::ControlRow kFrameRows[] = {
    {.id = 100,
     .kind = ControlKind::GroupBox,
     .name = "GRPDOKUMENTE",
     .text = "Dokumente",
     .x = 10,
     .y = 10,
     .width = 150,
     .height = 24},
    {.id = 101,
     .kind = ControlKind::PushButton,
     .name = "PSHVORSCHAU",
     .text = "Vorschau",
     .x = 14,
     .y = 19,
     .width = 50,
     .height = 12},
    // Reaches below the box: its line runs under the button.
    {.id = 102,
     .kind = ControlKind::PushButton,
     .name = "PSHLOESCHEN",
     .text = "Löschen",
     .x = 70,
     .y = 26,
     .width = 50,
     .height = 12},
    // Written over the title.
    {.id = 103,
     .kind = ControlKind::FixedText,
     .name = "TXTUEBER",
     .text = "Über",
     .x = 14,
     .y = 10,
     .width = 20,
     .height = 8},
    // A place kept for a panel draws nothing; a picture may sit on the line.
    {.id = 104,
     .kind = ControlKind::FixedText,
     .name = "PLATZHALTER",
     .x = 5,
     .y = 20,
     .width = 170,
     .height = 8},
    {.id = 105,
     .kind = ControlKind::FixedBitmap,
     .name = "BMPSYMBOL",
     .x = 130,
     .y = 30,
     .width = 12,
     .height = 12},
};

constexpr gui::FormSpec kFrameForm{.name = "dlgRahmen_vo",
                                   .width = 180,
                                   .height = 50,
                                   .font = {"MS Sans Serif", 8},
                                   .controls = kFrameRows};

TEST(FormCheck, WhatReachesIntoAGroupBoxLiesInsideItsLineAndClearOfItsTitle) {
    gui::testing::RecordingWindow window;
    gui::buildForm(window, kFrameForm);
    QPixmap symbol(12, 12);
    symbol.fill(Qt::darkRed);
    window.control<gui::FixedImage>("BMPSYMBOL")->setPixmap(symbol);
    const std::set<Finding> expected{
        {"PSHLOESCHEN", "crosses the frame of GRPDOKUMENTE"},
        {"TXTUEBER", "covers the title of GRPDOKUMENTE"},
    };
    EXPECT_EQ(findings(window), expected);
}

// The box draws its line where the check looks for it: through the middle of the title, above
// the row nine units down where a group's first controls stand.
TEST(FormCheck, AGroupBoxDrawsItsLineThroughItsTitle) {
    gui::testing::RecordingWindow window;
    gui::buildForm(window, kFrameForm);
    auto* box = qobject_cast<QGroupBox*>(window.control("GRPDOKUMENTE")->widget());
    ASSERT_NE(box, nullptr);
    QImage image(box->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    box->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int lineTop = -1;  // the first row drawn at the box's left edge
    for (int y = 0; y < image.height() && lineTop < 0; ++y)
        if (qAlpha(image.pixel(0, y)) != 0) lineTop = y;
    const gui::GroupFrame frame = gui::groupFrameOf(*box);
    EXPECT_EQ(lineTop, frame.line.top());
    EXPECT_EQ(lineTop, box->fontMetrics().height() / 2);
    const int firstRow = window.control("PSHVORSCHAU")->widget()->y() - box->y();
    EXPECT_LT(lineTop + 1, firstRow);
    EXPECT_LE(frame.title.bottom(), firstRow);
}

}  // namespace

namespace {

// A page shown in a tab control must fit the room below the tabs: a control that reaches into
// the tab's frame or past it is cut off; a page form with room left below its controls is not.
TEST(FormCheck, APageThatReachesPastItsTabIsCut) {
    struct Case {
        int bottom;  // of the page's lowest control
        bool cut;
    } cases[] = {{100, false}, {170, false}, {230, true}, {400, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bottom);
        gui::Window window;
        window.setClientSize({400, 300});
        auto& tabs = static_cast<gui::TabControl&>(
            window.addControl(std::make_unique<gui::TabControl>(window, 100, "TAB1")));
        tabs.setGeometry({0, 0, 300, 220});
        gui::Window page(&window, gui::Placement::Embedded);
        page.setClientSize({290, 400});  // the form is taller than what it shows
        auto& notes = page.addControl(std::make_unique<gui::SingleLineEdit>(page, 1, "NOTIZEN"));
        notes.setGeometry({4, c.bottom - 20, 200, 20});
        tabs.appendTab("ALLGEMEIN", "Allgemein", &page);
        std::vector<std::string> cut;
        for (const gui::test::Misfit& m : gui::test::misfits(window))
            if (m.problem == "page cut") cut.push_back(m.control);
        EXPECT_EQ(cut,
                  c.cut ? std::vector<std::string>{"TAB1[Allgemein]"} : std::vector<std::string>{});
    }
}

}  // namespace
