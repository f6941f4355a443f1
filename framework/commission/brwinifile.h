#pragma once
// BRWINIFILE: a browser that keeps its column layout in an INI file. It notices when the user
// resizes or moves a column (SAVESETTING), and when its window ends it asks whether to write
// the widths and order into a section of the file (DESTROY). The window that owns the browser
// assigns INIFILE and INISECTION after creating it and calls DESTROY when it closes.
//
// Layout entries: one per column position k, "Spalte<k>" in the section; a comma-separated
// token list whose third token is the width of the column shown at position k, minus 2. The
// other tokens belong to the caller: the entry read under a column's own number is written
// under its position, so that a moved column takes its tokens with it. Nothing in the program
// reads the entries back yet.
//
// The list helpers: CHANGETOKEN replaces one token of such a list, ARRAY2STRING joins tokens
// with a separator and one blank.

#include <string>
#include <string_view>
#include <vector>

#include "framework/brwstandard.h"

namespace fwc {

class BRWINIFILE : public fw::BRWSTANDARD {
public:
    BRWINIFILE(gui::Window& owner, int id, std::string_view name = {});
    ~BRWINIFILE() override;

    bool SAVESETTING() const { return saveSetting_; }
    void SAVESETTING(bool pending) { saveSetting_ = pending; }
    const std::string& INIFILE() const { return iniFile_; }
    void INIFILE(std::string_view fileName) { iniFile_ = fileName; }
    const std::string& INISECTION() const { return iniSection_; }
    void INISECTION(std::string_view section) { iniSection_ = section; }

    // The user resized or moved a column: the layout is to be saved. The browser calls them
    // itself for the user's drags on its column headers.
    void COLUMNRESIZE();
    void COLUMNMOVED();

    // Writes the layout entries into the section of the file and clears SAVESETTING.
    void SAVESETTINGS(std::string_view iniFile, std::string_view section);
    // With a pending layout: the question "Browser-Konfiguration in Sektion [...] sichern?";
    // Yes writes the layout, No drops it. Then the browser is done with (it hides).
    void DESTROY();

    // For the layout: the shown columns in the order they were shown first (1-based), and
    // each one's position on the screen and width in pixels.
    int visualPosition(int column) const;
    int columnWidth(int column) const;

private:
    class HeaderDrag;
    bool saveSetting_ = false;
    bool destroyed_ = false;
    std::string iniFile_;
    std::string iniSection_;
};

// The list with token n (from 1) replaced: the list is split at the separator into trimmed
// tokens; a number beyond the tokens appends the new token once at the end. Tokens are joined
// again by ARRAY2STRING.
std::string CHANGETOKEN(std::string_view list, int tokenNumber, std::string_view newToken,
                        std::string_view separator = ",");
// The same, writing the result back into the list as well (the list passed by reference).
std::string CHANGETOKEN(std::string* list, int tokenNumber, std::string_view newToken,
                        std::string_view separator = ",");

// The elements joined by the separator and one blank: {a, b, c} with "," gives "a, b, c"; one
// element comes back unchanged, none gives "".
std::string ARRAY2STRING(const std::vector<std::string>& elements, std::string_view separator);

}  // namespace fwc
