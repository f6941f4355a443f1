#pragma once
// DLGERROROSCODE: the operating-system details of an error, opened from the error dialog's
// "OS Code" button: the exit code, the DOS and file error numbers with their texts, the system,
// the problem file, the folders, the search path PATH, the program and its command line. Every
// value sits in a greyed edit (black on white); PATH in a multi-line edit that can be scrolled.
//
//   DLGERROROSCODE details;
//   details.SIDOSERROR(dosError);
//   details.SIFERROR(fileError);
//   details.REFRESH();
//   details.show();               // modal, without owner; OK ends it

#include <cstdint>

#include "platform/gui/dialogwindow.h"

// The layout: form "dlgErrorOsCode_vo", 334 x 310 dialog units, no owner.
class DLGERROROSCODE_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    DLGERROROSCODE_VO();
};

class DLGERROROSCODE : public DLGERROROSCODE_VO {
    TARVIK_COMMANDS
public:
    // INIT: builds the form and fills every field but the two of REFRESH.
    DLGERROROSCODE();

    // Fills the DOS-error and file-error fields from SIDOSERROR and SIFERROR.
    void REFRESH();
    void PSHOK();
    DLGERROROSCODE& SETLANGUAGE() { return *this; }

    // Assign only; the low 16 bits as a signed number. Both 0 until set.
    void SIDOSERROR(int value) { dosError_ = std::int16_t(std::uint16_t(value & 0xFFFF)); }
    void SIFERROR(int value) { fileError_ = std::int16_t(std::uint16_t(value & 0xFFFF)); }

private:
    std::int16_t dosError_ = 0;
    std::int16_t fileError_ = 0;
};
