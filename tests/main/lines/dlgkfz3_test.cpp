// Motor page III and the occupants dialog inside the real contract dialog, over tables built by
// the shared contract data: the lists by currency, reading and saving the cover part of the
// motor row, the enabling rules, the names through the modeless occupants dialog, and the
// currency switch of pick texts and amounts.

#include "main/lines/dlgkfz3.h"

#include <QPointer>

#include <filesystem>

#include "framework/slenumeric.h"
#include "main/contracts/dlgvertraege1.h"
#include "main/lines/dlgkfznamen.h"
#include "framework/buildcontext.h"
#include "main/schema/builders.h"
#include "main/shell/globalstore.h"
#include "platform/gui/combobox.h"
#include "tests/main/lines/contractdialogfixture.h"

namespace {

using contracts::DLGTABVERTRAEGE;
using lines::DLGKFZ3;
using lines::DLGKFZNAMEN;

// Runs the motor page and its occupants dialog inside an open contract dialog and checks both the
// controls and the stored VKFZ.dbf row. SetUp fills the two lookup tables and picks a motor
// contract. A test then sets up the contract or motor row through prepare or writeRows, opens the
// dialog, works the controls through choose, setText or VALUE, and reads the file again through
// motorRow. Rows the page is to show must be written before open. The contract number and the
// table files are the state shared by all helpers.
class MotorPageThreeTest : public linetest::ContractDialogFixture {
protected:
    void SetUp() override {
        ContractDialogFixture::SetUp();
        fillLookup("TabDeck.dbf", {"unbegrenzt", "511.291,88", "1.022.583,76"});
        // Appended with 153,39 first, although the list test expects "ohne" first, so a list
        // filled in plain record order would fail there.
        fillLookup("TabSB.dbf", {"153,39", "ohne"});
        number_ = firstOf("Kraftfahrt");
    }
    // Builds the table through its schema builder, then replaces its contents with the given
    // texts, one record each. Only TabDeck.dbf is told apart; another name goes to the TabSB
    // builder. A failed ASSERT leaves just this helper, so the calling test still runs on.
    void fillLookup(const char* table, const std::vector<std::string>& texts) {
        schema::BuildContext ctx;
        ctx.programFolder = folder_;
        // Wrapped in a string_view because comparing two const char pointers would compare
        // addresses, not characters.
        if (std::string_view(table) == "TabDeck.dbf")
            schema::TABDECKDBF(ctx, "Voll");
        else
            schema::TABSBDBF(ctx, "Voll");
        dbf::DbServer t;
        ASSERT_TRUE(t.open(file(table)));
        // The index name comes from the table name, TabSB.dbf giving TabSB.ntx. It is set before
        // the zap and the appends so that the index is open while the records change.
        ASSERT_TRUE(
            t.setIndex(file(std::filesystem::path(table).replace_extension(".ntx").string())));
        // Empties the table so that a second call within one test leaves exactly the new texts,
        // not a mix with the former ones.
        t.zap();
        for (const std::string& entry : texts) {
            ASSERT_TRUE(t.append());
            t.fieldPut("TABINHALT", rt::Value(entry));
        }
        ASSERT_TRUE(t.commit());
    }
    // Index 2 has to be the DLGKFZ3 page; the cast turns a page of another class into a reported
    // failure. The reference points into the dialog, so use it only while that dialog exists.
    static DLGKFZ3& three(DLGTABVERTRAEGE& d) {
        auto* p = dynamic_cast<DLGKFZ3*>(d.linePage(2));
        EXPECT_NE(p, nullptr);
        return *p;
    }
    static gui::ComboBox& box(gui::Window& w, const char* name) {
        return *w.control<gui::ComboBox>(name);
    }
    // Keeps the order of the box, so comparing the result checks sorting and the place of the
    // blank entry as well as the texts.
    static std::vector<std::string> items(gui::Window& w, const char* name) {
        std::vector<std::string> texts;
        for (int i = 0; i < box(w, name).itemCount(); ++i)
            texts.push_back(box(w, name).itemText(i));
        return texts;
    }
    // Picks an entry by its position in the list, so the text must be in it. Texts that need not
    // be listed are set with setText on the control instead. A missing entry fails the test but
    // leaves the selection as it was.
    static void choose(gui::Window& w, const char* name, const std::string& entry) {
        const int at = box(w, name).findItem(entry);
        ASSERT_GE(at, 0) << name << ": " << entry;
        box(w, name).chooseItem(at);
    }
    static bool enabled(gui::Window& w, const char* name) { return w.control(name)->isEnabled(); }
    static double shown(gui::Window& w, const char* edit) {
        return w.control<fw::SLENUMERIC>(edit)->VALUE();
    }
    // Reads the file anew on each call, so it shows what has been written and not what the page
    // holds. It also demands exactly one row for the contract, which catches a save that appends
    // instead of updating.
    linetest::Row motorRow() const {
        const auto rows = rowsOf("VKFZ.dbf", number_);
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? linetest::Row{} : rows[0];
    }
    // Finds the open occupants dialogs among the children of the page. Destroyed ones are skipped
    // because they can still be listed there; the tests take back() as the one opened last.
    static std::vector<DLGKFZNAMEN*> nameDialogs(DLGKFZ3& page) {
        std::vector<DLGKFZNAMEN*> open;
        for (gui::Window* child : page.children())
            if (auto* d = dynamic_cast<DLGKFZNAMEN*>(child); d != nullptr && !d->isDestroyed())
                open.push_back(d);
        return open;
    }

    int number_ = 0;
};

TEST_F(MotorPageThreeTest, ListsFollowTheContractsCurrency) {
    prepare(number_, {{"WAEHRUNG", rt::Value("DEM")}});
    {
        // The inner block ends this dialog before the contract is changed to EUR; the second
        // opening then has to build its lists for the new currency.
        auto dialog = open(number_);
        ASSERT_EQ(dialog->tabs().tabCaption("DLGKFZ3"), " Haftpflicht/Fahrzeug/Insassenunfall ");
        DLGKFZ3& page = three(*dialog);
        EXPECT_EQ(items(page, "CMBDECKSUMME"),
                  (std::vector<std::string>{" ", "gesetzlich", "1 Mio", "2 Mio", "3 Mio", "5 Mio",
                                            "7,5 Mio", "10 Mio", "unbegrenzt"}));
        EXPECT_EQ(items(page, "CMBSBUNFALL").size(), 9u);
        // The five buttons belong to the table-fed lists: hidden under DEM, where the entries are
        // fixed, and visible under EUR.
        for (const char* button : {"PSHDECK", "PSHSB1", "PSHSB2", "PSHSB3", "PSHSB4"})
            EXPECT_FALSE(page.control(button)->isVisible()) << button;
        EXPECT_EQ(items(page, "CMBKASKOTYP"),
                  (std::vector<std::string>{" ", "ohne", "Teilkasko", "Vollkasko"}));
        EXPECT_EQ(items(page, "CMBIUART"),
                  (std::vector<std::string>{" ", "Berufsfahrerversicherung",
                                            "Namentlich benannte Personen", "Pauschalsystem",
                                            "Platz-/Personensystem   Anzahl"}));
        EXPECT_EQ(items(page, "CMBHSFRKLASSE").size(), 33u);
        EXPECT_EQ(items(page, "CMBFSFRKLASSE").size(), 31u);
    }
    prepare(number_, {{"WAEHRUNG", rt::Value("EUR")}});
    auto dialog = open(number_);
    DLGKFZ3& page = three(*dialog);
    // In the order of the index, by the number the text begins with.
    EXPECT_EQ(items(page, "CMBSBVK"), (std::vector<std::string>{"ohne", "153,39", " "}));
    // Under EUR the blank entry comes last, whereas the DEM list above starts with it.
    EXPECT_EQ(items(page, "CMBDECKSUMME").back(), " ");
    for (const char* button : {"PSHDECK", "PSHSB1", "PSHSB2", "PSHSB3", "PSHSB4"})
        EXPECT_TRUE(page.control(button)->isVisible()) << button;
    // The maintenance dialog's OK reloads the list and keeps what is shown.
    choose(page, "CMBSBVK", "153,39");
    // The table changes beneath the open page: "ohne" goes and 100,00 comes, while the chosen
    // 153,39 is in both versions.
    fillLookup("TabSB.dbf", {"100,00", "153,39"});
    page.SBREFRESH();
    EXPECT_EQ(items(page, "CMBSBVK"), (std::vector<std::string>{"100,00", "153,39", " "}));
    EXPECT_EQ(page.control("CMBSBVK")->text(), "153,39");
}

TEST_F(MotorPageThreeTest, TheCoverPartIsSavedShownAgainAndUnknownTextsAreKept) {
    prepare(number_, {{"WAEHRUNG", rt::Value("EUR")}});
    // A cover sum the lookup table does not hold (converted earlier, say).
    writeRows("VKFZ.dbf", number_, {{"DECKSUMME", rt::Value("3.834.689,11")}});
    {
        auto dialog = open(number_);
        DLGKFZ3& page = three(*dialog);
        EXPECT_EQ(page.control("CMBDECKSUMME")->text(), "3.834.689,11");
        // The changes are made in the callback and the dialog is closed with them; that close is
        // the save the row checks below rely on.
        closeWith(*dialog, [&](DLGTABVERTRAEGE&) {
            choose(page, "CMBHSFRKLASSE", "SF5  5 Kalenderjahre");
            EXPECT_EQ(rt::trim(page.control("CMBHPROZENT")->text()), "")
                << "a class sets no percentage";
            // The leading blank is part of the entry. The check on HPROZENT further down compares
            // without trimming, so the blank has to survive the way to the file and back.
            choose(page, "CMBHPROZENT", " 55%");
            page.control("SLEHSFRDAT")->setText("01.01.2020");
            choose(page, "CMBKASKOGRUND", "Grund- und Unfallkasko");
            // Set as free text rather than chosen, as are the next two texts, so these boxes must
            // save what is typed.
            page.control("CMBSBGRUND")->setText("750");
            page.control("CMBSFRGRUND")->setText("SF 7");
            page.control("CMBSFRGRUNDP")->setText(" 45%");
            page.control("SLESFRGRUNDD")->setText("15.06.2021");
            choose(page, "CMBIUART", "Pauschalsystem");
            page.control<fw::SLENUMERIC>("SLEIUVSTOD")->VALUE(100000.00);
            page.control<fw::SLENUMERIC>("SLEIUKTG")->VALUE(50.00);
        });
    }
    const linetest::Row row = motorRow();
    EXPECT_EQ(text(row.at("HSFRKLASSE")), "SF5  5 Kalenderjahre");
    EXPECT_EQ(row.at("HPROZENT").asString(), " 55%");
    EXPECT_EQ(rt::dtoc(row.at("HSFRDAT").asDate()), "01.01.2020");
    EXPECT_EQ(text(row.at("DECKSUMME")), "3.834.689,11") << "kept, not blanked";
    EXPECT_EQ(text(row.at("KASKOGRUND")), "Grund- und Unfallkasko");
    EXPECT_EQ(text(row.at("SBGRUND")), "750");
    EXPECT_EQ(text(row.at("SFRGRUND")), "SF 7");
    EXPECT_EQ(rt::dtoc(row.at("SFRGRUNDD").asDate()), "15.06.2021");
    EXPECT_EQ(text(row.at("IUNFART")), "Pauschalsystem");
    EXPECT_DOUBLE_EQ(row.at("IUVSTOD").asNumber(), 100000.00);
    EXPECT_DOUBLE_EQ(row.at("IUKTG").asNumber(), 50.00);
    // The test never touches this column; it shows that saving the page updates its own fields and
    // does not rebuild the row.
    EXPECT_EQ(text(row.at("HERSTELLER")), "Wolfsberg") << "the rest of the row stays";

    auto dialog = open(number_);
    DLGKFZ3& page = three(*dialog);
    EXPECT_EQ(page.control("CMBHSFRKLASSE")->text(), "SF5  5 Kalenderjahre");
    EXPECT_EQ(page.control("CMBSBGRUND")->text(), "750");
    EXPECT_DOUBLE_EQ(shown(page, "SLEIUVSTOD"), 100000.00);
    // KASKOGRUND now holds a value and KASKOTYP none, so the block of the latter is closed.
    EXPECT_FALSE(enabled(page, "CMBKASKOTYP")) << "only the new tariff is open";
    EXPECT_TRUE(enabled(page, "CMBSBGRUND"));
    // Ends the second dialog without any change, after which the contract must still have a single
    // row.
    dialog.reset();
    EXPECT_EQ(rowsOf("VKFZ.dbf", number_).size(), 1u);
}

TEST_F(MotorPageThreeTest, OnlyTheChosenOwnDamageBlockIsOpen) {
    writeRows("VKFZ.dbf", number_, {{"KASKOTYP", rt::Value("Vollkasko")}});
    {
        auto dialog = open(number_);
        DLGKFZ3& page = three(*dialog);
        EXPECT_TRUE(enabled(page, "CMBSBVK"));
        EXPECT_FALSE(enabled(page, "CMBKASKOGRUND"));
        EXPECT_FALSE(enabled(page, "GRPKASKONEU"));
        // A blank choice releases the other block: with Vollkasko gone, both selectors are open
        // until one of them is filled again.
        choose(page, "CMBKASKOTYP", " ");
        EXPECT_TRUE(enabled(page, "CMBKASKOGRUND"));
        choose(page, "CMBKASKOGRUND", "Grundkasko");
        EXPECT_FALSE(enabled(page, "CMBKASKOTYP"));
        EXPECT_FALSE(enabled(page, "TXTSFRALT"));
        choose(page, "CMBKASKOGRUND", " ");
        EXPECT_TRUE(enabled(page, "CMBKASKOTYP"));
        EXPECT_TRUE(enabled(page, "CMBSBGRUND"));
    }
    // Here both selectors are stored with a value, which the exclusion would not let a user enter.
    // On opening neither is locked, so either can be corrected.
    writeRows("VKFZ.dbf", number_,
              {{"KASKOTYP", rt::Value("Teilkasko")}, {"KASKOGRUND", rt::Value("Unfallkasko")}});
    auto dialog = open(number_);
    DLGKFZ3& page = three(*dialog);
    EXPECT_TRUE(enabled(page, "CMBKASKOTYP"));
    EXPECT_TRUE(enabled(page, "CMBKASKOGRUND"));
    // A fresh choice applies the exclusion again: Grundkasko closes CMBKASKOTYP although that
    // still holds Teilkasko, and the blank reopens it.
    choose(page, "CMBKASKOGRUND", "Grundkasko");
    EXPECT_FALSE(enabled(page, "CMBKASKOTYP"));
    choose(page, "CMBKASKOGRUND", " ");
    EXPECT_TRUE(enabled(page, "CMBKASKOTYP"));
}

TEST_F(MotorPageThreeTest, NamesAreKeptByTheOccupantsDialogOfTheContractsRow) {
    // A stale published record number of another contract's row is not taken.
    const int other = firstOf("Kraftfahrt") == number_ ? [&] {
        // Searches for a second motor contract. If there is none, 0 comes back and the assertion
        // below stops the test, since the stale number needs a foreign row to point to.
        for (const auto& c : rows_)
            if (c.line == "Kraftfahrt" && c.number != number_) return c.number;
        return 0;
    }() : 0;
    ASSERT_NE(other, 0);
    // "#" holds the record number of a row. The global now names the other contract's record, so
    // the page passes only if it finds its record through its own contract.
    GETSETGLOBAL("KFZAKTSATZ", rowsOf("VKFZ.dbf", other).at(0).at("#"));
    writeRows("VKFZ.dbf", number_, {{"IUNFART", rt::Value("Pauschalsystem")}});
    auto dialog = open(number_);
    DLGKFZ3& page = three(*dialog);
    EXPECT_EQ(page.motorRecord(), std::uint32_t(motorRow().at("#").asNumber()));
    // Under Pauschalsystem the names do not apply: the field and its button are disabled, though
    // the button stays visible.
    EXPECT_FALSE(enabled(page, "SLEIUNAMEN"));
    EXPECT_TRUE(page.control("PSHNAMEN")->isVisible());
    EXPECT_FALSE(enabled(page, "PSHNAMEN"));
    EXPECT_EQ(page.control("SLEIUNAMEN")->text(), "nicht vorhanden");

    choose(page, "CMBIUART", "Namentlich benannte Personen");
    EXPECT_TRUE(enabled(page, "SLEIUNAMEN"));
    EXPECT_TRUE(enabled(page, "PSHNAMEN"));
    // The dialog is modeless, so click returns while it is open and the test can go on working
    // both windows.
    page.control<gui::PushButton>("PSHNAMEN")->click();
    ASSERT_EQ(nameDialogs(page).size(), 1u);
    DLGKFZNAMEN& names = *nameDialogs(page)[0];
    EXPECT_FALSE(names.isModal());
    EXPECT_EQ(names.caption(), "Insassenunfallversicherung mit 'Namensnennung'");
    EXPECT_EQ(names.recordNumber(), page.motorRecord());
    // A name only at place 08: stored, but the indicator looks at place 01.
    names.control("SLEIUNAME08")->setText("Erika Mustermann");
    choose(page, "CMBHSFRKLASSE", "SF3  3 Kalenderjahre");  // the page's own change, not saved
    // OK stores the page along with the names. The type of cover and the class were both changed
    // only on the page, and both must now be in the file.
    names.control<gui::PushButton>("PSHOK")->click();
    linetest::Row row = motorRow();
    EXPECT_EQ(text(row.at("IUNAME08")), "Erika Mustermann");
    EXPECT_EQ(text(row.at("HSFRKLASSE")), "SF3  3 Kalenderjahre") << "saved with the names";
    EXPECT_EQ(text(row.at("IUNFART")), "Namentlich benannte Personen");
    EXPECT_EQ(page.control("SLEIUNAMEN")->text(), "nicht vorhanden");
    EXPECT_TRUE(page.control("PSHNAMEN")->isVisible());

    page.PSHNAMEN();
    DLGKFZNAMEN& second = *nameDialogs(page).back();
    EXPECT_EQ(rt::trim(second.control("SLEIUNAME08")->text()), "Erika Mustermann");
    // With place 01 filled, the indicator turns to "vorhanden" and PSHNAMENJA takes the place of
    // PSHNAMEN.
    second.control("SLEIUNAME01")->setText("Max Mustermann");
    second.control<gui::PushButton>("PSHOK")->click();
    EXPECT_EQ(text(motorRow().at("IUNAME01")), "Max Mustermann");
    EXPECT_EQ(page.control("SLEIUNAMEN")->text(), "vorhanden");
    EXPECT_TRUE(page.control("PSHNAMENJA")->isVisible());
    EXPECT_FALSE(page.control("PSHNAMEN")->isVisible());

    // The close box writes nothing; an open dialog goes with its page.
    page.control<gui::PushButton>("PSHNAMENJA")->click();
    DLGKFZNAMEN& third = *nameDialogs(page).back();
    third.control("SLEIUNAME01")->setText("Niemand");
    third.close();
    EXPECT_EQ(text(motorRow().at("IUNAME01")), "Max Mustermann");
    // Called as a method because the button of that name is hidden by now; the method opens the
    // dialog all the same.
    page.PSHNAMEN();
    nameDialogs(page).back()->control("SLEIUNAME01")->setText("Zu spät");
    // A QPointer becomes null when its widget is deleted. It is taken before the reset, since page
    // and dialog must not be touched afterwards.
    QPointer<QWidget> frame = nameDialogs(page).back()->frameWidget();
    dialog.reset();
    QApplication::processEvents();
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(text(motorRow().at("IUNAME01")), "Max Mustermann");
}

TEST_F(MotorPageThreeTest, TheCurrencySwitchConvertsTextsByTheirPairsAndTheAmounts) {
    prepare(number_, {{"WAEHRUNG", rt::Value("DEM")}});
    // The values cover each kind of conversion: 1 Mio and 10000 have a EUR counterpart, "ohne"
    // stays as it is, 750 has none, and the last two are plain amounts.
    writeRows("VKFZ.dbf", number_,
              {{"DECKSUMME", rt::Value("1 Mio")},
               {"SBVK", rt::Value("10000")},
               {"SBTK", rt::Value("ohne")},
               {"SBGRUND", rt::Value("750")},
               {"IUVSTOD", rt::Value(100000.0)},
               {"IUKTG", rt::Value(50.0)}});
    auto dialog = open(number_);
    DLGKFZ3& page = three(*dialog);
    gui::test::ModalScript script;
    const char* hint =
        "Bitte überprüfen Sie Selbstbeteiligung und Deckungssummen,\r\nda einzelne Werte nicht "
        "umgestellt werden konnten!";
    // Scripted before the click, because the message box is modal and has to be answered while
    // click is still running.
    script.expectBox(gui::BoxAnswer::Ok, "Selbstbeteiligung");
    dialog->general()->control<gui::PushButton>("PSHDEM2EUR")->click();
    ASSERT_FALSE(script.shown().empty());
    EXPECT_EQ(script.shown().back().text, hint);
    EXPECT_EQ(script.shown().back().title, "Hinweis");
    linetest::Row row = motorRow();  // written at once, with the contract row
    EXPECT_EQ(text(row.at("DECKSUMME")), "511.291,88");
    EXPECT_EQ(text(row.at("SBVK")), "5112,92");
    EXPECT_EQ(text(row.at("SBTK")), "ohne");
    // 750 has no counterpart and is blanked instead of being calculated, which is the case the
    // hint tells the user about.
    EXPECT_EQ(text(row.at("SBGRUND")), "");
    EXPECT_DOUBLE_EQ(row.at("IUVSTOD").asNumber(), 51129.19);
    // Amounts are divided by 1.95583 and rounded to cents: 50 / 1.95583 = 25.5646, stored as
    // 25.56.
    EXPECT_DOUBLE_EQ(row.at("IUKTG").asNumber(), 25.56);
    EXPECT_EQ(page.control("CMBDECKSUMME")->text(), "511.291,88");
    EXPECT_EQ(page.control("CMBSBVK")->text(), "5112,92") << "kept though TabSB lacks it";
    // The button appears on the open page, so the switch also changes the lists and their buttons
    // without a new opening.
    EXPECT_TRUE(page.control("PSHDECK")->isVisible());

    script.expectBox(gui::BoxAnswer::Ok, "Selbstbeteiligung");
    dialog->general()->control<gui::PushButton>("PSHEUR2DEM")->click();
    row = motorRow();
    EXPECT_EQ(text(row.at("DECKSUMME")), "1 Mio");
    EXPECT_EQ(text(row.at("SBVK")), "10000");
    EXPECT_EQ(text(row.at("SBTK")), "ohne");
    EXPECT_DOUBLE_EQ(row.at("IUVSTOD").asNumber(), 100000.00);
    // The way back starts from the rounded amount: 25.56 * 1.95583 = 49.991, so 49.99 and not 50.
    // The larger sum comes back whole, as 51129.19 * 1.95583 rounds to 100000.00.
    EXPECT_DOUBLE_EQ(row.at("IUKTG").asNumber(), 49.99);
    EXPECT_FALSE(page.control("PSHDECK")->isVisible());
}

// The page over a row with a named occupant and full cover, and the occupants' dialog over the
// same row, both kept in build/screenshots/: the row's choices shown, the names present.
TEST_F(MotorPageThreeTest, ThePageAndTheOccupantsDialogShowTheRow) {
    // The name is put straight into the row, so the indicator must be right from the opening
    // alone, without an OK in the occupants dialog.
    writeRows("VKFZ.dbf", number_,
              {{"IUNFART", rt::Value("Namentlich benannte Personen")},
               {"IUNAME01", rt::Value("Max Mustermann")},
               {"KASKOTYP", rt::Value("Vollkasko")}});
    auto dialog = open(number_);
    DLGKFZ3& page = three(*dialog);
    // Brings the page to the front so that the picture shows it and not another tab.
    dialog->tabs().selectTab("DLGKFZ3");
    EXPECT_EQ(page.control("CMBIUART")->text(), "Namentlich benannte Personen");
    EXPECT_EQ(page.control("CMBKASKOTYP")->text(), "Vollkasko");
    EXPECT_EQ(page.control("SLEIUNAMEN")->text(), "vorhanden");
    EXPECT_TRUE(page.control("PSHNAMENJA")->isVisible());
    EXPECT_FALSE(page.control("PSHNAMEN")->isVisible());
    screenshot(dialog->frameWidget(), "lines_dlgkfz3");
    page.PSHNAMEN();
    ASSERT_EQ(nameDialogs(page).size(), 1u);
    DLGKFZNAMEN& names = *nameDialogs(page)[0];
    EXPECT_EQ(names.caption(), "Insassenunfallversicherung mit 'Namensnennung'");
    EXPECT_EQ(names.recordNumber(), page.motorRecord());
    EXPECT_EQ(rt::trim(names.control("SLEIUNAME01")->text()), "Max Mustermann");
    screenshot(names.frameWidget(), "lines_dlgkfznamen");
}

}  // namespace
