// The start page: link highlight and description under the pointer, a click runs the link's
// command of the main window, unavailable links run nothing, "Be&enden" ends the program.

#include "commission/shell/dtastart.h"

#include <QWidget>

#include <algorithm>

#include "commission/shell/winshell.h"
#include "platform/gui/childfit.h"
#include "platform/gui/control.h"
#include "platform/gui/modalscript.h"
#include "shelltest.h"
#include "tests/support/placement.h"

namespace {

class StartPageTest : public shelltest::CommissionShellTest {
protected:
    void SetUp() override {
        CommissionShellTest::SetUp();
        main_ = std::make_unique<prov::WINSHELL>();
        main_->show();
    }
    void TearDown() override {
        main_.reset();
        CommissionShellTest::TearDown();
    }
    prov::DTASTART& open() {
        main_->SYSTEMSTART();
        return *dynamic_cast<prov::DTASTART*>(main_->FINDCHILDCLASS("DTASTART"));
    }
    static gui::MouseEvent at(int x, int y, gui::MouseButton button = gui::MouseButton::None) {
        gui::MouseEvent event;
        event.position = {x, y};
        event.button = button;
        return event;
    }
    std::unique_ptr<prov::WINSHELL> main_;
};

TEST_F(StartPageTest, PointerOverALinkHighlightsAndExplainsIt) {
    shelltest::registerStandInWindow("DTASTAMMANWENDER");
    shelltest::registerStandInWindow("DTASTAMMKONTO");
    main_->updateCommandItems();
    prov::DTASTART& page = open();
    ASSERT_EQ(page.links().size(), 9u);
    ASSERT_EQ(page.descriptions().size(), 9u);
    const prov::DTASTART::Link first = page.links()[0];
    const prov::DTASTART::Link second = page.links()[1];
    gui::Control* panel = page.control("MLEBESCHREIBUNG");

    // The last column and row of a label still count.
    page.MOUSEMOVE(at(first.right, first.upper));
    EXPECT_EQ(page.hovered(), 1);
    EXPECT_EQ(first.label->textColor(), (gui::Color{255, 0, 0}));
    EXPECT_EQ(panel->text().substr(0, 21), "Stammdaten > Anwender");
    // Straight on to the next link: the first turns black again.
    page.MOUSEMOVE(at(second.left, second.lower));
    EXPECT_EQ(page.hovered(), 2);
    EXPECT_EQ(first.label->textColor(), (gui::Color{0, 0, 0}));
    EXPECT_EQ(second.label->textColor(), (gui::Color{255, 0, 0}));
    // Beside the links: nothing lit, the panel empty.
    page.MOUSEMOVE(at(first.right + 1, first.lower));
    EXPECT_EQ(page.hovered(), 0);
    EXPECT_EQ(panel->text(), "");
}

TEST_F(StartPageTest, ALeftClickRunsTheCommandOfTheLastPointerPosition) {
    std::vector<gui::Window*> made;
    shelltest::registerStandInWindow("DTASTAMMKONTO", &made);
    prov::DTASTART& page = open();
    const prov::DTASTART::Link konto = page.links()[1];
    // No move yet: no link is hit.
    page.MOUSEBUTTONDOWN(at(konto.left, konto.lower, gui::MouseButton::Left));
    EXPECT_TRUE(made.empty());
    page.MOUSEMOVE(at(konto.left + 1, konto.lower + 1));
    // The press counts where the pointer last moved, not where the press says.
    page.MOUSEBUTTONDOWN(at(0, 0, gui::MouseButton::Right));
    EXPECT_TRUE(made.empty());
    page.MOUSEBUTTONDOWN(at(0, 0, gui::MouseButton::Left));
    EXPECT_EQ(made.size(), 1u);
    // A link whose window is not there stays grey and runs nothing.
    const prov::DTASTART::Link schema = page.links()[5];
    EXPECT_EQ(schema.label->textColor(), (gui::Color{128, 128, 128}));
    page.MOUSEMOVE(at(schema.left, schema.lower));
    EXPECT_EQ(page.hovered(), 0);
}

// In a main window too small for it the page fills the main window's area and its form scrolls;
// once the main window has room, the page shows whole, keeps its size and stays centred
// however the main window grows; made small again, the main window holds it again.
TEST_F(StartPageTest, StaysCentredWhenTheMainWindowGrows) {
    main_->setSize({500, 400});
    processEvents();
    prov::DTASTART& page = open();
    processEvents();
    testsupport::expectInsideItsArea(page);
    EXPECT_TRUE(gui::formScrolls(page));

    main_->setSize({1200, 1000});
    processEvents();
    const QWidget* end = page.control("PSHOK")->widget();
    EXPECT_EQ(end->visibleRegion().boundingRect(), end->rect()) << "the whole page in sight";
    const gui::Size size = page.size();
    main_->setSize({main_->size().width + 200, main_->size().height + 100});
    processEvents();
    EXPECT_EQ(page.size(), size);
    const gui::Size area = page.areaSize();
    EXPECT_EQ(page.origin().x, std::max(0, (area.width - size.width) / 2));
    EXPECT_EQ(page.origin().y, std::max(0, (area.height - size.height) / 2));

    main_->setSize({500, 400});
    processEvents();
    testsupport::expectInsideItsArea(page);
}

TEST_F(StartPageTest, EndButtonEndsTheProgram) {
    prov::DTASTART& page = open();
    page.runCommand("PSHOK");
    EXPECT_TRUE(main_->isDestroyed());
}

}  // namespace
