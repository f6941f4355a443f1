// The splash launcher: show the picture centred, start the program proper, wait, return.
#include "launcher/splash.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "launcher/dispatch.h"
#include "launcher/splashwindow.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/screen.h"
#include "platform/folder/folder.h"
#include "platform/folder/heldfolders.h"
#include "platform/os/desktop.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/programnames.h"

namespace launcher {

namespace {

// The text of a failed start's code.
std::string startErrorText(int code, const std::string& exeName) {
    // WINEXEC itself yields only 0, 2 and 5 as failures. A number without a case, such as 4, gets
    // the general text at the end.
    switch (code) {
        case 0:
            return "System was out of memory, executable file was corrupt, or relocations were "
                   "invalid.";
        case 2:
            return "The file, " + exeName + ", was not found.";
        case 3:
            return "Path was not found.";
        case 5:
            return "Attempt was made to dynamically link to a task, or there was a sharing or "
                   "network-protection error.";
        case 6:
            return "Library required separate data segments for each task.";
        case 8:
            return "There was insufficient memory to start the application. ";
        case 10:
            return "Windows version was incorrect. ";
        case 11:
            return "Executable file was invalid. Either it was not a Windows application or there "
                   "was an error in the .EXE image.";
        case 12:
            return "Application was designed for a different operating system. ";
        case 13:
            return "Application was designed for MS-DOS 4.0.";
        case 14:
            return "Type of executable file was unknown.";
        case 15:
            return "Attempt was made to load a real-mode application (developed for an earlier "
                   "version of Windows).";
        case 16:
            return "Attempt was made to load a second instance of an executable file containing "
                   "multiple data segments that were not marked read-only.";
        case 19:
            return "Attempt was made to load a compressed executable file. The file must be "
                   "decompressed before it can be loaded.";
        case 20:
            return "Dynamic-link library (DLL) file was invalid. One of the DLLs required to run "
                   "this application was corrupt.";
        case 21:
            return "Application requires Microsoft Windows 32-bit extensions.";
        default:
            return "An unknown error occured while loading the program.";
    }
}

// The launcher's own folder.
std::string launcherFolder() {
    // Qt knows the program's folder only once an application object exists; before that the
    // system's link to the running executable is read instead.
    if (QCoreApplication::instance() != nullptr)
        return QCoreApplication::applicationDirPath().toStdString();
    char buffer[4096];
    // readlink writes no terminating null, so the string is built from the returned length. A
    // failure (-1) or an empty result falls back to the current folder.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? os::parentFolder(std::string(buffer, std::size_t(n))) : std::string(".");
}

std::vector<std::string> processArguments() {
    std::vector<std::string> arguments;
    if (QCoreApplication::instance() == nullptr) return arguments;
    const QStringList all = QCoreApplication::arguments();
    // Entry 0 is the launcher's own name and is not handed on.
    for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(all[i].toStdString());
    return arguments;
}

// The largest picture the splash reads: far beyond any splash picture.
constexpr std::size_t kLargestPicture = std::size_t{64} << 20;

// The bytes of the picture file, read through its folder as a regular file of one name, without
// following a link at its name or waiting on a FIFO there; nothing when it cannot be read.
std::string pictureBytes(std::string_view fileName) {
    const std::string path = os::resolvePath(os::nativePath(fileName));
    const std::shared_ptr<const os::Folder> folder = os::folderAt(os::parentFolder(path));
    // No folder, an unreadable file and an empty file all end in an empty string, which the
    // callers treat as no picture.
    if (!folder) return {};
    os::ReadEntry read = folder->readAll(os::fileName(path), kLargestPicture);
    return read ? std::move(read.bytes) : std::string();
}

std::uint32_t littleEndian32(const unsigned char* bytes) {
    // Each byte is widened before its shift, since a top byte of 0x80 or more would otherwise be
    // shifted into the sign of an int. The bytes 40 01 00 00 (hex) give 0x140, that is 320.
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

}  // namespace

// Each half is rounded down on its own: a 401 by 300 picture on a 1024 by 768 screen starts at 512
// - 200 = 312 and 384 - 150 = 234. The floor of 0 keeps the top left corner visible when the
// picture is larger than the screen.
std::pair<int, int> splashOrigin(int screenWidth, int screenHeight, int width, int height) {
    return {std::max(0, screenWidth / 2 - width / 2), std::max(0, screenHeight / 2 - height / 2)};
}

// The counterpart of splitCommandLine: splitting the joined text must give the same arguments
// again, so a change to the quoting here needs the matching change there.
std::string joinCommandLine(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& a : arguments) {
        if (!text.empty()) text += ' ';
        // An empty argument has to be quoted too, or it would vanish between the blanks when the
        // text is split.
        if (!a.empty() && a.find_first_of(" \t\"") == std::string::npos) {
            text += a;
            continue;
        }
        // Quoted: a quote inside is written \", and the backslashes right before a quote or
        // before the closing quote are doubled; other backslashes stay as they are.
        text += '"';
        // Backslashes are held back until the next character shows whether they stand before a
        // quote. One backslash and a quote inside the argument become three backslashes and a
        // quote (1 * 2 + 1).
        std::size_t backslashes = 0;
        for (char c : a) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            if (c == '"') {
                text.append(backslashes * 2 + 1, '\\');
            } else {
                text.append(backslashes, '\\');
            }
            backslashes = 0;
            text += c;
        }
        // Backslashes at the end stand before the closing quote, so they are doubled; otherwise
        // the last one would turn that quote into text.
        text.append(backslashes * 2, '\\');
        text += '"';
    }
    return text;
}

std::vector<std::string> splitCommandLine(std::string_view text) {
    std::vector<std::string> arguments;
    std::string current;
    bool inQuotes = false;
    // Tells an empty argument from none at all: a pair of quotes sets it while current stays
    // empty, and the argument is still stored.
    bool started = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            std::size_t run = 0;
            while (i + run < text.size() && text[i + run] == '\\') ++run;
            if (i + run < text.size() && text[i + run] == '"') {
                // 2n backslashes and a quote: n backslashes, and the quote opens or closes;
                // 2n+1: n backslashes and a quote of the argument.
                current.append(run / 2, '\\');
                // The loop adds one more to i afterwards. With an odd run i is put on the quote,
                // which is thereby consumed; with an even run it is put on the last backslash, so
                // that the next pass meets the quote and toggles inQuotes.
                if (run % 2 == 1) {
                    current += '"';
                    i += run;
                } else {
                    i += run - 1;
                }
            } else {
                current.append(run, '\\');
                i += run - 1;
            }
            started = true;
        } else if (c == '"') {
            // A quote does not end the argument: a"b c"d is the single argument ab cd.
            inQuotes = !inQuotes;
            started = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            // Only a started argument is stored, so several blanks in a row separate like one.
            if (started) arguments.push_back(current);
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    // The last argument has no blank after it. A quote left open simply runs to the end of the
    // text.
    if (started) arguments.push_back(current);
    return arguments;
}

}  // namespace launcher

SPLASH::SPLASH() = default;

SPLASH::~SPLASH() {
    // Destroyed here and not left to the member's own destruction, which would come after this
    // body: the quit posted then would stay pending and cut short the wait of the next SPLASH.
    window_.reset();
    // The window's end posted a quit message that no wait will take any more.
    launcher::takeQuitMessage();
}

void SPLASH::setWindowClass(std::string className, std::string title) {
    className_ = std::move(className);
    title_ = std::move(title);
}

std::string SPLASH::programFolder() const {
    return programFolder_.empty() ? launcher::launcherFolder() : programFolder_;
}

// The order matters: the window is up and painted before the program starts, and the timed wait
// comes last because a failed start sets delay_ to 0, which WAITDELAY must see.
SPLASH& SPLASH::SHOW() {
    const int screenWidth = gui::screenWidth();
    const int screenHeight = gui::screenHeight();
    // A picture larger than the screen is shown cut to the screen.
    const int width = std::clamp(IBMPWIDTH(), 0, std::max(1, screenWidth));
    // The upper bound is at least 1 because std::clamp needs a range that is not reversed, even if
    // the screen reports no size.
    const int height = std::clamp(IBMPHEIGHT(), 0, std::max(1, screenHeight));
    const auto [left, top] = launcher::splashOrigin(screenWidth, screenHeight, width, height);
    window_ = std::make_unique<launcher::SplashWindow>(className_, title_,
                                                       gui::Rect{left, top, width, height});
    window_->show();
    PAINTBITMAP(window_.get());
    WINEXEC();
    WAIT();
    WAITDELAY();
    return *this;
}

// Runs a local event loop until WNDPROC posts a quit, either at the tick that reaches delay_ or
// when the window is destroyed. With delay_ at 5 the fifth tick ends it, with 0 the first.
SPLASH& SPLASH::WAITDELAY() {
    launcher::beginTicks(delay_);
    QEventLoop loop;
    // The listener holds a reference to the local loop, so it must be removed before this method
    // returns.
    launcher::setQuitListener([&loop] { loop.quit(); });
    launcher::TickSource& ticks = launcher::tickSource();
    launcher::SplashWindow* window = window_.get();
    ticks.start(kTickMilliseconds, [window] { WNDPROC(window, launcher::kWmTimer, kTimerId, 0); });
    // A quit message posted before the wait (the window already gone) ends it at once.
    if (!launcher::takeQuitMessage()) {
        // Quitting a loop that has not started has no effect, which is why the pending flag is
        // checked first. The take afterwards clears the quit that ended this loop, so it cannot
        // end the next wait.
        loop.exec();
        launcher::takeQuitMessage();
    }
    ticks.stop();
    launcher::setQuitListener(nullptr);
    return *this;
}

int SPLASH::IBMPWIDTH() {
    // The size is worked out once; BMPHANDLE fills it in advance, and then no file is read.
    if (!bitmapSize_) {
        const auto [w, h] = GETBMPDIM(bmpName_);
        // The header's numbers use all 32 bits; the cap at 2^30 keeps them from turning negative
        // as int.
        bitmapSize_ = std::pair<int, int>(int(std::min<std::uint32_t>(w, 1u << 30)),
                                          int(std::min<std::uint32_t>(h, 1u << 30)));
    }
    return bitmapSize_->first;
}

int SPLASH::IBMPHEIGHT() {
    // Called for its side effect: afterwards bitmapSize_ holds a value.
    IBMPWIDTH();
    return bitmapSize_->second;
}

SPLASH& SPLASH::WAIT() {
    // Handles the events already queued and returns, without waiting for new ones.
    QCoreApplication::processEvents();
    return *this;
}

std::string SPLASH::GETCMDLINE() {
    // An empty text counts as not set: the launcher's own arguments are then read, and replace
    // arguments_ as well.
    if (commandLine_.empty()) {
        arguments_ = launcher::processArguments();
        commandLine_ = launcher::joinCommandLine(arguments_);
    }
    return commandLine_;
}

void SPLASH::GETCMDLINE(std::string text) {
    // Split before the text is moved away in the next step.
    arguments_ = launcher::splitCommandLine(text);
    commandLine_ = std::move(text);
}

int SPLASH::WINEXEC() {
    // Called to fill arguments_, which startProgram receives below; the returned text is not
    // needed.
    GETCMDLINE();
    const std::string program = os::joinPath(programFolder(), os::executableFor(exeName_));
    // Results below 32 are failures and are reported; 33 stands for a successful start. The checks
    // go from missing (2) to not executable (5) to a start that fails (0), so the message names
    // the first obstacle.
    int result = 33;
    if (!os::fileExists(program))
        result = 2;
    else if (::access(program.c_str(), X_OK) != 0)
        result = 5;
    else if (!os::startProgram(program, arguments_))
        result = 0;
    if (result < 32) WINEXECERROR(result);
    return result;
}

SPLASH& SPLASH::WINEXECERROR(int code) {
    gui::messageBox(window_.get(), gui::BoxKind::Error, "Error",
                    launcher::startErrorText(code, exeName_), gui::BoxButtons::Ok);
    // Once the message is closed there is nothing left to wait for: a limit of 0 ends WAITDELAY at
    // its first tick.
    delay_ = 0;
    return *this;
}

void SPLASH::BMPHANDLE(const QPixmap& picture) {
    picture_ = picture;
    // A null picture is stored as 0 by 0, a known size, so IBMPWIDTH does not go to the file.
    bitmapSize_ = picture.isNull() ? std::pair<int, int>(0, 0)
                                   : std::pair<int, int>(picture.width(), picture.height());
}

void SPLASH::BMPNAME(std::string fileName) {
    if (os::fileExists(fileName)) {
        bmpName_ = std::move(fileName);
        return;
    }
    // A missing picture keeps the earlier name and cuts the wait short, but does not stop SHOW
    // from starting the program.
    gui::messageBox(window_.get(), gui::BoxKind::Error, "Error",
                    "The file " + fileName +
                        " is missing. Please verify that you have properly installed this "
                        "application. The absence of this file should not adversely effect this "
                        "application.",
                    gui::BoxButtons::Ok);
    delay_ = 0;
}

SPLASH& SPLASH::PAINTBITMAP(launcher::SplashWindow* window) {
    if (window == nullptr) return *this;
    // A picture set through BMPHANDLE wins over the file named by BMPNAME. With neither, the
    // canvas is left untouched and not updated.
    if (!picture_.isNull()) {
        DRAWBITMAP(window->canvas(), picture_, 0, 0);
    } else if (!bmpName_.empty() && os::fileExists(bmpName_)) {
        const std::string bytes = launcher::pictureBytes(bmpName_);
        const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                              int(std::min<std::size_t>(bytes.size(), 1u << 30)));
        // Bytes that Qt cannot decode give a null image; nothing is drawn then, but the canvas is
        // still updated.
        if (!image.isNull()) DRAWBITMAP(window->canvas(), QPixmap::fromImage(image), 0, 0);
    } else {
        return *this;
    }
    window->updateCanvas();
    return *this;
}

std::pair<std::uint32_t, std::uint32_t> GETBMPDIM(std::string_view fileName) {
    if (fileName.empty()) return {0, 0};
    const std::string bytes = launcher::pictureBytes(fileName);
    // The height's four bytes start at offset 22, so 26 bytes are the least that can be read.
    // Shorter files, and unreadable ones, count as 0 by 0.
    if (bytes.size() < 26) return {0, 0};
    const auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::uint32_t width = launcher::littleEndian32(header + 18);
    // Read as signed, so a stored -480 gives 480 rows. The negation below is done in 64 bits
    // because the smallest 32-bit number has no positive counterpart in 32 bits.
    const auto height = std::int32_t(launcher::littleEndian32(header + 22));
    // A picture stored top-down keeps its height as a negative number.
    const std::uint32_t rows =
        height < 0 ? std::uint32_t(-std::int64_t(height)) : std::uint32_t(height);
    return {width, rows};
}

bool DRAWBITMAP(QPaintDevice& device, const QPixmap& picture, int x, int y) {
    QPainter painter;
    // Painting cannot begin on some devices, such as a null pixmap; the caller then gets false and
    // nothing is drawn.
    if (!painter.begin(&device)) return false;
    painter.drawPixmap(x, y, picture);
    painter.end();
    return true;
}
