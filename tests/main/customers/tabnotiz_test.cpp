// The notes page: the caption by the salutation rule, the date and time stamp through the
// program's clock (newest on top), and the notes written into the memo of the record.

#include "main/customers/tabnotiz.h"

#include "platform/runtime/clock.h"
#include "main/schema/tabledecl.h"
#include "tests/main/customers/pagetest.h"

namespace {

// Drives the notes page through a host window: a test adds its rows first, opens the page with
// notes(), then moves the table, edits a field or presses the stamp button, and compares the text
// of the controls with what is expected. Tests that stamp put a fixed clock in place before
// PSHDATUM() runs, so the stamp's text is predictable. The memo field itself is read only after
// save().
class TabNotizTest : public pagetest::PageTest {
protected:
    customers::TABNOTIZ* notes() {
        return host->open<customers::TABNOTIZ>("TABNOTIZ", " Historie ");
    }
};

TEST_F(TabNotizTest, CaptionNamesWhoseNotesTheyAre) {
    // "Herr" and "Herrn" both give "Herrn", and persons are named by NNAME alone. "Firma" and "An"
    // take VNAME instead, so "Kasse" is left out. An empty surname must leave no trailing blank.
    struct Case {
        const char* anrede;
        const char* vname;
        const char* nname;
        const char* caption;
    };
    const Case cases[] = {
        {"Herr", "Hans", "Müller", "Notizen von Herrn Müller"},
        {"Herrn", "Hans", "Müller", "Notizen von Herrn Müller"},
        {"Frau", "Eva", "Müller", "Notizen von Frau Müller"},
        {"Herr", "Hans", "", "Notizen von Herrn"},
        {"Firma", "Müller GmbH", "", "Notizen von Firma Müller GmbH"},
        {"An", "Stadtwerke", "Kasse", "Notizen von An Stadtwerke"},
    };
    std::vector<std::uint32_t> records;
    for (const Case& c : cases)
        records.push_back(add({{"ANREDE", rt::Value(c.anrede)},
                               {"VNAME", rt::Value(c.vname)},
                               {"NNAME", rt::Value(c.nname)}}));
    ASSERT_NE(notes(), nullptr);
    // The page stays open while the table moves, so each caption has to come from the record
    // change and not from opening the page.
    for (std::size_t i = 0; i < records.size(); ++i) {
        ASSERT_TRUE(db.goTo(records[i]));
        EXPECT_EQ(text("TXTMEMO"), cases[i].caption) << cases[i].anrede;
    }
}

TEST_F(TabNotizTest, StampsGoOnTopAndReachTheMemo) {
    const auto rec = add({{"ANREDE", rt::Value("Frau")}, {"NNAME", rt::Value("Meier")}});
    // Single-digit parts show the zero padding: 16, 5, 9 becomes 16:05:09. The scope is declared
    // after the clock and so is destroyed before it.
    rt::FixedClock clock(rt::Date::fromYmd(2026, 12, 10), {16, 5, 9, 0});
    rt::ScopedClock scope(clock);
    customers::TABNOTIZ* page = notes();
    page->PSHDATUM();
    EXPECT_EQ(text("MEMO"), "10.12.2026 um 16:05:09 -> \r\n");
    // A later time makes the two stamps distinguishable, which proves the second one was put in
    // front of the first.
    clock.set(rt::Date::fromYmd(2026, 12, 11), {8, 0, 1, 0});
    page->PSHDATUM();
    EXPECT_EQ(text("MEMO"), "11.12.2026 um 08:00:01 -> \r\n10.12.2026 um 16:05:09 -> \r\n");
    ASSERT_TRUE(page->save());
    EXPECT_EQ(stored(rec, "MEMO").asString(),
              "11.12.2026 um 08:00:01 -> \r\n10.12.2026 um 16:05:09 -> \r\n");
}

TEST_F(TabNotizTest, TypingLeavesTheCaptionAndTheStampKeepsTheText) {
    add({{"ANREDE", rt::Value("Herr")}, {"NNAME", rt::Value("Kraus")}, {"MEMO", rt::Value("alt")}});
    rt::FixedClock clock(rt::Date::fromYmd(2027, 1, 2), {9, 30, 0, 0});
    rt::ScopedClock scope(clock);
    customers::TABNOTIZ* page = notes();
    // Unlike a move to another record, changing the surname in place must leave the caption at
    // "Kraus".
    db.fieldPut("NNAME", rt::Value("Krause"));  // a field change
    EXPECT_EQ(text("TXTMEMO"), "Notizen von Herrn Kraus");
    // The stamp brings its own line break, so the old text "alt" moves down to the second line
    // unchanged.
    page->PSHDATUM();
    EXPECT_EQ(text("MEMO"), "02.01.2027 um 09:30:00 -> \r\nalt");
}

// The clerk clicks the stamp button and types the note: the words go behind the stamp, and
// the blanks in them stamp nothing (the button once kept the focus, and every blank clicked it).
TEST_F(TabNotizTest, AfterTheStampTheClerkTypesTheNoteBehindIt) {
    add({{"ANREDE", rt::Value("Herr")}, {"NNAME", rt::Value("Kraus")}, {"MEMO", rt::Value("alt")}});
    rt::FixedClock clock(rt::Date::fromYmd(2027, 1, 2), {9, 30, 0, 0});
    rt::ScopedClock scope(clock);
    customers::TABNOTIZ* page = notes();
    fwtest::activate(*host);
    // A real click on the widget is needed here, because calling PSHDATUM() directly would not
    // move the focus to the button.
    QWidget* button = page->control("PSHDATUM")->widget();
    fwtest::clickInto(button, button->rect().center());
    fwtest::settle();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, page->control("MEMO")->widget()) << "the notes have the focus again";
    fwtest::type(focus, "Rückruf am Montag");
    // The words stand between the arrow and the line break, so the cursor was left right behind
    // the new stamp, not at the start or end of the memo.
    EXPECT_EQ(text("MEMO"), "02.01.2027 um 09:30:00 -> Rückruf am Montag\r\nalt");
}

TEST_F(TabNotizTest, ABrokerWindowHostsThePageOverItsOwnTable) {
    schema::BuildContext ctx{.programFolder = folder / ""};
    ASSERT_TRUE(schema::buildTable(ctx, schema::declaredTable("Vermitt.dbf"), "Voll"));
    dbf::DbServer brokers;
    ASSERT_TRUE(brokers.open(folder / "Vermitt.dbf"));
    ASSERT_TRUE(brokers.append());
    brokers.fieldPut("ANREDE", rt::Value("Frau"));
    brokers.fieldPut("NNAME", rt::Value("Lindner"));
    ASSERT_TRUE(brokers.commit());
    // The record number is kept so that the same row can be found after the table is closed and
    // opened again.
    const auto rec = brokers.recNo();
    rt::FixedClock clock(rt::Date::fromYmd(2026, 12, 10), {7, 8, 9, 0});
    rt::ScopedClock scope(clock);
    {
        // The window works on a pointer to brokers, so the block ends its life before the table is
        // closed.
        pagetest::Host window(&brokers);
        auto* page = window.open<customers::TABNOTIZ>("TABNOTIZ", " Historie ");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->control("TXTMEMO")->text(), "Notizen von Frau Lindner");
        page->PSHDATUM();
        ASSERT_TRUE(page->save());
    }
    brokers.close();
    // Reading through a second server shows that the note reached the table's files and not just
    // the first server's state.
    dbf::DbServer check;
    ASSERT_TRUE(check.open(folder / "Vermitt.dbf"));
    check.goTo(rec);
    EXPECT_EQ(check.fieldGet("MEMO").asString(), "10.12.2026 um 07:08:09 -> \r\n");
}

// The page over a customer with a stamped note, as build/screenshots/ keeps it.
TEST_F(TabNotizTest, TheNotesAreShownUnderTheirCaption) {
    // The stamp is ordinary text already in the record, so no fixed clock is needed.
    add({{"ANREDE", rt::Value("Herr")},
         {"NNAME", rt::Value("Müller")},
         {"MEMO", rt::Value("10.12.2026 um 16:05:09 -> \r\nRückruf wegen Hausratversicherung")}});
    notes();
    EXPECT_EQ(text("TXTMEMO"), "Notizen von Herrn Müller");
    EXPECT_EQ(text("MEMO"), "10.12.2026 um 16:05:09 -> \r\nRückruf wegen Hausratversicherung");
    screenshot("customer_page_notes");
}

}  // namespace
