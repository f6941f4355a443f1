// The bitmap and icon classes: every class loads its picture in the size the forms were laid
// out for, names are found in any case, and the image lists share their pictures.

#include <QImage>
#include <QPixmap>

#include <cctype>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "main/shell/bitmapclasses.h"
#include "main/shell/iconclasses.h"
#include "main/shell/shellpictures.h"
#include "platform/gui/bitmaps.h"

namespace {

// One row of the size tables below. The picture is held as a function and not as a pixmap, so it
// is loaded inside the checking loop, where a failure is reported with the row's name.
struct Expected {
    const char* name;
    int width;
    int height;
    std::function<QPixmap()> make;
};

// Gives every picture class the same function type, so that unrelated classes fit into one table.
// Each call constructs a fresh object and returns its pixmap by value, so nothing refers to the
// object after it is gone.
template <class C>
std::function<QPixmap()> of() {
    return [] { return C().pixmap(); };
}

// Both sides are brought to one pixel format first, because QImage treats images of different
// formats as unequal even when they look the same. Pictures of different size are unequal as well.
bool samePicture(const QPixmap& a, const QPixmap& b) {
    return a.toImage().convertToFormat(QImage::Format_ARGB32) ==
           b.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Stops at the first pixel that is not fully transparent. A picture without an alpha channel
// becomes opaque in the conversion and so counts as visible; a null pixmap has no rows and gives
// false.
bool hasVisiblePixel(const QPixmap& p) {
    const QImage image = p.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return true;
    return false;
}

// A row for a class names it twice, once as the text for the failure message and once as the type
// to load. The two must be kept alike by hand, since nothing compares them.
TEST(BitmapClasses, EveryClassLoadsItsPictureInItsSize) {
    const Expected bitmaps[] = {
        {"BMPBRUTTO", 16, 16, of<BMPBRUTTO>()},
        {"BMPNETTO", 16, 16, of<BMPNETTO>()},
        {"BMPPWKEY", 32, 32, of<BMPPWKEY>()},
        {"BMPREORGA", 32, 32, of<BMPREORGA>()},
        {"BMPSDKEY", 24, 24, of<BMPSDKEY>()},
        {"BMPSTATISTIK", 47, 40, of<BMPSTATISTIK>()},
        {"BMPTOOLBAR", 551, 16, of<BMPTOOLBAR>()},
        {"BMPTRESOR", 90, 245, of<BMPTRESOR>()},
        {"BSPARTEALTVERTRAG", 16, 16, of<BSPARTEALTVERTRAG>()},
        {"BSPARTEANTRAG", 16, 16, of<BSPARTEANTRAG>()},
        {"BSPARTEANTRAGA", 16, 16, of<BSPARTEANTRAGA>()},
        {"BSPARTEANTRAGN", 16, 16, of<BSPARTEANTRAGN>()},
        {"BSPARTEANTRAGX", 16, 16, of<BSPARTEANTRAGX>()},
        {"BSPARTEDECK", 16, 16, of<BSPARTEDECK>()},
        {"BSPARTEEIGEN", 16, 16, of<BSPARTEEIGEN>()},
        {"BSPARTEFRAGE", 16, 16, of<BSPARTEFRAGE>()},
        {"BSPARTEFREMD", 16, 16, of<BSPARTEFREMD>()},
        {"BSPARTERUHTA", 16, 16, of<BSPARTERUHTA>()},
        {"BSPARTERUHTB", 16, 16, of<BSPARTERUHTB>()},
        {"BSPARTESTORNO", 16, 16, of<BSPARTESTORNO>()},
        {"BSPARTESTORNOG", 16, 16, of<BSPARTESTORNOG>()},
        {"BSPARTEWIDERRUF", 16, 16, of<BSPARTEWIDERRUF>()},
        {"CALC", 20, 15, of<CALC>()},
        {"CHAIN1", 25, 20, of<CHAIN1>()},
        {"CHAIN2", 25, 20, of<CHAIN2>()},
        {"DATTIME", 31, 31, of<DATTIME>()},
        {"DATUM", 26, 20, of<DATUM>()},
        {"DECKAUFTR", 20, 20, of<DECKAUFTR>()},
        {"DISK1", 25, 20, of<DISK1>()},
        {"DISK1JA", 25, 20, of<DISK1JA>()},
        {"DISKETTE1", 30, 31, of<DISKETTE1>()},
        {"EDITPICTURE", 19, 19, of<EDITPICTURE>()},
        {"EIGEN", 16, 16, of<EIGEN>()},
        {"EMAIL1", 25, 22, of<EMAIL1>()},
        {"FAX", 29, 26, of<FAX>()},
        {"FIRMA", 41, 32, of<FIRMA>()},
        {"FLAG_A", 80, 58, of<FLAG_A>()},
        {"FLAG_D", 80, 58, of<FLAG_D>()},
        {"FREMD", 16, 16, of<FREMD>()},
        {"DIVIR", 60, 40, of<DIVIR>()},
        {"KVVERM", 40, 40, of<KVVERM>()},
        {"LEER", 16, 16, of<LEER>()},
        {"MEMO", 57, 30, of<MEMO>()},
        {"NATEUROP", 20, 20, of<NATEUROP>()},
        {"OBEN", 20, 20, of<OBEN>()},
        {"OPBOY", 9, 25, of<OPBOY>()},
        {"OPFRAU", 15, 25, of<OPFRAU>()},
        {"OPGIRL", 9, 25, of<OPGIRL>()},
        {"OPMANN", 15, 25, of<OPMANN>()},
        {"PAPIERKORB", 32, 32, of<PAPIERKORB>()},
        {"PFEIL", 15, 19, of<PFEIL>()},
        {"PFEIL2", 15, 19, of<PFEIL2>()},
        {"PFEILDAT3", 60, 18, of<PFEILDAT3>()},
        {"PLUS1", 21, 19, of<PLUS1>()},
        {"PLUS2", 21, 19, of<PLUS2>()},
        {"RECHNER1", 32, 32, of<RECHNER1>()},
        {"SCHREIB1", 29, 26, of<SCHREIB1>()},
        {"SELEKTAKTIV", 32, 32, of<SELEKTAKTIV>()},
        {"SELEKTALLE", 32, 32, of<SELEKTALLE>()},
        {"SELEKTKEIN", 32, 32, of<SELEKTKEIN>()},
        {"SPBU", 57, 57, of<SPBU>()},
        {"SPHAFT", 57, 57, of<SPHAFT>()},
        {"SPHAUSR", 57, 57, of<SPHAUSR>()},
        {"SPKFZ", 57, 57, of<SPKFZ>()},
        {"SPKV", 57, 57, of<SPKV>()},
        {"SPLV", 57, 57, of<SPLV>()},
        {"SPRS", 57, 57, of<SPRS>()},
        {"SPRUNGM", 13, 13, of<SPRUNGM>()},
        {"TELEFON", 25, 20, of<TELEFON>()},
        {"UNTEN", 20, 20, of<UNTEN>()},
        {"VERLJA", 23, 20, of<VERLJA>()},
        {"VERLNEIN", 16, 16, of<VERLNEIN>()},
        {"VERWD1", 30, 30, of<VERWD1>()},
        {"VERWD11", 30, 30, of<VERWD11>()},
        {"VIEWICON", 20, 20, of<VIEWICON>()},
        {"VIEWLIST", 20, 20, of<VIEWLIST>()},
        {"VIEWREPORT", 20, 20, of<VIEWREPORT>()},
        {"VIEWSMALLICON", 20, 20, of<VIEWSMALLICON>()},
    };
    // Guards against a row getting lost: the loop would pass just as well with fewer rows. A new
    // bitmap class needs both a row and a higher number here.
    EXPECT_EQ(std::size(bitmaps), 78u);
    for (const Expected& e : bitmaps) {
        SCOPED_TRACE(e.name);
        const QPixmap p = e.make();
        // Ends the whole test at the first picture that does not load, as a size or pixel check on
        // a null pixmap would say nothing more.
        ASSERT_FALSE(p.isNull());
        EXPECT_EQ(p.width(), e.width);
        EXPECT_EQ(p.height(), e.height);
        // A picture of the right size could still have come out blank, which the size checks would
        // not notice.
        EXPECT_TRUE(hasVisiblePixel(p));
    }
}

TEST(IconClasses, EveryClassLoadsItsIconInItsSize) {
    const Expected icons[] = {
        {"ATARVIK", 32, 32, of<ATARVIK>()},     {"ICOTARVIK", 32, 32, of<ICOTARVIK>()},
        {"BRIEF", 16, 16, of<BRIEF>()},         {"BROWSEVIEW", 15, 15, of<BROWSEVIEW>()},
        {"DOKLEER", 16, 16, of<DOKLEER>()},     {"EBRIEF", 16, 16, of<EBRIEF>()},
        {"EMAIL", 16, 16, of<EMAIL>()},         {"ERBRIEF", 16, 16, of<ERBRIEF>()},
        {"FAXDOK", 16, 16, of<FAXDOK>()},       {"FORMVIEW", 15, 15, of<FORMVIEW>()},
        {"ICOCHKOFF", 16, 16, of<ICOCHKOFF>()}, {"ICOCHKON", 16, 16, of<ICOCHKON>()},
        {"SCHADEN", 16, 16, of<SCHADEN>()},     {"SCHADENERL", 16, 16, of<SCHADENERL>()},
        {"SERIEN", 16, 16, of<SERIEN>()},       {"SPARTEWI", 16, 16, of<SPARTEWI>()},
    };
    // There is no check for visible pixels in this loop, because DOKLEER is in the table and is
    // transparent throughout.
    for (const Expected& e : icons) {
        SCOPED_TRACE(e.name);
        const QPixmap p = e.make();
        ASSERT_FALSE(p.isNull());
        EXPECT_EQ(p.width(), e.width);
        EXPECT_EQ(p.height(), e.height);
    }
    // The two empty pictures are fully transparent; the product icon is the same twice.
    EXPECT_FALSE(hasVisiblePixel(DOKLEER().pixmap()));
    // SPARTELEER has no row in the table above, so this is its only check in the two class tests.
    EXPECT_FALSE(hasVisiblePixel(SPARTELEER().pixmap()));
    EXPECT_TRUE(samePicture(ATARVIK().pixmap(), ICOTARVIK().pixmap()));
    // The icon and the bitmap class for this state must show the same motif, although they are two
    // classes from two tables.
    EXPECT_TRUE(samePicture(SPARTEWI().pixmap(), SPARTEWIDERRUF().pixmap()));
}

TEST(PictureNames, AreFoundInAnyCaseAndUnderTheSecondNameOfTheWoman) {
    // Has to come before the lookups below, which find the pictures through gui::bitmap by the
    // names registered here.
    shell::registerShellPictures();
    // TarvikFrau is a second name for the picture of OPFRAU; the two lines after it try mixed and
    // small letters.
    EXPECT_TRUE(samePicture(gui::bitmap("TarvikFrau"), OPFRAU().pixmap()));
    EXPECT_TRUE(samePicture(gui::bitmap("DIVir"), DIVIR().pixmap()));
    EXPECT_TRUE(samePicture(gui::bitmap("bsparteeigen"), BSPARTEEIGEN().pixmap()));
    // Every name is drawn once: no two pictures of the tables share a name in any case.
    std::set<std::string> names;
    // Walks both tables with one set of names, so a bitmap and an icon sharing a name are caught
    // as well as two bitmaps.
    for (auto* kind : {&shell::detail::bitmapPictures, &shell::detail::iconPictures})
        for (const shell::detail::ShellPicture& p : kind()) {
            // Names are compared in capitals, because the lookup ignores case: Memo and MEMO would
            // be the same picture to it.
            std::string upper;
            // The cast is needed because std::toupper is undefined for negative values, which a
            // plain char can have outside ASCII.
            for (char c : p.name) upper += char(std::toupper(static_cast<unsigned char>(c)));
            // insert reports false in second when the name is already in the set, and the message
            // then gives the name as written in the table.
            EXPECT_TRUE(names.insert(upper).second) << p.name;
        }
}

TEST(ImageLists, ContractStatesShowTheLegendsPicturesInTheirOrder) {
    const std::vector<QPixmap> states = shell::contractStateIcons();
    // Must stop the test on failure, since the checks below index up to 14, the last of the 15.
    ASSERT_EQ(states.size(), 15u);
    for (const QPixmap& p : states) EXPECT_EQ(p.size(), QSize(16, 16));
    // Image n of the list of the contract page and of the protocol page is one picture, and the
    // protocol selection's legends show the same motif.
    EXPECT_TRUE(samePicture(states[1], BSPARTEEIGEN().pixmap()));
    // The position carries the meaning here, so the order of the list must not change: inserting a
    // picture in the middle would move every later state to the wrong image.
    EXPECT_TRUE(samePicture(states[2], BSPARTEFREMD().pixmap()));
    EXPECT_TRUE(samePicture(states[9], BSPARTEDECK().pixmap()));
    EXPECT_TRUE(samePicture(states[13], BSPARTEWIDERRUF().pixmap()));
    EXPECT_TRUE(samePicture(states[14], BSPARTEANTRAGA().pixmap()));
    // A second call has to deliver the same picture at the same place, as each page that asks for
    // the list relies on the same numbering.
    EXPECT_TRUE(samePicture(shell::contractStateIcons()[7], states[7]));
    const std::vector<QPixmap> documents = shell::documentIcons();
    // The same guard for the shorter list, whose last index, 6, is checked below.
    ASSERT_EQ(documents.size(), 7u);
    EXPECT_TRUE(samePicture(documents[3], EMAIL().pixmap()));
    EXPECT_TRUE(samePicture(documents[6], SERIEN().pixmap()));
}

}  // namespace
