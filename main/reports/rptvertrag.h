#pragma once
// RPTVERTRAG: the contract data sheet. Prints one contract, or every contract of one customer
// one after the other, each starting on a page of its own: the broker-mandate and customer
// lines at the top of every page, the general block and the premium block, the section of the
// contract's line of insurance (in stages, each stage of a multi-stage section on a page of its
// own) and the contract's notes.
//
// A contract's sheet is laid out as one page flow (reportframe.h): every row is tested for room
// and a row that does not fit continues on the next page, lists and notes with their heading
// again. The report's place is the contract the server stands on and the place in its flow;
// a restart (page 1, or a page before the one reached) goes back to the record the server
// stood on at the start of the job with every state of the run cleared, so the preview, the
// print from the preview and a page reached by number all give the same pages.
//
// Amounts carry the currency word of their own contract (reportframe.h, currencyWord).
//
// The caller's servers stay open and are returned to the record they stood on; their
// notifications are suspended from PRINTSTART to PRINTEND. Detail tables are opened per
// contract from the program folder and closed again.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/rpprinter.h"
#include "main/reports/reportframe.h"

namespace dbf {
class DbServer;
}

namespace reports {

class SheetWriter;

// The data sheet's own child preview window: the kit's window placed at the top left corner of
// the main window's area, 380 × 510.
class MY_RPPRINTPREVIEWMDI : public fw::RPPRINTPREVIEWMDI {
public:
    MY_RPPRINTPREVIEWMDI(gui::Window* owner, std::shared_ptr<report::PreviewSession> session);
};

class RPTVERTRAG : public fw::PageCallbacks {
public:
    // Prints (mode 1) or previews (mode 2; as a child window of the main window when
    // previewAsChild) at once; any other mode, or no usable printer, does nothing.
    RPTVERTRAG(gui::Window* owner, dbf::DbServer& address, int mode, dbf::DbServer& contracts,
               std::string customerKey, bool all, bool previewAsChild);
    // Prepared without a job, for a device and job of the caller's own (export, tests).
    RPTVERTRAG(dbf::DbServer& address, dbf::DbServer& contracts, std::string customerKey, bool all);
    ~RPTVERTRAG() override;

    // The device as the data sheet sets it up (centimetres).
    static void setUp(fw::RPPRINTER& device);
    // The whole job into a PDF file. False with a German message in *error when it fails.
    bool exportPdf(const std::string& path, std::string* error = nullptr);

    long PRINTSTART(fw::RPPRINTER& device) override;
    long PRINTSETPAGE(fw::RPPRINTER& device, long page) override;
    long PRINTPAGEHEADER(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEBODY(fw::RPPRINTER& device, bool draw) override;
    long PRINTPAGEFOOTER(fw::RPPRINTER& device) override;
    long PRINTEND() override;

    // The program folder the detail tables are read from (default: PROGRAMMPFAD).
    void setProgramFolder(std::string folder) { folder_ = std::move(folder); }
    // The currency word of a contract without a currency of its own (default: the program's).
    void setNationalCurrency(std::string word) { national_ = std::move(word); }

    // The sections of the lines of insurance, each written into the contract's sheet. A
    // section opens the tables it needs, finds the contract's rows (blank values when there
    // are none) and closes the tables again.
    void PRINTHAUSRAT(SheetWriter& sheet);
    void PRINTHAFTPFLICHT(SheetWriter& sheet);
    void PRINTKRAFTFAHRT(SheetWriter& sheet);
    void PRINTKRANKEN(SheetWriter& sheet);
    void PRINTLEBEN(SheetWriter& sheet);
    void PRINTTMV(SheetWriter& sheet);
    void PRINTGV(SheetWriter& sheet);
    void PRINTBUSELB(SheetWriter& sheet);
    // The sections the body prints itself.
    void printBausparen(SheetWriter& sheet);
    void printFonds(SheetWriter& sheet);
    void printRenteGesetzlich(SheetWriter& sheet);
    void printRechtsschutz(SheetWriter& sheet);
    void printUnfall(SheetWriter& sheet);
    void printWohngebaeude(SheetWriter& sheet);

    // The customer line of the page top.
    static std::string customerLine(dbf::DbServer& address);

    // The currency word of the contract being laid out.
    const std::string& currencyWord() const { return word_; }

private:
    void start(gui::Window* owner, int mode, bool previewAsChild);
    void restart();
    bool belongsToCustomer();
    // The body of one page: -1 another page follows, -2 the last page.
    long layOutPage(fw::RPPRINTER& device);
    void layOutContract();
    void writeGeneral(SheetWriter& sheet);
    void writePremium(SheetWriter& sheet);
    void writeSection(SheetWriter& sheet);
    void writeNotes(SheetWriter& sheet);
    // The glass lines of a glass row and the table of its panes (household and glass).
    void writeGlassLines(SheetWriter& sheet, dbf::DbServer& glass);
    // Returns whether the contract has panes.
    bool writeGlassPanes(SheetWriter& sheet, dbf::DbServer& panes, double key);

    gui::Window* owner_ = nullptr;
    dbf::DbServer& address_;
    dbf::DbServer& contracts_;
    std::string key_;
    bool all_ = false;
    std::string folder_;
    std::string national_;

    // Per run.
    std::uint32_t savedRecord_ = 0;
    std::uint32_t laidOutRecord_ = 0;
    long pagesLaidOut_ = 0;
    PageFlow flow_;
    std::string word_;
    rt::Date angelegt_;
    rt::Date geaendert_;
    bool told_ = false;
};

}  // namespace reports
