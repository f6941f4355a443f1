// The broker page's communication panel on the real broker window: its icons follow the record
// by the broker's rule (a field of blanks of any kind is empty), what the user types is saved,
// and its corner picture switches back to the details panel.

#include "main/brokers/subkommunikationv.h"

#include "main/brokers/dtavermittler.h"
#include "main/brokers/subvermittler.h"
#include "main/brokers/tabvermittler1.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"
#include "tests/main/brokers/brokertest.h"

namespace {

using brokertest::BrokerTest;

class BrokerCommunicationTest : public BrokerTest {
protected:
    SUBKOMMUNIKATIONV& openPanel() {
        ZUGANGSSTATUS = "Master";
        GETSETGLOBAL("VERMITTLERADRESSE", "V101");
        openWindow(rt::Value(1));
        page().PSHSUBKOMMUNIKATIONVAN();
        return *page().subKommunikation();
    }
};

TEST_F(BrokerCommunicationTest, IconsLightForFieldsThatHoldMoreThanBlanks) {
    setBroker("V101", {{"TELEFONA", rt::Value("089 1")},
                       {"TELEFONB", rt::Value("\t")},
                       {"TELEFONC", rt::Value("")},
                       {"TELEFOND", rt::Value("\r\n")},
                       {"FAX", rt::Value("089 2")},
                       {"VERMEMAIL1", rt::Value("")},
                       {"VERMURL", rt::Value("www.vogt.de")}});
    SUBKOMMUNIKATIONV& comm = openPanel();
    ASSERT_TRUE(comm.isVisible());
    const struct {
        const char* plain;
        const char* lit;
        bool lights;
    } cases[] = {{"VERWTEL1A", "VERWTEL2A", true},  {"VERWTEL1B", "VERWTEL2B", false},
                 {"VERWTEL1C", "VERWTEL2C", false}, {"VERWTEL1D", "VERWTEL2D", false},
                 {"VERWFAX1", "VERWFAX2", true},    {"VERWMAIL1", "VERWMAIL2", false},
                 {"VERWINT1", "VERWINT2", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(comm.control(c.lit)->isVisible(), c.lights) << c.lit;
        EXPECT_NE(comm.control(c.plain)->isVisible(), c.lights) << c.plain;
    }

    // What the user types is written by the page's save and lights its icon on the next show.
    gui::Control* edit = comm.control("TELEFONC");
    edit->setText("0911 4711");
    edit->setValueChanged(true);
    comm.SPEICHERN();
    EXPECT_EQ(rt::trim(broker("V101", "TELEFONC").asString()), "0911 4711");
    EXPECT_FALSE(comm.control("VERWTEL2C")->isVisible());
    comm.REFRESH();
    EXPECT_TRUE(comm.control("VERWTEL2C")->isVisible());
}

TEST_F(BrokerCommunicationTest, TheCornerPictureSwitchesBackToTheDetails) {
    SUBKOMMUNIKATIONV& comm = openPanel();
    SUBVERMITTLER& details = *page().subVermittler();
    ASSERT_FALSE(details.isVisible());
    const auto links = comm.hoverLinks();
    ASSERT_FALSE(links.empty());
    EXPECT_STREQ(links[0].action, "PSHSUBVERMITTLERAN");

    gui::MouseEvent at{.position = comm.control("BMPSUBWECHSEL")->geometry().origin()};
    at.position.x += 2;
    at.position.y += 2;
    comm.MOUSEMOVE(at);
    at.button = gui::MouseButton::Right;
    comm.MOUSEBUTTONDOWN(at);  // only the left button acts
    EXPECT_TRUE(comm.isVisible());
    at.button = gui::MouseButton::Left;
    comm.MOUSEBUTTONDOWN(at);
    EXPECT_FALSE(comm.isVisible());
    EXPECT_TRUE(details.isVisible());
}

}  // namespace
