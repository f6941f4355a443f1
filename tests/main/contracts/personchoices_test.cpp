// The insured persons the contract page offers fit the contract's PERSON field as offered: the
// clerk sees in the list what is stored, never a name cut behind it.

#include <gtest/gtest.h>

#include <string>

#include "main/contracts/personchoices.h"

namespace {

TEST(PersonChoices, ThePartnerEntryFitsItsFieldVisibly) {
    struct Row {
        const char* first;
        int width;
        const char* offered;
    };
    const Row rows[] = {
        {"Jo", 21, "Jo + Lebenspartner"},
        {"Erika", 21, "Erika + Lebenspartner"},
        {"Erika", 16, "Erika + Partner"},
        {"Erika     ", 16, "Erika + Partner"},  // the field's blanks are no part of the name
        {"Alexandra", 16, "Alexa. + Partner"},
        {"Ümit", 16, "Ümit + Partner"},  // counted in characters, not bytes
        {"Bartholomäus", 12, "B. + Partner"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.first) + " in " + std::to_string(r.width));
        EXPECT_EQ(contracts::partnerChoice(r.first, r.width), r.offered);
    }
}

TEST(PersonChoices, ANameLongerThanTheFieldIsShortenedWithAPoint) {
    EXPECT_EQ(contracts::personChoice("Musterfrau GmbH", 16), "Musterfrau GmbH");
    EXPECT_EQ(contracts::personChoice("Schmidt-Lüdenscheid", 16), "Schmidt-Lüdensc.");
    // A blank before the cut is no part of the entry.
    EXPECT_EQ(contracts::personChoice("Hans Peter Maier", 6), "Hans.");
    EXPECT_EQ(contracts::personChoice("Kurz   ", 16), "Kurz");
}

}  // namespace
