#pragma once
// DLGMARGINS: the word processor's paragraph dialog "Paragraph": left and right indent and the
// first-line offset of the paragraphs at the selection in the editor's unit (centimetres), and
// their alignment. The editor reads the fields back when the dialog ends with OK (result 1);
// Cancel ends with 0 and changes nothing.

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace gui {
class ComboBox;
class SingleLineEdit;
}  // namespace gui

namespace documents {

class RTFEDITOR;

// The layout: form "_DlgMargins", 290 x 139 dialog units.
class _DLGMARGINS : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit _DLGMARGINS(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGMARGINS : public _DLGMARGINS {
    TARVIK_COMMANDS
public:
    // Shows the paragraph values of the editor's selection.
    explicit DLGMARGINS(RTFEDITOR& editor);

    void OKPB();
    void CANCELPB();

    gui::SingleLineEdit* LEFTMARGINSLE() const;
    gui::SingleLineEdit* RIGHTMARGINSLE() const;
    gui::SingleLineEdit* FIRSTLINESLE() const;
    gui::ComboBox* ALIGNMENTCB() const;

    // A length in twips as the fields show it: five characters with two decimals, a blank and
    // the unit (567 twips: " 1.00 cm").
    static std::string formatLength(double twips);
    // The number at the start of a field's text (a decimal comma taken as a point) in twips.
    static int readLength(std::string_view text);
};

}  // namespace documents
