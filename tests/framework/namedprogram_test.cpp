// A program a file of the office names starts only as what the clerk of this workstation
// confirmed: its place and its content. A program changed since, a link put at its place, or a
// program exchanged while the question waits is asked about again; an outside place is asked
// about before anything looks at it; what starts is the file as read, never a path.

#include "framework/namedprogram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/confirmedplaces.h"
#include "platform/gui/modalscript.h"
#include "platform/os/desktop.h"
#include "platform/os/paths.h"
#include "platform/os/programstart.h"
#include "platform/os/recordingdesktop.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;
using Outcome = fw::ProgramStart::Outcome;

constexpr const char* kOriginal = "#!/bin/sh\necho original > gestartet\n";
constexpr const char* kChanged = "#!/bin/sh\necho geaendert > gestartet\n";

class NamedProgramTest : public ::testing::Test {
protected:
    NamedProgramTest() : guard_(desktop_) {
        previous_ = os::setWindowsFolder(clerk_.string());
        fs::create_directories(office_.path() / "Texte");
    }
    ~NamedProgramTest() override { os::setWindowsFolder(previous_); }

    fw::OfficeFolders office() const { return fw::officeFoldersWith(office_.string(), {}); }
    static std::string write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::trunc) << text;
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    fw::ProgramStart start(const std::string& stored) const {
        fw::ProgramRequest request;
        request.stored = stored;
        request.source = "Die Datei Vergleich.ini";
        request.arguments = {"200007"};
        return fw::startNamedProgram(office(), request);
    }
    // What the last start ran; "" when nothing was started since the last look.
    std::string started() {
        if (desktop_.calls().size() == seen_) return {};
        seen_ = desktop_.calls().size();
        return desktop_.calls().back().content;
    }
    std::string programmeTxt() const {
        std::ifstream in(fw::confirmedPlacesFile(fw::ConfirmedFor::Programs));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testsupport::ScratchFolder clerk_{"sachbearbeiter"};
    testsupport::ScratchFolder office_{"buero"};
    testsupport::ScratchFolder outside_{"aussen"};
    os::RecordingDesktop desktop_;
    os::ScopedDesktop guard_;
    std::size_t seen_ = 0;
    std::string previous_;
};

// A program in the office: asked about (every workstation can change it), "Nein" starts nothing,
// "Ja" starts what was read and keeps its place and content; unchanged, it starts without a word.
TEST_F(NamedProgramTest, AProgramStartsOnceConfirmedAndUnchangedWithoutAQuestion) {
    const std::string script = write(office_.file("Texte/vergleich.sh"), kOriginal);
    {
        gui::test::ModalScript boxes;
        boxes.expectBox(gui::BoxAnswer::No, "„" + script + "“ „200007“");
        const fw::ProgramStart declined = start("Texte/vergleich.sh");
        EXPECT_EQ(declined.outcome, Outcome::Refused);
        EXPECT_NE(declined.refusal.find("wurde nicht gestartet"), std::string::npos);
        EXPECT_EQ(started(), "");
        const gui::ShownModal& box = boxes.shown().at(0);
        EXPECT_EQ(box.title, "Programm starten");
        EXPECT_EQ(box.onReturn, gui::BoxAnswer::No);
        for (const char* words : {"Die Datei Vergleich.ini", "noch nicht zum Starten bestätigt",
                                  "jeder Arbeitsplatz des Büros kann es ändern"})
            EXPECT_NE(box.text.find(words), std::string::npos) << words << "\n" << box.text;

        boxes.expectBox(gui::BoxAnswer::Yes, script);
        EXPECT_EQ(start(script).outcome, Outcome::Started);
        EXPECT_EQ(started(), kOriginal);
    }
    EXPECT_NE(programmeTxt().find("\t" + script + "\t" + os::programDigest(kOriginal) + "\n"),
              std::string::npos)
        << programmeTxt();
    gui::test::ModalScript none;
    EXPECT_EQ(start("Texte/vergleich.sh").outcome, Outcome::Started);
    EXPECT_EQ(started(), kOriginal);
    // A copy of the same content put in its place is the same program.
    fs::remove(script);
    write(script, kOriginal);
    EXPECT_EQ(start(script).outcome, Outcome::Started);
    EXPECT_EQ(started(), kOriginal);
}

// Each way the program at a confirmed place changes: the box says so, "Nein" starts nothing,
// "Ja" starts what stands there now, and from then on that starts without a word.
TEST_F(NamedProgramTest, AProgramChangedSinceItWasConfirmedIsAskedAboutAgain) {
    const std::string script = office_.file("Texte/vergleich.sh");
    const std::string outsideScript = outside_.file("vergleich.sh");
    const std::string officeScript = office_.file("Texte/anderes.sh");
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::string linkedTo;
    };
    const Case cases[] = {
        {"rewritten", [&] { write(script, kChanged); }, ""},
        {"replaced by a link to the office's own",
         [&] {
             write(officeScript, kChanged);
             fs::remove(script);
             fs::create_symlink(officeScript, script);
         },
         officeScript},
        {"replaced by a link to elsewhere",
         [&] {
             write(outsideScript, kChanged);
             fs::remove(script);
             fs::create_symlink(outsideScript, script);
         },
         outsideScript},
        {"its folder replaced by a link",
         [&] {
             fs::create_directory(outside_.path() / "Texte");
             write(outside_.file("Texte/vergleich.sh"), kChanged);
             fs::rename(office_.path() / "Texte", office_.path() / "Texte.alt");
             fs::create_directory_symlink(outside_.path() / "Texte", office_.path() / "Texte");
         },
         outside_.file("Texte/vergleich.sh")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        fs::remove_all(office_.path() / "Texte");
        fs::remove_all(office_.path() / "Texte.alt");
        fs::remove_all(outside_.path() / "Texte");
        fs::create_directory(office_.path() / "Texte");
        write(script, kOriginal);
        {
            gui::test::ModalScript boxes;
            boxes.expectBox(gui::BoxAnswer::Yes, script);
            ASSERT_EQ(start(script).outcome, Outcome::Started);
            EXPECT_EQ(started(), kOriginal);
        }
        c.apply();
        gui::test::ModalScript boxes;
        boxes.expectBox(gui::BoxAnswer::No, "geändert, seit es an diesem Arbeitsplatz");
        EXPECT_EQ(start(script).outcome, Outcome::Refused);
        EXPECT_EQ(started(), "");
        if (!c.linkedTo.empty()) {
            EXPECT_NE(boxes.shown().back().text.find("symbolische Verknüpfung; gestartet würde „" +
                                                     c.linkedTo + "“"),
                      std::string::npos)
                << boxes.shown().back().text;
        }
        boxes.expectBox(gui::BoxAnswer::Yes, "geändert");
        EXPECT_EQ(start(script).outcome, Outcome::Started);
        EXPECT_EQ(started(), kChanged);
        EXPECT_EQ(desktop_.calls().back().target, c.linkedTo.empty() ? script : c.linkedTo);
        EXPECT_EQ(start(script).outcome, Outcome::Started);
        EXPECT_EQ(started(), kChanged);
    }
}

// Between the question and the start nothing exchanges the program: rewritten or replaced while
// the box waits, it is asked about again after "Ja", and "Nein" then starts nothing; "Ja" to the
// box about the new one starts that one.
TEST_F(NamedProgramTest, AProgramExchangedWhileTheQuestionWaitsIsAskedAboutAgain) {
    const std::string script = office_.file("Texte/vergleich.sh");
    const std::function<void()> exchanges[] = {
        [&] { write(script, kChanged); },
        [&] {
            write(office_.file("Texte/neu.sh"), kChanged);
            fs::rename(office_.path() / "Texte" / "neu.sh", script);
        },
    };
    constexpr const char* kThird = "#!/bin/sh\necho dritter > gestartet\n";
    for (const std::function<void()>& exchange : exchanges) {
        fs::remove(fw::confirmedPlacesFile(fw::ConfirmedFor::Programs));
        write(script, kOriginal);
        {
            gui::test::ModalScript boxes;
            boxes.expectBox(gui::BoxAnswer::Yes, "noch nicht zum Starten bestätigt", exchange)
                .expectBox(gui::BoxAnswer::No, "geändert, während die Frage danach offen war");
            EXPECT_EQ(start(script).outcome, Outcome::Refused);
            EXPECT_EQ(started(), "");
        }
        // Confirmed, then changed, and exchanged again while the box about the change waits.
        write(script, kOriginal);
        gui::test::ModalScript boxes;
        boxes.expectBox(gui::BoxAnswer::Yes, "noch nicht zum Starten bestätigt");
        EXPECT_EQ(start(script).outcome, Outcome::Started);
        EXPECT_EQ(started(), kOriginal);
        exchange();
        boxes.expectBox(gui::BoxAnswer::Yes, "geändert, seit", [&] { write(script, kThird); })
            .expectBox(gui::BoxAnswer::No, "geändert, während die Frage danach offen war");
        EXPECT_EQ(start(script).outcome, Outcome::Refused);
        EXPECT_EQ(started(), "");
        boxes.expectBox(gui::BoxAnswer::Yes, "geändert");
        EXPECT_EQ(start(script).outcome, Outcome::Started);
        EXPECT_EQ(started(), kThird);
    }
}

// Outside the office nothing is looked at before the clerk allows the place: the question comes
// first also where nothing stands, and only then "nicht gefunden". Once confirmed with its
// content, the place is looked at, and another content is asked about.
TEST_F(NamedProgramTest, AnOutsidePlaceIsAskedAboutBeforeAnythingLooksAtIt) {
    const std::string tarif = outside_.file("tarif.sh");
    gui::test::ModalScript boxes;
    boxes.expectBox(gui::BoxAnswer::No, tarif);
    EXPECT_EQ(start(tarif).outcome, Outcome::Refused);
    EXPECT_EQ(boxes.shown().back().text.find("Arbeitsplatz des Büros"), std::string::npos);
    boxes.expectBox(gui::BoxAnswer::Yes, tarif);
    EXPECT_EQ(start(tarif).outcome, Outcome::NotFound);
    // Nothing read, nothing kept.
    EXPECT_EQ(programmeTxt(), "");

    write(tarif, kOriginal);
    boxes.expectBox(gui::BoxAnswer::Yes, "noch nicht zum Starten bestätigt");
    EXPECT_EQ(start(tarif).outcome, Outcome::Started);
    EXPECT_EQ(started(), kOriginal);
    EXPECT_EQ(start(tarif).outcome, Outcome::Started);
    EXPECT_EQ(started(), kOriginal);
    fs::remove(tarif);
    EXPECT_EQ(start(tarif).outcome, Outcome::NotFound);
    write(tarif, kChanged);
    boxes.expectBox(gui::BoxAnswer::No, "geändert");
    EXPECT_EQ(start(tarif).outcome, Outcome::Refused);
    EXPECT_EQ(started(), "");
}

// A line an earlier version kept, the place alone, confirms nothing: asked about once, and the
// answer keeps the place with its content in its stead.
TEST_F(NamedProgramTest, AnEarlierConfirmationWithoutItsContentIsAskedAboutOnce) {
    const std::string tarif = write(outside_.file("tarif.sh"), kOriginal);
    const std::string officeAsFound = fs::weakly_canonical(office_.path()).string();
    std::ofstream(fw::confirmedPlacesFile(fw::ConfirmedFor::Programs))
        << officeAsFound << "\t" << tarif << "\n";
    fs::permissions(fw::confirmedPlacesFile(fw::ConfirmedFor::Programs),
                    fs::perms::owner_read | fs::perms::owner_write);
    gui::test::ModalScript boxes;
    boxes.expectBox(gui::BoxAnswer::Yes, "früher zum Starten bestätigt");
    EXPECT_EQ(start(tarif).outcome, Outcome::Started);
    EXPECT_EQ(programmeTxt(),
              officeAsFound + "\t" + tarif + "\t" + os::programDigest(kOriginal) + "\n");
    EXPECT_EQ(start(tarif).outcome, Outcome::Started);
    EXPECT_EQ(desktop_.calls().size(), 2u);
}

// What is never started, whatever the clerk would say: a second link on the way, a file that is
// no program this process may execute, a name that climbs out of the program folder.
TEST_F(NamedProgramTest, WhatCannotBeStartedIsRefusedWithoutAQuestion) {
    write(office_.file("Texte/ziel.sh"), kOriginal);
    fs::create_symlink(office_.file("Texte/ziel.sh"), office_.path() / "Texte" / "zwischen.sh");
    fs::create_symlink(office_.file("Texte/zwischen.sh"), office_.path() / "Texte" / "kette.sh");
    write(office_.file("Texte/lesbar.sh"), kOriginal);
    fs::permissions(office_.file("Texte/lesbar.sh"), fs::perms::owner_read);
    fs::create_directory(office_.path() / "Texte" / "ordner");
    // Scripts whose interpreter any workstation could exchange: one in the office's folders, one
    // named without its full path.
    write(office_.file("Texte/interp"), kOriginal);
    write(office_.file("Texte/buero.sh"), "#!" + office_.file("Texte/interp") + "\necho\n");
    write(office_.file("Texte/relativ.sh"), "#! interp -x\necho\n");
    struct Case {
        std::string stored;
        Outcome outcome;
        std::string words;
    };
    const Case cases[] = {
        {"Texte/kette.sh", Outcome::Refused, "mehr als eine symbolische Verknüpfung"},
        {"Texte/lesbar.sh", Outcome::Refused, "nicht ausführbar"},
        {"Texte/ordner", Outcome::Refused, "keine gewöhnliche Datei"},
        {"../vergleich.sh", Outcome::Refused, "führt mit „..“"},
        {"Texte/buero.sh", Outcome::Refused, "„" + office_.file("Texte/interp") + "“ ausgeführt"},
        {"Texte/relativ.sh", Outcome::Refused, "„interp“ ausgeführt"},
        {"Texte/fehlt.sh", Outcome::NotFound, ""},
        {"   ", Outcome::None, ""},
    };
    gui::test::ModalScript none;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const fw::ProgramStart answer = start(c.stored);
        EXPECT_EQ(answer.outcome, c.outcome);
        EXPECT_NE(answer.refusal.find(c.words), std::string::npos) << answer.refusal;
    }
    EXPECT_TRUE(desktop_.calls().empty());
}

}  // namespace
