// The stock push buttons and the commission program's resource classes and pictures.

#include "framework/commission/fwctlregistration.h"
#include "framework/commission/fwctlresources.h"
#include "framework/commission/fwctlstockbuttons.h"
#include "framework/programpictures.h"
#include "platform/gui/bitmaps.h"
#include "platform/gui/form.h"
#include "platform/gui/window.h"
#include "platform/runtime/strings.h"
#include "tests/support/screenshot.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using fwc::IconButtonPaint;
using fwc::MLPUSHBUTTONICON;

// Each button gets the same id and name, so a test that places several must hold on to the
// returned references instead of looking them up by name. The window owns the button.
template <class Button>
Button& addStockButton(gui::Window& w, gui::Rect bounds, const char* caption) {
    auto& b = static_cast<Button&>(w.addControl(std::make_unique<Button>(w, 100, "PSHOK")));
    b.setGeometry(bounds);
    b.setText(caption);
    return b;
}

// Paints first, so that the record read afterwards matches the button's present state and not an
// earlier one.
const IconButtonPaint& paintedOf(MLPUSHBUTTONICON& b) {
    b.widget()->grab();
    return b.lastPaint();
}

// Compares the pixels, where cacheKey() would compare identity. Both sides are brought to one
// format first, because QImage also treats a differing format as a difference.
bool sameImage(const QPixmap& a, const QPixmap& b) {
    return a.toImage().convertToFormat(QImage::Format_ARGB32) ==
           b.toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(CommissionResources, EveryResourceIsFoundWhateverTheCase) {
    const std::vector<std::string> names = fwc::programPictureNames();
    EXPECT_EQ(names.size(), 50u) << "the 49 resource classes' pictures and the background tile";
    for (const std::string& name : names) {
        EXPECT_FALSE(fwc::programPicture(name).isNull()) << name;
        EXPECT_FALSE(fwc::programPicture(rt::upper(name)).isNull()) << name;
        EXPECT_FALSE(fwc::programPicture(rt::lower(name)).isNull()) << name;
    }
    // An unknown name gives a null pixmap, which callers can test for.
    EXPECT_TRUE(fwc::programPicture("bmpFehlt").isNull()) << "no such resource";
    EXPECT_EQ(fwc::programPicture("BMPBACKGROUND").size(), QSize(64, 64));
}

template <class Resource>
void expectOneLoaded(gui::Size size) {
    // The resource name goes into each message because all classes of a list run through these
    // same lines, and the line number alone would not tell which one failed.
    const Resource resource;
    EXPECT_FALSE(resource.isNull()) << resource.resourceName();
    EXPECT_EQ(resource.size(), size) << resource.resourceName();
}

template <class... Classes>
void expectLoaded(gui::Size size) {
    (expectOneLoaded<Classes>(size), ...);
}

TEST(CommissionResources, EachClassLoadsItsPictureInItsSize) {
    using namespace fwc;
    // The lists are grouped by size, as one call checks all its classes against a single size.
    // Together they name 32 + 2 + 1 + 1 + 1 + 2 + 4 + 2 + 2 + 1 + 1 = 49 classes, the number the
    // test above counts on.
    expectLoaded<ATARVIK, AKELDORDLL, ICOABRECHNUNG, ICODOKOK, ICODOKPIN, ICODOKSPERRE, ICOGESELL,
                 ICOKEYS, ICOSTAMM, ICOUSER, ICOVERM, ICOOKUP, ICOOKDOWN, ICOOKDISABLED, ICONOUP,
                 ICONODOWN, ICONODISABLED, ICOCANCELUP, ICOCANCELDOWN, ICOCANCELDISABLED, ICOHELPUP,
                 ICOHELPDOWN, ICOHELPDISABLED, ICONEWUP, ICONEWDOWN, ICONEWDISABLED, ICOEDITUP,
                 ICOEDITDOWN, ICOEDITDISABLED, ICODELETE, ICODELETEDISABLED, BMPPWKEY>({32, 32});
    expectLoaded<ICOCHK_ON, ICOCHK_OFF>({16, 16});
    expectLoaded<BMPZKHORI>({290, 52});
    expectLoaded<BMPZKVERTI>({52, 290});
    expectLoaded<BMPTOOLBAR>({2112, 16});
    expectLoaded<BMPSDFAXAN, BMPSDFAXAUS>({36, 29});
    expectLoaded<BMPSDMAILAN, BMPSDMAILAUS, BMPSDTELAN, BMPSDTELAUS>({36, 36});
    expectLoaded<BMPSDURLAN, BMPSDURLAUS>({31, 33});
    expectLoaded<BMPSDSPRAN, BMPSDSPRAUS>({28, 20});
    expectLoaded<BMPSDGESELL>({60, 40});
    expectLoaded<BMPSDVERM>({40, 40});

    // Size checks alone would not notice two classes that load the same picture, so a few pairs
    // are compared by content.
    EXPECT_FALSE(sameImage(ICOOKUP().pixmap(), ICOOKDISABLED().pixmap())) << "greyed";
    EXPECT_FALSE(sameImage(BMPSDFAXAN().pixmap(), BMPSDFAXAUS().pixmap()));
    EXPECT_FALSE(sameImage(ICOCHK_ON().pixmap(), ICOCHK_OFF().pixmap()));
}

TEST(CommissionResources, RegistrationMakesThePicturesKnownToFormsWithoutTakingTheFrameworks) {
    // The order matters: the framework's pictures are registered first, and the later registration
    // must leave the name "bmpToolbar" with them. The BMPTOOLBAR class still loads its own strip,
    // since it does not go by that shared name table.
    fw::registerFrameworkPictures();
    const int frameworkStrip = gui::bitmap("bmpToolbar").width();
    fwc::registerCtlClasses();
    EXPECT_FALSE(gui::bitmap("BMPPWKEY").isNull());
    EXPECT_FALSE(gui::bitmap("atarvik").isNull());
    EXPECT_EQ(gui::bitmap("bmpToolbar").width(), frameworkStrip)
        << "the data windows' toolbar strip stays the framework's";
    EXPECT_EQ(fwc::BMPTOOLBAR().size(), (gui::Size{2112, 16}));

    gui::Window window;
    fwc::ATARVIK().applyTo(window);
    EXPECT_FALSE(window.frameWidget()->windowIcon().isNull());
}

TEST(CommissionStockButtons, IconAt16PixelsAndTheCaptionBesideIt) {
    gui::Window window;
    auto& ok = addStockButton<fwc::OKPUSHBUTTON>(window, {0, 0, 80, 24}, "&OK");
    EXPECT_FALSE(ok.allowIconResize());
    EXPECT_EQ(ok.iconSize(), (gui::Size{16, 16}));
    EXPECT_EQ(ok.repaintRequests(), 0) << "nothing repainted while it is built";
    IconButtonPaint p = paintedOf(ok);
    EXPECT_EQ(p.iconRect, (gui::Rect{4, 2, 16, 16}));
    // The text starts after the smaller icon, at 4 + 16 = 20, and is 80 - 20 - 4 = 56 wide.
    EXPECT_EQ(p.textRect, (gui::Rect{20, 2, 56, 19}));
    // A newly built ICOOKUP has the same key as the button's icon, so the instances share one
    // pixmap. If each loaded its own copy, the keys would differ and these checks would fail.
    EXPECT_EQ(p.iconKey, fwc::ICOOKUP().pixmap().cacheKey());

    // An icon that followed the height would now be 40 - 4 = 36 pixels square.
    ok.setGeometry({0, 0, 80, 40});
    EXPECT_EQ(paintedOf(ok).iconRect, (gui::Rect{4, 2, 16, 16})) << "whatever the height";

    ok.FOCUSCHANGE(gui::FocusChangeEvent{&ok, true});
    EXPECT_EQ(paintedOf(ok).iconKey, fwc::ICOOKUP().pixmap().cacheKey())
        << "a focused stock button keeps its up icon";
    fw::WinEvent press{fwc::bm::SETSTATE, 1};
    ok.DISPATCH(press);
    EXPECT_EQ(paintedOf(ok).iconKey, fwc::ICOOKDOWN().pixmap().cacheKey());
    // The button is still pressed here, so this also shows that the disabled icon goes before the
    // pressed one.
    ok.DISABLE();
    EXPECT_EQ(paintedOf(ok).iconKey, fwc::ICOOKDISABLED().pixmap().cacheKey());
}

TEST(CommissionStockButtons, TheDeleteButtonShowsOnePicturePressedAndUnpressed) {
    gui::Window window;
    auto& del = addStockButton<fwc::DELETEPUSHBUTTON>(window, {0, 0, 90, 24}, "&Löschen");
    EXPECT_TRUE(sameImage(del.iconUp(), del.iconDown()));
    const QImage unpressed = del.widget()->grab().toImage();
    fw::WinEvent press{fwc::bm::SETSTATE, 1};
    del.DISPATCH(press);
    const QImage pressed = del.widget()->grab().toImage();
    EXPECT_EQ(del.lastPaint().face, IconButtonPaint::Face::Pushed);
    // Where the picture is opaque, both show the same pixels in the same place.
    const QImage icon =
        del.iconUp().scaled(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Where the icon is partly transparent the button face shows through, and that may
            // differ between the two states.
            if (qAlpha(icon.pixel(x, y)) != 255) continue;
            ++opaque;
            // The icon starts at (4, 2) inside the button, so its pixel (x, y) lies at (4 + x, 2 +
            // y).
            EXPECT_EQ(unpressed.pixel(4 + x, 2 + y), pressed.pixel(4 + x, 2 + y)) << x << "," << y;
        }
    // Keeps the loop from passing without having compared anything, as it would with a wholly
    // transparent icon.
    EXPECT_GT(opaque, 20);
    // The top two rows lie above the icon, so only the face and its edge can differ there.
    EXPECT_NE(unpressed.copy(0, 0, 90, 2), pressed.copy(0, 0, 90, 2)) << "only the frame changes";
}

// className selects the button class to build, while the bitmap row names its picture instead.
// Designated initialisers have to follow the order in which ControlRow declares its fields.
constexpr gui::ControlRow kFwctlstockbuttonsRows[] = {
    {.id = 104,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 5,
     .y = 5,
     .width = 50,
     .height = 14,
     .className = "OKPUSHBUTTON"},
    {.id = 105,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHABBRUCH",
     .text = "&Abbrechen",
     .x = 60,
     .y = 5,
     .width = 50,
     .height = 14,
     .className = "CANCELPUSHBUTTON"},
    {.id = 106,
     .kind = gui::ControlKind::FixedBitmap,
     .name = "BMPKEY",
     .x = 5,
     .y = 25,
     .width = 20,
     .height = 20,
     .bitmap = "bmpPWKey"},
};
constexpr gui::FormSpec kFwctlstockbuttonsForm{
    .name = "DLGTEST", .width = 120, .height = 50, .controls = kFwctlstockbuttonsRows};

TEST(CommissionStockButtons, FormRowsBuildThem) {
    // Has to run before buildForm, so that the class names and the picture in the rows are known
    // when the controls are created.
    fwc::registerCtlClasses();
    gui::Window dialog;
    gui::buildForm(dialog, kFwctlstockbuttonsForm);
    auto* ok = dialog.control<fwc::OKPUSHBUTTON>("PSHOK");
    // Stops the test on null, because the next line dereferences the pointer.
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "&OK");
    EXPECT_NE(dialog.control<fwc::CANCELPUSHBUTTON>("PSHABBRUCH"), nullptr);
}

// Every stock button in one window draws its icon and caption, and every program picture shows
// something; both go to build/screenshots/ (fwctl_stockbuttons.png, fwctl_pictures.png).
TEST(CommissionStockButtons, EveryButtonAndPictureIsDrawn) {
    gui::Window window;
    window.setClientSize({600, 80});
    std::vector<MLPUSHBUTTONICON*> buttons;
    auto place = [&](MLPUSHBUTTONICON& b) { buttons.push_back(&b); };
    place(addStockButton<fwc::OKPUSHBUTTON>(window, {5, 5, 80, 24}, "&OK"));
    place(addStockButton<fwc::NOPUSHBUTTON>(window, {90, 5, 80, 24}, "&Nein"));
    place(addStockButton<fwc::CANCELPUSHBUTTON>(window, {175, 5, 90, 24}, "&Abbrechen"));
    place(addStockButton<fwc::HELPPUSHBUTTON>(window, {270, 5, 80, 24}, "&Hilfe"));
    place(addStockButton<fwc::NEWPUSHBUTTON>(window, {355, 5, 80, 24}, "N&eu"));
    place(addStockButton<fwc::EDITPUSHBUTTON>(window, {440, 5, 80, 24}, "&Bearbeiten"));
    place(addStockButton<fwc::DELETEPUSHBUTTON>(window, {5, 40, 90, 24}, "&Löschen"));
    // The indexes follow the order of the place() calls: 1 is the No button, shown focused, 2 is
    // Cancel, shown pressed, and 3 is Help, shown disabled. Inserting a button earlier in the list
    // would shift these states to others.
    buttons[1]->FOCUSCHANGE(gui::FocusChangeEvent{buttons[1], true});
    fw::WinEvent press{fwc::bm::SETSTATE, 1};
    buttons[2]->DISPATCH(press);
    buttons[3]->DISABLE();
    for (MLPUSHBUTTONICON* b : buttons) {
        const IconButtonPaint& painted = paintedOf(*b);
        EXPECT_NE(painted.iconKey, 0) << b->text() << ": no icon drawn";
        EXPECT_GT(painted.textRect.width, 0) << b->text() << ": no caption drawn";
    }
    const QImage shot = window.surface()->grab().toImage();
    EXPECT_FALSE(testsupport::isBlank(shot));
    EXPECT_TRUE(testsupport::saveScreenshot(shot, "fwctl_stockbuttons"));

    const std::vector<std::string> names = fwc::programPictureNames();
    // Ten columns and six rows of 70 pixel cells give room for 60 pictures. More than that would
    // be drawn outside the sheet.
    QImage sheet(10 * 70, 6 * 70, QImage::Format_ARGB32);
    sheet.fill(QColor(230, 230, 230));
    QPainter p(&sheet);
    int i = 0;
    for (const std::string& name : names) {
        // Scaled to 64 pixels wide, this 2112 by 16 strip would be less than one pixel high.
        // Skipping it before i is raised leaves no gap in the grid.
        if (name == "BMPTOOLBAR") continue;
        const QPixmap pic = fwc::programPicture(name);
        EXPECT_FALSE(testsupport::isBlank(pic.toImage())) << name << " shows nothing";
        // Each picture sits three pixels inside its cell. For i = 13 that is column 3, row 1, so
        // the cell starts at (213, 73).
        const QRect cell((i % 10) * 70 + 3, (i / 10) * 70 + 3, 64, 64);
        // Only pictures too large for the cell are shrunk, keeping their proportions: 290 by 52
        // becomes 64 by 11. Smaller ones keep their size.
        p.drawPixmap(cell.topLeft(), pic.width() > 64 || pic.height() > 64
                                         ? pic.scaled(64, 64, Qt::KeepAspectRatio)
                                         : pic);
        ++i;
    }
    // Finishes the drawing before the sheet is read and saved.
    p.end();
    EXPECT_TRUE(testsupport::saveScreenshot(sheet, "fwctl_pictures"));
}

}  // namespace
