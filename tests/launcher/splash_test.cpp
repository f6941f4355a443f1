// The splash launcher: the program it starts and how, the splash window, the timed wait
// counted in ticks, the failure boxes, and the picture sizes.

#include "launcher/splash.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "launcher/dispatch.h"
#include "launcher/splashwindow.h"
#include "launcher/start.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/screen.h"
#include "platform/os/recordingdesktop.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

// The scratch folder, where a test also puts programs for the launcher to start.
class Scratch : public testsupport::ScratchFolder {
public:
    Scratch() : testsupport::ScratchFolder("launcher") {}
    std::string folder() const { return string(); }
    // With `executable` false the file exists but has mode 0644, which separates the "not
    // executable" failure from the "missing" one.
    void program(const std::string& name, bool executable = true) const {
        // The temporary stream closes at the end of this statement, so the content is written
        // before the mode changes.
        std::ofstream(file(name)) << "#!/bin/sh\n";
        ::chmod(file(name).c_str(), executable ? 0755 : 0644);
    }
};

// Ticks driven from the event loop one after the other, without waiting for a clock.
class DrivenTicks final : public launcher::TickSource {
public:
    // Only stores the callback and queues the first tick, so it returns before any tick has fired.
    void start(int intervalMs, std::function<void()> tick) override {
        interval = intervalMs;
        tick_ = std::move(tick);
        running_ = true;
        schedule();
    }
    // Does not withdraw a tick that is already queued; the cleared flag makes that tick return
    // without effect when it arrives.
    void stop() override {
        running_ = false;
        ++stops;
    }

    // The interval last asked for, kept for the tests to compare; it has no influence on when
    // ticks come.
    int interval = 0;
    // Counts a tick before `onTick` runs, so a tick whose hook stops the source is included
    // although the window never receives it.
    int fired = 0;
    int stops = 0;
    std::function<void(int)> onTick;  // before the tick reaches the window

private:
    void schedule() {
        // A zero timer fires once the event loop gets control, so the wait has to run a loop for
        // ticks to arrive. With `context_` as receiver, a pending shot is dropped when this object
        // is destroyed.
        QTimer::singleShot(0, &context_, [this] {
            if (!running_) return;
            ++fired;
            if (onTick) onTick(fired);
            // The hook may have closed the window and so stopped the source; calling `tick_` then
            // would reach a wait that has already ended.
            if (!running_) return;
            tick_();
            // The next tick is queued only after this one has returned and only if it did not call
            // `stop()`, so the count stays exact.
            if (running_) schedule();
        });
    }

    QObject context_;
    std::function<void()> tick_;
    bool running_ = false;
};

class SplashTest : public ::testing::Test {
protected:
    SplashTest() : desktopGuard_(desktop_), ticksGuard_(ticks_) {}

    // A splash of the main program's build with its program file in the scratch folder.
    void prepare(SPLASH& splash, unsigned delay) {
        splash.setWindowClass("HelloWin", "Lade Tarvik...");
        splash.BMPHANDLE(launcher::mainProgramPicture());
        // The name carries the Windows ending and a capital, while the tests create "brimsel"; the
        // recorded start target shows that the launcher maps one to the other.
        splash.EXENAME("Brimsel.exe");
        splash.setProgramFolder(scratch_.folder());
        splash.GETCMDLINE("-a \"b c\"");
        splash.DELAY(delay);
    }

    Scratch scratch_;
    os::RecordingDesktop desktop_;
    // Members are built in this order and destroyed in reverse, so each guard must follow the
    // object it refers to: the desktop and the tick source then outlive their guards.
    os::ScopedDesktop desktopGuard_;
    DrivenTicks ticks_;
    launcher::ScopedTickSource ticksGuard_;
};

TEST_F(SplashTest, StartsTheProgramBesideTheLauncherWithItsArgumentsOneByOne) {
    scratch_.program("brimsel");
    SPLASH splash;
    prepare(splash, 3);
    // Returns only when the wait is over, which is why the recorded call and the tick counts can
    // be checked straight afterwards.
    splash.SHOW();

    ASSERT_EQ(desktop_.calls().size(), 1u);
    const os::DesktopCall& call = desktop_.calls()[0];
    EXPECT_EQ(call.kind, os::DesktopCall::Kind::StartProgram);
    EXPECT_EQ(call.target, scratch_.file("brimsel"));
    EXPECT_EQ(call.arguments, (std::vector<std::string>{"-a", "b c"}));
    // The wait counted three ticks of 100 ms and stopped its timer.
    EXPECT_EQ(ticks_.fired, 3);
    EXPECT_EQ(launcher::tickCount(), 3u);
    EXPECT_EQ(ticks_.interval, 100);
    EXPECT_EQ(ticks_.stops, 1);
}

TEST_F(SplashTest, SplashWindowHasThePicturesSizeNoTitleBarAndStaysOnTop) {
    scratch_.program("brimsel");
    SPLASH splash;
    prepare(splash, 0);
    splash.SHOW();
    launcher::SplashWindow* window = splash.window();
    ASSERT_NE(window, nullptr);
    QWidget* frame = window->frameWidget();
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(frame->size(), QSize(400, 267));
    EXPECT_EQ(window->caption(), "Lade Tarvik...");
    EXPECT_EQ(frame->objectName(), QStringLiteral("HelloWin"));
    // The expected corner is worked out from the current screen's size, so the test does not
    // depend on one resolution.
    const auto [x, y] = launcher::splashOrigin(gui::screenWidth(), gui::screenHeight(), 400, 267);
    EXPECT_EQ(window->origin(), (gui::Point{x, y}));
    // The picture is drawn at (0, 0).
    const QImage picture = launcher::mainProgramPicture().toImage();
    EXPECT_EQ(window->canvas().pixelColor(200, 20), picture.pixelColor(200, 20));
    // Row 250 exists in this picture of 267 rows but would lie outside one of 250, so this point
    // also covers the lower edge.
    EXPECT_EQ(window->canvas().pixelColor(10, 250), picture.pixelColor(10, 250));
}

TEST_F(SplashTest, ADelayOfZeroEndsAtTheFirstTick) {
    scratch_.program("brimsel");
    SPLASH splash;
    prepare(splash, 0);
    splash.SHOW();
    // A zero delay still takes one tick, because the end of the wait is noticed in a tick and not
    // before the first.
    EXPECT_EQ(ticks_.fired, 1);
}

TEST_F(SplashTest, DestroyingTheWindowEndsTheWaitAtOnce) {
    scratch_.program("brimsel");
    SPLASH splash;
    prepare(splash, 25);
    // Runs ahead of the window's own tick: at n = 2 the close stops the source, the second tick is
    // dropped, and the remaining 23 of the 25 are never queued.
    ticks_.onTick = [&](int n) {
        if (n == 2) splash.window()->close();
    };
    splash.SHOW();
    EXPECT_EQ(ticks_.fired, 2);
    EXPECT_EQ(ticks_.stops, 1);
}

TEST_F(SplashTest, FailedStartsShowTheirTextAndEndTheWaitAtTheFirstTick) {
    struct Case {
        const char* what;
        void (*prepareFolder)(const Scratch&);
        bool accepting;
        const char* text;
    };
    const Case cases[] = {
        {"program file missing", [](const Scratch&) {}, true,
         "The file, Brimsel.exe, was not found."},
        {"program file not executable", [](const Scratch& s) { s.program("brimsel", false); }, true,
         "Attempt was made to dynamically link to a task, or there was a sharing or "
         "network-protection error."},
        {"the desktop refuses the start", [](const Scratch& s) { s.program("brimsel"); }, false,
         "System was out of memory, executable file was corrupt, or relocations were invalid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, so that a program file from one case cannot be found by the
        // next; it replaces the one `prepare` sets.
        Scratch folder;
        c.prepareFolder(folder);
        desktop_.setAccepting(c.accepting);
        // The tick source is shared by all cases; without the reset the second case would count 2.
        ticks_.fired = 0;
        SPLASH splash;
        prepare(splash, 25);
        splash.setProgramFolder(folder.folder());
        gui::test::ModalScript script;
        // The answer must be in place before `SHOW`, since the box comes up inside that call.
        script.expectBox(gui::BoxAnswer::Ok, c.text);
        splash.SHOW();
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].title, "Error");
        EXPECT_EQ(script.shown()[0].text, c.text);
        EXPECT_EQ(script.shown()[0].buttons, gui::BoxButtons::Ok);
        // The failure cuts the delay from 25 to 0, and a delay of 0 ends at the first tick.
        EXPECT_EQ(splash.DELAY(), 0);
        EXPECT_EQ(ticks_.fired, 1);
    }
}

TEST_F(SplashTest, StartErrorTextsByCode) {
    const std::pair<int, const char*> cases[] = {
        {1, "An unknown error occured while loading the program."},
        {8, "There was insufficient memory to start the application. "},
        {12, "Application was designed for a different operating system. "},
        {21, "Application requires Microsoft Windows 32-bit extensions."},
    };
    SPLASH splash;
    splash.EXENAME("Dornet.exe");
    for (const auto& [code, text] : cases) {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, text);
        splash.WINEXECERROR(code);
        // Compared in full, so the blank at the end of the texts for 8 and 12 counts too.
        EXPECT_EQ(script.shown().at(0).text, text);
    }
}

TEST_F(SplashTest, PictureFileNameAndItsSize) {
    SPLASH splash;
    // A missing file: the box, the former name kept, no delay left.
    gui::test::ModalScript script;
    // Part of the text is enough to match the box; the whole text is compared below.
    script.expectBox(gui::BoxAnswer::Ok, "is missing");
    splash.BMPNAME(scratch_.file("fehlt.bmp"));
    EXPECT_EQ(splash.BMPNAME(), "");
    EXPECT_EQ(splash.DELAY(), 0);
    EXPECT_EQ(script.shown().at(0).text,
              "The file " + scratch_.file("fehlt.bmp") +
                  " is missing. Please verify that you have properly installed this application. "
                  "The absence of this file should not adversely effect this application.");

    // Without a picture the size comes from the file's header.
    const unsigned char header[26] = {'B', 'M', 0, 0, 0, 0,    0,    0, 0, 0,    54,   0,    0,
                                      0,   40,  0, 0, 0, 0x90, 0x01, 0, 0, 0x06, 0xFF, 0xFF, 0xFF};
    std::ofstream(scratch_.file("load.bmp"), std::ios::binary)
        .write(reinterpret_cast<const char*>(header), sizeof header);
    splash.BMPNAME(scratch_.file("load.bmp"));
    EXPECT_EQ(splash.BMPNAME(), scratch_.file("load.bmp"));
    // Width is stored at offset 18, low byte first: 0x90 + 0x01 * 256 = 400. Height at offset 22
    // is 0xFFFFFF06, which is -250 as a signed number.
    EXPECT_EQ(splash.IBMPWIDTH(), 400);
    EXPECT_EQ(splash.IBMPHEIGHT(), 250);  // stored top-down as -250
    // An assigned picture replaces the size.
    splash.BMPHANDLE(launcher::mainProgramPicture());
    EXPECT_EQ(splash.IBMPWIDTH(), 400);
    // Both widths are 400, so only the height, going from 250 to 267, shows that the assigned
    // picture took over.
    EXPECT_EQ(splash.IBMPHEIGHT(), 267);
}

TEST(GetBmpDim, ReadsTheHeaderFieldsOrGivesZero) {
    Scratch s;
    EXPECT_EQ(GETBMPDIM(s.file("fehlt.bmp")), (std::pair<std::uint32_t, std::uint32_t>(0, 0)));
    unsigned char header[26] = {'B', 'M'};
    header[18] = 0x90;  // 400
    header[19] = 0x01;
    header[22] = 0x0B;  // 267
    header[23] = 0x01;
    std::ofstream(s.file("ok.bmp"), std::ios::binary)
        .write(reinterpret_cast<const char*>(header), sizeof header);
    EXPECT_EQ(GETBMPDIM(s.file("ok.bmp")), (std::pair<std::uint32_t, std::uint32_t>(400, 267)));
    // Twenty bytes end in the middle of the width and before the height; the result is zero for
    // both, not a width alone.
    std::ofstream(s.file("short.bmp"), std::ios::binary)
        .write(reinterpret_cast<const char*>(header), 20);
    EXPECT_EQ(GETBMPDIM(s.file("short.bmp")), (std::pair<std::uint32_t, std::uint32_t>(0, 0)));
    // A FIFO at the picture's name is not waited on, a link there is not followed.
    ASSERT_EQ(::mkfifo(s.file("rohr.bmp").c_str(), 0600), 0);
    // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would hang the
    // test here.
    EXPECT_EQ(GETBMPDIM(s.file("rohr.bmp")), (std::pair<std::uint32_t, std::uint32_t>(0, 0)));
    std::filesystem::create_symlink(s.file("ok.bmp"), s.file("verweis.bmp"));
    // The link's target reads as 400 by 267 above, so the zeros come from the link itself.
    EXPECT_EQ(GETBMPDIM(s.file("verweis.bmp")), (std::pair<std::uint32_t, std::uint32_t>(0, 0)));
}

TEST(SplashPlacement, CentredOnTheScreenNeverBeyondItsCorner) {
    using P = std::pair<int, int>;
    EXPECT_EQ(launcher::splashOrigin(1024, 768, 400, 250), P(312, 259));
    // Screen and picture are halved separately: 768 / 2 - 267 / 2 = 384 - 133 = 251, whereas (768
    // - 267) / 2 would give 250.
    EXPECT_EQ(launcher::splashOrigin(1024, 768, 400, 267), P(312, 251));
    EXPECT_EQ(launcher::splashOrigin(1023, 767, 401, 251), P(311, 258));
    // The centred corner would be (150 - 200, 100 - 133) = (-50, -33); both coordinates are raised
    // to 0.
    EXPECT_EQ(launcher::splashOrigin(300, 200, 400, 267), P(0, 0));
}

TEST(LauncherCommandLine, JoinsAndSplitsArguments) {
    const std::vector<std::string> arguments = {"-a", "b c", "", "d"};
    // Quotes appear only where needed: around a blank, and for the empty argument, which would
    // otherwise vanish from the line.
    EXPECT_EQ(launcher::joinCommandLine(arguments), "-a \"b c\" \"\" d");
    EXPECT_EQ(launcher::splitCommandLine(launcher::joinCommandLine(arguments)), arguments);
    EXPECT_TRUE(launcher::splitCommandLine("").empty());
}

// Arguments with quotes, tabs and backslashes reach the program as they were given: the text
// form is the command line's own escaping, not plain quoting.
TEST(LauncherCommandLine, EveryArgumentSurvivesTheTextForm) {
    // The hard cases are backslashes next to a quote: the one ending "C:\Pfad mit Leer\" would, if
    // left single, escape the closing quote and swallow the next argument.
    const std::vector<std::vector<std::string>> lists = {
        {"a\"b", "c"},
        {"C:\\Pfad mit Leer\\", "x"},
        {"\\\\server\\freigabe\\daten"},
        {"Tab\tdarin", "\"ganz\"", "\\\"", ""},
        {"ende\\", "\\"},
        {"--ordner=/home/büro/Daten & Co", "100%"},
    };
    for (const auto& arguments : lists) {
        const std::string text = launcher::joinCommandLine(arguments);
        EXPECT_EQ(launcher::splitCommandLine(text), arguments) << text;
    }
    // A text given as a command line is read by the same rules.
    EXPECT_EQ(launcher::splitCommandLine("a\\b \"c\\\" d\" \\\\\"e f\""),
              (std::vector<std::string>{"a\\b", "c\" d", "\\e f"}));
}

TEST(LauncherBuilds, ConstantsAndPictures) {
    EXPECT_STREQ(launcher::kMainProgramBuild.exeName, "Brimsel.exe");
    EXPECT_STREQ(launcher::kMainProgramBuild.className, "HelloWin");
    EXPECT_STREQ(launcher::kMainProgramBuild.title, "Lade Tarvik...");
    EXPECT_STREQ(launcher::kCommissionProgramBuild.exeName, "Dornet.exe");
    EXPECT_STREQ(launcher::kCommissionProgramBuild.className, "Quessa");
    EXPECT_STREQ(launcher::kCommissionProgramBuild.title, "Lade Quessa...");
    // `picture` is called to obtain the image, so this checks that each build is tied to its own
    // picture: the heights differ, 267 against 250.
    EXPECT_EQ(launcher::kMainProgramBuild.picture().size(), QSize(400, 267));
    EXPECT_EQ(launcher::kCommissionProgramBuild.picture().size(), QSize(400, 250));
}

}  // namespace
