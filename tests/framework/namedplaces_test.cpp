// What a name from a file of the office leads to: inside the office's folders as the start holds
// them (a relative name never climbing out of its folder), or outside, used only where the clerk
// of this workstation confirmed it or says "Ja" now; a run without a window asks nothing and says
// why it left the place out. A place confirmed for documents is no program confirmed for starting
// (the programs themselves: namedprogram_test.cpp).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/confirmedplaces.h"
#include "framework/namedplaces.h"
#include "framework/namedprogram.h"
#include "platform/gui/modalscript.h"
#include "platform/os/desktop.h"
#include "platform/os/paths.h"
#include "platform/os/recordingdesktop.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;
using Where = fw::NamedPlace::Where;

class NamedPlacesTest : public ::testing::Test {
protected:
    NamedPlacesTest() {
        previous_ = os::setWindowsFolder(clerk_.string());
        fs::create_directories(office_.path() / "Texte/Kunden");
        fs::create_directories(outside_.path() / "Briefe");
        fs::create_directory_symlink(office_.path(), links_.path() / "buero");
    }
    ~NamedPlacesTest() override { os::setWindowsFolder(previous_); }

    fw::OfficeFolders office() const { return fw::officeFoldersWith(office_.string(), {}); }
    std::string in(const testsupport::ScratchFolder& folder, const std::string& name) const {
        return (folder.path() / name).string();
    }
    fw::PlaceToUse use(const std::string& stored, fw::NameUse use = fw::NameUse::Document,
                       bool mayAsk = true) const {
        fw::NameRequest request;
        request.stored = stored;
        request.use = use;
        request.source = "Das Dokumentenregister (DokVW.dbf)";
        request.mayAsk = mayAsk;
        return fw::placeToUse(office(), request);
    }

    testsupport::ScratchFolder clerk_{"sachbearbeiter"};
    testsupport::ScratchFolder office_{"buero"};
    testsupport::ScratchFolder outside_{"aussen"};
    testsupport::ScratchFolder links_{"verweise"};
    std::string previous_;
};

TEST_F(NamedPlacesTest, ANameLeadsInsideTheOfficeOrOutsideAndNeverClimbsOutOfItsFolder) {
    const std::string texts = in(office_, "Texte");
    const std::string elsewhere = in(outside_, "Briefe/geheim.rtf");
    struct Case {
        std::string stored;
        Where where;
        std::string path;
        std::string inTexts;
    };
    const Case cases[] = {
        {"  ", Where::None, "", ""},
        {"Kunden/K1.RTF  ", Where::Inside, texts + "/Kunden/K1.RTF", "Kunden/K1.RTF"},
        {"Kunden\\K1.RTF", Where::Inside, texts + "/Kunden/K1.RTF", "Kunden/K1.RTF"},
        {"Kunden/../Gesell/./G1.RTF", Where::Inside, texts + "/Gesell/G1.RTF", "Gesell/G1.RTF"},
        // Stored absolute below the office: the place in the office as the start holds it.
        {texts + "/Kunden/K1.RTF", Where::Inside, texts + "/Kunden/K1.RTF", "Kunden/K1.RTF"},
        // Another way there (a link elsewhere) is not the office's: what lies at its end is
        // not looked at before the clerk allows it.
        {in(links_, "buero/Texte/K2.RTF"), Where::Outside, in(links_, "buero/Texte/K2.RTF"), ""},
        {in(office_, "Scans/Police.pdf"), Where::Inside, in(office_, "Scans/Police.pdf"), ""},
        {in(office_, "Texte/../Scans/P.pdf"), Where::Inside, in(office_, "Scans/P.pdf"), ""},
        {elsewhere, Where::Outside, elsewhere, ""},
        // A ".." that leaves the folder it is read in, or the office, or moves about outside it.
        {"../Tarvik.ini", Where::Refused, "", ""},
        {"Kunden/../../../" + elsewhere.substr(1), Where::Refused, "", ""},
        {in(office_, "Texte/../..") + elsewhere, Where::Refused, "", ""},
        {in(outside_, "x/../Briefe/geheim.rtf"), Where::Refused, "", ""},
        {"Kunden/K1\n.RTF", Where::Refused, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const fw::NamedPlace place = fw::placeNamed(c.stored, office());
        EXPECT_EQ(place.where, c.where);
        EXPECT_EQ(place.path, c.path);
        EXPECT_EQ(place.inTexts, c.inTexts);
        EXPECT_EQ(place.why.empty(), c.where != Where::Refused);
    }
    // The office held through a link: a name written with its folder as the system finds it is
    // that place of the office as held.
    const fw::OfficeFolders linked = fw::officeFoldersWith(in(links_, "buero"), {});
    const fw::NamedPlace real = fw::placeNamed(in(office_, "Texte/K2.RTF"), linked);
    EXPECT_EQ(real.where, Where::Inside);
    EXPECT_EQ(real.path, in(links_, "buero/Texte/K2.RTF"));
    EXPECT_EQ(real.inTexts, "K2.RTF");
}

TEST_F(NamedPlacesTest, OutsideTheOfficeOnlyWhatTheClerkConfirmsIsUsed) {
    const std::string elsewhere = in(outside_, "Briefe/geheim.rtf");
    // Inside: used without a word.
    {
        gui::test::ModalScript script;
        EXPECT_EQ(use("Kunden/K1.RTF").path, in(office_, "Texte/Kunden/K1.RTF"));
        EXPECT_TRUE(script.shown().empty());
    }
    // Without a window nothing is asked: left out, and said so with the full path.
    {
        gui::test::ModalScript script;
        const fw::PlaceToUse answer = use(elsewhere, fw::NameUse::Document, false);
        EXPECT_FALSE(answer.used());
        EXPECT_NE(answer.refusal.find(elsewhere), std::string::npos) << answer.refusal;
    }
    // "Nein" (the default) uses nothing, keeps nothing and says so; "Ja" uses it, and from then
    // on the place is this workstation's for documents, but not for starting programs.
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::No, elsewhere);
        const fw::PlaceToUse declined = use(elsewhere);
        EXPECT_FALSE(declined.used());
        EXPECT_NE(declined.refusal.find("weder gelesen noch geschrieben"), std::string::npos);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].onReturn, gui::BoxAnswer::No);
        EXPECT_NE(script.shown()[0].text.find("Das Dokumentenregister (DokVW.dbf)"),
                  std::string::npos);
        script.expectBox(gui::BoxAnswer::Yes, elsewhere);
        EXPECT_EQ(use(elsewhere).path, elsewhere);
        EXPECT_EQ(use(elsewhere, fw::NameUse::Document, false).path, elsewhere);
        EXPECT_TRUE(fw::ConfirmedPlaces(office().tableFolders()).contains(elsewhere));
    }
    // A refused name is never asked about.
    gui::test::ModalScript script;
    EXPECT_FALSE(use("../../" + elsewhere).used());
}

// A place confirmed for documents is no program confirmed for starting: asked for as a program,
// the program's question comes, and "Nein" starts nothing.
TEST_F(NamedPlacesTest, APlaceConfirmedAsADocumentIsAskedAboutAsAProgram) {
    const std::string elsewhere = in(outside_, "Briefe/tarif.sh");
    std::ofstream(elsewhere) << "#!/bin/sh\n";
    fs::permissions(elsewhere, fs::perms::owner_all);
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Yes, elsewhere);
    ASSERT_EQ(use(elsewhere).path, elsewhere);
    ASSERT_TRUE(fw::ConfirmedPlaces(office().tableFolders()).contains(elsewhere));

    os::RecordingDesktop desktop;
    const os::ScopedDesktop guard(desktop);
    script.expectBox(gui::BoxAnswer::No, "Programm, das gestartet werden soll");
    fw::ProgramRequest request;
    request.stored = elsewhere;
    request.source = "Die Datei Vergleich.ini";
    EXPECT_EQ(fw::startNamedProgram(office(), request).outcome, fw::ProgramStart::Outcome::Refused);
    EXPECT_EQ(script.shown().back().title, "Programm starten");
    EXPECT_TRUE(desktop.calls().empty());
}

}  // namespace
