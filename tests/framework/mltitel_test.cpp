// The title bars: defaults and properties, groups, the gradient's stripes, the painted text and
// icon, the grey bar's shadow, repainting, and the owner's notifications.

#include "framework/mltitel.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include "framework/mlgradienttitel.h"
#include "framework/mlgraytitel.h"
#include "framework/systemcolor.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/form.h"
#include "platform/gui/window.h"

namespace {

using gui::Color;

QRgb rgb(Color c) {
    return qRgb(c.red, c.green, c.blue);
}

// The bounding box of the pixels of one colour; null when there are none.
QRect boxOf(const QImage& image, QRgb colour) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

QImage paint(fw::MLTITEL& bar) {
    return bar.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(MLTITEL, DefaultsAndAssignments) {
    gui::Window owner;
    fw::MLGRADIENTTITEL bar(owner, 100, {0, 0, 300, 24});
    EXPECT_EQ(bar.fontFace(), "Arial");
    EXPECT_EQ(bar.fontHeight(), 18u);
    EXPECT_EQ(bar.title(), "Titel");
    EXPECT_EQ(bar.titleColor(), Color::rgb(250, 250, 250));
    EXPECT_TRUE(bar.icon().isNull());
    EXPECT_TRUE(bar.groups().empty());
    EXPECT_EQ(bar.backgroundColor(), gui::colors::black);
    EXPECT_EQ(bar.endColor(), gui::colors::black);
    EXPECT_EQ(bar.stepSize(), 3);

    EXPECT_EQ(bar.TITEL("Datensicherung"), "Datensicherung");
    EXPECT_EQ(bar.text(), "Datensicherung");
    EXPECT_EQ(bar.FONT("Times New Roman"), "Times New Roman");
    EXPECT_EQ(bar.FONTHEIGHT(12), 12u);
    EXPECT_EQ(bar.TEXTCOLOR(Color::rgb(1, 2, 3)), Color::rgb(1, 2, 3));
    EXPECT_EQ(bar.ENDCOLOR(Color::rgb(0, 0, 128)), Color::rgb(0, 0, 128));
    EXPECT_EQ(bar.STEPSIZE(5), 5);
    // A later background colour leaves the end colour alone.
    EXPECT_EQ(bar.BACKGROUNDCOLOR(Color::rgb(9, 9, 9)), Color::rgb(9, 9, 9));
    EXPECT_EQ(bar.endColor(), Color::rgb(0, 0, 128));

    fw::MLGRAYTITEL grey(owner, 101, {0, 30, 300, 20});
    EXPECT_EQ(grey.grayColor(), Color::rgb(192, 192, 192));
    EXPECT_EQ(grey.SHADECOLOR(), Color::rgb(1, 1, 1));
    EXPECT_FALSE(grey.SHADE());
    EXPECT_TRUE(grey.SHADE(true));
    EXPECT_EQ(grey.SHADECOLOR(Color::rgb(5, 5, 5)), Color::rgb(5, 5, 5));
    EXPECT_EQ(grey.GRAYCOLOR(Color::rgb(7, 7, 7)), Color::rgb(7, 7, 7));

    // Lower than 7 pixels: the font height cannot be the height minus 6.
    fw::MLGRADIENTTITEL flat(owner, 102, {0, 60, 100, 5});
    EXPECT_EQ(flat.fontHeight(), 1u);
}

TEST(MLTITEL, Groups) {
    gui::Window owner;
    fw::MLGRADIENTTITEL bar(owner, 100, {0, 0, 100, 20});
    bar.ASSIGN2GROUP("Kunde");
    bar.ASSIGN2GROUP("KUNDE");
    bar.ASSIGN2GROUP("Vertrag");
    EXPECT_EQ(bar.groups().size(), 2u);
    EXPECT_TRUE(bar.ISINGROUP("kunde"));
    bar.REMOVEFROMGROUP("Schaden");
    EXPECT_EQ(bar.groups().size(), 2u);
    bar.REMOVEFROMGROUP("Kunde");
    EXPECT_EQ(bar.groups(), std::vector<std::string>{"VERTRAG"});
    EXPECT_FALSE(bar.ISINGROUP("KUNDE"));
}

// The gradient of a bar `width` pixels wide painted into an image, one row of it.
std::vector<QRgb> gradientRow(int width, int step, Color start, Color end) {
    gui::Window owner;
    fw::MLGRADIENTTITEL bar(owner, 100, {0, 0, width, 4});
    bar.STEPSIZE(step);
    bar.ENDCOLOR(end);
    QImage image(width, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    bar.GRADIENTFILLVERTICAL(bar.widget(), p, start);
    p.end();
    std::vector<QRgb> row;
    for (int x = 0; x < width; ++x) {
        row.push_back(image.pixel(x, 0));
        EXPECT_EQ(image.pixel(x, 3), image.pixel(x, 0));  // stripes run from top to bottom
    }
    return row;
}

TEST(MLGRADIENTTITEL, StripesDarkenFromTheRight) {
    const Color grey{192, 192, 192};
    {
        const auto row = gradientRow(9, 3, grey, gui::colors::black);
        const int expected[9] = {189, 189, 189, 190, 190, 190, 191, 191, 191};
        for (int x = 0; x < 9; ++x) EXPECT_EQ(row[x], qRgb(expected[x], expected[x], expected[x]));
    }
    {
        // Four stripes, the last reaching beyond the left edge: only x = 0 is left of it.
        const auto row = gradientRow(10, 3, grey, gui::colors::black);
        EXPECT_EQ(row[0], qRgb(188, 188, 188));
        EXPECT_EQ(row[1], qRgb(189, 189, 189));
        EXPECT_EQ(row[9], qRgb(191, 191, 191));
    }
    {
        // Red falls to its end and stays; green below its end and blue at it stay.
        const auto row = gradientRow(90, 3, {100, 50, 0}, {80, 60, 0});
        for (int k = 0; k < 30; ++k) {
            SCOPED_TRACE(k);
            const int red = std::max(80, 100 - (k + 1));
            EXPECT_EQ(row[89 - 3 * k], qRgb(red, 50, 0));
        }
    }
    {
        // A step size of 0 paints stripes one pixel wide instead of never ending.
        const auto row = gradientRow(4, 0, grey, gui::colors::black);
        EXPECT_EQ(row[3], qRgb(191, 191, 191));
        EXPECT_EQ(row[0], qRgb(188, 188, 188));
    }
}

TEST(MLGRADIENTTITEL, PaintsGradientAndText) {
    gui::Window owner;
    owner.setClientSize({400, 100});
    fw::MLGRADIENTTITEL bar(owner, 100, {0, 0, 300, 24});
    bar.TITEL("Datensicherung");
    const QImage image = paint(bar);
    const Color face = fw::SYSTEMCOLOR(fw::syscolor::ButtonFace);
    // Stripe k (from the right) is the button face lowered by k + 1 per channel, down to black.
    const auto stripe = [&face](int k) {
        const auto low = [k](int c) { return std::max(0, c - (k + 1)); };
        return qRgb(low(face.red), low(face.green), low(face.blue));
    };
    EXPECT_EQ(image.pixel(299, 0), stripe(0));
    EXPECT_EQ(image.pixel(150, 23), stripe(49));
    EXPECT_EQ(image.pixel(0, 23), stripe(99));

    // The near-white text colour would not read on this light end of the gradient: black.
    EXPECT_TRUE(boxOf(image, rgb(Color::rgb(250, 250, 250))).isNull());
    const QRect text = boxOf(image, rgb(gui::colors::black));
    ASSERT_FALSE(text.isNull());
    EXPECT_GE(text.left(), 5);
    EXPECT_LE(text.left(), 7);
    // One line, centred from top to bottom.
    EXPECT_LE(std::abs((text.top() + text.bottom()) - 23), 4);
}

// Whatever the bar's width, its title reads on the stripes beneath it (the department titles
// of the insurer window, the quick search's bars): near-white where the gradient has grown
// dark, black on the light grey of a shorter bar; a colour that reads is kept.
TEST(MLGRADIENTTITEL, TitleReadsOnTheGroundBeneathIt) {
    struct Case {
        int width;
        Color textColor;
        Color expected;
    };
    const Color nearWhite = Color::rgb(250, 250, 250);
    const Color navy = Color::rgb(0, 0, 128);
    for (const Case& c :
         {Case{120, nearWhite, gui::colors::black}, Case{300, nearWhite, gui::colors::black},
          Case{900, nearWhite, nearWhite}, Case{300, navy, navy}}) {
        SCOPED_TRACE(c.width);
        gui::Window owner;
        owner.setClientSize({1000, 100});
        fw::MLGRADIENTTITEL bar(owner, 100, {0, 0, c.width, 24});
        bar.TITEL("Abteilung Kraftfahrt");
        bar.TEXTCOLOR(c.textColor);
        const QImage image = paint(bar);
        const QRect text = boxOf(image, rgb(c.expected));
        ASSERT_FALSE(text.isNull());
        EXPECT_GE(text.width(), 40);  // the whole title, not a stray pixel
        for (int x = text.left(); x <= text.right(); ++x) {
            const QRgb g = image.pixel(x, 0);
            EXPECT_GE(gui::contrastRatio(c.expected, Color::rgb(qRed(g), qGreen(g), qBlue(g))),
                      gui::kReadableContrast)
                << "x = " << x;
        }
    }
}

TEST(MLGRAYTITEL, DefaultTitleReadsOnTheGrey) {
    gui::Window owner;
    fw::MLGRAYTITEL bar(owner, 100, {0, 0, 200, 24});
    bar.TITEL("Kunden");
    const QImage image = paint(bar);
    EXPECT_TRUE(boxOf(image, rgb(Color::rgb(250, 250, 250))).isNull());
    EXPECT_FALSE(boxOf(image, rgb(gui::colors::black)).isNull());
}

TEST(MLGRADIENTTITEL, IconStandsLeftOfTheText) {
    gui::Window owner;
    fw::MLGRADIENTTITEL bar(owner, 100, {0, 0, 300, 24});
    bar.TITEL("Termine");
    QPixmap icon(16, 16);
    icon.fill(QColor(255, 0, 0));
    bar.ICON(icon);
    const QImage image = paint(bar);
    const QRect red = boxOf(image, qRgb(255, 0, 0));
    EXPECT_EQ(red, QRect(3, 3, 18, 18));  // stretched to the height minus 6
    const QRect text = boxOf(image, rgb(gui::colors::black));
    EXPECT_GE(text.left(), 26);
    EXPECT_LE(text.left(), 28);
}

TEST(MLGRAYTITEL, ShadowUnderTheText) {
    gui::Window owner;
    fw::MLGRAYTITEL bar(owner, 100, {0, 0, 200, 24});
    bar.TITEL("Kunden");
    bar.TEXTCOLOR(Color::rgb(0, 0, 200));

    bar.SHADE(true);
    const QImage shaded = paint(bar);
    EXPECT_EQ(shaded.pixel(199, 0), qRgb(192, 192, 192));
    const QRect shadow = boxOf(shaded, qRgb(1, 1, 1));
    const QRect text = boxOf(shaded, qRgb(0, 0, 200));
    ASSERT_FALSE(shadow.isNull());
    ASSERT_FALSE(text.isNull());
    EXPECT_EQ(text.left() - shadow.left(), 2);
    EXPECT_EQ(shadow.bottom() - text.bottom(), 1);

    // Without shade both copies are in the text colour.
    bar.SHADE(false);
    const QImage plain = paint(bar);
    EXPECT_TRUE(boxOf(plain, qRgb(1, 1, 1)).isNull());
    EXPECT_EQ(boxOf(plain, qRgb(0, 0, 200)), shadow.united(text));

    bar.GRAYCOLOR(Color::rgb(100, 110, 120));
    EXPECT_EQ(paint(bar).pixel(0, 0), qRgb(100, 110, 120));
}

// Counts its paintings.
class CountingTitle : public fw::MLGRADIENTTITEL {
public:
    using fw::MLGRADIENTTITEL::MLGRADIENTTITEL;
    void EXPOSE(QPainter& dc) override {
        ++exposed;
        fw::MLGRADIENTTITEL::EXPOSE(dc);
    }
    int exposed = 0;
};

TEST(MLTITEL, NewTitleShowsOnlyAfterRefresh) {
    gui::Window owner(nullptr, gui::Placement::TopLevel);
    owner.setClientSize({300, 100});
    auto& bar = static_cast<CountingTitle&>(
        owner.addControl(std::make_unique<CountingTitle>(owner, 100, gui::Rect{0, 0, 300, 24})));
    owner.show();
    QApplication::processEvents();
    bar.exposed = 0;
    bar.TITEL("Neu");
    QApplication::processEvents();
    EXPECT_EQ(bar.exposed, 0);
    bar.REFRESH();
    QApplication::processEvents();
    EXPECT_GE(bar.exposed, 1);
}

// The windows set their title bars by name: the one named gets the text and is repainted; a
// name that is missing or names a control of another class leaves the window as it was.
TEST(MLTITEL, SetTitleBarByName) {
    gui::Window owner(nullptr, gui::Placement::TopLevel);
    owner.setClientSize({300, 100});
    auto& bar = static_cast<CountingTitle&>(owner.addControl(
        std::make_unique<CountingTitle>(owner, 100, gui::Rect{0, 0, 300, 24}, "CCUEBERSCHRIFT")));
    auto& label = owner.addControl(std::make_unique<gui::FixedText>(owner, 101, "TXTHINWEIS"));
    label.setText("Hinweis");
    owner.show();
    QApplication::processEvents();

    bar.exposed = 0;
    EXPECT_EQ(fw::setTitleBar(owner, "ccUeberschrift", "Stornoreserve auf..."), &bar);
    EXPECT_EQ(bar.title(), "Stornoreserve auf...");
    QApplication::processEvents();
    EXPECT_GE(bar.exposed, 1);

    bar.exposed = 0;
    EXPECT_EQ(fw::setTitleBar(owner, "CCUEBERSCHRIFTSUCHEN", "Suche"), nullptr);
    EXPECT_EQ(fw::setTitleBar(owner, "TXTHINWEIS", "Suche"), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(bar.title(), "Stornoreserve auf...");
    EXPECT_EQ(label.text(), "Hinweis");
    EXPECT_EQ(bar.exposed, 0);
}

class ListeningWindow : public gui::Window, public fw::TitleBarOwner {
public:
    void REGISTERCONTROL(fw::MLTITEL& bar) override { registered.push_back(&bar); }
    void ONMOUSEINTITELDOWN(fw::MLTITEL& bar) override { clicked.push_back(&bar); }
    std::vector<fw::MLTITEL*> registered;
    std::vector<fw::MLTITEL*> clicked;
};

void press(QWidget* w) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(10, 5), w->mapToGlobal(QPointF(10, 5)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

TEST(MLTITEL, OwnerHearsOfRegistrationAndClicks) {
    ListeningWindow owner;
    fw::MLGRADIENTTITEL bar(owner, 100, {0, 0, 200, 20});
    ASSERT_EQ(owner.registered.size(), 1u);
    EXPECT_EQ(owner.registered[0], &bar);
    press(bar.widget());
    ASSERT_EQ(owner.clicked.size(), 1u);
    EXPECT_EQ(owner.clicked[0], &bar);

    // An owner without the methods: the click has no further effect.
    gui::Window plain;
    fw::MLGRADIENTTITEL other(plain, 100, {0, 0, 200, 20});
    press(other.widget());
    EXPECT_EQ(owner.clicked.size(), 1u);
}

TEST(MLTITEL, FormsNameTheClass) {
    static constexpr gui::ControlRow rows[] = {
        {.id = 100,
         .kind = gui::ControlKind::CustomControl,
         .name = "TITEL",
         .text = "Auswertungen",
         .x = 0,
         .y = 0,
         .width = 200,
         .height = 16,
         .className = "MLGRADIENTTITEL"},
        {.id = 101,
         .kind = gui::ControlKind::CustomControl,
         .name = "GRAU",
         .x = 0,
         .y = 20,
         .width = 200,
         .height = 12,
         .className = "MLGRAYTITEL"},
    };
    constexpr gui::FormSpec form{.name = "DLGTEST", .width = 200, .height = 40, .controls = rows};
    gui::Window window;
    const gui::DialogUnits units = gui::buildForm(window, form);
    auto* bar = dynamic_cast<fw::MLGRADIENTTITEL*>(window.control(100));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->title(), "Auswertungen");
    EXPECT_EQ(bar->geometry(), gui::pixelRect(form, rows[0], units));
    EXPECT_EQ(bar->fontHeight(), std::uint32_t(units.y(16) - 6));
    EXPECT_NE(dynamic_cast<fw::MLGRAYTITEL*>(window.control("GRAU")), nullptr);
}

}  // namespace
