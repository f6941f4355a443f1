#pragma once
// SPLASH: the splash launcher (module Splash). It shows a picture in a window without frame or
// title bar, centred on the screen and kept above the other windows, starts the program proper
// with the launcher's own arguments, leaves the picture on the screen for DELAY ticks of
// 100 ms (25 by default: 2.5 seconds) and returns. It does not wait for the program it started.
//
//   SPLASH splash;                   // DELAY 25
//   splash.BMPHANDLE(picture);       // records the picture's size
//   splash.EXENAME("Brimsel.exe");
//   splash.SHOW();                   // paint, start, wait
//
// The program file keeps the name the old program gave it ("Brimsel.exe"); the start maps it to
// our executable (os::executableFor) in the launcher's own folder. A start that fails
// shows a box titled "Error" with the text for its code and ends the wait at the first tick.

#include <QPixmap>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QPaintDevice;

namespace launcher {

class SplashWindow;

// The top-left corner that centres a picture on the screen: half the screen minus half the
// picture, each half rounded down, never below 0.
std::pair<int, int> splashOrigin(int screenWidth, int screenHeight, int width, int height);

// The command line as one text: the arguments separated by blanks; an argument that is empty or
// holds a blank, a tab or a double quote stands in double quotes, with \" for a quote inside and
// the backslashes before a quote doubled (the rules of the Windows command line); and back, so
// that splitCommandLine(joinCommandLine(a)) == a for every argument list.
std::string joinCommandLine(const std::vector<std::string>& arguments);
std::vector<std::string> splitCommandLine(std::string_view text);

}  // namespace launcher

class SPLASH {
public:
    static constexpr unsigned kTimerId = 1205;
    static constexpr int kTickMilliseconds = 100;

    // INIT: DELAY 25.
    SPLASH();
    ~SPLASH();
    SPLASH(const SPLASH&) = delete;
    SPLASH& operator=(const SPLASH&) = delete;

    // Runs the whole splash: window, picture, start of the program, pending messages, the timed
    // wait. The window stays (hidden only with the object), as it stays with the process.
    SPLASH& SHOW();

    const std::string& EXENAME() const { return exeName_; }
    void EXENAME(std::string name) { exeName_ = std::move(name); }
    std::uint16_t DELAY() const { return delay_; }
    void DELAY(unsigned ticks) { delay_ = std::uint16_t(ticks); }
    // The DELAY operation: the timed wait. Starts the tick timer (TIMERID, 100 ms) and handles
    // messages until WNDPROC ends the wait: DELAY ticks after it began, or the window's end.
    SPLASH& WAITDELAY();
    unsigned TIMERID() const { return kTimerId; }

    // The picture's size; while no picture was assigned, taken once from the file BMPNAME.
    int IBMPWIDTH();
    int IBMPHEIGHT();
    // Handles the messages that wait, without blocking.
    SPLASH& WAIT();

    // The launcher's arguments as one text, read from the process while none is stored.
    std::string GETCMDLINE();
    void GETCMDLINE(std::string text);

    // Starts the program: EXENAME mapped to our executable in the program folder, with the
    // launcher's arguments one by one. Answers a code as the old start did: 33 when started,
    // 2 when the file is missing, 5 when it may not be run, 0 when the start failed otherwise;
    // below 32 WINEXECERROR reports it.
    int WINEXEC();
    // The box "Error" with the text of the code; then DELAY 0.
    SPLASH& WINEXECERROR(int code);

    // The picture to show (a null picture: none) and its size.
    void BMPHANDLE(const QPixmap& picture);
    const QPixmap& BMPHANDLE() const { return picture_; }
    // A picture file: taken when it exists; otherwise a box "Error" says it is missing, the
    // former name stays, and DELAY becomes 0.
    void BMPNAME(std::string fileName);
    const std::string& BMPNAME() const { return bmpName_; }
    // Draws the picture (or the file BMPNAME) into the window at (0, 0).
    SPLASH& PAINTBITMAP(launcher::SplashWindow* window);

    // --- the build and the surroundings ------------------------------------------------------
    // The splash window's class name and title (the title shows in the task list only).
    void setWindowClass(std::string className, std::string title);
    // The folder the program file lies in; default: the launcher's own folder.
    void setProgramFolder(std::string folder) { programFolder_ = std::move(folder); }
    std::string programFolder() const;
    // The splash window, once SHOW made it.
    launcher::SplashWindow* window() const { return window_.get(); }

private:
    std::optional<std::pair<int, int>> bitmapSize_;
    std::unique_ptr<launcher::SplashWindow> window_;
    std::string bmpName_;
    std::string commandLine_;
    std::vector<std::string> arguments_;
    std::uint16_t delay_ = 25;
    std::string exeName_;
    QPixmap picture_;
    std::string className_ = "HelloWin";
    std::string title_;
    std::string programFolder_;
};

// The picture's width and height from the header of a .bmp file (bytes 18 and 22, little
// endian; a top-down picture's negative height counts by its amount); (0, 0) for a file that
// cannot be opened or is too short.
std::pair<std::uint32_t, std::uint32_t> GETBMPDIM(std::string_view fileName);

// Draws the picture at (x, y) onto the device; false when nothing can be drawn on it.
bool DRAWBITMAP(QPaintDevice& device, const QPixmap& picture, int x, int y);
