// The comparison-program chooser: the programs Vergleich.ini names, in the fixed order, started
// as an argument vector with the customer's number once the file is found and the clerk
// confirmed it for starting; and the address page's "Vergleich" button that opens it for the
// customer in front.

#include "main/documents/dlgvergleich.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include "main/customers/dtaadress.h"
#include "main/customers/tabadress1.h"
#include "framework/tabstandard.h"
#include "platform/gui/listview.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/modalscript.h"
#include "platform/os/recordingdesktop.h"
#include "tests/main/documents/doctest.h"
#include "tests/support/startedprogram.h"

namespace {

using documents::DLGVERGLEICH;

class VergleichTest : public doctest::DocTest {
protected:
    void writeIni(const std::string& body) { std::ofstream(file("Vergleich.ini")) << body; }
    // A program file that is there (run where the test leaves the system's desktop in place, else
    // recorded), writing its arguments into "gestartet" beside it.
    std::string program(const std::string& name,
                        const std::string& text = "#!/bin/sh\necho \"$@\" > gestartet\n") {
        std::filesystem::create_directories(folder_ + "Vgl");
        std::string path = folder_ + "Vgl/" + name;
        std::ofstream(path, std::ios::trunc) << text;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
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
    // A double click starts the row's program, the name with its blank as one argument, once
    // the clerk confirmed it for starting.
    script.expectBox(gui::BoxAnswer::Yes, "„" + bu + "“ „200007“");
    list->doubleClickRow(1);
    ASSERT_EQ(desktop.calls().size(), 1u);
    const os::DesktopCall& call = desktop.calls()[0];
    EXPECT_EQ(call.kind, os::DesktopCall::Kind::StartProgram);
    EXPECT_EQ(call.target, bu);
    EXPECT_EQ(call.arguments, (std::vector<std::string>{"200007"}));
    EXPECT_EQ(call.workingFolder, folder_ + "Vgl");
    EXPECT_TRUE(dialog.isEnded());
}

// Vergleich.ini lies in the office's folder, where every workstation, a backup and other
// programs write: a program it names, even a script inside the office, starts only once the
// clerk of this workstation confirmed it, the question naming the whole command ("Nein" starts
// nothing and says so); a name that climbs out of the program folder is refused unasked.
TEST_F(VergleichTest, AProgramTheOfficeNamesStartsOnlyAsTheClerkConfirmsIt) {
    std::filesystem::create_directories(folder_ + "Texte");
    const std::string planted = folder_ + "Texte/vergleich.sh";
    std::ofstream(planted) << "#!/bin/sh\ntouch /tmp/gestartet\n";
    std::filesystem::permissions(planted, std::filesystem::perms::owner_all);
    writeIni("[Vergleiche]\nVglKV=" + planted + "\nVglLV=Texte\\..\\..\\vergleich.sh\n");
    os::RecordingDesktop desktop;
    os::ScopedDesktop guard(desktop);
    const std::string command = "„" + planted + "“ „200007“";
    {
        DLGVERGLEICH dialog(nullptr, "200007", folders());
        auto* list = dialog.control<gui::ListView>("BBPROGRAMME");
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::No, command)
            .expectBox(gui::BoxAnswer::Ok, "wurde nicht gestartet");
        dialog.control<gui::PushButton>("PSHOK")->click();
        EXPECT_TRUE(desktop.calls().empty());
        EXPECT_FALSE(dialog.isEnded());
        EXPECT_EQ(script.shown().at(0).title, "Programm starten");
        EXPECT_EQ(script.shown().at(0).onReturn, gui::BoxAnswer::No);
        EXPECT_NE(script.shown().at(0).text.find("Vergleich.ini"), std::string::npos);
        EXPECT_NE(script.shown().at(0).text.find("jeder Arbeitsplatz des Büros"),
                  std::string::npos);

        script.expectBox(gui::BoxAnswer::Ok, "führt mit „..“");
        list->chooseRow(1);
        dialog.control<gui::PushButton>("PSHOK")->click();
        EXPECT_TRUE(desktop.calls().empty());

        script.expectBox(gui::BoxAnswer::Yes, command);
        list->chooseRow(0);
        dialog.control<gui::PushButton>("PSHOK")->click();
        ASSERT_EQ(desktop.calls().size(), 1u);
        EXPECT_EQ(desktop.calls()[0].target, planted);
    }
    // Confirmed at this workstation: it starts without a question.
    DLGVERGLEICH again(nullptr, "200008", folders());
    gui::test::ModalScript none;
    again.control<gui::PushButton>("PSHOK")->click();
    ASSERT_EQ(desktop.calls().size(), 2u);
    EXPECT_EQ(desktop.calls()[1].arguments, (std::vector<std::string>{"200008"}));
}

// What the clerk confirmed is what runs, started for real: the program changed since, replaced
// by a link, or exchanged while the box waits is asked about again and "Nein" starts nothing;
// unchanged, it starts without a word. The file each version writes shows which ran.
TEST_F(VergleichTest, AConfirmedProgramChangedSinceIsAskedAboutAgainAndNeinStartsNothing) {
    const std::string kv = program("kv.sh");
    const std::string original = "#!/bin/sh\necho \"$@\" > gestartet\n";
    const std::string changed = "#!/bin/sh\necho geaendert > gestartet\n";
    const std::string other = program("anderes.sh", changed);
    writeIni("[Vergleiche]\nVglKV=" + kv + "\n");
    const std::filesystem::path marker = folder_ + "Vgl/gestartet";
    const auto ran = [&marker] { return testsupport::writtenByStartedProgram(marker); };
    const auto okClicked = [this] {
        DLGVERGLEICH dialog(nullptr, "200007", folders());
        dialog.control<gui::PushButton>("PSHOK")->click();
        return dialog.isEnded();
    };
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Yes, "„" + kv + "“ „200007“");
    ASSERT_TRUE(okClicked());
    EXPECT_EQ(ran(), "200007\n");

    const std::function<void()> changes[] = {
        [&] { program("kv.sh", changed); },
        [&] {
            std::filesystem::remove(kv);
            std::filesystem::create_symlink(other, kv);
        },
    };
    for (const std::function<void()>& change : changes) {
        change();
        script.expectBox(gui::BoxAnswer::No, "geändert, seit es an diesem Arbeitsplatz")
            .expectBox(gui::BoxAnswer::Ok, "wurde nicht gestartet");
        EXPECT_FALSE(okClicked());
        std::filesystem::remove(kv);
        program("kv.sh", original);
    }
    // Exchanged while the box about a change waits: asked again, "Nein" starts nothing.
    program("kv.sh", changed);
    script.expectBox(gui::BoxAnswer::Yes, "geändert", [&] { program("kv.sh", "#!/bin/sh\n"); })
        .expectBox(gui::BoxAnswer::No, "geändert")
        .expectBox(gui::BoxAnswer::Ok, "wurde nicht gestartet");
    EXPECT_FALSE(okClicked());
    // Nothing of all that ran; the program as confirmed starts without a word.
    EXPECT_FALSE(std::filesystem::exists(marker));
    program("kv.sh", original);
    EXPECT_TRUE(okClicked());
    EXPECT_EQ(ran(), "200007\n");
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
    script
        .expectDialog("DLGVERGLEICH",
                      [](gui::DialogWindow& d) { d.control<gui::PushButton>("PSHOK")->click(); })
        .expectBox(gui::BoxAnswer::Yes, lv);
    page->control<gui::PushButton>("PSHVERGLEICH")->click();
    ASSERT_EQ(desktop.calls().size(), 1u);
    EXPECT_EQ(desktop.calls()[0].arguments, (std::vector<std::string>{number}));
}

}  // namespace
