// Skarn's MS-DOS date and time words and its text and string helpers.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/skarn/skarn.h"

namespace {

// Checks on each call that the returned length matches the zero-terminated text. Sixteen
// characters leave room for hh:mm:ss, which needs eight plus the zero.
std::string word2Time(uint16_t word) {
    char text[16];
    const size_t length = Word2Time(word, text, sizeof text);
    EXPECT_EQ(length, std::string(text).size());
    return text;
}

TEST(SkarnWords, DateWordsRoundTripAndRefuseWhatTheyCannotHold) {
    struct Case {
        // Dates are decimal yyyymmdd numbers. The word keeps the day in bits 0 to 4, the month in
        // bits 5 to 8 and the years since 1980 from bit 9, so 19800101 gives 1 + 32 = 33.
        int32_t date;
        uint16_t word;
    };
    const Case cases[] = {
        {19800101, 33},                                // day 1 | month 1 << 5
        {19791231, 0},                                 // before 1980
        {0, 0},                                        // the empty date
        {20240229, 29 | 2 << 5 | (2024 - 1980) << 9},  // leap day
        {20230229, 0},                                 // no such day
        {20231301, 0},                                 // no such month
        {21071231, 31 | 12 << 5 | 127 << 9},           // the last day a word holds
        {21080101, 0},                                 // would wrap round to 1980
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(Date2Word(c.date), c.word);
        // Zero stands for every refused date, so the original can't be recovered from it and only
        // real words are converted back.
        if (c.word != 0) {
            EXPECT_EQ(Word2Date(c.word), c.date);
        }
    }
    EXPECT_EQ(Word2Date(0), 0);            // day 0, month 0
    EXPECT_EQ(Word2Date(31 | 2 << 5), 0);  // 31 February 1980
    EXPECT_EQ(Word2Date(1 | 1 << 5 | 44 << 9), 20240101);
}

TEST(SkarnWords, TimeWordsAreReadByPositionWithTwoSecondSteps) {
    struct Case {
        const char* text;
        // Hours count 2048, minutes 32 and seconds are halved with the remainder dropped: 56
        // becomes 28, 9 becomes 4.
        uint16_t word;
    };
    const Case cases[] = {
        {"12:34:56", 12 * 2048 + 34 * 32 + 28},
        {"00:00:59", 29},                        // the odd second is lost
        {"23-59.58", 23 * 2048 + 59 * 32 + 29},  // separators are not looked at
        {" 5: 7: 9", 5 * 2048 + 7 * 32 + 4},     // leading blanks of a field are skipped
        {"ab:cd:ef", 0},                         // no digits: 0
        {"7x:1", 7 * 2048 + 1 * 32},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Time2Word(c.text), c.word);
    }
    EXPECT_EQ(Time2Word(nullptr), 0);
    // 25692 is 12 * 2048 + 34 * 32 + 28, the word of the first case above.
    EXPECT_EQ(word2Time(25692), "12:34:56");
    EXPECT_EQ(word2Time(29), "00:00:58");
    EXPECT_EQ(word2Time(0), "00:00:00");
}

TEST(SkarnWords, TextResultsAreCutLikeSnprintfAndReportTheirLength) {
    char small[4] = {'?', '?', '?', '?'};
    // The result is the full length of 8, although only three characters and the zero fit. A
    // caller detects a cut by comparing it with the buffer size.
    EXPECT_EQ(Word2Time(25692, small, sizeof small), 8u);
    EXPECT_STREQ(small, "12:");
    char untouched = '?';
    // With size 0 not even the terminating zero may be written, so the length can be asked for
    // without a buffer.
    EXPECT_EQ(GetSystemDirAsString(&untouched, 0), 8u);
    EXPECT_EQ(untouched, '?');
    EXPECT_EQ(GetSystemDirAsString(nullptr, 0), 8u);
}

TEST(SkarnWords, JoinsFolderAndNameWithExactlyOneSeparator) {
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    };
    // Backslashes come out as slashes. An empty folder adds no separator, and an empty name drops
    // the folder's trailing one except at a root.
    const Case cases[] = {
        {"", "x.txt", "x.txt"},
        {"C:", "x", "C:/x"},
        {"C:\\Daten\\", "\\x", "C:/Daten/x"},
        {"C:\\Daten", "*.*", "C:/Daten/*.*"},
        {"C:/Daten/", "/x.dbf", "C:/Daten/x.dbf"},
        {"C:\\", "", "C:/"},  // a drive root keeps its separator
        {"C:\\Daten\\", "", "C:/Daten"},
        {"/", "", "/"},  // so does the Linux root
        {"/srv/daten/", "", "/srv/daten"},
        {"/srv", "sub/", "/srv/sub"},
        {"/srv/", "x", "/srv/x"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " + " + c.name);
        char out[64];
        EXPECT_EQ(DirectoryFromUnix2Dos(c.folder, c.name, out, sizeof out),
                  std::string(c.joined).size());
        EXPECT_STREQ(out, c.joined);
    }
}

TEST(SkarnWords, Psz2PszCopiesUpToTheZeroAndReturnsTheDestination) {
    char target[8] = "xxxxxxx";
    EXPECT_EQ(Psz2Psz(target, "abc"), target);
    EXPECT_STREQ(target, "abc");
    // "abc" and its zero fill indexes 0 to 3; the x behind them shows that the rest isn't padded.
    EXPECT_EQ(target[4], 'x');
    EXPECT_EQ(Psz2Psz(target, nullptr), target);
    EXPECT_EQ(Psz2Psz(nullptr, "abc"), nullptr);
}

}  // namespace
