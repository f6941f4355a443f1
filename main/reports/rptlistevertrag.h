#pragma once
// RPTLISTEVERTRAG: the landscape list of the contracts (Spalten.dbf) or claims (SpaltenS.dbf)
// that a contract list page selected, one row per record of the server handed over (the page's
// copy Temp.dbf), with the columns of the chosen set and, under the amount columns, their sums
// per currency.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "main/contracts/customernames.h"
#include "main/reports/listcolumns.h"
#include "main/reports/listframe.h"

namespace reports {

class RPTLISTEVERTRAG : public ReportJob {
public:
    // owner: the list page (its SERVER is the customer, insurer or broker shown); server: the
    // rows to print; name: the owner record's key for the title; kind ADRESS, GESELL, VERMITT
    // or SCHADEN; all: the list covers all insurers or brokers; selection and line: the page's
    // two filter texts.
    RPTLISTEVERTRAG(gui::Window* owner, int mode, dbf::DbServer* server, std::string name,
                    int columnSet, const std::string& kind, bool all, std::string selection,
                    std::string line, dbf::DbServer* ownerRecord = nullptr);

    long PRINTSTART(fw::RPPRINTER& device) override;
    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEBODY(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;

    const std::vector<ListColumn>& columns() const { return columns_; }
    // The title of a page.
    std::string title(long page) const;
    // "Verträge von Herrn Dr. Max Muster, geboren am: 01.02.1960" (or empty).
    std::string ownerLine() const;

protected:
    void rewind() override;
    bool dataAtEnd() override;
    std::uint32_t position() override;
    void returnTo(std::uint32_t position) override;

private:
    dbf::DbServer* server_;
    dbf::DbServer* ownerRecord_;
    std::string name_;
    std::string kind_;
    bool all_;
    std::string selection_;
    std::string line_;
    std::vector<ListColumn> columns_;
    ListPainter painter_;
    bool sumsDrawn_ = false;
    std::unique_ptr<contracts::CustomerNames> names_;
    int namePos_ = 0;

    // The name column shows the customer's whole name, and is as wide as the longest one.
    void showWholeNames();
    // What a cell shows: a customer's whole name, a claim's total over an unreadable amount as
    // unreadable, else listCellText.
    std::string cellText(dbf::DbServer& data, const ListColumn& c) const;
};

}  // namespace reports
