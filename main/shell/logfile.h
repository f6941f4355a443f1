#pragma once
// LOGFILE: an append-only text file that writes every entry at once, optionally with the date
// and time in front and a line break behind. The error handler writes each error log with it.
//
//   LOGFILE log(path, true, false, false);  // line break, no date, no time
//   log.WRITE("Programm: Tarvik");
//   log.CLOSE();
//
// The file is opened (or created) by the constructor and kept open until CLOSE or the end of
// the object. Every entry goes to the end of the file, also of a file that existed before.
// Texts are written byte for byte as they stand in memory.
//
// Failures are not reported by a message: a file that cannot be opened leaves ISOPEN false;
// a WRITE that cannot write everything answers false, keeps what was not written in BUFFER
// and sends it again in front of the next entry; LASTERROR holds the DOS error number.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class FILEOBJECT;

class LOGFILE {
public:
    // INIT. Without a path: %TEMP%\LOGFILE.LOG, else %TMP%\LOGFILE.LOG, else LOGFILE.LOG in
    // the program's folder. Line break on, date and time off unless given.
    explicit LOGFILE(std::optional<std::string> path = {}, std::optional<bool> lineBreak = {},
                     std::optional<bool> withDate = {}, std::optional<bool> withTime = {});
    ~LOGFILE();
    LOGFILE(const LOGFILE&) = delete;
    LOGFILE& operator=(const LOGFILE&) = delete;

    // Appends one entry: the date (yyyymmdd) and a blank when the date flag is on, the time
    // (hh:mm:ss) and a blank when the time flag is on, the text, CR LF when the line-break flag
    // is on. True when everything pending reached the file.
    bool WRITE(std::string_view text);
    // Writes what is pending once and closes the file. True when the file is closed, also when
    // it was never open; false when the close failed.
    bool CLOSE();

    const std::string& BUFFER() const { return buffer_; }
    bool ISOPEN() const { return isOpen_; }
    std::int16_t LASTERROR() const { return lastError_; }
    // The path the file was opened under (native form).
    const std::string& path() const { return path_; }

private:
    // Writes BUFFER at the end of the file and drops what was written.
    bool flush();

    std::string path_;
    std::unique_ptr<FILEOBJECT> file_;
    std::string buffer_;
    bool lineBreak_ = true;
    bool withDate_ = false;
    bool withTime_ = false;
    bool isOpen_ = false;
    std::int16_t lastError_ = 0;
};
