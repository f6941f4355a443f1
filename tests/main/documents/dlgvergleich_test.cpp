// The comparison-program chooser: the programs Vergleich.ini names, in the fixed order, started
// as an argument vector with the customer's number once the file is found; and the address
// page's "Vergleich" button that opens it for the customer in front.

#include "main/documents/dlgvergleich.h"

#include <fstream>

#include "main/customers/dtaadress.h"
#include "main/customers/tabadress1.h"
#include "framework/tabstandard.h"
#include "platform/gui/listview.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/modalscript.h"
#include "platform/os/recordingdesktop.h"
#include "tests/main/documents/doctest.h"

namespace {

using documents::DLGVERGLEICH;

class VergleichTest : public doctest::DocTest {
protected:
    void writeIni(const std::string& body) { std::ofstream(file("Vergleich.ini")) << body; }
    // A program file that is there (it is never run: the desktop records the start).
    std::string program(const std::string& name) {
        std::filesystem::create_directories(folder_ + "Vgl");
        const std::string path = folder_ + "Vgl/" + name;
        std::ofstream(path) << "#!/bin/sh\n";
        return path;
    }
};

TEST_F(VergleichTest, ListsTheInstalledProgramsInTheirOrder) {
    writeIni(
        "[Vergleiche]\nVglSV=C:\\Vgl\\sach.exe\nVglBU=   \nVglKV=C:\\Vgl\\kv.exe\n"
        "VglLV=C:\\Vgl\\lv.exe\n[Andere]\nVglBU=x\n");
    DLGVERGLEICH dialog(nullptr, "200001", folders());
    ASSERT_EQ(dialog.programs().size(), 3u);
    EXPECT_EQ(dialog.programs()[0].key, "VglKV");
    EXPECT_EQ(dialog.programs()[1].key, "VglLV");
    EXPECT_EQ(dialog.programs()[2].key, "VglSV");
    auto* list = dialog.control<gui::ListView>("BBPROGRAMME");
    EXPECT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->columnCaption(0), "Vergleichsprogramm");
    EXPECT_EQ(list->rowText(2, 0), "Tarvik-Sach - Vergleich PHV, Hausrat, Rechtsschutz, Unfall");
    EXPECT_EQ(list->selectedRow(), 0);
}

TEST_F(VergleichTest, StartsTheChosenProgramWithTheCustomersNumber) {
    const std::string bu = program("bu check");
    writeIni("[Vergleiche]\nVglBU=" + bu + "\nVglKV=" + folder_ + "Vgl/fehlt.exe\n");
    os::RecordingDesktop desktop;
    os::ScopedDesktop guard(desktop);
    DLGVERGLEICH dialog(nullptr, " 200007 ", folders());
    auto* list = dialog.control<gui::ListView>("BBPROGRAMME");
    // The health program's file is missing: a message, nothing started, the dialog stays.
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "nicht gefunden");
    list->chooseRow(0);
    dialog.PSHOK();
    EXPECT_TRUE(desktop.calls().empty());
    EXPECT_FALSE(dialog.isEnded());
    // A double click starts the row's program, the name with its blank as one argument.
    list->doubleClickRow(1);
    ASSERT_EQ(desktop.calls().size(), 1u);
    const os::DesktopCall& call = desktop.calls()[0];
    EXPECT_EQ(call.kind, os::DesktopCall::Kind::StartProgram);
    EXPECT_EQ(call.target, bu);
    EXPECT_EQ(call.arguments, (std::vector<std::string>{"200007"}));
    EXPECT_EQ(call.workingFolder, folder_ + "Vgl/");
    EXPECT_TRUE(dialog.isEnded());
}

TEST_F(VergleichTest, NothingInstalledNothingStarted) {
    os::RecordingDesktop desktop;
    os::ScopedDesktop guard(desktop);
    DLGVERGLEICH dialog(nullptr, "200001", folders());
    EXPECT_TRUE(dialog.programs().empty());
    dialog.PSHOK();
    EXPECT_TRUE(dialog.isEnded());
    EXPECT_TRUE(desktop.calls().empty());
}

TEST_F(VergleichTest, TheAddressPageOpensItForTheCustomerInFront) {
    const std::string lv = program("lv");
    writeIni("[Vergleiche]\nVglLV=" + lv + "\n");
    os::RecordingDesktop desktop;
    os::ScopedDesktop guard(desktop);
    DTAADRESS& window = openCustomerWindow();
    window.DB()->goTo(3);
    const std::string number = customers_.at(2).number;
    auto* page = dynamic_cast<TABADRESS1*>(window.TABCONTROL().GETPAGESYM("TABADRESS1"));
    ASSERT_NE(page, nullptr);
    gui::test::ModalScript script;
    script.expectDialog("DLGVERGLEICH",
                        [](gui::DialogWindow& d) { d.control<gui::PushButton>("PSHOK")->click(); });
    page->control<gui::PushButton>("PSHVERGLEICH")->click();
    ASSERT_EQ(desktop.calls().size(), 1u);
    EXPECT_EQ(desktop.calls()[0].arguments, (std::vector<std::string>{number}));
}

}  // namespace
