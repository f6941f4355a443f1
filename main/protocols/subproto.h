#pragma once
// SUBPROTO: the text-block panel of the protocol page. Two columns of eight toggles: the general
// blocks of the chosen contract's line ("1a" to "8a") and its individual blocks ("1i" to "8i"),
// each with its text as caption and an edit button beside it. Ticking a toggle copies the block
// into the chosen contract's protocol row (TEXTn / TEXTIn); unticking writes one blank there.
// The panel keeps no data: it reads and writes through its owner's servers, which the owner
// keeps on the chosen contract's rows.
//
// The sixteen rows are laid out to fit the page's panel area; a caption that does not fit shows
// its whole text as tooltip.

#include "framework/subwindow.h"
#include "platform/gui/form.h"

namespace protocols {

class TABPROTOKOLL;

class SUBPROTO_VO : public fw::SUBWINDOW {
    TARVIK_COMMANDS
public:
    explicit SUBPROTO_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class SUBPROTO : public SUBPROTO_VO {
    TARVIK_COMMANDS
public:
    // owner: the protocol page (TABPROTOKOLL), which creates the panel in its layout.
    explicit SUBPROTO(gui::Window* owner);

    void BUTTONCLICK(const gui::ControlEvent& event) override;
    // Ticks the toggles whose texts the owner's protocol row holds.
    void REFRESHPROTOKOL();
    void UNCHECK();
    void REFRESHTEXTEALLGEMEIN(const std::string& caption, long block);
    void REFRESHTEXTEINDIVIDUELL(const std::string& caption, long block);

    void PSHEDIT1() { edit(1, true); }
    void PSHEDIT2() { edit(2, true); }
    void PSHEDIT3() { edit(3, true); }
    void PSHEDIT4() { edit(4, true); }
    void PSHEDIT5() { edit(5, true); }
    void PSHEDIT6() { edit(6, true); }
    void PSHEDIT7() { edit(7, true); }
    void PSHEDIT8() { edit(8, true); }
    void PSHEDITI1() { edit(1, false); }
    void PSHEDITI2() { edit(2, false); }
    void PSHEDITI3() { edit(3, false); }
    void PSHEDITI4() { edit(4, false); }
    void PSHEDITI5() { edit(5, false); }
    void PSHEDITI6() { edit(6, false); }
    void PSHEDITI7() { edit(7, false); }
    void PSHEDITI8() { edit(8, false); }

    // The toggle of a block: CHKTEXTn or CHKTEXTIn.
    static std::string toggleName(int block, bool general);

private:
    void edit(int block, bool general);
    // Copies the block's text into the protocol row (ticked) or a blank (unticked).
    void adopt(int block, bool general, bool ticked);
    TABPROTOKOLL& page() const;
};

}  // namespace protocols
