#pragma once
// FILEOBJECT: a file of bytes handled through the runtime's low-level file functions, which
// remembers the file error number of its last operation.
//
//   FILEOBJECT header("TarvikE.ECF");
//   if (header.EXISTS()) {
//       header.OPEN();
//       std::string text = header.READSTR(1000);
//       header.CLOSE();
//   }
//
// Nothing here reports a failure by itself: every operation that touches the file sets the
// error code (the runtime's file error number, FError; 0 after a success) and the error flag,
// which the caller reads with ERROR, ERRORCODE or ERRSTRING. A failure also becomes the
// runtime's last DOS error (shell::dosError) and problem file (shell::fPathName).
//
// The file name may be in stored form (backslashes, drive letter) and is found without regard
// to case (os::resolvePath). Texts go to and from the file byte for byte, except READTEXT and
// WRITETEXT, which convert between the program's UTF-8 and the Windows code page of files
// written for other programs. The handle is closed when the object goes.

#include <cstdint>
#include <string>
#include <string_view>

class FILEOBJECT {
public:
    // Open modes of the runtime: access in the low bits, sharing in the next ones (the sharing
    // bits are accepted and not enforced: the program never relies on them).
    static constexpr int kRead = 0x00;
    static constexpr int kWrite = 0x01;
    static constexpr int kReadWrite = 0x02;
    static constexpr int kDenyNone = 0x40;
    static constexpr int kDefaultMode = kRead;
    // File attributes of CREATE.
    static constexpr int kNormal = 0x00;
    static constexpr int kReadOnly = 0x01;
    // File error numbers of the runtime beyond the DOS codes.
    static constexpr int kDiskFull = 256;
    static constexpr int kReadAtEof = 257;
    // Seek origins.
    static constexpr int kFromStart = 0;
    static constexpr int kFromCurrent = 1;
    static constexpr int kFromEnd = 2;
    // The line length GETS reads at most when it is given none.
    static constexpr int kDefaultLineLength = 4096;

    // INIT: the file spec of that name; error code 0.
    explicit FILEOBJECT(std::string_view fileName);
    ~FILEOBJECT();
    FILEOBJECT(const FILEOBJECT&) = delete;
    FILEOBJECT& operator=(const FILEOBJECT&) = delete;

    // --- the file spec ---------------------------------------------------------------
    // The absolute native path of the file (a relative name is taken in the current folder),
    // its name found without regard to case.
    std::string FULLPATH() const;
    // The file exists (FIND of its file spec).
    bool FIND() const;
    bool EXISTS() const { return FIND(); }
    FILEOBJECT& FILESPEC() { return *this; }

    // --- operations ---------------------------------------------------------------------------
    // Open or create the file and answer the handle; -1 when that failed. A handle still open
    // from an earlier OPEN or CREATE is closed first.
    std::intptr_t OPEN(int mode = kDefaultMode);
    std::intptr_t CREATE(int attribute = kNormal);
    // Read into the first `count` bytes of buffer (count < 0: the buffer's length; the buffer
    // grows when it is shorter). Answers the count read.
    long READ(std::string& buffer, long count = -1);
    // At most count bytes, cut at the first NUL byte.
    std::string READSTR(long count);
    // As READ, the bytes converted from the Windows code page.
    long READTEXT(std::string& buffer, long count);
    // Write the first count bytes of text (count < 0: all of it); answers the count written.
    long WRITE(std::string_view text, long count = -1);
    // The same and CR LF; the count includes the line break.
    long WRITELINE(std::string_view text, long count = -1);
    // As WRITE, the text converted to the Windows code page first.
    long WRITETEXT(std::string_view text, long count = -1);
    // The text and CR LF; answers the count written as a 16-bit number.
    std::int16_t PUTS(std::string_view text);
    // The next line without its line break (CR LF, LF or a lone CR), at most maxLength bytes;
    // a longer line goes on in the next call.
    std::string GETS(int maxLength = kDefaultLineLength);
    // Move and answer the new position (-1 when the move failed).
    std::int64_t SEEK(std::int64_t offset, int origin = kFromStart);
    std::int64_t GOTOP() { return SEEK(0, kFromStart); }
    std::int64_t GOBOTTOM() { return SEEK(0, kFromEnd); }
    FILEOBJECT& REWIND();
    // The current position; does not touch the error code.
    std::int64_t TELL() const;
    std::int64_t POSITION() const { return TELL(); }
    // Flush to disk; answers the error code.
    int COMMIT();
    // Close; answers the error code.
    int CLOSE();
    // Error code := the runtime's file error number, flag := code not 0; answers the code.
    int UPDATEERR();

    // --- state --------------------------------------------------------------------------------
    // EOF: the position is at (or beyond) the end of the file; true for a file not open. (EOF
    // itself is a macro of the C library.)
    bool ISEOF() const;
    bool ERROR() const { return error_; }
    int ERRORCODE() const { return errorCode_; }
    // "Disk Full" for 256, "EOF was already reached when a read was tried" for 257, otherwise
    // the text of the DOS code.
    std::string ERRSTRING() const;
    // 0 before the first open or create, -1 after a failed one.
    std::intptr_t FILEHANDLE() const { return handle_; }
    // Lines from the start to the end; 0 for a file never opened. Leaves the position at the
    // end.
    long LINECOUNT();

private:
    // Records the outcome of an operation in the runtime's numbers: 0 on success, else the
    // code (and the DOS error and problem file), then updates the object's error.
    void finish(int code);
    bool isOpen() const { return handle_ > 0; }

    std::string name_;
    std::intptr_t handle_ = 0;
    int errorCode_ = 0;
    bool error_ = false;
};
