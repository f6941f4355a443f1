// Names compared ignoring case by the one folding every place uses: the letters the office's
// original system folded one for one, nothing more.
#include "platform/folder/namecase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NameCase, TheLettersOfTheOfficesCodePagesFoldOneForOneAndNothingElse) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"ADRESSEN.DBF", "Adressen.dbf", true},
        {"Adressen.dbf", "Adressen.dbf", true},
        {"Adressen.dbf", "Adressen.dbt", false},
        {"Adressen.dbf", "Adressen.dbf ", false},
        {"ÄNDERUNG.RTF", "änderung.rtf", true},
        {"Größe.txt", "GRÖßE.TXT", true},
        {"ÀÉÎÕÜÝÞ", "àéîõüýþ", true},
        {"ŒUVRE", "œuvre", true},
        {"ŠKODA.doc", "škoda.DOC", true},
        {"ŽELEZO", "železo", true},
        {"ŸVES", "ÿves", true},
        {"ıNDEX", "index", true},
        // ß has no capital of one letter there, and a multiplication sign is no letter.
        {"Straße", "STRASSE", false},
        {"×", "÷", false},
        // Letters of other scripts only equal themselves.
        {"ΑΒΓ", "αβγ", false},
        {"Ж", "ж", false},
        // A byte of another code page (850's Ä) stands for itself; its ASCII neighbours fold.
        {"\x8E.dbf", "\x8E.DBF", true},
        {"\x8E.dbf", "\x84.dbf", false},
        {"A\xC3", "a\xC3", true},
        {"\xC3\x84", "\xC3\xA4", true},
        {"", "", true},
        {"a", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(os::sameNameIgnoringCase(c.a, c.b), c.same);
        EXPECT_EQ(os::sameNameIgnoringCase(c.b, c.a), c.same);
        EXPECT_EQ(os::foldedName(c.a) == os::foldedName(c.b), c.same);
    }
}

}  // namespace
