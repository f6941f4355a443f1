#pragma once
// DLGDRUCKMEMOTERMINE: the print choice of the appointment, resubmission and to-do pages,
// "Druckauswahl Memo (Termine/Wiedervorlagen/to do's) ". Six boxes choose today's reports and
// the lists up to the horizon (the two boxes of one kind exclude each other); each box is
// enabled only while its kind has reminders. "&Drucken" (1), "&Vorschau" (2) and "&Abbruch" (0)
// hand the six choices to the owner before they end the dialog; closing it by its frame hands
// over nothing and ends with 0, which prints nothing.

#include <vector>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace memo {

// The page that opens the dialog takes its choice.
class PrintChoiceOwner {
public:
    virtual ~PrintChoiceOwner() = default;
    virtual void takePrintChoice(const std::vector<bool>& choice) = 0;
};

}  // namespace memo

class DLGDRUCKMEMOTERMINE_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGDRUCKMEMOTERMINE_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGDRUCKMEMOTERMINE : public DLGDRUCKMEMOTERMINE_VO {
    TARVIK_COMMANDS
public:
    // kind: MEMOTERMINE, MEMOWV or MEMOTODO; the dialog offers the same six choices to all.
    DLGDRUCKMEMOTERMINE(gui::Window* owner, std::string_view kind);

    void BUTTONCLICK(const gui::ControlEvent& event) override;
    void BUILDARRAY();
    void PSHDRUCKEN();
    void PSHPREVIEW();
    void PSHABBRUCH();
    // The choice handed over (empty until a button was pressed).
    const std::vector<bool>& choice() const { return choice_; }

private:
    std::vector<bool> choice_;
};
