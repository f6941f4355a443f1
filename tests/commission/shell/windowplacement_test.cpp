// Every window of the program opens inside the main window's window area, whatever is open
// already, with its buttons within reach; "Fenster › Untereinander" keeps them there. The whole
// program as it starts: every area registered, the real main window over a folder with the main
// program's tables and every commission table, logged in as the administrator.

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <fstream>
#include <string>
#include <vector>

#include "commission/shell/app.h"
#include "apps/dornet/programservices.h"
#include "commission/shell/shellmenus.h"
#include "commission/shell/tablesscrambler.h"
#include "commission/shell/winshell.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/control.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/menu.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "shelltest.h"
#include "tests/support/commissiondata.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

namespace {

// The commands of the main window that open a window of the program, in the order a user
// might open them one after another (the voucher list first, as in the reported case).
constexpr const char* kPlacementCommands[] = {
    "ABRECHNUNGGESELLPA",  "ABRECHNUNGGESELLAUS",   "STAMMAGENTURPROVISIONSSCHEMA",
    "STAMMGESELL",         "STAMMVERMITTLER",       "STAMMKONTO",
    "STAMMANWENDER",       "ABRECHNUNGGESELLPE",    "ABRECHNUNGVERMITTLER",
    "ABRECHNUNGGESELLSEL", "OPTIONENEINSTELLUNGEN",
};

class WindowPlacement : public shelltest::CommissionShellTest {
protected:
    void SetUp() override {
        CommissionShellTest::SetUp();
        const std::string program = folder().string() + "/";
        testdata::buildCustomerData(program, {});
        testdata::buildContractData(program, {});
        testdata::buildCommissionData(program);
        std::ofstream(programPath("Brimsel.Exe")) << "";
        shelltest::makeTable(programPath("SteuP.dbf"), {{"START", 1}}, {{"START", 'N', 1, 0}});
        dbf::DbServer users;
        ASSERT_TRUE(users.open(dataPath("ProvUser.dbf"), true));
        users.goTo(1);
        prov::scrambledFieldPut(users, "UserPW", "Start-1");
        users.close();
        // A broker with a commission agreement, without which the settlement does not open.
        dbf::DbServer brokers;
        ASSERT_TRUE(brokers.open(dataPath("ProvSV.dbf"), true));
        ASSERT_TRUE(brokers.setIndex(dataPath("ProvSV_1.ntx")));
        ASSERT_TRUE(brokers.append());
        brokers.fieldPut("Vermittler", rt::Value(std::string("V100")));
        brokers.fieldPut("Provision", rt::Value(true));
        brokers.commit();
        brokers.close();
        prov::registerProgramServices();
    }
    void TearDown() override {
        app_.reset();
        CommissionShellTest::TearDown();
    }

    // The program started and the administrator logged in through the login dialog.
    prov::WINSHELL& start() {
        gui::test::ModalScript script;
        script.expectDialog("DLGPASSWORT", [](gui::DialogWindow& d) {
            d.control("SLEUSERNAME")->setText("Admin");
            d.control("SLEPASSWORT")->setText("Start-1");
            d.control<gui::PushButton>("PSHOK")->click();
        });
        app_ = std::make_unique<prov::APP>(folder().string());
        prov::WINSHELL& main = app_->startUp();
        EXPECT_TRUE(main.loggedIn());
        return main;
    }

    // Each open window lies inside the window area, and (with buttons) each of its shown
    // buttons inside the window's client area, so that it can be clicked.
    static void expectEveryWindowInside(prov::WINSHELL& main, const std::string& when,
                                        bool buttons = true) {
        QApplication::processEvents();
        QWidget* area = main.mdiArea()->viewport();
        const QRect space = area->rect();
        for (gui::Window* w : main.mdiChildren()) {
            SCOPED_TRACE(when + ": " + w->className() + " \"" + w->caption() + "\"");
            if (!w->isVisible()) continue;
            const QRect frame = w->frameWidget()->geometry();
            EXPECT_TRUE(space.contains(frame))
                << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                << frame.height() << " in " << space.width() << "x" << space.height();
            QWidget* client = w->surface();
            for (gui::Control* c : w->controls()) {
                auto* button = dynamic_cast<gui::PushButton*>(c);
                if (!buttons || button == nullptr || !c->widget()->isVisibleTo(client)) continue;
                const QRect at(c->widget()->mapTo(client, QPoint(0, 0)), c->widget()->size());
                const QRect inArea(c->widget()->mapTo(area, QPoint(0, 0)), c->widget()->size());
                EXPECT_TRUE(client->rect().contains(at) && space.contains(inArea))
                    << c->name() << " at " << at.x() << "," << at.y() << " in " << client->width()
                    << "x" << client->height();
            }
        }
    }

    std::unique_ptr<prov::APP> app_;
};

TEST_F(WindowPlacement, EveryWindowOpensInsideTheMainWindowWhateverIsOpen) {
    prov::WINSHELL& main = start();
    main.setSize({800, 600});
    QApplication::processEvents();
    for (const char* command : kPlacementCommands) {
        const std::size_t before = main.mdiChildren().size();
        main.runCommand(command);
        EXPECT_GT(main.mdiChildren().size(), before) << command;
        expectEveryWindowInside(main, command);
    }
}

// "Fenster › Untereinander" and "Nebeneinander" arrange the open windows inside the window
// area, which keeps its size: the windows of fixed size as well as the others.
TEST_F(WindowPlacement, ArrangingKeepsEveryWindowInside) {
    prov::WINSHELL& main = start();
    main.setSize({800, 600});
    for (const char* command : {"ABRECHNUNGGESELLPA", "STAMMGESELL", "STAMMAGENTURPROVISIONSSCHEMA",
                                "ABRECHNUNGGESELLAUS"})
        main.runCommand(command);
    QApplication::processEvents();
    const QSize area = main.mdiArea()->viewport()->size();
    struct Arrangement {
        int item;
        const char* name;
    };
    for (const Arrangement& arrange :
         {Arrangement{prov::mendata::FENSTERUNTEREINANDER, "Untereinander"},
          Arrangement{prov::mendata::FENSTERNEBENEINANDER, "Nebeneinander"}}) {
        ASSERT_TRUE(main.menu()->choose(arrange.item));
        QApplication::processEvents();
        EXPECT_EQ(main.mdiArea()->viewport()->size(), area) << arrange.name;
        expectEveryWindowInside(main, arrange.name, false);
    }
}

}  // namespace
