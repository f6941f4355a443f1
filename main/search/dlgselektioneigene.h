#pragma once
// DLGSELEKTIONEIGENE: "eigene Selektionen erstellen", the builder of a new contract selection,
// modal above DLGSELEKTION. The user never types into the condition: each pick appends a piece
// (selectionbuilder.h) — a standard field's clause, a row's joiner, field, comparison, and the
// typed value when its edit loses the focus.
//
// "Selektion übernehmen" saves the condition under the typed name only while the condition is
// exactly the text of the last test that found some but not all contracts: any later change
// (a pick, "<-- Selektion leeren") disables it again until the next such test.

#include <string>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace search {

// The layout: form "dlgSelektionEigene_vo", caption "eigene Selektionen erstellen".
class DLGSELEKTIONEIGENE_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGSELEKTIONEIGENE_VO(gui::Window* owner);
    static const gui::FormSpec& form();

    void PSHABBRUCH();
};

class DLGSELEKTIONEIGENE : public DLGSELEKTIONEIGENE_VO {
    TARVIK_COMMANDS
public:
    explicit DLGSELEKTIONEIGENE(gui::Window* owner);
    ~DLGSELEKTIONEIGENE() override;

    // The insurer and risk lists of the chosen line.
    void PSHEINLESEN();
    void PSHTEST();
    void PSHSELEKTION();
    void PSHLEER();
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) override;

    const std::string& condition() const { return condition_; }
    const std::string& line() const { return line_; }

private:
    void append(const std::string& piece, const std::string& refusal);
    void setCondition(std::string condition);
    void info(const char* title, const std::string& text);

    std::string folder_;
    std::string line_;
    std::string condition_;
    std::string tested_;  // the condition of the last test that allows saving
};

}  // namespace search
