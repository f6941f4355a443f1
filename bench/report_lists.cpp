// report_lists FOLDER: the printed customer list (RPTLISTEADRESS) over 20,000 customers built in
// FOLDER by the shared test data builder, eight columns, landscape; one line
// "step milliseconds" per step:
//   build    the data folder (not a figure of the list)
//   first    from the start of the job until its first page is complete
//   preview  the whole preview pass (every page into the recorder the preview shows)
//   pdf      every page into a PDF file
// Targets: first under 300 ms, pdf under 10 s.

#include <QApplication>

#include <cstdio>
#include <string>

#include "bench/benchline.h"
#include "main/reports/rptlisteadress.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/report/pagetarget.h"
#include "tests/support/customerdata.h"

namespace {

using bench::Clock;
using bench::line;
using bench::since;

// Keeps the pages and notes when the first one arrived.
class TimedRecorder : public report::Recorder {
public:
    explicit TimedRecorder(Clock::time_point start) : start_(start) {}
    void addPage(const report::Page& page) override {
        if (pageCount() == 0) line("first", since(start_));
        report::Recorder::addPage(page);
    }

private:
    Clock::time_point start_;
};

void writeColumns(const std::string& layout) {
    dbf::DbServer t;
    if (!t.open(layout)) return;
    while (t.lastRec() < 1) t.append();
    t.goTo(1);
    for (int f = 1; f <= t.fCount(); ++f)
        if (t.fieldName(f) != "SP_BEZ") t.fieldPut(f, rt::Value("0     "));
    const char* columns[][2] = {{"Adressnr", "1 8 1 "}, {"Anrede", "110 2 "},  {"Vname", "120 3 "},
                                {"Nname", "120 4 "},    {"Strasse", "120 5 "}, {"PLZ", "1 6 6 "},
                                {"Ort", "118 7 "},      {"TelefonA", "116 8 "}};
    for (const auto& c : columns) t.fieldPut(c[0], rt::Value(c[1]));
    t.commit();
    t.close();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: report_lists FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string folder = argv[1];
    if (folder.back() != '/') folder += '/';

    auto start = Clock::now();
    testdata::buildCustomerData(folder, {20000});
    line("build", since(start));
    PROGRAMMPFAD = folder;
    DATENPFAD = folder;
    GETSETGLOBAL("ADRTEMP", false);
    writeColumns(folder + "SpaltenA.dbf");

    dbf::DbServer addresses;
    if (!addresses.open(folder + "Adressen.dbf")) return 1;
    for (const char* index :
         {"Adressnr.ntx", "Adrename.ntx", "Adresplz.ntx", "Adresstr.ntx", "Adresort.ntx"})
        addresses.setIndex(folder + index);

    reports::RPTLISTEADRESS list(nullptr, 0, &addresses, 1, "ADRESS");
    start = Clock::now();
    TimedRecorder recorder(start);
    list.record(recorder);
    line("preview", since(start));
    std::fprintf(stderr, "pages %d\n", recorder.pageCount());

    start = Clock::now();
    list.exportPdf(folder + "report_lists.pdf");
    line("pdf", since(start));
    return 0;
}
