// The two menus: their items and keys, and the greying of the full menu by the user's rights.

#include "commission/shell/shellmenus.h"

#include "commission/shell/shellrights.h"
#include "platform/gui/accelerator.h"
#include "shelltest.h"

namespace {

// Builds the short and the full menu directly, without a main window, and checks their items, keys
// and greying. The greying tests put their own rights check in place before constructing a
// MENDATA, then ask it for the state of single items and for the reason it gives for a grey one.
class MenuTest : public shelltest::CommissionShellTest {};

TEST_F(MenuTest, ShortMenuHasLoginEndAndHelpWithTheirKeys) {
    prov::MENSHELL_VO menu;
    EXPECT_EQ(menu.commandName(prov::menshell::SYSTEMANMELDEN), "SYSTEMANMELDEN");
    EXPECT_EQ(menu.itemText(prov::menshell::SYSTEMENDE), "&Programmende\tALT+F4");
    EXPECT_EQ(menu.description(prov::menshell::HILFEINDEX), "Index der Hilfedatei");
    EXPECT_EQ(menu.popupCount(), 2);
    ASSERT_NE(menu.accelerator(), nullptr);
    // Both menus carry the same two keys, but each accelerator must answer with the item number of
    // its own menu.
    EXPECT_EQ(menu.accelerator()->itemFor("Alt+F4"), prov::menshell::SYSTEMENDE);
    EXPECT_EQ(menu.accelerator()->itemFor("F1"), prov::menshell::HILFEINDEX);
    prov::MENDATA full;
    EXPECT_EQ(full.popupCount(), 7);
    EXPECT_EQ(full.popupText(prov::mendata::kWindowListPosition), "&Fenster");
    EXPECT_EQ(full.windowListPopup(), prov::mendata::kWindowListPosition);
    EXPECT_EQ(full.description(prov::mendata::HILFEUEBER), "Nähere Informationen zur Applikation ");
    ASSERT_NE(full.accelerator(), nullptr);
    EXPECT_EQ(full.accelerator()->itemFor("Alt+F4"), prov::mendata::SYSTEMENDE);
    EXPECT_EQ(full.accelerator()->itemFor("F1"), prov::mendata::HILFEINDEX);
}

TEST_F(MenuTest, FullMenuGreysTheAreasTheUserMayNotView) {
    std::string allowed;
    // The check holds allowed by reference, so assigning a new area changes the answer without
    // registering again. It must not be asked once allowed is gone; the empty checks set further
    // down replace it before that.
    prov::setRightsCheck(
        [&allowed](std::string_view area, std::string_view kind) {
            // Exactly one area is open at a time, and only for the kind FR; any other kind is
            // refused even for that area.
            return kind == "FR" && area == allowed;
        },
        {});
    allowed = "PROVGESELLPA";
    {
        prov::MENDATA menu;
        using namespace prov::mendata;
        for (int id : {STAMMANWENDER, STAMMKONTO, STAMMGESELL, STAMMVERMITTLER, STAMMDATEN_AGENTUR,
                       ABRECHNUNGGESELLPE, ABRECHNUNGGESELLAUS, SYSTEMANMELDEN})
            EXPECT_FALSE(menu.isItemEnabled(id)) << id;
        // Only ABRECHNUNGGESELLPA belongs to the allowed area; the others must stay enabled
        // although the check refuses every other area.
        for (int id : {ABRECHNUNGGESELLPA, ABRECHNUNGVERMITTLER, EINSTELLUNGENSTORNORESERVE,
                       SYSTEMREORGANISATION, HILFEUEBER, FENSTERALLESCHLIESSEN})
            EXPECT_TRUE(menu.isItemEnabled(id)) << id;
        // A click on a grey entry says why: the area in words, or the login already made.
        EXPECT_EQ(menu.greyedWhy(STAMMKONTO),
                  "Für den Bereich „Konten“ haben Sie keine Berechtigung.\r\nWenden Sie sich "
                  "hierzu an Ihren Administrator.");
        EXPECT_NE(menu.greyedWhy(SYSTEMANMELDEN).find("bereits angemeldet"), std::string::npos);
        EXPECT_EQ(menu.greyedWhy(ABRECHNUNGGESELLPA), "");
    }
    // "Er&haltene Provisionen" follows the selection right, not the evaluation right.
    allowed = "PROVGESELLAUS";
    // Each case constructs a new menu after allowed has changed, so the result does not depend on
    // an existing menu following the change.
    EXPECT_FALSE(prov::MENDATA().isItemEnabled(prov::mendata::ABRECHNUNGGESELLAUS));
    allowed = "PROVGESELLSEL";
    EXPECT_TRUE(prov::MENDATA().isItemEnabled(prov::mendata::ABRECHNUNGGESELLAUS));
    // Everything open (the administrator): only "&Anmelden" is greyed.
    prov::setRightsCheck({}, {});
    prov::MENDATA open;
    // Walks the menu's own item list, so an item added later is covered too and must be enabled
    // unless it is SYSTEMANMELDEN.
    for (int id : open.itemIds())
        EXPECT_EQ(open.isItemEnabled(id), id != prov::mendata::SYSTEMANMELDEN) << id;
}

}  // namespace
