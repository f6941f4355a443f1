// The rights areas, the loading of a user's rights and the check every guarded command asks.

#include <gtest/gtest.h>

#include "commission/shell/loginrights.h"
#include "logintest.h"
#include "platform/gui/modalscript.h"

namespace {

using logintest::LoginTest;
using prov::CHECKRECHTE;

class Rights : public LoginTest {};

TEST_F(Rights, ThirteenAreasInTheirOrder) {
    const auto& areas = prov::FUNKTIONENEINLESEN();
    ASSERT_EQ(areas.size(), 13u);
    EXPECT_EQ(&areas, &prov::RECHTEBEREICHE());
    EXPECT_EQ(areas[0].key, "STAMMKONTO");
    EXPECT_EQ(areas[0].name, "Stammdaten [Bankverbindung]");
    EXPECT_EQ(areas[3].key, "STAMMANWENDER");
    EXPECT_EQ(areas[6].name, "Gesellschaften [Provisionseingang buchen]");
    EXPECT_EQ(areas[12].key, "PROVVERMITTAUS");
    EXPECT_EQ(areas[12].name, "Vermittler [Auswertung]");
}

TEST_F(Rights, NobodyPassesBeforeALoginAndTheAdministratorPassesEverything) {
    EXPECT_FALSE(CHECKRECHTE("STAMMKONTO", "FR"));
    EXPECT_FALSE(CHECKRECHTE("NIRGENDS", "FR"));
    prov::ISTADMINISTRATOR = true;
    for (const auto& area : prov::RECHTEBEREICHE())
        for (std::string_view kind : prov::kRechteArten) EXPECT_TRUE(CHECKRECHTE(area.key, kind));
    EXPECT_TRUE(CHECKRECHTE("NIRGENDS", "XX"));
}

TEST_F(Rights, AUserGetsExactlyTheFlagsOfTheFirstRowOfAnArea) {
    addRights("47214", "STAMMKONTO", {true, false, false, false, false});
    addRights("4721", "STAMMGESELL", {true, true, true, true, true});  // a prefix of the number
    addRights("47214", "STAMMANWENDER", {false, true, false, true, false});
    addRights("47214", "STAMMKONTO", {true, true, true, true, true});  // second row: ignored
    ASSERT_TRUE(prov::RECHTEZUWEISEN(data(), " 47214 "));
    ASSERT_EQ(prov::RECHTELISTE.size(), 3u);

    EXPECT_TRUE(CHECKRECHTE("STAMMKONTO", "FR"));
    EXPECT_FALSE(CHECKRECHTE("STAMMKONTO", "FW"));  // may open the window, not edit
    EXPECT_FALSE(CHECKRECHTE("STAMMGESELL", "FR"));
    EXPECT_TRUE(CHECKRECHTE("stammanwender", "fw"));
    EXPECT_TRUE(CHECKRECHTE(rt::Symbol("STAMMANWENDER"), rt::Symbol("FD")));
    EXPECT_FALSE(CHECKRECHTE("STAMMANWENDER", "FR"));
    EXPECT_FALSE(CHECKRECHTE("STAMMANWENDER", "FX"));
    EXPECT_FALSE(CHECKRECHTE("PROVGESELLPA", "FR"));

    // The shorter number does not pick up the longer one's rows either.
    ASSERT_TRUE(prov::RECHTEZUWEISEN(data(), "4721"));
    ASSERT_EQ(prov::RECHTELISTE.size(), 1u);
    EXPECT_TRUE(CHECKRECHTE("STAMMGESELL", "FP"));
    EXPECT_FALSE(CHECKRECHTE("STAMMKONTO", "FR"));

    // A user without rows passes nothing; the next load replaces the list.
    ASSERT_TRUE(prov::RECHTEZUWEISEN(data(), "47999"));
    EXPECT_TRUE(prov::RECHTELISTE.empty());
    EXPECT_FALSE(CHECKRECHTE("STAMMKONTO", "FR"));
}

TEST_F(Rights, TheRefusalCentresTheActionUnderTheFirstLine) {
    const std::string text = prov::keinZugriffText("Anwenderstammdaten");
    EXPECT_EQ(text,
              "Sie haben keine Berechtigung für den Bereich\r\n"
              "            \"Anwenderstammdaten\"            \r\n"
              "Wenden Sie sich hierzu an Ihren Administrator.");
    // A text that does not fit the line is shown whole.
    const std::string longText = "Anlegen von Gesellschafts-Provisionsabrechnungen";
    EXPECT_NE(prov::keinZugriffText(longText).find("\"" + longText + "\"\r\n"), std::string::npos);

    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "\"Anwenderstammdaten\"");
    prov::KEINZUGRIFF(nullptr, "Anwenderstammdaten");
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, "Berechtigung fehlt...");
    EXPECT_EQ(script.shown()[0].boxKind, gui::BoxKind::Warning);
}

}  // namespace
