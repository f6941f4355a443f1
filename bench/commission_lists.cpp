// commission_lists [N]: the commission class library's in-memory lists, one line
// "step milliseconds" per step (N rows, 65,535 when not given, at most that):
//   array_init            an array server over N rows of five fields
//   array_skipall         go top and skip to the end, every third row hidden as deleted
//   array_fieldget_name   N reads of the last field by the beginning of its name
//   array_put_commit      N times: go to a row, put two fields, commit
//   listview_fill_5000    a list view of 5,000 items in three columns
//   listview_sort_5000    sorting it by its amount column (number in the text), ten times

#include <QApplication>

#include <cstdlib>
#include <string>

#include "bench/benchline.h"
#include "framework/commission/arrayserver.h"
#include "framework/commission/livstandard.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/window.h"
#include "platform/runtime/date.h"

namespace {

using rt::Value;

Value structure() {
    return Value::array({Value::array({Value("NAME"), Value("C"), Value(30), Value(0)}),
                         Value::array({Value("ORT"), Value("C"), Value(25), Value(0)}),
                         Value::array({Value("BETRAG"), Value("N"), Value(12), Value(2)}),
                         Value::array({Value("DATUM"), Value("D"), Value(8), Value(0)}),
                         Value::array({Value("PROVISIONSSATZ"), Value("N"), Value(6), Value(2)})});
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    long n = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 65535;
    if (n < 1 || n > 65535) n = 65535;
    dbf::dbSettings().hideDeleted = true;

    rt::Array rows;
    for (long i = 0; i < n; ++i)
        rows.push_back(
            Value::array({Value("Kunde " + std::to_string(i)), Value("Ort"), Value(double(i) * 1.5),
                          Value(rt::Date::fromYmd(2024, 1, 1)), Value(2.5)}));
    const Value array = Value::array(std::move(rows));

    auto start = bench::Clock::now();
    fwc::ARRAYSERVER server(structure(), array);
    bench::line("array_init", bench::since(start));

    for (long i = 3; i <= n; i += 3) {
        server.GOTO(std::uint32_t(i));
        server.DELETE();
    }
    start = bench::Clock::now();
    server.GOTOP();
    while (!server.ISEOF()) server.SKIP(1);
    bench::line("array_skipall", bench::since(start));

    server.GOTOP();
    double sum = 0;
    start = bench::Clock::now();
    for (long i = 0; i < n; ++i) sum += server.FIELDGET(Value("PROV")).asNumber();
    bench::line("array_fieldget_name", bench::since(start));

    start = bench::Clock::now();
    for (long i = 1; i <= n; ++i) {
        server.GOTO(std::uint32_t(i));
        server.FIELDPUT(Value(3), Value(double(i)));
        server.FIELDPUT(Value("ORT"), Value("Neustadt"));
        server.COMMIT();
    }
    bench::line("array_put_commit", bench::since(start));

    gui::Window window(nullptr, gui::Placement::TopLevel);
    auto& list = static_cast<fwc::LIVSTANDARD&>(
        window.addControl(std::make_unique<fwc::LIVSTANDARD>(window, 100, "LVLISTE")));
    list.ADDCOLUMN("NAME", "Name");
    list.ADDCOLUMN("ORT", "Ort");
    list.ADDCOLUMN("BETRAG", "Betrag");
    start = bench::Clock::now();
    for (int i = 0; i < 5000; ++i) {
        fwc::LISTVIEWITEM item;
        item.SETTEXT("NAME", "Kunde " + std::to_string(i));
        item.SETTEXT("ORT", "Ort");
        item.SETTEXT("BETRAG", std::to_string((i * 7919) % 100000) + ",00");
        list.ADDITEM(item);
    }
    bench::line("listview_fill_5000", bench::since(start));
    list.SORTINGUPMETHOD("SORTINGUPVAL");
    list.SORTINGDOWNMETHOD("SORTINGDOWNVAL");
    start = bench::Clock::now();
    for (int i = 0; i < 10; ++i) list.SETSORTCOLUMN("BETRAG");
    bench::line("listview_sort_5000", bench::since(start));
    return sum < 0 ? 1 : 0;
}
