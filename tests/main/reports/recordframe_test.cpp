// The texts the record sheets and letters share: the currency word of a record, the print date,
// the word wrap of notes, the address lines and the insurer category of a line.

#include <gtest/gtest.h>

#include "main/reports/recordframe.h"

namespace {

TEST(RecordFrame, TheCurrencyWordNamesTheRecordsOwnCurrency) {
    const std::pair<const char*, const char*> cases[] = {
        {"EUR", "EUR"}, {"DEM", "DM"}, {"", "DM"}, {"DM ", "DM"}, {"ATS", "ATS"}, {" CHF", "CHF"},
    };
    for (const auto& [stored, word] : cases)
        EXPECT_EQ(reports::currencyWord(stored), word) << stored;
}

TEST(RecordFrame, PrintDateAndLines) {
    EXPECT_EQ(reports::printDateText(rt::makeDate(2006, 5, 5)), "Druck: 5. Mai 2006");
    EXPECT_EQ(reports::sheetAddressLine("D  ", "80331", "München  "), "D  80331  München  ");
    EXPECT_EQ(reports::sheetAddressLine("   ", "80331", "München"), "80331  München");
    EXPECT_EQ(reports::townLine("", " 80331", "München  "), "80331 München");
    EXPECT_EQ(reports::passwordMask("  "), "");
    EXPECT_EQ(reports::passwordMask("x", "-"), reports::kPasswordMask);
    EXPECT_TRUE(reports::isPasswordField(" vsurlpw "));
    EXPECT_FALSE(reports::isPasswordField("PWZUSATZ"));
}

TEST(RecordFrame, NotesWrapAtTheLastBlankWithinTheWidth) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(reports::memoLines("eins zwei drei", 9), (Lines{"eins zwei", "drei"}));
    EXPECT_EQ(reports::memoLines("eins\r\n\r\nzwei\r\n  ", 80), (Lines{"eins", "", "zwei"}));
    EXPECT_EQ(reports::memoLines("abcdefghijkl", 5), (Lines{"abcde", "fghij", "kl"}));
    EXPECT_EQ(reports::memoLines("Grüße über Öfen", 10), (Lines{"Grüße über", "Öfen"}));
    EXPECT_TRUE(reports::memoLines("   ", 80).empty());
    // A lone carriage return breaks the line as well; the blank at a break is not printed.
    EXPECT_EQ(reports::memoLines("eins\rzwei drei", 8), (Lines{"eins", "zwei", "drei"}));
}

TEST(RecordFrame, TheInsurerCategoryOfALine) {
    const std::pair<const char*, const char*> cases[] = {
        {"Kranken-PKV", "KV"},      {"Leben", "LV"},     {"Rente-privat", "LV"},
        {"Bausparen", "Bausp"},     {"Fonds", "Invest"}, {"Hausrat", "Sach"},
        {"Kranken-Zusatz", "Sach"},
    };
    for (const auto& [line, category] : cases)
        EXPECT_EQ(reports::insurerCategory(line), category) << line;
}

}  // namespace
