#pragma once
// Support for the tests of the broker agreements and the commission scheme: a scratch program
// folder with every commission table in Prov/ and the main program's Vertrag.dbf (empty) and
// Vermitt.dbf (the builder's brokers), made once by the shared test data builders and copied
// for every test, with the program-wide state put back before and after.

#include <QPoint>
#include <QString>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "masterdatatest.h"
#include "platform/runtime/value.h"
#include "tests/support/scratchfolder.h"

class QWidget;

namespace schemetest {

namespace fs = std::filesystem;

class SchemeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string program() const { return folder_.string() + "/"; }
    std::string data() const { return program() + "Prov/"; }

    // One contract per entry: insurer, line, risk key, risk text.
    void addContracts(const std::vector<std::vector<std::string>>& rows);
    // Vermitt.dbf holding exactly these broker numbers.
    void setBrokers(const std::vector<std::string>& numbers);
    // Rows appended to a commission table: field name and value per row.
    using Row = std::vector<std::pair<std::string, rt::Value>>;
    void appendRows(std::string_view table, const std::vector<Row>& rows);
    // Every visible record of a commission table, the named fields trimmed, in record order.
    std::vector<std::vector<std::string>> tableText(std::string_view table,
                                                    const std::vector<std::string>& fields);
    rt::Value tableField(std::string_view table, std::uint32_t recno, std::string_view field);

    static void processEvents();

private:
    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    fs::path folder_;
    fs::path previousFolder_;
};

// A value as the tests compare it: texts trimmed, numbers with two decimals, logicals T / F.
std::string show(const rt::Value& value);

// The mouse and the keyboard as the user works them, sent to the widget (a view's viewport).
void click(QWidget* widget, QPoint at);
void doubleClick(QWidget* widget, QPoint at);
void key(QWidget* widget, int code, const QString& text = {});

}  // namespace schemetest
