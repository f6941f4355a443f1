#pragma once
// The cover letter of a printed settlement: a portrait letter with the broker's address, the
// date and the firm's template AnschreibenAbrechnung.txt from the data folder, whose
// placeholders "<<Anrede>>", "<<Bankname>>", "<<BLZ>>", "<<Kontonr>>" and "<<Inhaber>>" get the
// salutation, the broker's bank details and the account holder. The template is read afresh
// each time the letter is drawn, so an edit shows in the next drawing. A template longer than
// the page goes on over further pages.

#include <cstddef>
#include <string>
#include <vector>

#include "framework/rpprinter.h"

namespace prov {

// The broker's ten texts as the settlement window passes them.
struct CoverLetterBroker {
    std::string anrede, vname, nname, strasse, plz, ort, bank, blz, kontonr, abwInh;
};

class CoverLetter : public fw::PageCallbacks {
public:
    // Lines beyond this number are not read; a longer line continues as the next line.
    static constexpr std::size_t kMaxLines = 200;
    static constexpr std::size_t kMaxLineLength = 100;

    explicit CoverLetter(CoverLetterBroker broker);
    // Anrede, Vname, Nname, Strasse, PLZ, Ort, Bank, Blz, Kontonr, AbwInh; missing ones empty.
    static CoverLetterBroker brokerOf(const std::vector<std::string>& texts);

    static void setUpDevice(fw::RPPRINTER& device);
    // 2 preview, 1 print without preview, anything else nothing. False when nothing was output.
    bool output(gui::Window* owner, int mode);

    // "Sehr geehrter Herr ...", "Sehr geehrte Frau ..." or "Sehr geehrte Damen und Herren".
    std::string salutation() const;
    // The different account holder, else the broker's own name.
    std::string accountHolder() const;
    // Reads the template into templateLines() with the placeholders replaced.
    void READTEXTFILE();
    const std::vector<std::string>& templateLines() const { return lines_; }

    long PRINTSTART(fw::RPPRINTER& device) override;
    long PRINTSETPAGE(fw::RPPRINTER& device, long page) override;
    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEBODY(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;
    long PRINTEND() override;

private:
    CoverLetterBroker broker_;
    std::string face_ = "ARIAL";
    std::vector<std::string> lines_;
    // The template line the next page goes on with, once the first page is full.
    std::size_t next_ = 0;
    bool continuing_ = false;
};

// The template's text as the program's text: UTF-8 as it stands, anything else taken as the
// Windows code page the firm's editors write.
std::string templateText(const std::string& bytes);

}  // namespace prov
