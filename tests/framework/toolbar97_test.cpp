// The flat toolbar: its background colour painted under the buttons, its style rules, and the
// toolbar that is not flat left to itself.

#include "framework/toolbar97.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPalette>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include "framework/bmptoolbar.h"
#include "framework/systemcolor.h"

namespace {

using fw::toolbarstyle::Flat;
using fw::toolbarstyle::Wrapable;

// qRgb sets the alpha to 255, so colours read from an image need a full alpha too before they can
// be compared.
QRgb rgbOf(const gui::Color& c) {
    return qRgb(c.red, c.green, c.blue);
}

// The toolbar as the desktop shows it: its pixels at the right end, past the buttons.
QRgb emptyAreaColour(fw::TOOLBAR97& bar) {
    // The bar is made far wider than its buttons need. At 300 by 26 pixels the point read is (297,
    // 13), past the last button, and the alpha is forced to full to match qRgb.
    QToolBar* w = bar.widget();
    w->resize(300, 26);
    const QImage image = w->grab().toImage();
    return image.pixel(image.width() - 3, image.height() / 2) | 0xFF000000;
}

TEST(TOOLBAR97, FlatToolbarPaintsTheMenuColour) {
    fw::TOOLBAR97 bar;
    bar.appendItem(2, 27002, "Interessenten und Kundenverwaltung    F3");
    bar.appendSeparator();
    bar.appendItem(4, 27004, "Gesellschaften    F5");
    EXPECT_TRUE(bar.isFlat());
    // The expected colour is asked for at run time, so the test does not depend on the desktop's
    // colour scheme.
    const gui::Color menu = fw::SYSTEMCOLOR(fw::syscolor::Menu);
    EXPECT_EQ(bar.BACKGROUND().color(), QColor(menu.red, menu.green, menu.blue));
    EXPECT_EQ(emptyAreaColour(bar), rgbOf(menu));

    // A brush assigned later is what the next paint uses.
    const QBrush& stored = bar.BACKGROUND(QBrush(QColor(200, 10, 20)));
    EXPECT_EQ(stored.color(), QColor(200, 10, 20));
    EXPECT_EQ(emptyAreaColour(bar), qRgb(200, 10, 20));
    // Something that is no brush changes nothing.
    EXPECT_EQ(bar.BACKGROUND(QBrush()).color(), QColor(200, 10, 20));
    EXPECT_EQ(emptyAreaColour(bar), qRgb(200, 10, 20));
}

TEST(TOOLBAR97, FlatToolbarKeepsFlatAndNeverWraps) {
    fw::TOOLBAR97 bar;
    // Masking both bits and comparing with Flat checks two things at once: Flat is set and
    // Wrapable is not.
    EXPECT_EQ(bar.style() & (Flat | Wrapable), Flat);
    bar.SETSTYLE(Wrapable);
    EXPECT_EQ(bar.style() & (Flat | Wrapable), Flat);
    bar.SETSTYLE(Wrapable, true);
    EXPECT_EQ(bar.style() & Wrapable, 0u);
    // Removing goes through unchanged.
    bar.SETSTYLE(Flat, false);
    EXPECT_EQ(bar.style() & Flat, 0u);
    // Even an empty style brings Flat back after it was removed: setting a whole style adds it,
    // only the removing call can take it away.
    bar.SETSTYLE(0);
    EXPECT_EQ(bar.style() & Flat, Flat);
}

TEST(TOOLBAR97, ButtonsFollowTheFlatStyle) {
    fw::TOOLBAR97 bar;
    bar.appendItem(1, 27028);
    bar.appendItem(2, 27002);
    bar.widget()->show();
    QApplication::processEvents();
    // Collects the buttons afresh at each call. The cast leaves out actions whose widget is no
    // tool button, such as separators.
    const auto buttons = [&bar] {
        std::vector<QToolButton*> out;
        for (QAction* a : bar.widget()->actions())
            if (auto* b = qobject_cast<QToolButton*>(bar.widget()->widgetForAction(a)))
                out.push_back(b);
        return out;
    };
    ASSERT_EQ(buttons().size(), 2u);
    for (QToolButton* b : buttons()) EXPECT_TRUE(b->autoRaise());
    bar.SETSTYLE(Flat, false);
    for (QToolButton* b : buttons()) EXPECT_FALSE(b->autoRaise());
    bar.widget()->hide();
}

TEST(TOOLBAR97, NotFlatPassesEverythingOn) {
    fw::TOOLBAR97 bar(nullptr, false);
    EXPECT_FALSE(bar.isFlat());
    EXPECT_EQ(bar.BACKGROUND().style(), Qt::NoBrush);
    // The same calls as on the flat bar, with the opposite result: no Flat is added, and Wrapable
    // is kept.
    EXPECT_EQ(bar.style(), 0u);
    bar.SETSTYLE(Wrapable);
    EXPECT_EQ(bar.style(), Wrapable);
    QPaintEvent paint(QRect(0, 0, 10, 10));
    // False means the event was not handled here, so the toolbar's own painting goes on.
    EXPECT_FALSE(bar.DISPATCH(paint));  // the toolbar paints itself

    // The brush becomes the toolbar's own background, and is stored.
    bar.BACKGROUND(QBrush(QColor(10, 160, 30)));
    EXPECT_EQ(bar.BACKGROUND().color(), QColor(10, 160, 30));
    EXPECT_EQ(bar.widget()->palette().color(QPalette::Window), QColor(10, 160, 30));
    EXPECT_TRUE(bar.widget()->autoFillBackground());
}

TEST(TOOLBAR97, TakesItsPicturesFromTheStrip) {
    // Declared before the bar, which gets its address, so it is destroyed after it.
    const fw::BMPTOOLBAR strip;
    fw::TOOLBAR97 bar(&strip);
    EXPECT_EQ(bar.IMAGECOUNT(), 27);
    bar.appendItem(17, 27019, "bestimmten Datensatz suchen    Strg S");
    const QList<QAction*> actions = bar.widget()->actions();
    ASSERT_EQ(actions.size(), 1);
    const QImage shown = actions[0]->icon().pixmap(20, 16).toImage();
    // Pictures count from 1 and are 20 pixels wide, so picture 17 starts at 16 * 20 = 320.
    const QImage expected = strip.pixmap().copy(16 * 20, 0, 20, 16).toImage();
    // QImage compares as unequal when the formats differ, even with equal pixels, so both are
    // brought to the same one.
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
              expected.convertToFormat(QImage::Format_ARGB32));
    // A bar made without a strip has no pictures at all.
    EXPECT_EQ(fw::TOOLBAR97().IMAGECOUNT(), 0);
}

}  // namespace
