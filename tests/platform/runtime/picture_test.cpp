// Formatting through pictures, and what a picture edit's template accepts at each position.
#include <gtest/gtest.h>

#include "platform/runtime/picture.h"

namespace rt {
namespace {

// Formats values through pictures and checks how a picture governs typing. Each row hands a value
// and a picture to transform() and compares the whole text, padding included. The second test
// parses a picture once and then asks the result, by zero-based position, which character it
// takes; the answer is the character to store, or 0 for a refusal.
TEST(PictureTest, TransformTable) {
    struct Case {
        Value v;
        const char* picture;
        const char* expected;
    };
    // The picture fixes the width: -1234.5 becomes "-1.234,50", nine characters in a mask of ten,
    // so one blank leads. Rounding comes before the width check, so 999.995 turns into 1000.00 and
    // no longer fits "999.99"; the sign needs a place too, as -999 in "999" shows. With "@R" the
    // dash is inserted ("123-45"), without it the dash takes the place of the 4 ("123-5 ").
    const Case cases[] = {
        {Value(1234.5), "@E 999,999.99", "  1.234,50"},
        {Value(1234.5), "999,999.99", "  1.234,50"},  // German with or without "@E"
        {Value(-5), "@E 999,999.99", "     -5,00"},
        {Value(-1234.5), "@E 999,999.99", " -1.234,50"},
        {Value(1234567), "@E 999,999.99", "***.***,**"},
        {Value(999.995), "999.99", "***,**"},
        {Value(-999), "999", "***"},
        {Value(0), "@Z 999.99", "      "},
        {Value(0.5), "999.99", "  0,50"},
        {Value(12), "@B 9999", "12  "},
        {Value(-12.3), "@( 9999.99", " (12,30)"},
        {Value(-12.3), "@X 99.99", "12,30 DB"},
        {Value(42), "99999", "   42"},
        {Value(7), "@R 99 Stück", " 7 Stück"},
        {Value(1.5), "@E", "1,5"},
        {Value(-2.25), "", "-2,25"},
        {Value(1234567.5), "9,999,999.99", "1.234.567,50"},
        {Value("12345"), "@R 999-99", "123-45"},
        {Value("12345"), "999-99", "123-5 "},
        {Value("müller"), "@!", "MÜLLER"},
        {Value("abc"), "!XX", "Abc"},
        {Value("ab"), "XXXX", "ab  "},
        {Value("abcdef"), "XXX", "abc"},
        {Value(true), "Y", "Y"},
        {Value(false), "Y", "N"},
        {Value(false), "", "F"},
        {Value(Date::fromYmd(2005, 3, 14)), "", "14.03.2005"},
        {Value(Date()), "@Z", "          "},
        {Value(), "999", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(transform(c.v, c.picture), c.expected)
            << toDisplayText(c.v) << " with " << c.picture;
}

TEST(PictureTest, EditPictureAcceptsWhatItsTemplateAllows) {
    const EditPicture p = EditPicture::parse("@! AN9#X-L");
    EXPECT_EQ(p.functions, U"!");
    EXPECT_EQ(p.mask, U"AN9#X-L");
    EXPECT_TRUE(p.has('!'));
    EXPECT_EQ(p.accept(0, U'ä'), U'Ä');
    // A digit is refused at the letter position; the "!" function only changes the case of what
    // the template lets through.
    EXPECT_EQ(p.accept(0, U'5'), 0u);
    EXPECT_EQ(p.accept(1, U'5'), U'5');
    EXPECT_EQ(p.accept(2, U'x'), 0u);
    EXPECT_EQ(p.accept(2, U'7'), U'7');
    EXPECT_EQ(p.accept(3, U' '), U' ');
    EXPECT_EQ(p.accept(4, U'x'), U'X');
    // The dash in the mask is a literal, so the position takes no input.
    EXPECT_FALSE(p.isEditable(5));
    EXPECT_EQ(p.accept(5, U'x'), 0u);
    EXPECT_EQ(p.accept(6, U't'), U'T');
    EXPECT_EQ(p.accept(6, U'q'), 0u);
    EXPECT_EQ(p.accept(7, U'x'), 0u);  // past the template

    // A picture of functions alone leaves the mask empty, and then no position is closed or
    // limited.
    const EditPicture free = EditPicture::parse("@S20");
    EXPECT_TRUE(free.mask.empty());
    EXPECT_TRUE(free.isEditable(100));
    EXPECT_EQ(free.accept(3, U'ü'), U'ü');

    EXPECT_TRUE(isTemplateChar(U'9'));
    EXPECT_FALSE(isTemplateChar(U'.'));
    // The Y position takes the English letters only: a "j" for "ja" is refused.
    EXPECT_EQ(acceptTemplateChar(U'Y', U'j'), 0u);
    EXPECT_EQ(acceptTemplateChar(U'Y', U'n'), U'N');
    EXPECT_EQ(acceptTemplateChar(U'9', U'-'), U'-');
    EXPECT_EQ(acceptTemplateChar(U'-', U'-'), 0u);
}

}  // namespace
}  // namespace rt
