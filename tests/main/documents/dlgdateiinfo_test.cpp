// The filing dialog: what it preselects from the record in front, the register, template and
// resubmission rows it writes, and what it refuses.

#include "main/documents/dlgdateiinfo.h"

#include <QApplication>
#include <QTest>

#include <filesystem>

#include "main/documents/register.h"
#include "framework/confirmedplaces.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/scriptedmodaldriver.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "tests/main/documents/doctest.h"
#include "tests/support/fulldisk.h"
#include "tests/support/typing.h"

namespace {

using documents::DLGDATEIINFO;

class DateiInfoTest : public doctest::DocTest {
protected:
    std::unique_ptr<DLGDATEIINFO> open(const std::string& path) {
        return std::make_unique<DLGDATEIINFO>(nullptr, path, folders());
    }
    std::string texts() const { return documents::textsFolder(folders()); }
};

TEST_F(DateiInfoTest, FilesUnderTheCustomerInFront) {
    const testdata::Customer& c = customers_.at(0);
    setCustomer(c.number, {{"ANREDE", rt::Value("Herr")}, {"TITEL", rt::Value("Dr.")}});
    addDocument({{"DOKNR", rt::Value(4)}});
    GETSETGLOBAL("DOKAUFRUF", rt::Value("K" + c.number));
    GETSETGLOBAL("DURSPRUNG", rt::Value("K"));
    auto dialog = open(texts() + "Kunden/K" + c.number + "_0001.RTF");
    EXPECT_EQ(dialog->caption(), "Dokumentinformation zu: K" + c.number + "_0001.RTF");
    const std::string shown = dialog->control("CMBKUNDENNAME")->text();
    EXPECT_EQ(rt::left(shown, 7), c.number + " ");
    EXPECT_NE(shown.find(c.nname), std::string::npos);
    EXPECT_FALSE(dialog->control("SLEABLAGE")->isEnabled());
    EXPECT_EQ(dialog->control("SLEDATUM")->text(), "17.03.2026");
    EXPECT_FALSE(dialog->control("CMBVORLAGETYP")->isEnabled());
    EXPECT_FALSE(dialog->control("SLEWVDATUM")->isEnabled());

    dialog->control("SLEDOKTITEL")->setText("Angebot Hausrat   ");
    dialog->control("CMBVERSANDART")->setText("Brief");
    dialog->control("CMBVERSSPARTE")->setText("Hausrat");
    dialog->PSHOK();
    EXPECT_TRUE(dialog->isEnded());
    const doctest::RegisterRow row = document(5);
    ASSERT_TRUE(row.present);
    EXPECT_EQ(row.text.at("DURSPRUNG"), "K");
    EXPECT_EQ(row.text.at("ADRESSNR"), c.number);
    EXPECT_EQ(row.text.at("KUNDE"), "Herr Dr. " + c.vname + " " + c.nname);
    EXPECT_EQ(row.text.at("DOKTITEL"), "Angebot Hausrat");
    EXPECT_EQ(row.text.at("VERSANDART"), "Brief");
    EXPECT_EQ(row.text.at("VERSSPARTE"), "Hausrat");
    EXPECT_EQ(row.text.at("DOKNAME"), "K" + c.number + "_0001.RTF");
    EXPECT_EQ(row.text.at("ABLAGE"), "Kunden/K" + c.number + "_0001.RTF");
    EXPECT_EQ(row.text.at("DATUM"), "17.03.2026");
    EXPECT_EQ(row.text.at("WVDATUM"), "");
    EXPECT_EQ(rowCount("Datwv.dbf"), 0);
}

TEST_F(DateiInfoTest, FilesUnderInsurerAndBetreuer) {
    addInsurer({{"GESNR", rt::Value("0042")},
                {"GESELL", rt::Value("Harle Leben")},
                {"SPARTE", rt::Value("Leben")}});
    addBroker({{"VERMITTNR", rt::Value("V100")},
               {"BETREUNR", rt::Value("BT07")},
               {"ANREDE", rt::Value("Frau")},
               {"VNAME", rt::Value("Ute")},
               {"NNAME", rt::Value("Lorenz")}});
    GETSETGLOBAL("DOKAUFRUF", rt::Value("G0042"));
    GETSETGLOBAL("DURSPRUNG", rt::Value("G"));
    auto dialog = open("/tmp/Brief.rtf");
    EXPECT_EQ(rt::trim(dialog->control("CMBGESELLSCHAFT")->text()).substr(0, 11), "Harle Leben");
    EXPECT_EQ(dialog->control("CMBKUNDENNAME")->text(), " ");  // no customer key
    dialog->control("CMBBETREUER")->setText("BT07");           // the Betreuer's number names him
    dialog->PSHOK();
    const doctest::RegisterRow row = document(1);
    ASSERT_TRUE(row.present);
    EXPECT_EQ(row.text.at("GESELL"), "Harle Leben");
    EXPECT_EQ(row.text.at("VERMITTNR"), "BT07");
    EXPECT_EQ(row.text.at("VERMITTLER"), "Frau  Ute Lorenz");  // no title: two blanks
    EXPECT_EQ(row.text.at("DURSPRUNG"), "G");
    EXPECT_EQ(row.text.at("ADRESSNR"), "");
    EXPECT_EQ(row.text.at("KUNDE"), "");

    // "V" names a Betreuer as "B" does.
    GETSETGLOBAL("DOKAUFRUF", rt::Value("VBT07"));
    auto second = open("/tmp/Brief2.rtf");
    EXPECT_EQ(rt::left(second->control("CMBBETREUER")->text(), 4), "BT07");
}

TEST_F(DateiInfoTest, ResubmissionRowCarriesTheNewNumber) {
    GETSETGLOBAL("DOKAUFRUF", rt::Value(""));
    auto dialog = open(texts() + "Kunden/Mahnung.rtf");
    EXPECT_EQ(dialog->control("CMBKUNDENNAME")->text(), " ");
    dialog->control<gui::CheckBox>("CHKWVJA")->click();
    EXPECT_TRUE(dialog->control("SLEWVDATUM")->isEnabled());
    dialog->control("SLEWVDATUM")->setText("01.04.2026");
    dialog->control("SLEWVGRUND")->setText("Antwort abwarten  ");
    dialog->PSHOK();
    const doctest::RegisterRow row = document(1);
    ASSERT_TRUE(row.present);
    EXPECT_EQ(row.text.at("WVDATUM"), "01.04.2026");
    EXPECT_EQ(row.text.at("ADRESSNR"), "");
    dbf::DbServer resubmissions;
    ASSERT_TRUE(resubmissions.open(file("Datwv.dbf")));
    ASSERT_EQ(resubmissions.countVisible(), 1u);
    resubmissions.goTop();
    EXPECT_EQ(rt::dtoc(resubmissions.fieldGet("TAG").asDate()), "01.04.2026");
    EXPECT_EQ(rt::trim(resubmissions.fieldGet("WV").asString()), "Mahnung.rtf");
    EXPECT_EQ(rt::trim(resubmissions.fieldGet("WVGRUND").asString()), "Antwort abwarten");
    EXPECT_EQ(resubmissions.fieldGet("DDOKNR").asNumber(), 1);
    EXPECT_EQ(rt::trim(resubmissions.fieldGet("DABLAGE").asString()), "Kunden/Mahnung.rtf");
}

// What was typed is checked before a register appends its row (which commits the row's number
// at once): a title or reason the tables cannot hold, or a resubmission date that is no date, is
// refused in words with the clerk kept in it, and no register holds half an entry.
TEST_F(DateiInfoTest, WhatWasTypedIsCheckedBeforeAnyRowIsAppended) {
    GETSETGLOBAL("DOKAUFRUF", rt::Value(""));
    auto dialog = open(texts() + "Kunden/Mahnung.rtf");
    dialog->frameWidget()->show();
    dialog->control<gui::CheckBox>("CHKWVJA")->click();
    const struct {
        const char* edit;
        std::string typed;
        const char* good;
        const char* notice;
    } refused[] = {
        // A title longer than the register's field, put in by the program: typed, it would
        // have stopped at the width.
        {"SLEDOKTITEL", std::string(61, 't'), "Mahnung",
         "Der Text im Feld „Dokumenttitel“ ist zu lang: er hat 61 Zeichen."},
        {"SLEWVGRUND", "Rückruf ✓", "Rückruf", "Das Zeichen „✓“ kann in der Tabelle"},
        {"SLEWVDATUM", "31.02.2026", "01.04.2026", "Das Datum \"31.02.2026\" gibt es nicht."},
    };
    for (const auto& c : refused)
        testsupport::typeInto(*dialog, c.edit, std::string("^A") + c.good);
    {
        // The title is held to the register's width while typing.
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "höchstens 60 Zeichen");
        testsupport::typeInto(*dialog, "SLEDOKTITEL", "^A" + std::string(61, 't'));
        EXPECT_EQ(dialog->control("SLEDOKTITEL")->text(), std::string(60, 't'));
    }
    for (const auto& c : refused) {
        SCOPED_TRACE(c.edit);
        if (std::string_view(c.edit) == "SLEDOKTITEL")
            dialog->control(c.edit)->setText(c.typed);
        else
            testsupport::typeInto(*dialog, c.edit, "^A" + c.typed);
        {
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Ok, c.notice);
            dialog->PSHOK();
            QApplication::processEvents();
        }
        EXPECT_FALSE(dialog->isEnded());
        EXPECT_EQ(documentCount(), 0) << "nothing filed";
        EXPECT_EQ(rowCount("Datwv.dbf"), 0) << "no resubmission";
        EXPECT_EQ(dialog->control(c.edit)->text(), c.typed);
        EXPECT_TRUE(dialog->control(c.edit)->widget()->hasFocus());
        testsupport::typeInto(*dialog, c.edit, std::string("^A") + c.good);
    }
    dialog->PSHOK();
    EXPECT_TRUE(dialog->isEnded());
    ASSERT_EQ(documentCount(), 1);
    EXPECT_EQ(document(1).text.at("DOKTITEL"), "Mahnung");
    EXPECT_EQ(document(1).text.at("WVDATUM"), "01.04.2026");
    ASSERT_EQ(rowCount("Datwv.dbf"), 1);

    // A template's title likewise.
    auto asTemplate = open(texts() + "Vorlage Kündigung.rtf");
    asTemplate->frameWidget()->show();
    asTemplate->control<gui::CheckBox>("CHKVORLAGE")->click();
    asTemplate->control("CMBVORLAGETYP")->setText("Kunden");
    asTemplate->control("SLEDOKTITEL")->setText(std::string(61, 'v'));
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok,
                     "Der Text im Feld „Dokumenttitel“ ist zu lang: er hat 61 Zeichen.");
    asTemplate->PSHOK();
    EXPECT_FALSE(asTemplate->isEnded());
    EXPECT_EQ(rowCount("TextVor.dbf"), 0);
}

// Each write of a filing with a resubmission fails in turn (the disk gives an I/O error there):
// the dialog never acts as filed with half an entry. Either the failed write was not needed and
// the whole entry is filed, or the clerk is told that the document was not filed (no word of
// another user's lock), the dialog stays open and neither register holds any part of it.
TEST_F(DateiInfoTest, AFailedWriteIsToldAndNothingHalfIsFiled) {
    GETSETGLOBAL("DOKAUFRUF", rt::Value(""));
    dbf::FaultyFileSystem faulty;
    // The engine's file system and error handler, put back however the test ends.
    struct Restore {
        dbf::FileSystem* files = dbf::dbSettings().fileSystem;
        rt::ErrorHandler handler =
            rt::setErrorHandler([](rt::ErrorObject&) { return rt::ErrorAnswer::byDefault(); });
        ~Restore() {
            rt::setErrorHandler(handler);
            dbf::dbSettings().fileSystem = files;
        }
    } restore;
    dbf::dbSettings().fileSystem = &faulty;
    struct Outcome {
        bool ended = false;
        std::vector<std::string> told;
    };
    // Files "Brief n" with the resubmission "Grund n"; the write failAt (0: none) fails.
    const auto fileOnce = [&](int n, int failAt) {
        auto dialog = open(texts() + "Kunden/Brief" + std::to_string(n) + ".rtf");
        dialog->control<gui::CheckBox>("CHKWVJA")->click();
        dialog->control("SLEWVDATUM")->setText("01.04.2026");
        dialog->control("SLEWVGRUND")->setText("Grund " + std::to_string(n));
        dialog->control("SLEDOKTITEL")->setText("Brief " + std::to_string(n));
        gui::ScriptedModalDriver boxes([](const std::string&) {});
        const gui::ScopedModalDriver installed(boxes);
        faulty.resetCounters();
        if (failAt > 0) faulty.failWriteNumber(failAt);
        dialog->control<gui::PushButton>("PSHOK")->click();
        faulty.clearFaults();
        Outcome outcome{dialog->isEnded(), {}};
        for (const gui::ShownModal& box : boxes.shown()) outcome.told.push_back(box.text);
        return outcome;
    };
    // The visible rows of a register whose field holds the text; and blank rows.
    const auto rowsWith = [&](const char* table, const char* field, const std::string& text) {
        dbf::DbServer t;
        EXPECT_TRUE(t.open(file(table)));
        int found = 0;
        for (t.goTop(); !t.eof(); t.skip()) found += rt::trim(t.fieldGet(field).asString()) == text;
        return found;
    };

    const Outcome plain = fileOnce(0, 0);
    const auto writes = static_cast<int>(faulty.counters().writes);
    ASSERT_TRUE(plain.ended);
    ASSERT_TRUE(plain.told.empty());
    ASSERT_GT(writes, 3);
    int refused = 0;
    for (int failAt = 1; failAt <= writes; ++failAt) {
        SCOPED_TRACE("write " + std::to_string(failAt) + " of " + std::to_string(writes));
        const std::string title = "Brief " + std::to_string(failAt);
        const Outcome o = fileOnce(failAt, failAt);
        const int documents = rowsWith("DokVW.dbf", "DOKTITEL", title);
        const int resubmissions =
            rowsWith("Datwv.dbf", "WVGRUND", "Grund " + std::to_string(failAt));
        EXPECT_EQ(rowsWith("DokVW.dbf", "DOKTITEL", ""), 0) << "a numbered row left blank";
        if (o.ended) {
            EXPECT_EQ(documents, 1);
            EXPECT_EQ(resubmissions, 1);
            continue;
        }
        ++refused;
        EXPECT_EQ(documents, 0);
        EXPECT_EQ(resubmissions, 0);
        ASSERT_FALSE(o.told.empty());
        EXPECT_NE(o.told.back().find("das Dokument wurde nicht abgelegt"), std::string::npos)
            << o.told.back();
        for (const std::string& text : o.told) EXPECT_EQ(text.find("gesperrt"), std::string::npos);
    }
    // The last writes are the register row's values and the resubmission: refused, not filed.
    EXPECT_GT(refused, 2);
}

// On a full disk (tests/support/fulldisk.h) a document filed with its resubmission is told as a
// full disk with what to do, not as a write to try again; neither register holds it.
TEST_F(DateiInfoTest, OnAFullDiskFilingNamesTheFullDiskAndFilesNothing) {
    GETSETGLOBAL("DOKAUFRUF", rt::Value(""));
    const auto state = [&] {
        dbf::DbServer documents, resubmissions;
        EXPECT_TRUE(documents.open(file("DokVW.dbf")));
        EXPECT_TRUE(resubmissions.open(file("Datwv.dbf")));
        return std::to_string(documents.countVisible()) + " " +
               std::to_string(resubmissions.countVisible());
    };
    using fulldisk::Point;
    fulldisk::runRows(fulldisk::inFolder(
        file(""), {{"a document filed with its resubmission", fulldisk::kEveryPoint, [] {}, state,
                    [&] {
                        auto dialog = open(texts() + "Kunden/Mahnung.rtf");
                        dialog->control<gui::CheckBox>("CHKWVJA")->click();
                        dialog->control("SLEWVDATUM")->setText("01.04.2026");
                        dialog->control("SLEWVGRUND")->setText("Antwort abwarten");
                        gui::test::ModalScript script;
                        script.expectBox(gui::BoxAnswer::Ok, "nicht abgelegt");
                        dialog->control<gui::PushButton>("PSHOK")->click();
                        EXPECT_FALSE(dialog->isEnded());
                        return script.shown().empty() ? std::string() : script.shown()[0].text;
                    }}}));
}

TEST_F(DateiInfoTest, TemplateBoxFilesATemplateOnly) {
    auto dialog = open(texts() + "Vorlage Kündigung.rtf");
    dialog->control<gui::CheckBox>("CHKWVJA")->click();
    dialog->control<gui::CheckBox>("CHKVORLAGE")->click();
    for (const char* name : {"CMBKUNDENNAME", "CMBGESELLSCHAFT", "CMBBETREUER", "CMBVERSANDART",
                             "CMBVERSSPARTE", "CHKWVJA", "SLEWVDATUM"})
        EXPECT_FALSE(dialog->control(name)->isEnabled()) << name;
    EXPECT_TRUE(dialog->control("CMBVORLAGETYP")->isEnabled());
    EXPECT_TRUE(dialog->control<gui::CheckBox>("CHKWVJA")->isChecked());
    dialog->control("CMBVORLAGETYP")->setText("Kunden");
    dialog->control("SLEDOKTITEL")->setText("Kündigung");
    dialog->PSHOK();
    EXPECT_EQ(documentCount(), 0);
    EXPECT_EQ(rowCount("Datwv.dbf"), 0);
    dbf::DbServer templates;
    ASSERT_TRUE(templates.open(file("TextVor.dbf")));
    ASSERT_EQ(templates.countVisible(), 1u);
    templates.goTop();
    EXPECT_EQ(templates.fieldGet("VORNR").asNumber(), 1);
    EXPECT_EQ(rt::trim(templates.fieldGet("VORTYP").asString()), "K");
    EXPECT_EQ(rt::trim(templates.fieldGet("TXTVLDATEI").asString()), "Vorlage Kündigung.rtf");
    EXPECT_EQ(rt::trim(templates.fieldGet("TXTVLTITEL").asString()), "Kündigung");
    // Unticked again, the filing boxes come back and the resubmission details with them.
    dialog = open(texts() + "x.rtf");
    dialog->control<gui::CheckBox>("CHKWVJA")->click();
    dialog->control<gui::CheckBox>("CHKVORLAGE")->click();
    dialog->control<gui::CheckBox>("CHKVORLAGE")->click();
    EXPECT_TRUE(dialog->control("CMBBETREUER")->isEnabled());
    EXPECT_TRUE(dialog->control("SLEWVDATUM")->isEnabled());
    EXPECT_FALSE(dialog->control("CMBVORLAGETYP")->isEnabled());
}

// The place the clerk saved a document at is the clerk's: filing it there (as a document or as
// a template) keeps the place among the confirmed ones, so that a restore at this workstation
// puts the document back there without asking; a filing cancelled or refused confirms nothing.
TEST_F(DateiInfoTest, FilingOutsideTheOfficeConfirmsThePlaceForARestore) {
    const std::filesystem::path outside = scratch_->path() / "Ablage";
    std::filesystem::create_directories(outside);
    const std::string document = (outside / "Scan.pdf").string();
    const std::string templateFile = (outside / "Vorlage.rtf").string();
    const std::string cancelled = (outside / "Verworfen.pdf").string();
    auto confirmed = [this](const std::string& path) {
        return fw::ConfirmedPlaces(folders()).contains(fw::confirmedPlaceOf(path));
    };
    for (const std::string& path : {document, templateFile, cancelled})
        EXPECT_FALSE(confirmed(path)) << path;

    auto dialog = open(document);
    dialog->control("SLEDOKTITEL")->setText("Scan");
    dialog->PSHOK();
    ASSERT_TRUE(dialog->isEnded());
    dialog = open(templateFile);
    dialog->control<gui::CheckBox>("CHKVORLAGE")->click();
    dialog->control("CMBVORLAGETYP")->setText("Kunden");
    dialog->control("SLEDOKTITEL")->setText("Vorlage");
    dialog->PSHOK();
    ASSERT_TRUE(dialog->isEnded());
    dialog = open(cancelled);
    dialog->PSHABBRUCH();

    EXPECT_TRUE(confirmed(document));
    EXPECT_TRUE(confirmed(templateFile));
    EXPECT_FALSE(confirmed(cancelled));
    // Kept for this office only, in the clerk's own settings folder.
    fw::TableFolders other = folders();
    other.program = scratch_->path().string();
    EXPECT_FALSE(fw::ConfirmedPlaces(other).contains(fw::confirmedPlaceOf(document)));
}

TEST_F(DateiInfoTest, CancelWritesNothingAndAPathTooLongIsRefused) {
    auto dialog = open(texts() + "a.rtf");
    dialog->PSHABBRUCH();
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_EQ(documentCount(), 0);

    // Longer than ABLAGE: a message that names the real reason, nothing filed, still open.
    // Outside the texts folder the clerk is sent there; inside it, a path still too long for
    // the register needs a shorter name, which the words say instead.
    const std::string outside = "/srv/freigabe/" + std::string(60, 'k') + "/Brief.rtf";
    const std::string inside = "Kunden/" + std::string(50, 'n') + "/Brief Hausrat.rtf";
    const struct {
        std::string path;
        std::string words;
    } cases[] = {
        {outside, "Der Pfad der Datei ist 84 Zeichen lang:\r\n" + outside},
        {outside, "Bitte speichern Sie das Dokument im Textordner oder unter einem kürzeren Pfad."},
        {texts() + inside, "Die Datei liegt im Textordner unter\r\n"},
        {texts() + inside,
         "Dieser Pfad ist 75 Zeichen lang; die Ablage nimmt höchstens 60 Zeichen "
         "auf.\r\nBitte speichern Sie das Dokument unter einem kürzeren Namen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto refused = open(c.path);
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, c.words);
        refused->PSHOK();
        EXPECT_FALSE(refused->isEnded());
        EXPECT_EQ(documentCount(), 0);
        const std::vector<gui::ShownModal> shown = script.shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text.find("im Textordner oder") != std::string::npos, c.path == outside)
            << shown[0].text;
    }
}

// The customer, insurer and Betreuer boxes store a key (the customer's number, the insurer's
// short name, the Betreuer's number). The clerk may type, but only what names an entry of the
// box (the entry as shown, or its key) is filed; a name typed that the list does not hold, as
// the insurer's 33 characters where the register keeps 15, is refused in words naming the box,
// with the clerk kept in it, and nothing is filed: never its first characters.
TEST_F(DateiInfoTest, AnOwnerBoxTakesOnlyAnEntryOfItsList) {
    addInsurer({{"GESNR", rt::Value("0042")},
                {"GESELL", rt::Value("Allgemeine Vers")},
                {"SPARTE", rt::Value("Sach")}});
    addBroker({{"VERMITTNR", rt::Value("V100")},
               {"BETREUNR", rt::Value("BT07")},
               {"VNAME", rt::Value("Ute")},
               {"NNAME", rt::Value("Lorenz")}});
    const testdata::Customer& c = customers_.at(0);
    GETSETGLOBAL("DOKAUFRUF", rt::Value(""));
    auto dialog = open(texts() + "Brief.rtf");
    dialog->frameWidget()->show();
    const std::string typed = "Allgemeine Versicherungs-AG Koeln";
    ASSERT_EQ(typed.size(), 33u);
    const struct {
        const char* box;
        std::string typed;
        const char* label;
    } refused[] = {
        {"CMBGESELLSCHAFT", typed, "Gesellschaft"},
        {"CMBBETREUER", "Lorenz, Ute", "Betreuer"},
        {"CMBKUNDENNAME", c.nname, "Kundenname"},
        {"CMBKUNDENNAME", "999999", "Kundenname"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        testsupport::typeInto(*dialog, r.box, "^A" + r.typed);
        EXPECT_EQ(dialog->control(r.box)->text(), r.typed) << "shown whole while typed";
        {
            gui::test::ModalScript script;
            script.expectBox(
                gui::BoxAnswer::Ok,
                "„" + r.typed + "“ steht nicht in der Liste des Feldes „" + r.label + "“.");
            dialog->PSHOK();
            QApplication::processEvents();
        }
        EXPECT_FALSE(dialog->isEnded());
        EXPECT_EQ(documentCount(), 0);
        EXPECT_EQ(dialog->control(r.box)->text(), r.typed) << "kept for the clerk to correct";
        EXPECT_TRUE(dialog->control(r.box)->widget()->hasFocus());
        dialog->control(r.box)->setText(" ");
    }
    // Chosen from the list, or named by the key: filed under that key, whole.
    auto* insurers = dialog->control<gui::ComboBox>("CMBGESELLSCHAFT");
    ASSERT_EQ(insurers->itemCount(), 1);
    insurers->chooseItem(0);
    testsupport::typeInto(*dialog, "CMBBETREUER", "^ABT07");
    testsupport::typeInto(*dialog, "CMBKUNDENNAME", "^A" + c.number);
    dialog->PSHOK();
    ASSERT_TRUE(dialog->isEnded());
    const doctest::RegisterRow row = document(1);
    ASSERT_TRUE(row.present);
    EXPECT_EQ(row.text.at("GESELL"), "Allgemeine Vers");
    EXPECT_EQ(row.text.at("VERMITTNR"), "BT07");
    EXPECT_EQ(row.text.at("VERMITTLER"), "  Ute Lorenz");
    EXPECT_EQ(row.text.at("ADRESSNR"), c.number);
    EXPECT_NE(row.text.at("KUNDE").find(c.nname), std::string::npos);
}

// Only a broker with a Betreuer number can own a document (the register keeps the number): one
// without, as a new office's own broker, is not offered, and the broker window in front of him
// (its key is his blank number) preselects nobody, so that nothing chosen is filed with an empty
// Betreuer without a word.
TEST_F(DateiInfoTest, ABrokerWithoutBetreuerNumberIsNotOffered) {
    addBroker({{"VERMITTNR", rt::Value("V100")},
               {"BETREUNR", rt::Value("BT07")},
               {"VNAME", rt::Value("Ute")},
               {"NNAME", rt::Value("Lorenz")}});
    addBroker({{"VERMITTNR", rt::Value("V001")},
               {"VNAME", rt::Value("Eigenes")},
               {"NNAME", rt::Value("Büro")}});
    GETSETGLOBAL("DOKAUFRUF", rt::Value("B" + std::string(12, ' ')));
    GETSETGLOBAL("DURSPRUNG", rt::Value("B"));
    auto dialog = open(texts() + "Vermitt/Brief.rtf");
    dialog->frameWidget()->show();
    auto* box = dialog->control<gui::ComboBox>("CMBBETREUER");
    ASSERT_EQ(box->itemCount(), 1);
    EXPECT_EQ(rt::left(box->itemText(0), 4), "BT07");
    EXPECT_TRUE(rt::isBlank(box->text())) << "[" << box->text() << "]";
    box->chooseItem(0);
    dialog->PSHOK();
    ASSERT_TRUE(dialog->isEnded());
    EXPECT_EQ(document(1).text.at("VERMITTNR"), "BT07");
    EXPECT_EQ(document(1).text.at("VERMITTLER"), "  Ute Lorenz");
}

// Escape (pressed to close a box's list, or once too often) and the close box end the dialog
// only when the clerk says so: "Nein" keeps it open with all that was typed, "Ja" ends it and
// files nothing.
TEST_F(DateiInfoTest, EscapeAsksBeforeWhatWasTypedIsGone) {
    GETSETGLOBAL("DOKAUFRUF", rt::Value(""));
    auto dialog = open(texts() + "Kunden/Brief.rtf");
    dialog->frameWidget()->show();
    testsupport::typeInto(*dialog, "SLEDOKTITEL", "Angebot Hausrat");
    QWidget* title = dialog->control("SLEDOKTITEL")->widget();
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::No,
                         "„Brief.rtf“ ist gespeichert, aber noch nicht "
                         "abgelegt.");
        QTest::keyClick(title, Qt::Key_Escape);
        QApplication::processEvents();
    }
    ASSERT_FALSE(dialog->isEnded());
    EXPECT_EQ(dialog->control("SLEDOKTITEL")->text(), "Angebot Hausrat");
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Yes, "ohne Ablage geschlossen");
        QTest::keyClick(title, Qt::Key_Escape);
        QApplication::processEvents();
    }
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_EQ(documentCount(), 0);
}

// A document filed with a resubmission names the resubmission after its file. A file name
// longer than the resubmission's 40 characters is named by its first characters and "...",
// so that the resubmission list shows it goes on; the register keeps the name whole.
TEST_F(DateiInfoTest, AResubmissionNamedAfterALongFileNameIsShortenedVisibly) {
    GETSETGLOBAL("DOKAUFRUF", rt::Value(""));
    const std::string name = "Brief Mustermann wegen Hausrat Anpassung 2026.rtf";
    ASSERT_EQ(name.size(), 49u);
    auto dialog = open(texts() + "Kunden/" + name);
    dialog->control<gui::CheckBox>("CHKWVJA")->click();
    dialog->control("SLEWVDATUM")->setText("01.04.2026");
    dialog->control("SLEWVGRUND")->setText("Anpassung nachfassen");
    dialog->PSHOK();
    ASSERT_TRUE(dialog->isEnded());
    EXPECT_EQ(document(1).text.at("DOKNAME"), name);
    dbf::DbServer resubmissions;
    ASSERT_TRUE(resubmissions.open(file("Datwv.dbf")));
    ASSERT_EQ(resubmissions.countVisible(), 1u);
    resubmissions.goTop();
    EXPECT_EQ(rt::trim(resubmissions.fieldGet("WV").asString()),
              "Brief Mustermann wegen Hausrat Anpass...");
    EXPECT_EQ(rt::trim(resubmissions.fieldGet("WVGRUND").asString()), "Anpassung nachfassen");
    EXPECT_EQ(rt::trim(resubmissions.fieldGet("DABLAGE").asString()), "Kunden/" + name);
}

// The dialog over a customer's letter, filled in as the user does, as build/screenshots/ keeps
// it: named after the file, the customer in front chosen, today's date, the folder fixed.
TEST_F(DateiInfoTest, TheDialogOverACustomersLetter) {
    const testdata::Customer& c = customers_.at(0);
    GETSETGLOBAL("DOKAUFRUF", rt::Value("K" + c.number));
    GETSETGLOBAL("DURSPRUNG", rt::Value("K"));
    auto dialog = open(texts() + "Kunden/K" + c.number + "_0001.RTF");
    dialog->control("SLEDOKTITEL")->setText("Angebot Hausratversicherung");
    dialog->control("CMBVERSANDART")->setText("Brief");
    dialog->control("CMBVERSSPARTE")->setText("Hausrat");
    EXPECT_EQ(dialog->caption(), "Dokumentinformation zu: K" + c.number + "_0001.RTF");
    const std::string shown = dialog->control("CMBKUNDENNAME")->text();
    EXPECT_EQ(rt::left(shown, 7), c.number + " ");
    EXPECT_NE(shown.find(c.nname), std::string::npos);
    EXPECT_EQ(dialog->control("SLEDATUM")->text(), "17.03.2026");
    EXPECT_FALSE(dialog->control("SLEABLAGE")->isEnabled());
    EXPECT_TRUE(dialog->control("SLEDOKTITEL")->isEnabled());
    screenshot(*dialog, "documents_filing_dialog");
}

}  // namespace
