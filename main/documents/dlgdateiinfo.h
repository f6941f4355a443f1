#pragma once
// DLGDATEIINFO: files a document the word processor has just written, under a customer, an
// insurer and a Betreuer in the document register, or as a text template.

#include <string>

#include "platform/gui/dialogwindow.h"

namespace documents {

class DLGDATEIINFO_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGDATEIINFO_VO(gui::Window* owner);
};

class DLGDATEIINFO : public DLGDATEIINFO_VO {
    TARVIK_COMMANDS
public:
    // path: the full path of the file just written. Shown modally by the caller.
    DLGDATEIINFO(gui::Window* owner, const std::string& path);
};

}  // namespace documents
