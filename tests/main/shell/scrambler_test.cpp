// The password scrambler and the normal form of passwords.

#include <gtest/gtest.h>

#include "main/shell/scrambler.h"
#include "platform/runtime/codepage.h"

namespace {

TEST(Scrambler, XorsWithTheKeyByteWithItsHighBitSet) {
    // "AB" with key "a": 'A' ^ ('a' | 0x80) = 0x41 ^ 0xE1 = 0xA0, 'B' ^ 0xE1 = 0xA3.
    EXPECT_EQ(ENCRYPT("AB", "a"), std::string("\xA0\xA3"));
    // The key repeats from its first byte.
    EXPECT_EQ(ENCRYPT("AAA", "ab"), std::string("\xA0\xA3\xA0"));
    EXPECT_EQ(ENCRYPT("", "abcde"), "");
    // A zero byte comes out where the text byte equals the key byte; nothing is cut.
    EXPECT_EQ(ENCRYPT(std::string("\xE1x", 2), "a"), std::string("\x00\x99", 2));
    EXPECT_EQ(DECRYPT("AB", "a"), ENCRYPT("AB", "a"));
}

TEST(Scrambler, ScramblingTwiceGivesTheTextBack) {
    const std::string texts[] = {"GEHEIM", "Passwort 123", std::string("\x00\xFF\x80 ", 4),
                                 std::string(300, 'x')};
    for (const std::string& t : texts) {
        EXPECT_EQ(DECRYPT(ENCRYPT(t, shell::kPasswordKey), shell::kPasswordKey), t);
        EXPECT_EQ(ENCRYPT(t, shell::kPasswordKey).size(), t.size());
    }
}

TEST(Scrambler, NoCharacterOfAGermanPasswordScramblesToABlank) {
    // A stored password is read with its trailing blanks removed; with this key no letter,
    // umlaut, ß, digit or blank can become one, at any position.
    std::string typed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
    typed += rt::fromUtf8("ÄÖÜß", rt::CodePage::Ansi1252);
    for (std::size_t shift = 0; shift < shell::kPasswordKey.size(); ++shift) {
        const std::string text = std::string(shift, 'A') + typed;
        const std::string scrambled = ENCRYPT(text, shell::kPasswordKey);
        EXPECT_EQ(scrambled.find(' '), std::string::npos) << shift;
    }
}

TEST(PasswordForm, TrailingBlanksGoLettersGoUpLeadingBlanksStay) {
    EXPECT_EQ(shell::passwordNormalForm("geheim  "), "GEHEIM");
    EXPECT_EQ(shell::passwordNormalForm("  ab"), "  AB");
    EXPECT_EQ(shell::passwordNormalForm("süß1"), "SÜß1");
    EXPECT_EQ(shell::passwordNormalForm(""), "");
}

TEST(PasswordForm, StoredFormReadsBackAndMatchesCaseInsensitively) {
    const std::string stored = shell::scramblePassword("Kühlschrank ");
    EXPECT_EQ(stored.size(), 11u);
    // As the field gives it: padded with blanks to its width.
    const std::string field = stored + std::string(20 - stored.size(), ' ');
    EXPECT_EQ(shell::unscramblePassword(field), "KÜHLSCHRANK");
    EXPECT_TRUE(shell::passwordMatches(field, "KÜHLSCHRANK"));
    EXPECT_TRUE(shell::passwordMatches(field, "kühlschrank   "));
    EXPECT_FALSE(shell::passwordMatches(field, " kühlschrank"));
    EXPECT_FALSE(shell::passwordMatches(field, "kühlschran"));
    // A blank field is no password: nothing matches it.
    EXPECT_FALSE(shell::passwordMatches(std::string(20, ' '), ""));
    EXPECT_FALSE(shell::passwordMatches("", " "));
}

}  // namespace
