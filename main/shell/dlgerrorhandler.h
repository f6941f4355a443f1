#pragma once
// DLGERRORHANDLER: the error dialog of the program's error handler. It shows every detail of
// one runtime error, the activation stack when it opens and the log file's name, and answers
// the user's choice as its result: 1 ignore, 2 retry, anything else (abort, the close box) 0.
// From it the user can print the error report and open the operating-system details
// (DLGERROROSCODE); both leave the dialog open.
//
//   DLGERRORHANDLER dialog(error, defaultFlag, retryFlag, breakCode, logPath);
//   dialog.SIDOSERROR(shell::dosError());
//   dialog.SIFERROR(shell::fError());
//   dialog.show();                // modal, without owner
//   int choice = dialog.result();
//
// The ignore button works only with the default flag 1, retry only with the retry flag 2;
// abort always works and has the focus.

#include <cstdint>
#include <string>

#include "platform/gui/dialogwindow.h"
#include "platform/runtime/error.h"

namespace fw {
class SUPERPRINTER;
}

// The icon of the error dialog: the product's picture under the resource name "ICOERROR".
class ICOERROR {
public:
    ICOERROR();
};

// The layout: form "dlgErrorHandler_vo", 416 x 279 dialog units, no owner.
class DLGERRORHANDLER_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    DLGERRORHANDLER_VO();
};

class DLGERRORHANDLER : public DLGERRORHANDLER_VO {
    TARVIK_COMMANDS
public:
    // INIT: builds and fills the form. logWritten false: the log at logPath could not be
    // written (a full disk), and the dialog says so instead of naming a file that is not there.
    DLGERRORHANDLER(const rt::ErrorObject& error, int defaultFlag, int retryFlag,
                    std::uint32_t breakCode, std::string logPath, bool logWritten = true);

    void PSHIGNORE();
    void PSHRETRY();
    void PSHCANCEL();
    // Shows DLGERROROSCODE with this dialog's DOS and file error numbers.
    void PSHOSCODE();
    // Prints the error report on a printer the user sets up; nothing when no printer is valid.
    void PSHPRINT();
    void DESTROY() { destroy(); }
    DLGERRORHANDLER& SETLANGUAGE() { return *this; }

    const rt::ErrorObject& OERROR() const { return error_; }
    const std::string& SMCPLOGFILENAME() const { return logPath_; }
    // The assign keeps the low 16 bits as a signed number.
    std::int16_t SIDOSERROR() const { return dosError_; }
    void SIDOSERROR(int value) { dosError_ = std::int16_t(std::uint16_t(value & 0xFFFF)); }
    std::int16_t SIFERROR() const { return fileError_; }
    void SIFERROR(int value) { fileError_ = std::int16_t(std::uint16_t(value & 0xFFFF)); }

    // Queues the error report onto the line printer as the print command prints it: thick
    // rules, a frame, the 12-point modern font, the report's sections line by line.
    void queueReport(fw::SUPERPRINTER& printer) const;

private:
    void fillDetails();

    rt::ErrorObject error_;
    std::string logPath_;
    std::int16_t dosError_ = 0;
    std::int16_t fileError_ = 0;
};

namespace shell {
// The text the error dialog shows for an argument named by ARGNUM: its text form cut to 40
// characters; for an array a blank, its dimensions ("[3][2]") and a note that the contents are
// not shown; when forming the text fails, kArgumentTextFailed.
std::string safeArgumentText(const rt::Value& argument);
inline constexpr const char* kArgumentTextFailed = "Der Wert kann nicht angezeigt werden.";
}  // namespace shell
