// Inputs that showed faults of the readers, run through the fuzz harnesses exactly as the
// fuzzers run them (fuzz/README.md), and sound files that every harness must pass. Each
// regression case is named after the fault it pins down.

#include "fuzz/harness.h"
#include "tests/platform/dbf/store_testutil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string hex(const std::string& text) {
    return storetest::asText(storetest::hex(text));
}

std::string fixture(const std::string& name) {
    return storetest::asText(storetest::readBytes(storetest::fixture(name)));
}

// A memo file: the header block with the given next free block, block 1 holding "alt".
std::string memoFile(const std::string& nextFree) {
    std::string bytes = hex(nextFree);
    bytes.resize(512, '\0');
    bytes += "alt\x1A\x1A";
    bytes.resize(1024, '\0');
    return bytes;
}

struct Input {
    const char* name;
    std::string (*harness)(std::string_view);
    std::string bytes;
};

void PrintTo(const Input& input, std::ostream* os) {
    *os << input.name;
}

class HarnessInput : public ::testing::TestWithParam<Input> {};

TEST_P(HarnessInput, PassesEveryCheck) {
    EXPECT_EQ(GetParam().harness(GetParam().bytes), "");
}

std::string inputName(const ::testing::TestParamInfo<Input>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Regression, HarnessInput,
    ::testing::Values(
        // A next-free block of 0x30000000 in a memo file of two blocks: a new memo went 412 GB
        // into the file. Record 1 points at block 1; texts of 700 bytes need new blocks.
        Input{"MemoNextFreeBlockFarBeyondTheEndOfTheFile", fuzz::checkMemo,
              hex("01 00 00 00  64") + memoFile("00 00 00 30")},
        // The last line ends in a bare CR: its value kept the CR, and adding an entry behind it
        // made that CR part of a CR LF, which changed the value.
        Input{"ProfileLastLineEndedByABareCr", fuzz::checkProfile, "[Start]\nPfad=C:\\Daten\r"},
        // Windows-1252 whose only byte that is no UTF-8 stands in the first entry (\xFC, ü); the
        // other ("\xC3\xA4", Ã¤) is UTF-8 by chance. Set to "neu", the file read as UTF-8 and
        // the other entry as "ä".
        Input{"ProfileWriteThatLeavesWindows1252LookingLikeUtf8", fuzz::checkProfile,
              "[A]\r\nOrt=M\xFCnchen\r\nName=\xC3\xA4\r\n"},
        // Field A: C, length byte 0, decimals byte 5. The record length (4) fits only with the
        // decimals byte ignored, which left a field of length 0.
        Input{"CharacterFieldOfLengthZeroWithADecimalsByte", fuzz::checkTable,
              hex("03 7e 0c 0c  01 00 00 00  62 00  04 00  00 00 00 00 00 00 00 00 00 00 00 00 "
                  "00 00 00 00 00 00 00 00 "
                  "41 00 00 00 00 00 00 00 00 00 00  43  00 00 00 00  00  05  00 00 00 00 00 00 "
                  "00 00 00 00 00 00 00 00 "
                  "42 00 00 00 00 00 00 00 00 00 00  43  00 00 00 00  03  00  00 00 00 00 00 00 "
                  "00 00 00 00 00 00 00 00 "
                  "0d 00  20 61 62 63  1a")},
        // Cells whose right edges lie at or past the longest length the reader takes (200000
        // twips): the writer wrote edges beyond it, which read back as other widths and spans.
        Input{"RtfCellPastTheLongestLength", fuzz::checkRtf, "{\\rtf\\cellx200000\\intbl\\cell n"},
        Input{"RtfRowsPastTheLongestLength", fuzz::checkRtf,
              "{\\rtf\\cellx1000002\\cell3l\\row\\cellx\\cell\\cell"},
        // Two rows whose edges lie just below that length, 1 twip apart: the columns, each at
        // least 15 twips wide, put the last edge past it, and the writer wrote it there.
        Input{"RtfRowEdgesJustBelowTheLongestLength", fuzz::checkRtf,
              "{\\rtf\\cellx100\\cellx199997\\intbl a\\cell "
              "b\\cell\\row\\trowd\\cellx199998\\intbl c\\cell\\row}"},
        // Text blocks merged into a letter: a font number beyond the range of int threw out of
        // the merge and ended the program; one just inside it overflowed when the block's
        // fonts were renumbered behind the letter's; an escaped brace before "\fonttbl" was
        // taken for the block's font table.
        Input{"LetterBlockFontNumberBeyondTheRangeOfInt", fuzz::checkLetter,
              "{\\rtf1{\\fonttbl{\\f99999999999 Arial;}}\\f99999999999 Text}"},
        Input{"LetterBlockFontNumberAtTheEndOfTheRangeOfInt", fuzz::checkLetter,
              "{\\rtf1{\\fonttbl{\\f2147483647 Arial;}}\\f2147483647 Text}"},
        Input{"LetterBlockEscapedBraceBeforeFontTableWord", fuzz::checkLetter,
              "{\\rtf1 Klammer \\{\\fonttbl\\} im Text}"},
        // A block whose colour table holds a group emptied the whole letter, an empty group
        // around its font table dropped everything after the block, and an escaped brace
        // right behind "\rtf" lost the block's text and left a brace open.
        Input{"LetterBlockColourTableWithAGroup", fuzz::checkLetter, "{\\rtf{\\colortbl{;}}}"},
        Input{"LetterBlockFontTableInAnEmptyGroup", fuzz::checkLetter, "{\\rtf{{\\fonttbl}}}"},
        Input{"LetterBlockEscapedBraceBehindTheHeader", fuzz::checkLetter, "{\\rtf\\{\\fonttbl{}}"},
        Input{"LetterTemplateWithSplitPlaceholders", fuzz::checkLetter,
              "{\\rtf1 \"AN{\\b RE}DE\" \"NAMEN\"\"ORT\" \"VORLAGE\"}"},
        // A width of 96 digits was converted to a whole number out of range (found by the
        // undefined-behaviour sanitizer of the fuzzer).
        Input{"ExpressionWidthBeyondTheRangeOfWholeNumbers", fuzz::checkExpression,
              "IIF(EIGEN, STR(BETRAG, " + std::string(96, '2') + ", 22), SPACE(12))"}),
    inputName);

INSTANTIATE_TEST_SUITE_P(
    SoundFiles, HarnessInput,
    ::testing::Values(
        Input{"CustomerTable", fuzz::checkTable, fixture("kunden.dbf")},
        Input{"EmptyTable", fuzz::checkTable, fixture("leer.dbf")},
        Input{"MemoFile", fuzz::checkMemo, hex("01 00 00 00  03") + memoFile("02 00 00 00")},
        Input{"CustomerNumberIndex", fuzz::checkIndex, fixture("kunden_nr.ntx")},
        // Indexes with runs of equal keys, whose walk is in key order only.
        Input{"CustomerNameIndex", fuzz::checkIndex, fixture("kunden_name.ntx")},
        Input{"CustomerPostcodeIndex", fuzz::checkIndex, fixture("kunden_plz.ntx")},
        Input{"GroupIndex", fuzz::checkIndex, fixture("gruppen_grp.ntx")},
        Input{"ContractAddressIndex", fuzz::checkIndex, fixture("vertrag_adr.ntx")},
        Input{"EmptyIndex", fuzz::checkIndex, fixture("leer.ntx")},
        Input{"ProfileFile", fuzz::checkProfile,
              "; Kommentar\r\n[Start]\r\nPfad = \"C:\\Daten\" \r\nLeer=\r\n\r\n[Drucker]\r\n"
              "Name=PDF\r\n"},
        Input{"ProfileFileInUtf8WithoutMark", fuzz::checkProfile,
              "[Start]\nOrt=M\xC3\xBCnchen \xE2\x82\xAC\n[\xC3\x84nderungen]\nA=1\n"},
        Input{"ProfileFileInUtf16", fuzz::checkProfile,
              std::string("\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0\xFC\0\xAC\x20\r\0\n\0", 24)},
        Input{"ProfileFileInBrokenUtf16", fuzz::checkProfile,
              std::string("\xFE\xFF\0[\0S\0]\xDC\0", 10)},
        Input{"Letter", fuzz::checkRtf,
              "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\qc\\b Sehr geehrte\\b0  Damen"
              "\\par\\trowd\\cellx2000\\pard\\intbl A\\cell\\row}"},
        Input{"LetterTextBlockWithBulletList", fuzz::checkLetter,
              "{\\rtf1\\deff0{\\fonttbl{\\f0 Times;}{\\f1\\fcharset2 Symbol;}}"
              "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\'b7;}\\f1}"
              "\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
              "\\pard\\plain\\ls1 Punkt\\par}"},
        Input{"IndexKey", fuzz::checkExpression, "UPPER(NNAME) + DTOS(DATUM) + STR(BETRAG, 12, 2)"},
        Input{"Filter", fuzz::checkExpression, "EIGEN .AND. !DELETED() .OR. \"M\" $ NOTIZ"}),
    inputName);

}  // namespace
