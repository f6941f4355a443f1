#pragma once
// The consultation protocol on paper, live (RPTPROTOKOLL, from the protocol page's tables) and
// archived (RPTPROTOKOLLARCHIV, one archive of ProtoA.dbf). Both print the same document:
//
//   page 1      cover page: the firm's letterhead, "Protokoll für:" and the customer's address,
//               "vom:" and a date (today, or the archive date)
//   pages 2 ..  per contract a block with its data (line, risk, insurer, policy number, dates,
//               state, premium) and the adopted text blocks in lines of 50 characters; a block
//               that does not fit moves whole to the next page, a text goes on below the next
//               page's header where it broke off
//   at the end  the trailer with the two signature lines (a page of its own when less than
//               7 cm remain)
//
// Every page carries the title "Protokoll von: ... Seite: n" and the print date at the bottom.
// When the output goes to the printer the document enters itself once in the document
// register DokVW.dbf.
//
// State between pages: stage (cover next / contracts), continuing with the resume line inside a
// contract's text, trailer pending, complete. A restart (the preview going back to page 1)
// returns to the cover page with nothing pending.

#include <memory>
#include <string>
#include <vector>

#include "main/protocols/protocolrules.h"
#include "main/reports/listframe.h"

namespace protocols {

class ProtocolPrintout : public reports::ReportJob {
public:
    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEBODY(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;
    // The trailer with the signature lines.
    void PRINTNACHSATZ(fw::RPPRINTER& device);

    bool registered() const { return registered_; }

protected:
    ProtocolPrintout(gui::Window* owner, Frame frame, dbf::DbServer& customer);

    enum class RowKind {
        Skip,       // not printed at all
        SpaceOnly,  // an empty line only
        Print,      // block and text
    };
    // The rows of the document: to the first, whether the current one belongs to the customer,
    // on to the next.
    virtual void toFirstRow() = 0;
    virtual bool rowOfCustomer() = 0;
    virtual void nextRow() = 0;
    virtual RowKind rowKind() = 0;
    // The row whose fields the contract block prints.
    virtual dbf::DbServer& blockRow() = 0;
    // The row holding the adopted texts; nullptr when the contract has none.
    virtual dbf::DbServer* textRow() = 0;
    // The width of an unconverted premium (the source field's width).
    virtual int amountWidth() const { return 13; }
    virtual std::string coverDate() = 0;
    // Steuer.dbf of the letterhead.
    virtual std::string letterheadTable() = 0;
    virtual std::string registerTitle() = 0;
    virtual std::string registerCustomerText() { return {}; }

    void rewind() override;
    bool dataAtEnd() override { return complete_; }
    std::uint32_t position() override { return 0; }
    void returnTo(std::uint32_t) override {}

    dbf::DbServer& customer_;

private:
    void drawCover(fw::RPPRINTER& device);
    void drawBlock(fw::RPPRINTER& device);
    void emptyLine(fw::RPPRINTER& device);
    long finish(fw::RPPRINTER& device, bool draw);
    std::string salutation();

    int stage_ = 1;
    bool continuing_ = false;
    std::size_t resumeLine_ = 1;
    bool trailerPending_ = false;
    bool complete_ = false;
    bool registered_ = false;
};

// The premium line's text: currency prefix and amount by the display currency and the row's
// WAEHRUNG, " / " and the payment mode.
std::string premiumText(double beitrag, std::string_view waehrung, std::string_view zahlweise,
                        std::string_view displayCurrency, int unconvertedWidth);

class RPTPROTOKOLL : public ProtocolPrintout {
public:
    // mode 1 prints, 2 previews, anything else only builds the printout. The contract server
    // (order Vertrag.ntx) and the protocol server (Protokol.ntx) are the page's; the customer
    // server stands on the customer.
    RPTPROTOKOLL(gui::Window* owner, int mode, dbf::DbServer& customer, dbf::DbServer& contracts,
                 dbf::DbServer& protokol);
    static const Frame& jobFrame();

protected:
    void toFirstRow() override;
    bool rowOfCustomer() override;
    void nextRow() override;
    RowKind rowKind() override;
    dbf::DbServer& blockRow() override { return contracts_; }
    dbf::DbServer* textRow() override;
    std::string coverDate() override;
    std::string letterheadTable() override;
    std::string registerTitle() override;

private:
    dbf::DbServer& contracts_;
    dbf::DbServer& protokol_;
    std::string adressnr_;
    SelectedStates states_;
};

class RPTPROTOKOLLARCHIV : public ProtocolPrintout {
public:
    // The archive of the customer with that date, read through a table of the printout's own,
    // so that the archive dialog's table keeps all the customer's rows.
    RPTPROTOKOLLARCHIV(gui::Window* owner, int mode, dbf::DbServer& customer, rt::Date datum);
    ~RPTPROTOKOLLARCHIV() override;
    static const Frame& jobFrame();

protected:
    void toFirstRow() override;
    bool rowOfCustomer() override;
    void nextRow() override;
    RowKind rowKind() override { return RowKind::Print; }
    dbf::DbServer& blockRow() override { return *archive_; }
    dbf::DbServer* textRow() override { return archive_.get(); }
    int amountWidth() const override { return 9; }
    std::string coverDate() override;
    std::string letterheadTable() override;
    std::string registerTitle() override;
    std::string registerCustomerText() override;

private:
    std::unique_ptr<dbf::DbServer> archive_;
    std::string adressnr_;
    rt::Date datum_;
};

}  // namespace protocols
