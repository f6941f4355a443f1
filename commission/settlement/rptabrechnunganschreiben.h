#pragma once
// The cover letter of a printed settlement: a portrait letter with the sending firm's letterhead
// and sender line (the firm settings of the main program), the broker's address, the date and
// the firm's template AnschreibenAbrechnung.txt from the data folder, whose placeholders
// "<<Anrede>>", "<<Bankname>>", "<<BLZ>>", "<<Kontonr>>" and "<<Inhaber>>" get the salutation,
// the broker's bank details and the account holder. The template is read afresh each time the
// letter is drawn, so an edit shows in the next drawing. A template longer than the page goes
// on over further pages.
//
// The sentence of the template that names the broker's account (the lines of the sentence that
// holds a bank placeholder) promises a transfer. When the letter goes with a settlement whose
// payout that promise does not fit, the sentence gives way to one that does: a settlement the
// broker owes us names the amount and asks him to pay it onto the firm's main account (the main
// account of the commission settings, ProvKto.dbf), one without payout says so, and a
// payout without a complete bank connection (account number, bank and bank code) asks him for
// it instead of printing "Nr.  bei der  (BLZ )".

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "commission/masterdata/accountrules.h"
#include "framework/firmname.h"
#include "framework/rpprinter.h"

namespace prov {

// The broker's ten texts as the settlement window passes them.
struct CoverLetterBroker {
    std::string anrede, vname, nname, strasse, plz, ort, bank, blz, kontonr, abwInh;
};

// The template as the letter reads it: the firm's file, else the shipped letter.
struct CoverLetterTemplate {
    std::string text;
    // The firm's file is there but could not be read: the shipped letter stands in for it.
    bool unreadable = false;
};
CoverLetterTemplate readCoverLetterTemplate();

class CoverLetter : public fw::PageCallbacks {
public:
    // Lines beyond this number are not read; a longer line continues as the next line.
    static constexpr std::size_t kMaxLines = 200;
    static constexpr std::size_t kMaxLineLength = 100;

    // payout: the settlement's Auszahl, when the letter goes with a settlement; without it the
    // letter speaks of a transfer as the template does (or asks for the bank connection).
    explicit CoverLetter(CoverLetterBroker broker, std::optional<double> payout = std::nullopt);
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
    const fw::FirmLetterhead& firm() const { return firm_; }
    const FirmAccount& firmAccount() const { return account_; }

    long PRINTSTART(fw::RPPRINTER& device) override;
    long PRINTSETPAGE(fw::RPPRINTER& device, long page) override;
    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEBODY(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;
    long PRINTEND() override;

private:
    // The letterhead at the top of the first page and the sender line above the address.
    void drawFirm(fw::RPPRINTER& device, double top);

    CoverLetterBroker broker_;
    std::optional<double> payout_;
    fw::FirmLetterhead firm_;
    FirmAccount account_;
    std::string face_ = "ARIAL";
    std::vector<std::string> lines_;
    // The template line the next page goes on with, once the first page is full.
    std::size_t next_ = 0;
    bool continuing_ = false;
};

// Whether the broker's bank connection is complete: account number, bank and bank code.
bool hasBankConnection(const CoverLetterBroker& broker);

// The lines that take the place of the template's sentence naming the account for this payout
// and broker; none when it fits as it stands (a payout onto a complete bank connection) or no
// payout is known. A debt asks for a transfer onto the firm's account when that is complete.
std::vector<std::string> paymentParagraph(const CoverLetterBroker& broker,
                                          std::optional<double> payout,
                                          const FirmAccount& firmAccount = {});

// What the letter to this broker lacks, each as a German phrase for the warning before it is
// printed ("die Bankverbindung des Vermittlers (…)"); empty when nothing is missing. known: the
// broker was found in the main program's brokers. A broker who owes money needs the firm's
// complete main account to transfer it to.
std::vector<std::string> coverLetterGaps(const CoverLetterBroker& broker, bool known,
                                         const fw::FirmLetterhead& firm, double payout,
                                         bool templateUnreadable, const FirmAccount& firmAccount);

// The template's text as the program's text: UTF-8 as it stands, anything else taken as the
// Windows code page the firm's editors write.
std::string templateText(const std::string& bytes);

}  // namespace prov
