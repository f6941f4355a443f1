// document_register N FOLDER: the document register page of the customer window offscreen, over
// a register of N rows (500 of them filed under the customer shown, the rest spread over 200
// other customers) built in FOLDER; one line "step milliseconds" per step:
//   build        the data folder (not a figure of the page)
//   open_page    select the " Dokumente " tab: create the page and list the customer's rows
//   refresh      rebuild the list (REFRESH), average of 20
//   sort_date    sort by a click on the DATUM header, average of 20
//   file         take a number under the lock and append a row, average of 50
// Target: open_page and refresh under 150 ms for N = 99000 (DOKNR holds five digits).

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/benchline.h"
#include "framework/editclasses.h"
#include "framework/mltitel.h"
#include "framework/programpictures.h"
#include "framework/tabbrowser.h"
#include "framework/tabstandard.h"
#include "main/customers/customerclasses.h"
#include "main/customers/dtaadress.h"
#include "main/documents/documentclasses.h"
#include "main/documents/register.h"
#include "main/documents/tabdokumente.h"
#include "framework/buildcontext.h"
#include "framework/tablebuilder.h"
#include "main/schema/tabledecl.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/sharedlists.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/listview.h"
#include "platform/runtime/date.h"
#include "tests/support/customerdata.h"

namespace {

using bench::Clock;
using bench::line;
using bench::since;

constexpr const char* kKinds[] = {"Brief", "Fax", "E-Mail", "", "Serienbrief"};

void buildRegister(const std::string& folder, const std::vector<testdata::Customer>& customers,
                   int rows) {
    schema::BuildContext ctx{.programFolder = folder, .addressFolder = folder};
    const schema::TableDecl& decl = schema::declaredTable("DokVW.dbf");
    schema::buildTable(ctx, decl, "Voll");
    schema::buildTable(ctx, schema::declaredTable("SpaltenD.dbf"), "Voll");
    {
        const bool durable = dbf::dbSettings().durable;
        dbf::dbSettings().durable = false;
        dbf::DbServer table;
        table.open(folder + "DokVW.dbf", false);
        for (int i = 0; i < rows; ++i) {
            const std::size_t owner =
                i % (rows / 500) == 0 ? 0
                                      : 1 + static_cast<std::size_t>(i) % (customers.size() - 1);
            table.append();
            table.fieldPut("DOKNR", rt::Value(i + 1));
            table.fieldPut("ADRESSNR", rt::Value(customers[owner].number));
            table.fieldPut("DATUM", rt::Value(rt::makeDate(2000 + i % 26, 1 + i % 12, 1 + i % 28)));
            table.fieldPut("DOKTITEL", rt::Value("Schreiben " + std::to_string(i)));
            table.fieldPut("VERSANDART", rt::Value(kKinds[i % 5]));
            table.fieldPut("ABLAGE", rt::Value("Kunden/Brief" + std::to_string(i) + ".rtf"));
        }
        table.commit();
        table.close();
        dbf::dbSettings().durable = durable;
    }
    schema::buildTable(ctx, decl, "Index");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: document_register N FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = std::max(1000, std::atoi(argv[1]));
    std::string folder = argv[2];
    if (folder.back() != '/') folder += '/';

    auto start = Clock::now();
    const auto customers = testdata::buildCustomerData(folder, {201, false, 0});
    buildRegister(folder, customers, n);
    line("build", since(start));

    PROGRAMMPFAD = folder;
    DATENPFAD = folder;
    GETSETGLOBAL("ADRTEMP", false);
    GETSETGLOBAL("GESELLADRESSNR", "");
    GETSETGLOBAL("GF", rt::Value::array({rt::Value(" 000000")}));
    GETSETGLOBAL("SORT", false);
    GETSETGLOBAL("VERSANDART", shell::versandartList());
    GETSETGLOBAL("VERSSPARTE", shell::versSparteList());
    fw::registerFrameworkPictures();
    fw::registerTabStandard();
    fw::registerEditClasses();
    fw::registerTabBrowser();
    fw::registerTitleBarClasses();
    customers::registerCustomerClasses();
    documents::registerDocumentClasses();

    auto* window = new DTAADRESS(nullptr, rt::Value(1));
    window->show();
    window->DB()->goTo(1);
    QApplication::processEvents();

    start = Clock::now();
    window->TABCONTROL().SELECTTAB("TABDOKUMENTE");
    auto* page = dynamic_cast<documents::TABDOKUMENTE*>(window->TABCONTROL().CURRENTPAGE());
    line("open_page", since(start));
    if (page == nullptr || page->list().rowCount() != 500) {
        std::fprintf(stderr, "the page lists %d rows, not 500\n",
                     page == nullptr ? -1 : page->list().rowCount());
        return 1;
    }

    constexpr int kRefresh = 20;
    start = Clock::now();
    for (int i = 0; i < kRefresh; ++i) page->REFRESH();
    line("refresh", since(start) / kRefresh);

    start = Clock::now();
    for (int i = 0; i < kRefresh; ++i) page->list().clickColumn(1);
    line("sort_date", since(start) / kRefresh);

    constexpr int kFile = 50;
    dbf::DbServer table;
    documents::openDocumentRegister(table, documents::programFolders());
    start = Clock::now();
    for (int i = 0; i < kFile; ++i)
        documents::appendNumbered(
            table, "DOKNR", documents::kDocumentNumberOrder,
            [](dbf::DbServer& row) { return row.fieldPut("DOKTITEL", rt::Value("Bench")); });
    line("file", since(start) / kFile);
    table.close();

    window->destroy();
    delete window;
    return 0;
}
