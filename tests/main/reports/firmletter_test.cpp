// The firm on the letter the customer window writes: its name on top and under the closing, its
// sender line above the customer's address, and that address in the window of a DIN 5008
// envelope (form B: 45 to 90 mm from the top, 20 to 105 mm from the left edge), read back from
// the letter printed into a PDF.

#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "main/customers/tabadress1.h"
#include "main/documents/rtfreport.h"
#include "main/shell/globalstore.h"
#include "tests/main/reports/reporttest.h"
#include "tests/platform/report/reporttest.h"

namespace {

// Where a word stands on the first page, in millimetres from the paper's top left corner.
struct WordPlace {
    double left = 0;
    double top = 0;
};

// The first word of the PDF equal to `word` (pdftotext -bbox gives each word's box in points).
std::optional<WordPlace> firstWord(const std::string& pdf, const std::string& word) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QString::fromStdString(pdf), QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return std::nullopt;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression box(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    constexpr double kMmPerPoint = 25.4 / 72;
    for (auto it = box.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(3).toStdString() == word)
            return WordPlace{m.captured(1).toDouble() * kMmPerPoint,
                             m.captured(2).toDouble() * kMmPerPoint};
    }
    return std::nullopt;
}

class FirmLetter : public rpttest::ReportTest {};

TEST_F(FirmLetter, TheCustomerLetterNamesTheFirmAndItsAddressSitsInTheEnvelopesWindow) {
    build(4);
    rpttest::writeFirm(folder_);
    std::filesystem::create_directories(folder_ + "Texte/Kunden");
    GETSETGLOBAL("PATH", folder_);
    GETSETGLOBAL("PATHTEXTE", folder_ + "Texte/");
    const testdata::Customer& customer = customers_.front();
    GETSETGLOBAL("GESELLADRESSNR", customer.number);
    custtest::CustomerTest::openWindow();
    const std::optional<std::string> letter =
        custtest::CustomerTest::page().DATEITEXTVERARBEITUNG("");
    ASSERT_TRUE(letter.has_value());
    const std::string pdf = file("brief.pdf");
    std::string error;
    ASSERT_TRUE(documents::RTFREPORT::exportPdf(*letter, pdf, &error)) << error;
    const std::string text = reporttest::pdfText(pdf);

    const std::size_t head = text.find(rpttest::kFirmName);
    const std::size_t sender = text.find(rpttest::kFirmSender);
    const std::size_t name = text.find(customer.nname);
    const std::size_t closing = text.find("Mit freundlichen Grüßen");
    ASSERT_NE(head, std::string::npos) << text;
    ASSERT_NE(sender, std::string::npos) << text;
    ASSERT_NE(name, std::string::npos) << text;
    ASSERT_NE(closing, std::string::npos) << text;
    EXPECT_LT(head, sender);
    EXPECT_LT(sender, name);
    EXPECT_NE(text.find(rpttest::kFirmName, closing), std::string::npos)
        << "the firm signs the letter\n"
        << text;

    // The sender line and the address lie in the window, the sender line above the address.
    const std::optional<WordPlace> street = firstWord(pdf, "Lindenallee");
    const std::optional<WordPlace> surname =
        firstWord(pdf, customer.nname.substr(0, customer.nname.find(' ')));
    ASSERT_TRUE(street && surname);
    for (const WordPlace& w : {*street, *surname}) {
        EXPECT_GE(w.top, 45.0);
        EXPECT_LE(w.top, 85.0);
        EXPECT_GE(w.left, 20.0);
        EXPECT_LE(w.left, 100.0);
    }
    EXPECT_LT(street->top, surname->top);
}

}  // namespace
