// The printer choice dialog over a scratch win.ini and a fixed list of installed printers:
// the list and the default shown, making a printer the default by button and double-click,
// the prefix rule of the default's name, the driver set-up, and the end.

#include "framework/commission/dlgprinter.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/commission/fwwinregister.h"
#include "framework/inifile.h"
#include "framework/serviceregistry.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/listbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/os/paths.h"
#include "tests/framework/fwtest.h"
#include "tests/support/formcheck.h"

namespace {

// The Windows folder and the printer source are settings of the whole process. SetUp points both
// at scratch data and TearDown undoes this, otherwise later tests would read this fixture's
// printers.
class PrinterChoice : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_ / "windows");
        // The setter returns the folder it replaces, which is kept for TearDown. The new folder is
        // created first, so that win.ini can be written there.
        previousFolder_ = os::setWindowsFolder(folder_ / "windows");
        usePrinters({{"Laser", "HP LaserJet", "LPT1:"}, {"Tinte", "Epson", "USB001"}});
    }
    void TearDown() override {
        os::setWindowsFolder(previousFolder_);
        fwc::setPrinterSource({});
    }
    void usePrinters(std::vector<fwc::InstalledPrinter> printers) {
        // The list is captured by value, because the stored function is called long after this
        // parameter is gone.
        fwc::setPrinterSource([printers] { return printers; });
    }
    void setDevice(const std::string& value) {
        // The entry has the form name,driver,port, the order in which the dialog splits it and
        // writes it back.
        fw::WININIFILE().WRITESTRING("Windows", "Device", value);
    }
    std::string device() const { return fw::WININIFILE().GETSTRING("Windows", "Device"); }
    static gui::ListBox& list(fwc::DLGPRINTER& d) { return *d.control<gui::ListBox>("LSTPRINTER"); }
    static std::string shown(fwc::DLGPRINTER& d) { return d.control("TXTPRINTER")->text(); }

    testsupport::ScratchFolder folder_;
    std::string previousFolder_;
};

TEST_F(PrinterChoice, ListsThePrintersAndShowsTheDefault) {
    // The entry must be written before the dialog is constructed: the constructor already fills
    // the list and the default, so no show() is needed to check them.
    setDevice("Laser,HP LaserJet,LPT1:");
    fwc::DLGPRINTER dialog(nullptr);
    EXPECT_EQ(dialog.caption(), "Druckereinrichtung");
    EXPECT_TRUE(dialog.isModal());
    ASSERT_EQ(list(dialog).itemCount(), 2);
    EXPECT_EQ(list(dialog).itemText(0), "Laser an LPT1:");
    EXPECT_EQ(list(dialog).itemText(1), "Tinte an USB001");
    EXPECT_EQ(list(dialog).currentItem(), 0);
    EXPECT_EQ(shown(dialog), "Laser an LPT1:");
    EXPECT_EQ(dialog.PRINTER(), "Laser");
    EXPECT_EQ(dialog.DRIVER(), "HP LaserJet");
    EXPECT_EQ(dialog.DEVICE(), "LPT1:");
    EXPECT_EQ(dialog.control("PSHCANCEL")->text(), "&Abbrechen");
    for (const gui::test::Misfit& m : gui::test::misfits(dialog))
        ADD_FAILURE() << gui::test::describe("dlgPrinter_vo", m);
}

TEST_F(PrinterChoice, TheChosenPrinterBecomesTheDefault) {
    setDevice("Laser,HP LaserJet,LPT1:");
    gui::test::ModalScript script;
    // The script is set up before show(), since a modal show() returns only after the dialog has
    // ended. The steps run while it is open, and the closing click at their end lets the test go
    // on.
    script.expectDialog("DLGPRINTER", [](gui::DialogWindow& d) {
        d.control<gui::ListBox>("LSTPRINTER")->setCurrentItem(1);
        d.control<gui::PushButton>("PSHPRINTER")->click();
        EXPECT_EQ(d.control("TXTPRINTER")->text(), "Tinte an USB001");
        // The cancel button changes its caption once a new default is written, for closing does
        // not take that back: win.ini still names Tinte afterwards.
        EXPECT_EQ(d.control("PSHCANCEL")->text(), "&Schließen");
        d.control<gui::PushButton>("PSHCANCEL")->click();
    });
    fwc::DLGPRINTER dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(device(), "Tinte,Epson,USB001");
    EXPECT_EQ(dialog.PRINTER(), "Tinte");
    EXPECT_EQ(dialog.DRIVER(), "Epson");
    EXPECT_EQ(dialog.DEVICE(), "USB001");
}

TEST_F(PrinterChoice, ADoubleClickOnALineMakesItTheDefaultAtOnce) {
    setDevice("Laser,HP LaserJet,LPT1:");
    fwc::DLGPRINTER dialog(nullptr);
    list(dialog).doubleClickItem(1);
    EXPECT_EQ(device(), "Tinte,Epson,USB001");
    EXPECT_EQ(shown(dialog), "Tinte an USB001");
    // selectedPrinter counts from 1 while the list's items count from 0, so item 1 is printer 2.
    EXPECT_EQ(dialog.selectedPrinter(), 2);
}

TEST_F(PrinterChoice, TheDefaultsNameFindsTheFirstLineBeginningWithIt) {
    usePrinters({{"Laser 2", "HP", "LPT2:"}, {"Laser", "HP", "LPT1:"}});
    setDevice("Laser,HP,LPT1:");
    fwc::DLGPRINTER dialog(nullptr);
    EXPECT_EQ(list(dialog).currentItem(), 0);
    EXPECT_EQ(dialog.PRINTER(), "Laser 2");
    EXPECT_EQ(shown(dialog), "Laser an LPT1:");
}

TEST_F(PrinterChoice, WithoutADefaultTheFirstLineIsSelected) {
    struct Case {
        const char* device;  // nullptr: no entry
    };
    // The case without an entry has to run first, because the second one writes to the same
    // win.ini. The second entry lacks the port and counts as no default.
    for (const Case c : {Case{nullptr}, Case{"Laser,HP LaserJet"}}) {
        if (c.device != nullptr) setDevice(c.device);
        fwc::DLGPRINTER dialog(nullptr);
        EXPECT_EQ(shown(dialog), "(Kein)");
        EXPECT_EQ(list(dialog).currentItem(), 0);
        // PRINTER takes its name from the selected first line, even though the text shown says
        // there is no default.
        EXPECT_EQ(dialog.PRINTER(), "Laser");
    }
}

TEST_F(PrinterChoice, WithoutPrintersNothingIsWritten) {
    usePrinters({});
    // This default is not among the installed printers. Its text is still shown, as it is made
    // from the entry alone.
    setDevice("Weg,Treiber,LPT1:");
    fwc::DLGPRINTER dialog(nullptr);
    EXPECT_EQ(list(dialog).itemCount(), 0);
    EXPECT_EQ(shown(dialog), "Weg an LPT1:");
    EXPECT_EQ(dialog.PRINTER(), "");
    // With an empty list there is no current line, so both buttons do nothing: the entry keeps its
    // value and the cancel caption does not change.
    dialog.PSHPRINTER();
    dialog.PSHOPTIONS();  // no set-up expected
    EXPECT_EQ(device(), "Weg,Treiber,LPT1:");
    EXPECT_EQ(dialog.control("PSHCANCEL")->text(), "&Abbrechen");
}

TEST_F(PrinterChoice, OptionsOpenTheSetUpOfTheCurrentLine) {
    setDevice("Laser,HP LaserJet,LPT1:");
    fwc::DLGPRINTER dialog(nullptr);
    // Moving to another line does not make it the default; that takes the button or a
    // double-click.
    list(dialog).setCurrentItem(1);
    gui::test::ModalScript script;
    // Qt keeps the name of an installed printer only, so the scratch printer's name is not
    // checked here; the set-up itself must come.
    script.expectPrinterSetup(true);
    dialog.PSHOPTIONS();
    // The caption changes after the set-up as well, although the default printer is still the
    // same.
    EXPECT_EQ(dialog.control("PSHCANCEL")->text(), "&Schließen");
    EXPECT_EQ(dialog.PRINTER(), "Laser");  // the default stays
    EXPECT_EQ(device(), "Laser,HP LaserJet,LPT1:");
}

TEST_F(PrinterChoice, RegisteredByNameAndEndedByEscape) {
    // runDialog finds the class by its name, so the classes must be registered first. The registry
    // is shared by the whole process and is cleared at the end of the test.
    fwc::registerWinClasses();
    gui::test::ModalScript script;
    script.expectDialog("DLGPRINTER",
                        [](gui::DialogWindow& d) { fwtest::key(d.frameWidget(), Qt::Key_Escape); });
    // Escape gives the same result, 1, as the button, even when nothing was chosen.
    EXPECT_EQ(fw::runDialog("DLGPRINTER", nullptr), std::optional<int>(1));
    fw::clearServiceRegistry();
}

}  // namespace
