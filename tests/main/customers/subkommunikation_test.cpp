// The communication panel on the address page: icons lit by the record, typed numbers saved,
// the links computed from the icons (the fax icon none), and the switch back.

#include "main/customers/subkommunikation.h"

#include "main/customers/subadresse2.h"
#include "main/customers/dtaadress.h"
#include "main/customers/tabadress1.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "tests/main/customers/customertest.h"

namespace {

using custtest::CustomerTest;

class CommunicationPanelTest : public CustomerTest {
protected:
    SUBKOMMUNIKATION& panel() {
        page().PSHSUBKOMMUNIKATIONAN();
        return *page().subKommunikation();
    }
};

TEST_F(CommunicationPanelTest, IconsFollowTheRecordAndTypedNumbersAreSaved) {
    build(8);
    GETSETGLOBAL("GESELLADRESSNR", "200007");  // row 6: every optional field empty
    openWindow();
    SUBKOMMUNIKATION& p = panel();
    EXPECT_TRUE(p.isVisible());
    EXPECT_FALSE(page().subAdresse2()->isVisible());
    EXPECT_TRUE(p.control("VERWTEL1A")->isVisible());
    EXPECT_FALSE(p.control("VERWTEL2A")->isVisible());

    window_->runCommand("SKIPNEXT");  // row 7: full
    EXPECT_FALSE(p.control("VERWTEL1A")->isVisible());
    EXPECT_TRUE(p.control("VERWMAIL2")->isVisible());
    EXPECT_EQ(p.control("TELEFOND")->text().substr(0, 7), "kunde7@");

    window_->DB()->fieldPut("TELEFONC", rt::Value("0911 4711"));
    p.REFRESH();
    EXPECT_TRUE(p.control("VERWTEL2C")->isVisible());
    p.SPEICHERN();
    EXPECT_EQ(field("200008", "TELEFONC"), "0911 4711");
}

TEST_F(CommunicationPanelTest, LinksCoverTheirIconsButNotTheFaxAndSwitchBack) {
    build(4);
    openWindow();
    SUBKOMMUNIKATION& p = panel();
    const auto links = p.hoverLinks();
    ASSERT_EQ(links.size(), 6u);  // switch picture, three telephones, e-mail, internet
    const gui::Rect fax = p.control("VERWFAX1")->geometry();
    for (const auto& link : links) EXPECT_FALSE(link.rect.contains(fax.origin())) << link.action;
    EXPECT_STREQ(links[0].action, "PSHSUBADRESSE2AN");

    gui::MouseEvent event;
    event.position = {links[0].rect.x + 1, links[0].rect.y + 1};
    p.MOUSEMOVE(event);
    event.button = gui::MouseButton::Left;
    p.MOUSEBUTTONDOWN(event);
    EXPECT_FALSE(p.isVisible());
    EXPECT_TRUE(page().subAdresse2()->isVisible());
}

// Only spaces make a customer's field empty: a tab or a line break is a value and lights its
// icon (the broker's panel counts any blank as empty).
TEST_F(CommunicationPanelTest, OnlySpacesLeaveAnIconUnlit) {
    build(8);
    GETSETGLOBAL("GESELLADRESSNR", "200007");  // row 6: every optional field empty
    openWindow();
    SUBKOMMUNIKATION& p = panel();
    window_->DB()->fieldPut("TELEFONA", rt::Value("\t"));
    window_->DB()->fieldPut("TELEFONB", rt::Value("\r\n"));
    window_->DB()->fieldPut("TELEFONC", rt::Value("   "));
    p.REFRESH();
    EXPECT_TRUE(p.control("VERWTEL2A")->isVisible());
    EXPECT_TRUE(p.control("VERWTEL2B")->isVisible());
    EXPECT_FALSE(p.control("VERWTEL2C")->isVisible());
    EXPECT_TRUE(p.control("VERWTEL1C")->isVisible());
}

}  // namespace
