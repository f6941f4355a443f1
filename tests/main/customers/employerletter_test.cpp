// The employer letter from the customer window: with the employer page in front the letter
// command fills BriefB.rtf for the customer's or the spouse's employer into a letter file and opens
// it in the word processor; without the template a message and nothing opened.

#include <QApplication>
#include <QTextDocument>

#include <fstream>

#include "framework/tabstandard.h"
#include "main/customers/dtaadress.h"
#include "main/documents/rtfeditor.h"
#include "main/documents/rtfreplace.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/radiobutton.h"
#include "platform/runtime/strings.h"
#include "tests/main/customers/customertest.h"

namespace {

constexpr const char* kTemplate =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0 [BETRIEB]]\\par "
    "z.H. [ANSPRECHPARTNER]]\\par [STRASSE]]\\par [ORT]]\\par\\par K\\'f6ln, [DATUM]]\\par "
    "Betrifft: [ANREDE]] [NAMEN]]\\par\\par [ANREDETEXT],\\par}";

class EmployerLetterTest : public custtest::CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        std::filesystem::create_directories(folder_ + "Texte");
        GETSETGLOBAL("PATH", folder_);
        GETSETGLOBAL("PATHTEXTE", folder_ + "Texte/");
        GETSETGLOBAL("DOKNAMENEU", "");
    }
    // A person (not a firm) of the test data with employer data of both partners; the window
    // shows it.
    DTAADRESS& openOnEmployee() {
        build(6);
        std::size_t index = 0;
        while (index < customers_.size() && customers_[index].firm) ++index;
        const std::string number = customers_.at(index).number;
        {
            dbf::DbServer db;
            EXPECT_TRUE(db.open(file("Adressen.dbf")));
            EXPECT_TRUE(db.setIndex(file("Adressnr.ntx")));
            EXPECT_TRUE(db.seek(rt::Value(number)));
            const std::pair<const char*, const char*> fields[] = {
                {"ANREDE", "Herr"},       {"TITEL", "Dr."},         {"VNAME", "Hans"},
                {"NNAME", "Müller"},      {"BETRIEB", "Korn & Co"}, {"BETRANSPR", "Frau Lang"},
                {"BETRSTRASS", "Ring 1"}, {"BETRPLZ", "50667"},     {"BETRORT", "Köln"},
                {"EHEG", "Frau"},         {"EHEGATTE", "Eva"},      {"EHENNAME", "Schmidt"},
                {"BGESCHAEFT", "Stadt"},  {"BGSTRASSE", "Markt 2"}, {"BGPLZ", "10115"},
                {"BGORT", "Berlin"}};
            for (const auto& [name, value] : fields) db.fieldPut(name, rt::Value(value));
            db.commit();
            db.close();
        }
        GETSETGLOBAL("GESELLADRESSNR", number);
        DTAADRESS& w = openWindow();
        EXPECT_EQ(rt::trim(w.DB()->fieldGet("ADRESSNR").asString()), number);
        w.TABCONTROL().SELECTTAB("TABBETRIEB");
        return w;
    }
    documents::RTFEDITOR* editorOf(DTAADRESS& w) {
        for (gui::Window* child : w.children())
            if (auto* e = dynamic_cast<documents::RTFEDITOR*>(child))
                if (!e->isDestroyed()) return e;
        return nullptr;
    }
    void writeTemplate() {
        std::ofstream(folder_ + "Texte/BriefB.rtf", std::ios::binary) << kTemplate;
    }
};

TEST_F(EmployerLetterTest, TheSpousesEmployerGetsTheLetterUnderHerOwnName) {
    writeTemplate();
    DTAADRESS& w = openOnEmployee();
    w.TABCONTROL().CURRENTPAGE()->control<gui::RadioButton>("RDB2")->click();
    w.runCommand("DATEITEXTVERARBEITUNG");
    documents::RTFEDITOR* editor = editorOf(w);
    ASSERT_NE(editor, nullptr);
    // A letter file of its own, never the shared texts folder's.
    EXPECT_EQ(editor->CFILENAME().rfind(documents::lettersFolder(), 0), 0u) << editor->CFILENAME();
    const std::string text = editor->ORICHEDIT()->document()->toPlainText().toStdString();
    EXPECT_NE(text.find("Stadt\nz.H. \nMarkt 2\n10115 Berlin"), std::string::npos) << text;
    EXPECT_NE(text.find("Köln, 17.03.2026"), std::string::npos) << text;
    EXPECT_NE(text.find("Betrifft: Frau Eva Schmidt"), std::string::npos) << text;
    EXPECT_NE(text.find("Sehr geehrte Frau Schmidt,"), std::string::npos) << text;
    editor->destroy();
}

// The program's own template serves where the texts folder has none.
TEST_F(EmployerLetterTest, TheCustomersEmployer) {
    DTAADRESS& w = openOnEmployee();
    w.runCommand("DATEITEXTVERARBEITUNG");
    documents::RTFEDITOR* editor = editorOf(w);
    ASSERT_NE(editor, nullptr);
    const std::string text = editor->ORICHEDIT()->document()->toPlainText().toStdString();
    EXPECT_NE(text.find("Korn & Co\nz. Hd. Frau Lang\nRing 1\n50667 Köln"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Ihr Mitarbeiter: Herrn Dr. Hans Müller"), std::string::npos) << text;
    EXPECT_NE(text.find("Sehr geehrter Herr Dr. Müller,"), std::string::npos) << text;
    editor->destroy();
}

TEST_F(EmployerLetterTest, AnUnreadableTemplateGivesAMessageAndNoOldLetter) {
    std::ofstream(folder_ + "Texte/Temp.rtf") << "{\\rtf1 Brief an einen anderen Kunden}";
    // A template of the firm's that is no RTF text: it is neither read nor replaced.
    std::ofstream(folder_ + "Texte/BriefB.rtf") << "Kein RTF";
    DTAADRESS& w = openOnEmployee();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "BriefB.rtf");
    w.runCommand("DATEITEXTVERARBEITUNG");
    EXPECT_EQ(editorOf(w), nullptr);
}

}  // namespace
