// The address supplement panel on the address page: icons and broker state from the record, the
// latest archived protocol (and none, also after the archive was emptied), the hover strip with
// its arrow and text line, and the links computed from the pictures.

#include "main/customers/subadresse2.h"

#include <QApplication>
#include <QWidget>

#include "main/customers/dtaadress.h"
#include "main/customers/subkommunikation.h"
#include "main/customers/tabadress1.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/runtime/strings.h"
#include "tests/main/customers/customertest.h"
#include "tests/support/screenshot.h"

namespace {

using custtest::CustomerTest;

class SupplementPanelTest : public CustomerTest {
protected:
    SUBADRESSE2& panel() { return *page().subAdresse2(); }
    std::string text(const char* name) { return panel().control(name)->text(); }
    bool shown(const char* name) { return panel().control(name)->isVisible(); }

    // Archives a protocol of the customer as the protocol subsystem stores it.
    void archive(const char* number, const char* surname, rt::Date date, const char* broker) {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(file("ProtoA.dbf")));
        ASSERT_TRUE(t.setIndex(file("ProtoA.ntx")));
        ASSERT_TRUE(t.setIndex(file("ProtoA2.ntx")));
        ASSERT_TRUE(t.append());
        t.fieldPut("ADRESSNR", rt::Value(number));
        t.fieldPut("NNAME", rt::Value(surname));
        t.fieldPut("DATUM", rt::Value(date));
        t.fieldPut("VERMITTNR", rt::Value(broker));
        t.close();
    }
    void emptyArchive() {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(file("ProtoA.dbf")));
        ASSERT_TRUE(t.setIndex(file("ProtoA.ntx")));
        for (t.goTop(); !t.eof(); t.skip()) t.deleteRecord();
        t.close();
    }
    void move(gui::Point p) {
        gui::MouseEvent event;
        event.position = p;
        panel().MOUSEMOVE(event);
    }
    void click(gui::Point p) {
        move(p);
        gui::MouseEvent event;
        event.position = p;
        event.button = gui::MouseButton::Left;
        panel().MOUSEBUTTONDOWN(event);
    }
    gui::Point over(const char* picture) {
        const gui::Rect r = panel().control(picture)->geometry();
        return {r.x + 2, r.y + 2};
    }
};

TEST_F(SupplementPanelTest, LatestProtocolIsShownAndClearedForCustomersWithoutOne) {
    build(6);
    archive("200002", "Meier", rt::makeDate(2025, 4, 1), "V100");
    archive("200002", "Meier", rt::makeDate(2026, 2, 3), "V200");  // stored last: shown
    archive("200004", "Kunz", rt::Date{}, "V300");                 // no date: icon stays plain
    GETSETGLOBAL("GESELLADRESSNR", "200002");
    openWindow();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(text("TXTPRTVOM"), "03.02.2026");
    EXPECT_EQ(text("TXTPRTVON"), "V200");
    EXPECT_TRUE(shown("VERWSPR2B"));
    EXPECT_FALSE(shown("VERWSPR1B"));

    window_->runCommand("SKIPNEXT");  // 200003: none archived
    EXPECT_EQ(text("TXTPRTVOM"), rt::dtoc(rt::Date{}));
    EXPECT_EQ(text("TXTPRTVON"), "");
    EXPECT_TRUE(shown("VERWSPR1B"));

    window_->runCommand("SKIPNEXT");  // 200004: undated row, its broker still shown
    EXPECT_EQ(text("TXTPRTVON"), "V300");
    EXPECT_TRUE(shown("VERWSPR1B"));
    EXPECT_FALSE(shown("VERWSPR2B"));

    // The panel keeps its archive open: rows removed elsewhere are gone at the next refresh,
    // and an empty archive leaves no line of an earlier customer behind.
    emptyArchive();
    panel().REFRESH();
    EXPECT_EQ(text("TXTPRTVON"), "");
    EXPECT_TRUE(shown("VERWSPR1B"));
}

TEST_F(SupplementPanelTest, IconsFollowTheRecordAndChoicesAreSaved) {
    build(8);
    GETSETGLOBAL("GESELLADRESSNR", "200007");  // every optional field empty
    openWindow();
    SUBADRESSE2& p = panel();
    for (const char* plain :
         {"VERWTEL1A", "VERWTEL1B", "VERWTEL1C", "VERWFAX1", "VERWMAIL1", "VERWINT1", "VERWSPR1A"})
        EXPECT_TRUE(shown(plain)) << plain;

    dbf::DbServer& db = *window_->DB();
    db.fieldPut("TELEFOND", rt::Value("kunde@beispiel.de"));
    db.fieldPut("VERMITTNR", rt::Value("V101"));
    db.fieldPut("BETREUNR", rt::Value(""));
    db.fieldPut("PROTOZ", rt::Value(rt::makeDate(2026, 1, 9)));
    p.REFRESH();
    EXPECT_TRUE(shown("VERWMAIL2"));
    EXPECT_FALSE(shown("VERWMAIL1"));
    EXPECT_TRUE(shown("VERWTEL1A"));
    EXPECT_EQ(rt::trim(text("TXTKOMMUNIKATION")), "");  // the empty first telephone
    EXPECT_TRUE(shown("VERWPF1A"));
    EXPECT_TRUE(shown("VERWSPR1A"));  // one broker alone leaves the icon plain
    EXPECT_EQ(text("TXTPRTZURUECK"), "09.01.2026");

    db.fieldPut("BETREUNR", rt::Value("V102"));
    p.REFRESH();
    EXPECT_TRUE(shown("VERWSPR2A"));
    EXPECT_FALSE(shown("VERWSPR1A"));

    p.control<gui::ComboBox>("MAKLERAUF")->chooseItem(9);  // "Honorarvereinb."
    p.SPEICHERN();
    EXPECT_EQ(field("200007", "MAKLERAUF"), "Honorarvereinb.");
}

TEST_F(SupplementPanelTest, StripPointsAtChannelsAndLinksCoverTheirPictures) {
    build(8);
    GETSETGLOBAL("GESELLADRESSNR", "200008");  // every optional field filled
    openWindow();
    SUBADRESSE2& p = panel();

    move(over("VERWFAX2"));  // the fax shows its number but is no link
    EXPECT_TRUE(shown("VERWPF1D"));
    EXPECT_FALSE(shown("VERWPF1A"));
    EXPECT_EQ(text("TXTKOMMUNIKATION"), window_->DB()->fieldGet("FAX").asString());
    move(over("VERWMAIL2"));
    EXPECT_TRUE(shown("VERWPF1E"));
    EXPECT_FALSE(shown("VERWPF1D"));
    EXPECT_EQ(text("TXTKOMMUNIKATION").substr(0, 7), "kunde7@");
    move({1, 1});  // outside the strip: arrow and text stay
    EXPECT_TRUE(shown("VERWPF1E"));

    const auto links = p.hoverLinks();
    const gui::Rect fax = p.control("VERWFAX1")->geometry();
    std::vector<std::string> actions;
    for (const auto& link : links) {
        EXPECT_FALSE(link.rect.contains(fax.origin())) << link.action;
        actions.emplace_back(link.action);
    }
    EXPECT_EQ(actions,
              (std::vector<std::string>{"PSHSUBKOMMUNIKATIONAN", "PSHTELEFONA", "PSHTELEFONB",
                                        "PSHTELEFONC", "PSHEMAIL", "PSHINTERNETKUNDE",
                                        "PSHMAKLERAUFTRAG", "PSHVERMITTLER", "PSHPROTOKOLL"}));
    for (const auto& link : links) {
        const auto at = customers::linkAt(links, {link.rect.x + 1, link.rect.y + 1});
        ASSERT_TRUE(at.has_value());
        EXPECT_STREQ(*at, link.action);
    }

    // The click acts on the position of the last move: the switch to the communication panel.
    click(over("BMPSUBWECHSEL"));
    EXPECT_FALSE(p.isVisible());
    EXPECT_TRUE(page().subKommunikation()->isVisible());
}

// The address page with the panel, the mouse over the mail icon, as build/screenshots/ keeps it:
// the archived protocol shown, the mail arrow and the customer's address beside the strip.
TEST_F(SupplementPanelTest, ThePanelWithTheProtocolAndTheMailUnderTheMouse) {
    build(8);
    archive("200008", "Meier", rt::makeDate(2026, 2, 3), "V101");
    GETSETGLOBAL("GESELLADRESSNR", "200008");
    DTAADRESS& w = openWindow();
    move(over("VERWMAIL2"));
    QApplication::processEvents();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(text("TXTPRTVOM"), "03.02.2026");
    EXPECT_EQ(text("TXTPRTVON"), "V101");
    EXPECT_TRUE(shown("VERWPF1E"));
    EXPECT_EQ(rt::trim(text("TXTKOMMUNIKATION")),
              rt::trim(window_->DB()->fieldGet("TELEFOND").asString()));
    EXPECT_FALSE(rt::trim(text("TXTKOMMUNIKATION")).empty());
    QWidget* frame = w.FORMFRAME();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(testsupport::screenshot(frame, "address_page_supplement_panel"));
}

}  // namespace
