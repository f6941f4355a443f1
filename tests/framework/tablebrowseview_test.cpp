// The plain browse view reads its rows when Qt shows it and when the event loop runs a refresh:
// an abort answered to a failing read ends that work there and never unwinds through Qt.

#include "framework/tablebrowseview.h"

#include <QApplication>

#include <filesystem>

#include "tests/framework/datawintest.h"

namespace {

// Amounts read as in every other grid: decimal comma and thousands point, never cut.
TEST(TableBrowseView, AmountsShowTheThousandsPoint) {
    testsupport::ScratchFolder folder;
    const std::string path = dwtest::makeCustomers(folder, {"Adler", "Berg", "Claus"});
    dbf::DbServer server;
    ASSERT_TRUE(server.open(path));
    const double amounts[] = {1148.85, -987654.32, 999.5};
    for (std::uint32_t r = 1; r <= 3; ++r) {
        ASSERT_TRUE(server.goTo(r));
        ASSERT_TRUE(server.rlock());
        ASSERT_TRUE(server.fieldPut("BETRAG", rt::Value(amounts[r - 1])));
        ASSERT_TRUE(server.commit());
        server.unlock();
    }
    fw::TableBrowseView view(&server);
    ASSERT_EQ(view.rowCount(), 3);
    EXPECT_EQ(view.cellText(0, 2).toStdString(), "1.148,85");
    EXPECT_EQ(view.cellText(1, 2).toStdString(), "-987.654,32");
    EXPECT_EQ(view.cellText(2, 2).toStdString(), "999,50");
}

TEST(TableBrowseView, AbortOfAFailedReadStopsAtTheQtBoundary) {
    testsupport::ScratchFolder folder;
    const std::string path = dwtest::makeCustomers(folder, {"Adler", "Berg"});
    dbf::DbServer server;
    ASSERT_TRUE(server.open(path));
    fw::TableBrowseView view(&server);
    ASSERT_EQ(view.rowCount(), 2);
    ASSERT_TRUE(server.append());  // the view reads again once the loop runs
    ASSERT_TRUE(server.commit());

    // The view's own reader now meets a table that is no longer one.
    std::filesystem::resize_file(path, 10);
    int aborts = 0;
    rt::ErrorHandler previous = rt::setErrorHandler([&](rt::ErrorObject&) {
        ++aborts;
        return rt::ErrorAnswer::abort();
    });
    EXPECT_NO_THROW(QApplication::processEvents());
    EXPECT_NO_THROW(view.show());
    rt::setErrorHandler(std::move(previous));
    EXPECT_GE(aborts, 2);
}

}  // namespace
