// Faults of the protocols that must not come back: archiving through a shared scratch table,
// contracts looked up among the first 100 rows only, a broker dialog closed by its frame, a
// success message when nothing was archived, a second protocol row for a contract far down the
// customer's list, an invalid return date erasing the stored one, the protocol mark cleared by
// deleting an older archive, and letters opened or filed although they were not filled.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTextDocument>
#include <QtGlobal>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "main/customers/dtaadress.h"
#include "main/documents/rtfeditor.h"
#include "main/documents/rtfreplace.h"
#include "main/protocols/dlgarchivzeigen.h"
#include "main/protocols/protocoldialogs.h"
#include "main/protocols/protocolrules.h"
#include "main/protocols/tabprotokoll.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "main/shell/globalstore.h"
#include "platform/gui/listbox.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/multilineedit.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "platform/rtf/rtfreader.h"
#include "tests/main/protocols/protocoltest.h"
#include "tests/support/recordheld.h"
#include "tests/support/refusedstep.h"
#include "tests/support/scratchfolder.h"
#include "tests/support/typing.h"

namespace {

using protocols::TABPROTOKOLL;

class ProtocolFaultTest : public prottest::ProtocolTest {
protected:
    // Appends an archive row of the first customer.
    void archiveRow(int contract, rt::Date datum, rt::Date returned) {
        dbf::DbServer t;
        ASSERT_TRUE(protocols::openArchive(t, folder_));
        ASSERT_TRUE(t.append());
        t.fieldPut("ADRESSNR", rt::Value(firstNumber()));
        t.fieldPut("V_NR", rt::Value(double(contract)));
        t.fieldPut("DATUM", rt::Value(datum));
        t.fieldPut("DATUMZ", rt::Value(returned));
        t.fieldPut("VERMITTNR", rt::Value(std::string("V101")));
        ASSERT_TRUE(t.commit());
        t.close();
    }
    rt::Date mark() { return protocolPage().customer()->fieldGet("PROTOZ").asDate(); }
    int registerRows() {
        dbf::DbServer t;
        if (!t.open(file("DokVW.dbf"))) return -1;
        int n = 0;
        for (t.goTop(); !t.eof(); t.skip()) ++n;
        return n;
    }
    // One trimmed field of every row of the document register, in row order.
    std::vector<std::string> registerColumn(const char* field) {
        std::vector<std::string> values;
        dbf::DbServer t;
        if (!t.open(file("DokVW.dbf"))) return values;
        for (t.goTop(); !t.eof(); t.skip())
            values.push_back(rt::trim(t.fieldGet(field).asString()));
        return values;
    }
    std::vector<std::string> registerTitles() { return registerColumn("DOKTITEL"); }
    // The files of the word processor windows the letters opened, in the order opened (without
    // a main window they belong to the customer window).
    std::vector<std::string> openedLetters() const {
        std::vector<std::string> files;
        for (gui::Window* child : window_->children())
            if (auto* editor = dynamic_cast<documents::RTFEDITOR*>(child);
                editor != nullptr && !editor->isDestroyed())
                files.push_back(editor->CFILENAME());
        return files;
    }
    // The files in the letter folder.
    static std::size_t lettersWritten() {
        std::size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(documents::lettersFolder()))
            n += entry.is_regular_file();
        return n;
    }
    // The text of an RTF file as the word processor shows it.
    static std::string plainText(const std::string& path) {
        QTextDocument document;
        std::string error;
        EXPECT_TRUE(rtf::readRtfFile(path, document, &error)) << path << ": " << error;
        return document.toPlainText().toStdString();
    }
    // The user's cache folder, where the letter folder lies, moved for the object's lifetime.
    class ScopedCacheFolder {
    public:
        explicit ScopedCacheFolder(const std::string& folder)
            : previous_(qgetenv("XDG_CACHE_HOME")),
              had_(qEnvironmentVariableIsSet("XDG_CACHE_HOME")) {
            qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(folder));
        }
        ~ScopedCacheFolder() {
            if (had_)
                qputenv("XDG_CACHE_HOME", previous_);
            else
                qunsetenv("XDG_CACHE_HOME");
        }
        ScopedCacheFolder(const ScopedCacheFolder&) = delete;
        ScopedCacheFolder& operator=(const ScopedCacheFolder&) = delete;

    private:
        QByteArray previous_;
        bool had_;
    };
};

// A customer with 120 contracts: the ones far down the customer's rows are found by number.
TEST_F(ProtocolFaultTest, ContractsFarDownTheCustomersRowsAreFoundByNumber) {
    buildProtocolData(3, 120, 130);
    // 110 protocol rows of the customer that sort before those of its contracts.
    {
        dbf::DbServer protokol;
        ASSERT_TRUE(protokol.open(file("Protokol.dbf")));
        ASSERT_TRUE(protokol.setIndex(file("Protokol.ntx")));
        const std::string nname = testdata::contractsOf(0, spec_).at(0).nname;
        for (int i = 0; i < 110; ++i) {
            ASSERT_TRUE(protokol.append());
            protokol.fieldPut("ADRESSNR", rt::Value(firstNumber()));
            protokol.fieldPut("NNAME", rt::Value(nname));
            protokol.fieldPut("VERSSPARTE", rt::Value(std::string("AAA")));
            protokol.fieldPut("V_NR", rt::Value(double(9000 + i)));
        }
        ASSERT_TRUE(protokol.commit());
        protokol.close();
    }
    TABPROTOKOLL& page = openProtocolPage();
    gui::ListView& list = page.list();
    ASSERT_GT(list.rowCount(), 50);
    // The last listed contract, chosen twice: one protocol row, never a second.
    const int last = list.rowCount() - 1;
    list.chooseRow(last);
    const int number = int(rt::val(list.rowText(last, 3)));
    const int before = customerRows("Protokol.dbf", number);
    EXPECT_EQ(before, 1);
    list.chooseRow(0);
    list.chooseRow(last);
    EXPECT_EQ(customerRows("Protokol.dbf", number), 1);

    // The data sheet is asked for that contract.
    double asked = 0;
    shell::registerDialog("RPTVERTRAG", [&](gui::Window*, const shell::Arguments& a) {
        asked = a.at(2).asNumber();
        return 2;
    });
    page.PSHPREVIEW();
    EXPECT_EQ(asked, number);

    // Archiving copies each row's own contract data, also for contracts beyond the 100th.
    dbf::DbServer archive;
    ASSERT_TRUE(protocols::openArchive(archive, folder_));
    const int written = protocols::archiveProtocol(
        page.OPROTO(), page.OVERTRAG(), archive, firstNumber(),
        protocols::selectedStates(protocols::standardSelection()), "V100", rt::today());
    EXPECT_GT(written, 0);
    int checked = 0;
    for (archive.goTop(); !archive.eof(); archive.skip()) {
        const int n = int(archive.fieldGet("V_NR").asNumber());
        const testdata::Contract c = testdata::contractAt(n - 1, spec_);
        EXPECT_EQ(rt::trim(archive.fieldGet("VERTRAG").asString()), c.state) << n;
        EXPECT_EQ(rt::trim(archive.fieldGet("VERSSPARTE").asString()), c.line) << n;
        EXPECT_EQ(rt::trim(archive.fieldGet("ADRESSNR").asString()), firstNumber());
        checked += n > 100;
    }
    EXPECT_GT(checked, 0) << "no archived contract beyond the 100th";
}

// Two customers archived one after the other: each archive holds only its own customer's rows.
TEST_F(ProtocolFaultTest, ArchivesOfTwoCustomersStayApart) {
    buildProtocolData(4, 20, 60);
    TABPROTOKOLL& page = openProtocolPage();
    const auto states = protocols::selectedStates(
        {true, true, true, true, true, true, true, true, true, true, true, true, true});
    dbf::DbServer archive;
    ASSERT_TRUE(protocols::openArchive(archive, folder_));
    const std::string second = customers_.at(1).number;
    const int a = protocols::archiveProtocol(page.OPROTO(), page.OVERTRAG(), archive, firstNumber(),
                                             states, "V100", rt::today());
    const int b = protocols::archiveProtocol(page.OPROTO(), page.OVERTRAG(), archive, second,
                                             states, "V101", rt::today());
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    int mine = 0, theirs = 0;
    for (archive.goTop(); !archive.eof(); archive.skip()) {
        const std::string who = rt::trim(archive.fieldGet("ADRESSNR").asString());
        const std::string broker = rt::trim(archive.fieldGet("VERMITTNR").asString());
        if (who == firstNumber()) {
            ++mine;
            EXPECT_EQ(broker, "V100");
        }
        if (who == second) {
            ++theirs;
            EXPECT_EQ(broker, "V101");
        }
    }
    EXPECT_EQ(mine, a);
    EXPECT_EQ(theirs, b);
    EXPECT_FALSE(std::filesystem::exists(file("Temp.dbf")));
}

TEST_F(ProtocolFaultTest, ClosingTheBrokerDialogCancelsTheArchiving) {
    TABPROTOKOLL& page = openProtocolPage();
    page.CARCHIVVERMITTNR("V999");
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Yes, "jetzt archivieren?")
        .expectDialog("DLGARCHIVVERMITTNR",
                      [](gui::DialogWindow& d) {
                          // "Weiter" without a choice is refused, then the frame is closed.
                          d.control<gui::PushButton>("PSHOK")->click();
                          d.close();
                      })
        .expectBox(gui::BoxAnswer::Ok, "Bitte wählen Sie Ihre Vermittler-Nummer.");
    page.PSHARCHIVIEREN();
    EXPECT_EQ(customerRows("ProtoA.dbf"), 0);
}

TEST_F(ProtocolFaultTest, NothingQualifyingIsReportedAsNothingArchived) {
    TABPROTOKOLL& page = openProtocolPage();
    // No state selected: no contract qualifies.
    page.OSELEKT().goTo(protocols::kProtocolSelectionRecord);
    protocols::writeSelection(page.OSELEKT(), protocols::StateSelection{});
    archiveRow(1, rt::today(), rt::Date());
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Yes, "jetzt archivieren?")
        .expectDialog("DLGARCHIVVERMITTNR",
                      [](gui::DialogWindow& d) {
                          d.control("CMBVERMITTNR")->setText("V100      ");
                          static_cast<protocols::DLGARCHIVVERMITTNR&>(d).PSHOK();
                      })
        .expectBox(gui::BoxAnswer::Yes, "jetzt überschreiben?")
        .expectBox(gui::BoxAnswer::Ok, "Es wurde nichts archiviert");
    page.PSHARCHIVIEREN();
    EXPECT_EQ(customerRows("ProtoA.dbf"), 0);
    for (const auto& shown : script.shown()) EXPECT_NE(shown.dialogClass, "DLGARCHIVIERENOK");
}

TEST_F(ProtocolFaultTest, InvalidReturnDateIsRefusedAndTheStoredOneKept) {
    TABPROTOKOLL& page = openProtocolPage();
    archiveRow(1, rt::makeDate(2003, 2, 3), rt::makeDate(2003, 2, 20));
    protocols::DLGARCHIVZEIGEN dialog(window_, firstNumber(), page.customer(), 0);
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "kein gültiges Datum");
    dialog.control("SLEDATUMZ")->setText("31.02.2003");
    dialog.DATUMREPLACE();
    EXPECT_EQ(protocolField("ProtoA.dbf", 1, "DATUMZ"), "20.02.2003");
    EXPECT_EQ(dialog.control("SLEDATUMZ")->text(), "20.02.2003");
    // An emptied field does clear it.
    dialog.control("SLEDATUMZ")->setText("");
    dialog.DATUMREPLACE();
    EXPECT_EQ(protocolField("ProtoA.dbf", 1, "DATUMZ"), "  .  .    ");
    dialog.PSHOK();
}

TEST_F(ProtocolFaultTest, TheProtocolMarkFollowsTheNewestArchive) {
    TABPROTOKOLL& page = openProtocolPage();
    archiveRow(1, rt::makeDate(2003, 2, 3), rt::Date());
    archiveRow(2, rt::makeDate(2003, 2, 3), rt::Date());
    archiveRow(1, rt::makeDate(2003, 3, 10), rt::Date());
    protocols::DLGARCHIVZEIGEN dialog(window_, firstNumber(), page.customer(), 0);
    ASSERT_EQ(dialog.entries().size(), 2u);
    EXPECT_EQ(dialog.control<gui::ListBox>("LSTARCHIV")->currentItem(), 1);

    // The newest archive comes back.
    dialog.control("SLEDATUMZ")->setText("15.03.2003");
    dialog.DATUMREPLACE();
    EXPECT_EQ(rt::dtoc(mark()), "15.03.2003");
    // A return date of the older archive does not move the mark.
    dialog.control<gui::ListBox>("LSTARCHIV")->setCurrentItem(0);
    dialog.LISTBOXSELECT2();
    dialog.control("SLEDATUMZ")->setText("01.03.2003");
    dialog.DATUMREPLACE();
    EXPECT_EQ(rt::dtoc(mark()), "15.03.2003");
    // Deleting the older archive keeps the newest one's return date as the mark.
    dialog.control<gui::ListBox>("LSTARCHIV")->setCurrentItem(0);
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Yes, "vom 03.02.2003 jetzt löschen?");
    dialog.PSHLOESCHEN();
    ASSERT_EQ(dialog.entries().size(), 1u);
    EXPECT_EQ(rt::dtoc(mark()), "15.03.2003");
    // Deleting the last archive leaves no mark.
    script.expectBox(gui::BoxAnswer::Yes, "vom 10.03.2003 jetzt löschen?");
    dialog.PSHLOESCHEN();
    EXPECT_TRUE(mark().isEmpty());
    script.expectBox(gui::BoxAnswer::Ok, "Klicken Sie zuerst ein Archiv an!");
    dialog.PSHLOESCHEN();
    dialog.PSHOK();
}

// Another workstation holds the archive's row of the second contract while the clerk changes the
// archive's return date or deletes it (the customer's row the clerk's own window holds): the
// rows of the archive and the customer's mark stay as they were, and the clerk is told which
// record was held. Once the other lets go, the same steps go through.
TEST_F(ProtocolFaultTest, AnArchiveStepWithARowHeldElsewhereSavesNothingAndSaysSo) {
    TABPROTOKOLL& page = openProtocolPage();
    archiveRow(1, rt::makeDate(2003, 3, 10), rt::Date());
    archiveRow(2, rt::makeDate(2003, 3, 10), rt::Date());
    protocols::DLGARCHIVZEIGEN dialog(window_, firstNumber(), page.customer(), 0);
    ASSERT_EQ(dialog.entries().size(), 1u);
    dialog.control("SLEDATUMZ")->setText("12.03.2003");
    dialog.DATUMREPLACE();
    const auto state = [&] {
        return std::to_string(customerRows("ProtoA.dbf")) + "|" +
               protocolField("ProtoA.dbf", 1, "DATUMZ") + "|" +
               protocolField("ProtoA.dbf", 2, "DATUMZ") + "|" + rt::dtoc(mark());
    };
    const std::string before = state();
    ASSERT_EQ(before, "2|12.03.2003|12.03.2003|12.03.2003");
    struct Step {
        const char* what;
        bool deletion;
        const char* notSaved;
        const char* after;  // the state once the step went through
    };
    const Step steps[] = {
        {"the return date", false, "Das Rückgabedatum wurde nicht gespeichert.",
         "2|15.03.2003|15.03.2003|15.03.2003"},
        {"the deletion", true, "Das Archiv wurde nicht gelöscht.", "0|(none)|(none)|  .  .    "},
    };
    const auto take = [&](const Step& step) {
        if (step.deletion) {
            dialog.PSHLOESCHEN();
        } else {
            dialog.control("SLEDATUMZ")->setText("15.03.2003");
            dialog.DATUMREPLACE();
        }
    };
    const testsupport::DefaultAnswers answers;
    {
        testsupport::RecordHeldElsewhere other(file("ProtoA.dbf"), 2);
        ASSERT_TRUE(other.held());
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            const std::string told = testsupport::refusedStepTold(
                step.deletion ? "jetzt löschen?" : nullptr, step.notSaved, [&] { take(step); });
            EXPECT_NE(told.find("Satz 2 der Tabelle „ProtoA.dbf“"), std::string::npos) << told;
            EXPECT_EQ(state(), before) << "a part of the step stayed";
        }
    }
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.what) + ", tried again");
        gui::test::ModalScript script;
        if (step.deletion) script.expectBox(gui::BoxAnswer::Yes, "jetzt löschen?");
        take(step);
        EXPECT_EQ(script.pending(), 0u);
        EXPECT_EQ(state(), step.after);
    }
    dialog.PSHOK();
}

// The cover letter and a broker mandate printed together: each is filled into a file of its own
// in the letter folder (kept inside the test's folder here), opened in the word processor and
// filed once. With a texts folder that holds no templates neither letter is filled: both are
// reported, and no file, no editor and no register row is added.
TEST_F(ProtocolFaultTest, LettersAreFilledIntoFilesOfTheirOwnAndOnlyFilledOnesAreFiled) {
    const ScopedCacheFolder cache(folder_ + "cache");
    TABPROTOKOLL& page = openProtocolPage();
    dbf::DbServer& customer = *page.customer();
    const std::string vname = rt::trim(customer.fieldGet("VNAME").asString());
    const std::string nname = rt::trim(customer.fieldGet("NNAME").asString());
    const std::string street = rt::trim(customer.fieldGet("STRASSE").asString());
    const std::string place = rt::trim(customer.fieldGet("PLZ").asString()) + " " +
                              rt::trim(customer.fieldGet("ORT").asString());
    ASSERT_FALSE(nname.empty());
    ASSERT_FALSE(street.empty());
    ASSERT_EQ(registerRows(), 0);
    {
        gui::test::ModalScript script;
        script.expectDialog("Druckauswahl Protokoll und Maklerauftrag", [](gui::DialogWindow& d) {
            d.control<gui::CheckBox>("CHKANSCHREIBEN")->click();
            d.control<gui::CheckBox>("CHKMAKLER4")->click();
            d.control<gui::PushButton>("PSHDRUCKEN")->click();
        });
        window_->DATENSATZDRUCKEN();
    }
    const std::vector<std::string> opened = openedLetters();
    ASSERT_EQ(opened.size(), 2u) << "each filled letter is opened once";
    const std::string& cover = opened[0];
    const std::string& mandate = opened[1];
    EXPECT_NE(cover, mandate) << "a file of its own for each letter";
    for (const std::string& letter : opened) {
        EXPECT_TRUE(std::filesystem::is_regular_file(letter)) << letter;
        EXPECT_EQ(std::filesystem::path(letter).parent_path(),
                  std::filesystem::path(documents::lettersFolder()));
    }
    EXPECT_EQ(lettersWritten(), opened.size()) << "no other file was written";

    // Both hold their template filled with the customer: no placeholder is left.
    const std::string coverText = plainText(cover);
    EXPECT_NE(coverText.find(vname + " " + nname), std::string::npos) << coverText;
    EXPECT_NE(coverText.find(street), std::string::npos) << coverText;
    EXPECT_NE(coverText.find(place), std::string::npos) << coverText;
    for (const char* word :
         {"\"NAMEN\"", "\"STRASSE\"", "\"ORT\"", "\"ANREDETEXT\"", "\"DATUM\"", "\"LIZENZNEHMER\""})
        EXPECT_EQ(coverText.find(word), std::string::npos) << word << " left in the cover letter";
    const std::string mandateText = plainText(mandate);
    EXPECT_NE(mandateText.find(vname + " " + nname), std::string::npos) << mandateText;
    EXPECT_NE(mandateText.find(street), std::string::npos) << mandateText;
    EXPECT_NE(mandateText.find("(gewerblichen)"), std::string::npos) << mandateText;
    for (const char* word :
         {"NAMEN", "STRASSE", "PRIVATGEWERBLICH", "NATIONAL", "HAFTUNG", "LIZENZNEHMER"})
        EXPECT_EQ(mandateText.find(word), std::string::npos) << word << " left in the mandate";

    // Filed once each, under the customer.
    EXPECT_EQ(registerTitles(),
              (std::vector<std::string>{"Anschreiben zum Protokoll von " + vname + " " + nname,
                                        "gewerblichen Maklerauftrag international"}));
    EXPECT_EQ(registerColumn("ADRESSNR"), (std::vector<std::string>{firstNumber(), firstNumber()}));

    // The texts folder cannot take letters: both are reported, nothing is filled or filed.
    GETSETGLOBAL("PATHTEXTE", file("Protokol.dbf") + "/");
    {
        gui::test::ModalScript script;
        script
            .expectDialog("Druckauswahl Protokoll und Maklerauftrag",
                          [](gui::DialogWindow& d) {
                              d.control<gui::CheckBox>("CHKANSCHREIBEN")->click();
                              d.control<gui::CheckBox>("CHKMAKLER4")->click();
                              d.control<gui::PushButton>("PSHDRUCKEN")->click();
                          })
            .expectBox(gui::BoxAnswer::Ok, "Das Anschreiben zum Protokoll konnte nicht erstellt")
            .expectBox(gui::BoxAnswer::Ok, "Der Maklerauftrag konnte nicht erstellt");
        window_->DATENSATZDRUCKEN();
    }
    EXPECT_EQ(registerRows(), 2);
    EXPECT_EQ(openedLetters(), opened) << "no editor opened on an earlier letter";
    EXPECT_EQ(lettersWritten(), opened.size()) << "no file written for an unfilled letter";
}

TEST_F(ProtocolFaultTest, StateSelectionKeepsItsSummaryFlags) {
    TABPROTOKOLL& page = openProtocolPage();
    struct Case {
        const char* button;
        bool alle;
        bool filter;
    };
    for (const Case& c : {Case{"PSHALLESETZEN", true, false}, Case{"PSHALLEAUFHEBEN", false, false},
                          Case{"PSHSTANDARD", false, true}}) {
        gui::test::ModalScript script;
        script.expectDialog("DLGPROTOKOLLSELEKTION", [&](gui::DialogWindow& d) {
            d.control<gui::PushButton>(c.button)->click();
            d.close();
        });
        page.PSHSELEKTION();
        dbf::DbServer& s = page.OSELEKT();
        s.goTo(protocols::kProtocolSelectionRecord);
        EXPECT_EQ(s.fieldGet("ALLE").asLogic(), c.alle) << c.button;
        EXPECT_EQ(s.fieldGet("FILTER").asLogic(), c.filter) << c.button;
    }
    // One state ticked by hand and "Schließen": some, not all.
    gui::test::ModalScript script;
    script.expectDialog("DLGPROTOKOLLSELEKTION", [](gui::DialogWindow& d) {
        d.control<gui::PushButton>("PSHALLEAUFHEBEN")->click();
        d.control<gui::CheckBox>("CHKVTYP10")->click();
        d.control<gui::PushButton>("PSHOK")->click();
    });
    page.PSHSELEKTION();
    // Only "Storno" selected lists "Storno" and "Stornogefahr" contracts, nothing else.
    for (int r = 0; r < page.list().rowCount(); ++r) {
        const int n = int(rt::val(page.list().rowText(r, 3)));
        EXPECT_EQ(testdata::contractAt(n - 1, spec_).state.rfind("Storno", 0), 0u);
    }
    EXPECT_TRUE(page.OSELEKT().fieldGet("FILTER").asLogic());
}

}  // namespace

namespace {

// Whatever state the selection is in, its button's picture shows it and its tooltip says what
// the button is for, never the name of the picture.
TEST_F(ProtocolFaultTest, SelectionButtonTooltipNamesTheButtonInEveryState) {
    TABPROTOKOLL& page = openProtocolPage();
    const auto* button = page.control<gui::PushButton>("PSHSELEKTION");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), "Selektion der Vertragszustände");
    for (const char* choice : {"PSHALLESETZEN", "PSHALLEAUFHEBEN", "PSHSTANDARD"}) {
        SCOPED_TRACE(choice);
        gui::test::ModalScript script;
        script.expectDialog("DLGPROTOKOLLSELEKTION", [&](gui::DialogWindow& d) {
            d.control<gui::PushButton>(choice)->click();
            d.close();
        });
        page.PSHSELEKTION();
        EXPECT_EQ(button->toolTip(), "Selektion der Vertragszustände");
    }
}

// The text block editor stores into the table of the block it was opened over: a memo takes a
// long text whole and refuses one holding a character no table holds (named, the editor kept
// open, nothing stored); a table of another version that keeps the block in a text field holds
// the clerk's typing to that field's width and stores what the box shows.
TEST(TextBlockEditor, StoresWholeOrRefusesForTheTableItWasOpenedOver) {
    testsupport::ScratchFolder folder("textblock");
    const auto blockTable = [&folder](const char* name, const dbf::FieldSpec& text) {
        const std::string path = folder / name;
        EXPECT_TRUE(dbf::DbServer::create(path, {{"VERSSPARTE", 'C', 21, 0}, text}));
        auto table = std::make_unique<dbf::DbServer>();
        EXPECT_TRUE(table->open(path));
        EXPECT_TRUE(table->append());
        table->fieldPut("VERSSPARTE", rt::Value(std::string("Hausrat")));
        EXPECT_TRUE(table->commit());
        return table;
    };

    const auto memo = blockTable("Protbezi.dbf", {"TEXTI1", 'M', 10, 0});
    const std::string longText(300, 'x');
    {
        protocols::DLGTEXTEDIT editor(nullptr, *memo, 1, false);
        auto& box = *editor.control<gui::MultiLineEdit>("MLE1");
        EXPECT_EQ(box.maxLength(), 0) << "a memo has no width";
        box.setText("Wohnfläche 120 m² ✓");
        {
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Ok,
                             "Das Zeichen „✓“ kann in der Tabelle Protbezi.dbf");
            editor.PSHOK();
        }
        EXPECT_FALSE(editor.isEnded());
        EXPECT_EQ(memo->fieldText("TEXTI1"), "");
        box.setText(longText);
        editor.PSHOK();
        EXPECT_TRUE(editor.isEnded());
    }
    EXPECT_EQ(memo->fieldText("TEXTI1"), longText);

    const auto narrow = blockTable("Protbeza.dbf", {"TEXT2", 'C', 20, 0});
    {
        protocols::DLGTEXTEDIT editor(nullptr, *narrow, 2, true);
        auto& box = *editor.control<gui::MultiLineEdit>("MLE1");
        EXPECT_EQ(box.maxLength(), 20);
        {
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Ok, "höchstens 20 Zeichen auf");
            testsupport::typeInto(editor, "MLE1", "Glasbruch bis 2.500 EUR");
        }
        EXPECT_EQ(box.text(), "Glasbruch bis 2.500 ");
        editor.PSHOK();
        EXPECT_TRUE(editor.isEnded());
    }
    EXPECT_EQ(narrow->fieldText("TEXT2"), "Glasbruch bis 2.500 ");
}

}  // namespace
