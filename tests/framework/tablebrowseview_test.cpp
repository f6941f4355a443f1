// The plain browse view reads its rows when Qt shows it and when the event loop runs a refresh:
// an abort answered to a failing read ends that work there and never unwinds through Qt.

#include "framework/tablebrowseview.h"

#include <QApplication>

#include <filesystem>

#include "tests/framework/datawintest.h"

namespace {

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
