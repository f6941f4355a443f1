// The comparison buttons of the address page: six lines show the main window's notice, the
// motor button nothing; the notice's own picture buttons do nothing, "Schließen" ends it.

#include "main/customers/subvergleich.h"

#include "main/customers/dtaadress.h"
#include "main/customers/tabadress1.h"
#include "main/shell/serviceregistry.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "tests/main/customers/customertest.h"

namespace {

// The main window as far as the comparison buttons reach it.
class ComparisonOwner : public gui::Window {
public:
    static const gui::CommandTable& classCommands() {
        static const gui::CommandTable table = gui::CommandTable::of<ComparisonOwner>(
            "COMPARISONOWNER", &gui::Window::classCommands(),
            {{"DATEIVERGLEICH", &ComparisonOwner::DATEIVERGLEICH}});
        return table;
    }
    const gui::CommandTable& commands() const override { return classCommands(); }
    void DATEIVERGLEICH() { shell::runDialog("DLGMELDUNG", nullptr); }
};

class ComparisonPanelTest : public custtest::CustomerTest {};

TEST_F(ComparisonPanelTest, SixLinesShowTheNoticeAndTheMotorButtonNothing) {
    build(4);
    ComparisonOwner owner;
    window_ = new DTAADRESS(&owner, rt::Value(1));
    window_->show();
    SUBVERGLEICH& panel = *page().subVergleich();

    gui::test::ModalScript script;
    const char* lines[] = {"PSHSPKV", "PSHSPRS", "PSHSPHAUSR", "PSHSPHAFT", "PSHSPLV", "PSHSPBU"};
    for (const char* line : lines) {
        script.expectDialog("DLGMELDUNG", [](gui::DialogWindow& d) {
            EXPECT_EQ(d.control("TXTMELDUNG")->text().substr(0, 32),
                      "Die QUENDOR-Vergleiche sind wie ");
            d.control<gui::PushButton>("PSHSPKV")->click();  // shows only what exists
            EXPECT_FALSE(d.isEnded());
            d.control<gui::PushButton>("PSHOK")->click();
        });
        panel.control<gui::PushButton>(line)->click();
    }
    panel.control<gui::PushButton>("PSHSPKFZ")->click();  // no box expected: none may come
    ASSERT_EQ(script.shown().size(), 6u);
    EXPECT_EQ(script.shown()[0].title, "Achtung Hinweis");
}

}  // namespace
