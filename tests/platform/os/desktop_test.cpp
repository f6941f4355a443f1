// Addresses encoded for the desktop, and what the recording and system desktops do with requests.
#include "platform/os/desktop.h"

#include "platform/os/recordingdesktop.h"
#include "tests/platform/os/scratchfolder.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Kind = os::DesktopCall::Kind;

TEST(DesktopAddresses, MailtoIsPercentEncoded) {
    struct Case {
        const char* address;
        const char* url;
    } cases[] = {
        {"anna@firma.de", "mailto:anna@firma.de"},
        {"jürgen.müller@firma.de", "mailto:j%C3%BCrgen.m%C3%BCller@firma.de"},
        {"Anna Beck <anna@firma.de>", "mailto:Anna%20Beck%20%3Canna@firma.de%3E"},
        {"a&b?c#d%e@x.de", "mailto:a%26b%3Fc%23d%25e@x.de"},
        {"a@x.de,b@y.de", "mailto:a@x.de,b@y.de"},
    };
    for (const Case& c : cases) EXPECT_EQ(os::mailUrl(c.address), c.url) << c.address;
}

TEST(DesktopAddresses, TelKeepsWhatIsDialled) {
    struct Case {
        const char* number;
        const char* url;
    } cases[] = {
        {"0711 / 12 34-56  ", "tel:0711123456"},
        {"+49 (0)711 123456", "tel:+49711123456"},
        {"(0711) 123", "tel:0711123"},
        {"*31#", "tel:*31%23"},
        {"  ", ""},
        {"keine", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(os::telUrl(c.number), c.url) << c.number;
}

TEST(DesktopAddresses, WebAddressesGetASchemeAndAreEncoded) {
    EXPECT_EQ(os::webUrl("www.firma.de  "), "http://www.firma.de");
    EXPECT_EQ(os::webUrl("https://www.firma.de/a b?x=ä"), "https://www.firma.de/a%20b?x=%C3%A4");
    EXPECT_EQ(os::webUrl("müller.de"), "http://xn--mller-kva.de");
    EXPECT_EQ(os::webUrl("   "), "");
    // Only web pages: a stored address naming a file, a script or another scheme opens nothing.
    for (const char* other : {"file:///etc/passwd", "/etc/passwd", "javascript:alert(1)",
                              "ftp://server/datei", "smb://server/freigabe"})
        EXPECT_EQ(os::webUrl(other), "") << other;
}

TEST(RecordingDesktop, RecordsWhatWouldHaveBeenOpened) {
    testsupport::ScratchFolder dir;
    os::testing::writeBytes(dir / "Brief.RTF", "x");
    os::RecordingDesktop fake;
    os::ScopedDesktop guard(fake);

    EXPECT_TRUE(os::sendMail("jürgen müller@firma.de"));
    EXPECT_TRUE(os::dial("0711 123456"));
    EXPECT_FALSE(os::dial("   ")) << "nothing to dial, nothing asked";
    EXPECT_TRUE(os::openWebAddress("www.firma.de"));
    EXPECT_TRUE(os::openDocument(dir / "brief.rtf"));
    EXPECT_TRUE(os::startProgram(dir / "Moravel", {"a b", "c;d", "$HOME"}, dir.string()));

    const std::vector<os::DesktopCall>& calls = fake.calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].kind, Kind::OpenUrl);
    EXPECT_EQ(calls[0].target, "mailto:j%C3%BCrgen%20m%C3%BCller@firma.de");
    EXPECT_EQ(calls[1].target, "tel:0711123456");
    EXPECT_EQ(calls[2].target, "http://www.firma.de");
    EXPECT_EQ(calls[3].kind, Kind::OpenPath);
    EXPECT_EQ(calls[3].target, dir / "Brief.RTF");
    EXPECT_EQ(calls[4].kind, Kind::StartProgram);
    EXPECT_EQ(calls[4].target, dir / "Moravel");
    EXPECT_EQ(calls[4].arguments, (std::vector<std::string>{"a b", "c;d", "$HOME"}));
    EXPECT_EQ(calls[4].workingFolder, dir.string());

    fake.setAccepting(false);
    EXPECT_FALSE(os::openWebAddress("www.firma.de"));
}

TEST(RecordingDesktop, AnswersTheFolderDialogFromItsScript) {
    os::RecordingDesktop fake;
    os::ScopedDesktop guard(fake);
    fake.answerFolder("/daten/sicherung");
    fake.answerFolder(std::nullopt);
    os::FolderRequest request{"Sicherung", "Bitte wählen Sie einen Ordner", "/daten"};
    EXPECT_EQ(os::chooseFolder(request), "/daten/sicherung");
    EXPECT_EQ(os::chooseFolder(request), std::nullopt);
    EXPECT_EQ(os::chooseFolder(request), std::nullopt) << "script used up: cancel";
    ASSERT_EQ(fake.calls().size(), 3u);
    EXPECT_EQ(fake.calls()[0].kind, Kind::ChooseFolder);
    EXPECT_EQ(fake.calls()[0].request.instruction, "Bitte wählen Sie einen Ordner");
}

TEST(ScopedDesktop, PutsThePreviousDesktopBack) {
    os::RecordingDesktop outer;
    os::ScopedDesktop outerGuard(outer);
    {
        os::RecordingDesktop inner;
        os::ScopedDesktop innerGuard(inner);
        os::sendMail("a@b.de");
        EXPECT_EQ(inner.calls().size(), 1u);
    }
    os::sendMail("a@b.de");
    EXPECT_EQ(outer.calls().size(), 1u);
}

std::optional<std::string> scriptedChooser(const os::FolderRequest& request) {
    return request.startFolder + "/gewählt";
}

TEST(SystemDesktop, ChoosesFoldersThroughTheWindowLayersDialog) {
    EXPECT_EQ(os::chooseFolder({"", "", "/daten"}), std::nullopt) << "no dialog set";
    os::setFolderChooser(&scriptedChooser);
    EXPECT_EQ(os::chooseFolder({"", "", "/daten"}), "/daten/gewählt");
    os::setFolderChooser(nullptr);
}

TEST(SystemDesktop, StartsAProgramWithEachArgumentAsItIs) {
    // touch creates a file of exactly the name it is given: a shell would have split the name
    // at the blank and run the command after the semicolon.
    testsupport::ScratchFolder dir;
    std::string name = "a b; touch injected";
    ASSERT_TRUE(os::startProgram("/usr/bin/touch", {name}, dir.string()));
    for (int i = 0; i < 200 && !std::filesystem::exists(dir / name); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_EQ(os::testing::listing(dir.string()), name);
    EXPECT_FALSE(os::startProgram(dir / "fehlt", {}));
}

// The children of this process that have ended and were not waited for, by their names.
std::vector<std::string> zombieChildren() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        if (!std::getline(in, stat)) continue;
        // pid (name) state ppid ...: the name may hold blanks and brackets.
        const std::size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        long parent = 0;
        rest >> state >> parent;
        if (state == 'Z' && parent == ::getpid())
            names.push_back(stat.substr(open + 1, close - open - 1));
    }
    return names;
}

// A started program that ends (the commission program's launcher ends once it has started the
// program) leaves no zombie behind, also where orphans come to us: as they do when we are the
// first process of a container or its collector of orphans.
TEST(SystemDesktop, AProgramThatEndedIsWaitedFor) {
    testsupport::ScratchFolder dir;
    const std::filesystem::path launcher = dir / "moravel";
    std::ofstream(launcher) << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    ASSERT_TRUE(os::startProgram(launcher.string(), {}, dir.string()));
    // Time to end and to be waited for; a zombie would stay.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<std::string> zombies = zombieChildren();
    for (int i = 0; i < 40 && !zombies.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        zombies = zombieChildren();
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_TRUE(zombies.empty()) << zombies.front();
    // Reaped here when the test failed, not to leave it to the rest of the run.
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

}  // namespace
