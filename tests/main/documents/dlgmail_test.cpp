// The contract e-mail: the template format, the salutation by the customer's record, the mail
// handed to the desktop with an encoded address, and the register row filed only after the
// hand-over.

#include "main/documents/dlgmail.h"

#include <QClipboard>
#include <QGuiApplication>

#include <fstream>

#include "platform/gui/checkbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/radiobutton.h"
#include "platform/os/recordingdesktop.h"
#include "tests/main/documents/doctest.h"
#include "tests/support/typing.h"

namespace {

using documents::DLGMAIL;
using documents::MailContract;

// Every test works on the fixture's first customer, whose record is overwritten with a full
// personal salutation and a mail address containing a blank. A test changes that record or writes
// a template first, then builds the dialog with open() or calls LESETEXT directly. Sending runs
// against a recording desktop and a script of expected message boxes, so the outcome is read from
// the recorded calls, the clipboard and the document register.
class MailTest : public doctest::DocTest {
protected:
    // DocTest::SetUp has to run first: customers_ and folder_ are used right after it.
    void SetUp() override {
        DocTest::SetUp();
        number_ = customers_.at(0).number;
        // TELEFOND carries the mail address here; its blank is what must turn up as %20 in the
        // mailto targets below.
        setCustomer(number_, {{"ANREDE", rt::Value("Herr")},
                              {"TITEL", rt::Value("Dr.")},
                              {"VNAME", rt::Value("Jörg")},
                              {"NNAME", rt::Value("Weiß")},
                              {"TELEFOND", rt::Value("joerg weiss@beispiel.de")}});
        contract_ = {number_, "Hausrat", "Hanse Sach", rt::makeDate(2026, 1, 1),
                     rt::makeDate(2026, 12, 31)};
        // An ofstream does not create missing folders, so without this the template tests would
        // write nothing.
        std::filesystem::create_directories(folder_ + "Mailvorlagen");
    }
    std::unique_ptr<DLGMAIL> open() {
        return std::make_unique<DLGMAIL>(nullptr, contract_, folders());
    }
    std::string number_;
    MailContract contract_;
};

TEST_F(MailTest, TemplateLinesAndPlaceholders) {
    const std::string path = folder_ + "Mailvorlagen/Hausrat.txt";
    {
        // Binary mode keeps each CR LF exactly as written on every platform.
        std::ofstream out(path, std::ios::binary);
        // The subject marker is in lower case here and in upper case in the next test; both must
        // be recognised. #DECKVON# stands in the subject and in the body, because only the body
        // gets the date: the subject keeps the placeholder as text.
        out << "#betreff# Ihre #VERSSPARTE# bei der #GESELL# #DECKVON#\r\n"
            << "  Ihr Vertrag #ADRESSNR# gilt vom #DECKVON# bis #DECKBIS#.  \r\n\r\n";
        // With the three lines above this makes 253 lines, well past the 200 that are read.
        for (int i = 0; i < 250; ++i) out << "Zeile " << i << "\r\n";
    }
    const documents::MailTemplate t = documents::LESETEXT(path, contract_);
    EXPECT_TRUE(t.hasSubject);
    EXPECT_EQ(t.subject, "Ihre Hausrat bei der Hanse Sach #DECKVON#");
    // Index 0 is the contract line and index 1 the empty one, so "Zeile n" lies at index n + 2;
    // the last index, 198, therefore holds "Zeile 196".
    ASSERT_EQ(t.lines.size(), 199u);  // 200 lines read, the subject line among them
    // The blanks around the line in the file are gone: body lines are trimmed.
    EXPECT_EQ(t.lines[0], "Ihr Vertrag " + number_ + " gilt vom 01.01.2026 bis 31.12.2026.");
    EXPECT_EQ(t.lines[1], "");
    EXPECT_EQ(t.lines.back(), "Zeile 196");
}

TEST_F(MailTest, TemplatesInTheWindowsCodePageKeepTheirUmlauts) {
    const std::string path = folder_ + "Mailvorlagen/Alt.txt";
    // FC and DF are ü and ß in Windows-1252 and no valid UTF-8 in these places. The literal is
    // split before the "e" because it is a hex digit and would otherwise be read as part of the DF
    // escape. The unnamed stream closes at the end of the statement, so the file is complete
    // before LESETEXT opens it.
    std::ofstream(path, std::ios::binary) << "#BETREFF# K\xFCndigung\r\nGr\xFC\xDF"
                                             "e\r\n";
    const documents::MailTemplate t = documents::LESETEXT(path, contract_);
    EXPECT_EQ(t.subject, "Kündigung");
    EXPECT_EQ(t.lines, (std::vector<std::string>{"Grüße"}));
}

TEST_F(MailTest, SendsThroughTheDesktopAndFilesAfterwards) {
    os::RecordingDesktop desktop;
    // Declared after the desktop it installs, the guard is destroyed first, so the recording
    // desktop outlives its use.
    os::ScopedDesktop guard(desktop);
    auto dialog = open();
    // Built from ANREDE, TITEL and NNAME; the first name is left out.
    EXPECT_EQ(dialog->control("TXTANREDEI")->text(), "Sehr geehrter Herr Dr. Weiß,");
    EXPECT_TRUE(dialog->control<gui::RadioButton>("RDBPERSOENLICH")->isChecked());
    EXPECT_TRUE(dialog->control<gui::CheckBox>("CHKDOKVW")->isChecked());
    // The characters &, ? and % have a meaning of their own in a mailto address, so an unencoded
    // subject would be cut short or misread.
    dialog->control("SLEBETREFF")->setText("Kündigung & Wechsel? 100%");
    dialog->control("MLENACHRICHT")->setText("  Anbei die Unterlagen.  ");

    gui::test::ModalScript script;
    // The clipboard notice comes before the hand-over, so it appears in the refused attempt too
    // and has to be expected again for the second one.
    script.expectBox(gui::BoxAnswer::Ok, "Zwischenablage");
    // A refusing mail program: nothing filed, the dialog stays open.
    desktop.setAccepting(false);
    script.expectBox(gui::BoxAnswer::Ok, "Mailprogramm");
    dialog->PSHSENDEN();
    EXPECT_FALSE(dialog->isEnded());
    EXPECT_EQ(documentCount(), 0);

    desktop.setAccepting(true);
    script.expectBox(gui::BoxAnswer::Ok, "Zwischenablage");
    dialog->PSHSENDEN();
    EXPECT_TRUE(dialog->isEnded());
    // The refused attempt was recorded as well, hence two calls, with the accepted one last.
    ASSERT_EQ(desktop.calls().size(), 2u);
    // Encoding goes by UTF-8 bytes, ü becoming %C3%BC, while the @ stays as it is. The target has
    // no body; the text reaches the mail program through the clipboard.
    EXPECT_EQ(
        desktop.calls().back().target,
        "mailto:joerg%20weiss@beispiel.de?subject=K%C3%BCndigung%20%26%20Wechsel%3F%20100%25");
    EXPECT_EQ(dialog->mailText(),
              "Sehr geehrter Herr Dr. Weiß,\r\nAnbei die Unterlagen.\r\nMit freundlichen Grüßen\r\n"
              "Ihr Team QUENDOR");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), dialog->mailText());
    const doctest::RegisterRow row = document(1);
    ASSERT_TRUE(row.present);
    EXPECT_EQ(row.text.at("DURSPRUNG"), "K");
    EXPECT_EQ(row.text.at("ADRESSNR"), number_);
    // Unlike the salutation, the register's customer name has the first name and no title.
    EXPECT_EQ(row.text.at("KUNDE"), "Herr Jörg Weiß");
    EXPECT_EQ(row.text.at("VERSANDART"), "E-Mail");
    EXPECT_EQ(row.text.at("VERSSPARTE"), "Hausrat");
    EXPECT_EQ(row.text.at("DOKTITEL"), "Kündigung & Wechsel? 100%");
    EXPECT_EQ(row.text.at("DATUM"), "17.03.2026");
}

// A subject the register cannot file as it was typed (wider than its title, a character no
// table holds) is refused before the mail goes out: nothing handed over, no half entry in the
// register, the clerk kept in the subject with it.
TEST_F(MailTest, ASubjectTheRegisterCannotFileIsRefusedBeforeTheMailGoesOut) {
    os::RecordingDesktop desktop;
    os::ScopedDesktop guard(desktop);
    auto dialog = open();
    // A widget that is not shown cannot take the focus, which the typing and the hasFocus check
    // rely on.
    dialog->frameWidget()->show();
    {
        // Typed, the subject stops at the register's title.
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "höchstens 60 Zeichen");
        // ^A selects what is in the field, so the typed text replaces it instead of being
        // appended.
        testsupport::typeInto(*dialog, "SLEBETREFF", "^A" + std::string(61, 'x'));
        EXPECT_EQ(dialog->control("SLEBETREFF")->text(), std::string(60, 'x'));
    }
    const struct {
        std::string typed;
        const char* notice;
        // True puts the text in with setText, which goes past the limit on typing; only so can 61
        // characters still be there when PSHSENDEN checks them.
        bool byProgram;
    } refused[] = {
        // A subject put in longer than the title: refused naming the box.
        {std::string(61, 'x'), "zu lang: er hat 61 Zeichen.", true},
        {"Angebot ✓", "Das Zeichen „✓“ kann in der Tabelle", false},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        if (c.byProgram)
            dialog->control("SLEBETREFF")->setText(c.typed);
        else
            testsupport::typeInto(*dialog, "SLEBETREFF", "^A" + c.typed);
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, c.notice);
        dialog->PSHSENDEN();
        EXPECT_FALSE(dialog->isEnded());
        EXPECT_TRUE(desktop.calls().empty()) << "no mail handed over";
        EXPECT_EQ(documentCount(), 0) << "nothing filed";
        EXPECT_EQ(dialog->control("SLEBETREFF")->text(), c.typed);
        EXPECT_TRUE(dialog->control("SLEBETREFF")->widget()->hasFocus());
    }
    // The same dialog goes on after two refusals: a corrected subject is sent and filed once, as
    // document 1.
    testsupport::typeInto(*dialog, "SLEBETREFF", "^AAngebot");
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Zwischenablage");
    dialog->PSHSENDEN();
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_EQ(desktop.calls().size(), 1u);
    EXPECT_EQ(documentCount(), 1);
    EXPECT_EQ(document(1).text.at("DOKTITEL"), "Angebot");
}

TEST_F(MailTest, FirmsGetTheGeneralSalutationAndAnEmptySubjectIsNamed) {
    // Only ANREDE is overwritten; the mail address from SetUp stays, as the target below shows.
    setCustomer(number_, {{"ANREDE", rt::Value("Firma")}});
    os::RecordingDesktop desktop;
    os::ScopedDesktop guard(desktop);
    auto dialog = open();
    EXPECT_EQ(dialog->control("TXTANREDEI")->text(), "nicht möglich!!!");
    EXPECT_TRUE(dialog->control<gui::RadioButton>("RDBALLGEMEIN")->isChecked());
    dialog->control<gui::CheckBox>("CHKDOKVW")->click();  // not filed
    // The personal form is chosen although none could be built; the mail must still open with the
    // general salutation.
    dialog->control<gui::RadioButton>("RDBPERSOENLICH")->click();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Zwischenablage");
    dialog->PSHSENDEN();
    // An empty subject goes out as "Betreff:", the colon encoded as %3A.
    EXPECT_EQ(desktop.calls().at(0).target, "mailto:joerg%20weiss@beispiel.de?subject=Betreff%3A");
    // The salutation has 30 characters, all of them single bytes, and CR LF makes 32.
    EXPECT_EQ(dialog->mailText().substr(0, 32), "Sehr geehrte Damen und Herren,\r\n");
    EXPECT_EQ(documentCount(), 0);
}

TEST_F(MailTest, NoAddressNoMail) {
    // An address of blanks alone counts as none.
    setCustomer(number_, {{"TELEFOND", rt::Value("  ")}});
    auto dialog = open();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Es existiert leider keine Mailadresse");
    // The check runs when the dialog is shown, not when it is built, so the box is scripted
    // between open() and here.
    dialog->show();
    EXPECT_TRUE(dialog->isEnded());
}

}  // namespace
