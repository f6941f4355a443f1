// The contract e-mail: composed from phrases and templates, handed to the mail program, filed.
#include "main/documents/dlgmail.h"

#include <QClipboard>
#include <QGuiApplication>

#include <iterator>
#include <sstream>

#include "framework/dlgdatentabelle.h"
#include "framework/mltitel.h"
#include "framework/officefolder.h"
#include "main/documents/register.h"
#include "framework/aatarvik.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/tabletext.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/radiobuttongroup.h"
#include "platform/os/desktop.h"
#include "platform/os/files.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/strings.h"

namespace documents {

namespace {

using gui::ControlKind;
namespace st = gui::style;
// The rows below hold the addresses of these fonts, so both must stay constants that live as long
// as the rows.
constexpr gui::FontSpec kDlgmailBold{"MS Sans Serif", 8, true};
constexpr gui::FontSpec kItalic{"MS Sans Serif", 8, false, true};

// The handlers find the controls by these names, and the buttons' names are also the keys of the
// command table. The text of TXTANREDEI is a pattern that the constructor replaces with the real
// salutation or a note that none is possible.
constexpr gui::ControlRow kDlgmailRows[] = {
    {.id = 100,
     .kind = ControlKind::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .text = "Mail",
     .x = 6,
     .y = 1,
     .width = 429,
     .height = 24,
     .className = "MLGRADIENTTITEL"},
    {.id = 101,
     .kind = ControlKind::PushButton,
     .name = "PSHSENDEN",
     .text = "&Senden",
     .x = 382,
     .y = 287,
     .width = 53,
     .height = 12,
     .style = st::DefaultButton},
    {.id = 102,
     .kind = ControlKind::RadioButton,
     .name = "RDBPERSOENLICH",
     .text = "persönliche Anrede",
     .x = 12,
     .y = 42,
     .width = 81,
     .height = 11},
    {.id = 103,
     .kind = ControlKind::FixedText,
     .name = "TXTANREDEI",
     .text = "('Sehr geehrte(r) Anrede Nachname')",
     .x = 97,
     .y = 44,
     .width = 327,
     .height = 12,
     .font = &kItalic},
    {.id = 104,
     .kind = ControlKind::RadioButton,
     .name = "RDBALLGEMEIN",
     .text = "allgemeine Anrede",
     .x = 12,
     .y = 57,
     .width = 79,
     .height = 11},
    {.id = 105,
     .kind = ControlKind::ComboBox,
     .name = "CMBANREDE",
     .x = 96,
     .y = 57,
     .width = 230,
     .height = 12,
     .style = st::Sorted},
    {.id = 106,
     .kind = ControlKind::PushButton,
     .name = "PSHANREDETEXTE",
     .text = "...",
     .x = 327,
     .y = 57,
     .width = 13,
     .height = 12},
    {.id = 107,
     .kind = ControlKind::RadioButtonGroup,
     .name = "GRPANREDE",
     .text = "Mailanrede",
     .x = 6,
     .y = 30,
     .width = 429,
     .height = 49,
     .font = &kDlgmailBold},
    {.id = 108,
     .kind = ControlKind::GroupBox,
     .name = "GRPINHALT",
     .text = "Mailinhalt",
     .x = 6,
     .y = 81,
     .width = 429,
     .height = 166,
     .font = &kDlgmailBold},
    {.id = 109,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEBETREFF",
     .x = 96,
     .y = 121,
     .width = 333,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 110,
     .kind = ControlKind::FixedText,
     .name = "TXTBETREFF",
     .text = "Betreff:",
     .x = 12,
     .y = 123,
     .width = 53,
     .height = 12},
    {.id = 111,
     .kind = ControlKind::MultiLineEdit,
     .name = "MLENACHRICHT",
     .x = 96,
     .y = 137,
     .width = 333,
     .height = 64},
    {.id = 112,
     .kind = ControlKind::FixedText,
     .name = "TXTNACHRICHT",
     .text = "Nachricht:",
     .x = 12,
     .y = 137,
     .width = 53,
     .height = 12},
    {.id = 113,
     .kind = ControlKind::FixedText,
     .name = "TXTGRUSS",
     .text = "Grußformel:",
     .x = 12,
     .y = 206,
     .width = 53,
     .height = 12},
    {.id = 114,
     .kind = ControlKind::ComboBox,
     .name = "CMBGRUSS",
     .x = 96,
     .y = 206,
     .width = 230,
     .height = 12,
     .style = st::Sorted},
    {.id = 115,
     .kind = ControlKind::PushButton,
     .name = "PSHGRUSSTEXTE",
     .text = "...",
     .x = 327,
     .y = 206,
     .width = 13,
     .height = 12},
    {.id = 116,
     .kind = ControlKind::FixedText,
     .name = "TXTABSENDER",
     .text = "Absender:",
     .x = 12,
     .y = 223,
     .width = 53,
     .height = 11},
    {.id = 117,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEABSENDER",
     .x = 96,
     .y = 223,
     .width = 333,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 118,
     .kind = ControlKind::RadioButtonGroup,
     .name = "GRPDOKVW",
     .text = "Dokumentenverwaltung",
     .x = 6,
     .y = 251,
     .width = 428,
     .height = 30,
     .font = &kDlgmailBold},
    {.id = 119,
     .kind = ControlKind::CheckBox,
     .name = "CHKDOKVW",
     .text = "Das erzeugte Mail soll in der Tarvik-Dokumentenverwaltung gespeichert werden",
     .x = 12,
     .y = 262,
     .width = 381,
     .height = 14},
    {.id = 120,
     .kind = ControlKind::PushButton,
     .name = "PSHABBRECHEN",
     .text = "&Abbrechen",
     .x = 322,
     .y = 287,
     .width = 53,
     .height = 12},
    {.id = 121,
     .kind = ControlKind::PushButton,
     .name = "PSHLADEN",
     .text = "Textbaustein laden",
     .x = 96,
     .y = 97,
     .width = 78,
     .height = 12},
};

// The subject is filed as the document's title.
constexpr gui::FieldTie kDlgmailTies[] = {{"SLEBETREFF", "DokVW.dbf", "DOKTITEL"}};

constexpr gui::FormSpec kDlgmailForm{.name = "DLGMAIL_VO",
                                     .caption = "QUENDOR - Mailer",
                                     .width = 440,
                                     .height = 304,
                                     .controls = kDlgmailRows,
                                     .fields = kDlgmailTies};

// Counts the pieces read, not the lines of the file: a long line uses up several of the 200.
constexpr std::size_t kMaxLines = 200;
// The length at which a line is cut into pieces. With 200 pieces a template yields at most 20,000
// characters before its placeholders are filled.
constexpr std::size_t kMaxRead = 100;
// The most of a mail text file that is read: far more than its lines can hold.
constexpr std::size_t kMailTextReadLimit = 1u << 20;
const char* const kBreak = "\r\n";

// These are the characters that a URL may carry unencoded. Plain ranges keep the test free of the
// locale, and bytes above 127 fail it, so each byte of an umlaut is encoded.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Works byte by byte on UTF-8: a blank becomes "%20" and "ü", the bytes C3 BC, becomes "%C3%BC".
std::string percentEncoded(std::string_view text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // The cast has to come before the shift: where char is signed, C3 would be negative and
        // index outside the digits. Unsigned, C3 >> 4 is 12, giving "C", and C3 & 0x0F is 3,
        // giving "3".
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

// The phrases of a table of the mail folder (TABINHALT in index order, trimmed) and a blank.
std::vector<std::string> phrases(const fw::TableFolders& folders, const char* table) {
    std::vector<std::string> entries;
    const std::string file = folders.inMail(std::string(table) + ".DBF");
    dbf::DbServer server;
    if (os::fileExists(file) && server.open(file) &&
        server.setIndex(folders.inMail(std::string(table) + ".NTX"))) {
        for (server.goTop(); !server.eof(); server.skip())
            entries.push_back(rt::trim(server.fieldGet("TABINHALT").asString()));
    }
    // The blank entry is added even when the table is missing or does not open, so the list is
    // never empty. Trimmed later, it stands for no phrase at all.
    entries.push_back(" ");
    return entries;
}

// The text is saved before clear and put back at the end, so a refresh while the mail is being
// written does not lose what the clerk chose or typed, even if that phrase has left the table.
void refill(gui::ComboBox& box, const std::vector<std::string>& entries) {
    const std::string current = box.text();
    box.clear();
    for (const std::string& e : entries) box.addItem(e);
    box.setText(current);
}

std::string replaced(std::string text,
                     std::initializer_list<std::pair<const char*, std::string>> values) {
    // The pairs are applied one after the other to the growing text, so their order counts: a
    // value that itself contains a later placeholder has that one filled too.
    for (const auto& [placeholder, value] : values) text = rt::strTran(text, placeholder, value);
    return text;
}

// The text of a template file: UTF-8 as it is; a file of the Windows code page (as the mail
// templates of older installations are written) converted, so that its umlauts survive.
std::string textOf(const std::string& bytes) {
    // Invalid UTF-8 decodes to the replacement character U+FFFD, which gives away a file of the
    // Windows code page: a lone FC, its "ü", is no valid UTF-8. The second test covers a UTF-8
    // file that really contains U+FFFD, stored as EF BF BD. Plain ASCII is valid and passes
    // unchanged.
    const QByteArray data = QByteArray::fromStdString(bytes);
    const QString decoded = QString::fromUtf8(data);
    const bool valid =
        !decoded.contains(QChar::ReplacementCharacter) || data.contains("\xEF\xBF\xBD");
    return valid ? bytes : rt::toUtf8(bytes, rt::CodePage::Ansi1252);
}

}  // namespace

// Reads a template and fills its placeholders from the contract. Each piece read becomes either
// the subject or a line of the message. A file that cannot be read gives the empty result, with no
// subject and no lines, so PSHLADEN then changes nothing.
MailTemplate LESETEXT(const std::string& file, const MailContract& contract) {
    MailTemplate result;
    // Through the file's folder: a link at the chosen name is not followed, a FIFO not waited on.
    const std::optional<std::string> raw = fw::readFileAt(file, kMailTextReadLimit);
    if (!raw) return result;
    std::stringstream in(textOf(*raw));
    const std::string line = rt::trim(contract.line);
    const std::string insurer = rt::trim(contract.insurer);
    std::string text;
    std::size_t reads = 0;
    while (reads < kMaxLines && std::getline(in, text)) {
        // getline cuts at the line feed; the carriage return of a Windows file is taken off here,
        // or it would end up inside the text.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // A line longer than one read goes on as the next line, so nothing of it is lost.
        do {
            // A line of 250 characters gives pieces of 100, 100 and 50 and counts as three reads.
            // Positions start at 1, so the rest begins at 101. The loop body runs at least once,
            // which keeps an empty line as an empty line of the message.
            const std::string piece = rt::left(text, static_cast<long>(kMaxRead));
            text = rt::substr(text, static_cast<long>(kMaxRead) + 1);
            ++reads;
            // Blanks in front go too, so the subject marker is also found in an indented line.
            const std::string trimmed = rt::alltrim(piece);
            // The marker has 9 characters, so the subject starts at position 10; upper or lower
            // case does not matter. With insurer "Nord", "#Betreff# Angebot #GESELL#" gives
            // "Angebot Nord". Just these two placeholders are filled in a subject; others stay as
            // written. If several lines carry the marker, the last one counts.
            if (rt::upper(rt::left(trimmed, 9)) == "#BETREFF#") {
                result.subject = rt::alltrim(replaced(
                    rt::substr(trimmed, 10), {{"#VERSSPARTE#", line}, {"#GESELL#", insurer}}));
                // Set even when nothing follows the marker. An empty subject from a template is
                // therefore a real value and clears the one in the dialog.
                result.hasSubject = true;
            } else {
                result.lines.push_back(
                    replaced(trimmed, {{"#VERSSPARTE#", line},
                                       {"#GESELL#", insurer},
                                       {"#DECKVON#", rt::dtoc(contract.coverFrom)},
                                       {"#DECKBIS#", rt::dtoc(contract.coverUntil)},
                                       {"#ADRESSNR#", rt::trim(contract.customerNumber)}}));
            }
        } while (!text.empty() && reads < kMaxLines);
    }
    return result;
}

// The subject is encoded so that a character such as "&" does not begin a new part of the URL: "A
// & B" becomes "A%20%26%20B". The message is not part of the address; PSHSENDEN hands it over by
// the clipboard.
std::string mailtoAddress(const std::string& address, const std::string& subject) {
    return os::mailUrl(rt::alltrim(address)) + "?subject=" + percentEncoded(subject);
}

TARVIK_COMMAND_TABLE(DLGMAIL_VO, gui::DialogWindow)

const gui::FormSpec& DLGMAIL_VO::form() {
    return kDlgmailForm;
}

// The form is built first, since the group and its buttons are fetched by name.
DLGMAIL_VO::DLGMAIL_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgmailForm);
    fw::AATARVIK().applyTo(*this);
    auto* group = control<gui::RadioButtonGroup>("GRPANREDE");
    group->addButton(*control<gui::RadioButton>("RDBPERSOENLICH"), rt::Value("rdbPersoenlich"));
    group->addButton(*control<gui::RadioButton>("RDBALLGEMEIN"), rt::Value("rdbAllgemein"));
}

// ANREDEREFRESH and GRUSSREFRESH belong to no control of the form; the table makes them callable
// by name, as the buttons' commands are.
TARVIK_COMMAND_TABLE(DLGMAIL, DLGMAIL_VO, {"ANREDEREFRESH", &DLGMAIL::ANREDEREFRESH},
                     {"GRUSSREFRESH", &DLGMAIL::GRUSSREFRESH},
                     {"PSHANREDETEXTE", &DLGMAIL::PSHANREDETEXTE},
                     {"PSHGRUSSTEXTE", &DLGMAIL::PSHGRUSSTEXTE}, {"PSHLADEN", &DLGMAIL::PSHLADEN},
                     {"PSHSENDEN", &DLGMAIL::PSHSENDEN}, {"PSHABBRECHEN", &DLGMAIL::PSHABBRECHEN})

DLGMAIL::DLGMAIL(gui::Window* owner, const MailContract& contract, const fw::TableFolders& folders)
    : DLGMAIL_VO(owner), contract_(contract), folders_(folders) {
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "QUENDOR Vertragsmailer");
    // Stays false when the customer is not found or has neither "Herr" nor "Frau" as ANREDE; the
    // dialog then starts with the general salutation.
    bool personal = false;
    dbf::DbServer addresses;
    // The mail address is read here and checked in show. For a customer who is not found it is not
    // filled in, and show ends the dialog.
    if (seekCustomer(addresses, folders_, contract_.customerNumber)) {
        address_ = addresses.fieldGet("TELEFOND").asString();
        const std::string anrede = addresses.fieldGet("ANREDE").asString();
        const std::string titel = rt::trim(addresses.fieldGet("TITEL").asString());
        const std::string nname = rt::trim(addresses.fieldGet("NNAME").asString());
        // The field is compared by its beginning, so blanks that fill it up do not matter.
        const bool herr = rt::equalsPrefix(anrede, "Herr");
        if (herr || rt::equalsPrefix(anrede, "Frau")) {
            // "Frau" with title "Dr." and name "Meier" gives "Sehr geehrte Frau Dr. Meier,".
            // Without a title its blank is left out as well, so no gap shows.
            personal_ = std::string(herr ? "Sehr geehrter Herr " : "Sehr geehrte Frau ") +
                        (titel.empty() ? "" : titel + " ") + nname + ",";
            // This is the name that DOKVWEINTRAG files under KUNDE; unlike the salutation it has
            // the first name and no title.
            nameLine_ = rt::trim(anrede) + " " + rt::trim(addresses.fieldGet("VNAME").asString()) +
                        " " + nname;
            personal = true;
        } else {
            // The neutral form is kept so that salutation has an answer if the clerk picks the
            // personal choice all the same.
            personal_ = "Sehr geehrte Damen und Herren,";
        }
    }
    addresses.close();
    // The subject held to the register's title while typed.
    if (dbf::DbServer documents; documents.open(folders_.inProgram("DokVW.dbf"), true, true))
        gui::tieToFields(*this, documents);
    control("TXTANREDEI")->setText(personal ? personal_ : "nicht möglich!!!");
    control<gui::RadioButton>(personal ? "RDBPERSOENLICH" : "RDBALLGEMEIN")->setChecked(true);
    // The lists must be filled before the greeting is set, because findItem below looks in the
    // filled list and refill clears the box.
    ANREDEREFRESH();
    GRUSSREFRESH();
    control<gui::CheckBox>("CHKDOKVW")->setChecked(true);
    // The usual greeting, also where the phrase table does not hold it.
    auto* greeting = control<gui::ComboBox>("CMBGRUSS");
    // An entry added here is gone from the list after the next GRUSSREFRESH, but the text chosen
    // in the box survives it.
    if (greeting->findItem("Mit freundlichen Grüßen") < 0)
        greeting->addItem("Mit freundlichen Grüßen");
    greeting->setText("Mit freundlichen Grüßen");
    control("SLEABSENDER")->setText("Ihr Team QUENDOR");
}

// The address is checked before the dialog is shown: without one the clerk gets the note, the
// dialog ends with 0 and the base class never shows it. An address of blanks counts as none.
void DLGMAIL::show(gui::ShowState state) {
    if (rt::alltrim(address_).empty()) {
        gui::infoBox(this, "Hinweis",
                     "Es existiert leider keine Mailadresse zum aktuellen Kunden!\r\nDaher ist "
                     "eine Mailbenachrichtigung nicht möglich.");
        endDialog(0);
        return;
    }
    DLGMAIL_VO::show(state);
}

void DLGMAIL::ANREDEREFRESH() {
    refill(*control<gui::ComboBox>("CMBANREDE"), phrases(folders_, "TabAnred"));
}

void DLGMAIL::GRUSSREFRESH() {
    refill(*control<gui::ComboBox>("CMBGRUSS"), phrases(folders_, "TabGruss"));
}

// The upkeep of a phrase list stays open beside the mail (it is modeless): it lives until it is
// closed, and refreshes the mail's list when it ends with OK.
void DLGMAIL::PSHANREDETEXTE() {
    // The dialog is created on the heap because it outlives this call. deleteWhenDestroyed makes
    // it free itself, so no pointer is kept and none may be deleted here.
    auto* dialog = new fw::DLGDATENTABELLE(this, "MAILANREDE", folders_);
    dialog->deleteWhenDestroyed();
    dialog->show();
}

void DLGMAIL::PSHGRUSSTEXTE() {
    auto* dialog = new fw::DLGDATENTABELLE(this, "MAILGRUSS", folders_);
    dialog->deleteWhenDestroyed();
    dialog->show();
}

// Adds a template to the mail. Its lines go below the message already there, so several can be
// loaded one after the other, while its subject replaces the present one.
void DLGMAIL::PSHLADEN() {
    gui::FileRequest request;
    request.folder = folders_.mailFolder();
    request.fileName = "*.txt";
    request.filters = {{"Textbausteine", "*.txt"}};
    const std::optional<std::string> chosen = gui::modalDriver().openFile(this, request);
    // A cancelled file choice leaves subject and message as they are.
    if (!chosen) return;
    const MailTemplate loaded = LESETEXT(*chosen, contract_);
    if (loaded.hasSubject) control("SLEBETREFF")->setText(loaded.subject);
    std::string message = control("MLENACHRICHT")->text();
    // The break goes in front of each line: message "A" with lines "B" and "C" becomes A, B, C on
    // three lines.
    for (const std::string& line : loaded.lines) message += kBreak + line;
    control("MLENACHRICHT")->setText(message);
}

// The general choice takes the text of the box, picked or typed. The personal one takes the text
// prepared by the constructor, which is the neutral form if the customer is neither "Herr" nor
// "Frau".
std::string DLGMAIL::salutation() const {
    if (control<gui::RadioButton>("RDBALLGEMEIN")->isChecked())
        return rt::trim(control("CMBANREDE")->text());
    return personal_;
}

// Checks the subject, puts the text on the clipboard, opens the mail program with address and
// subject, files the mail and ends. The sending itself is left to the clerk in the mail program,
// so the register records that the mail was handed over, not that it was sent.
void DLGMAIL::PSHSENDEN() {
    // The subject is checked against the register before the mail goes out: one it cannot hold
    // is corrected first, never filed half or cut.
    if (control<gui::CheckBox>("CHKDOKVW")->isChecked()) {
        // This server lives just for the check; DOKVWEINTRAG opens its own. A register that cannot
        // be opened does not hold the mail back.
        dbf::DbServer table;
        if (openDocumentRegister(table, folders_) && !registerTakesSubject(table)) return;
    }
    // Salutation, message, greeting and sender each start on a new line.
    mailText_ = salutation() + kBreak + rt::alltrim(control("MLENACHRICHT")->text()) + kBreak +
                rt::trim(control("CMBGRUSS")->text()) + kBreak + control("SLEABSENDER")->text();
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(mailText_));
    // The note comes before the mail program opens, so the clerk knows about pasting when the
    // empty mail appears.
    gui::infoBox(this, "Hinweis",
                 "Der Mailtext wurde in die Zwischenablage kopiert!\r\nDiesen können Sie nun "
                 "mittels der Funktion 'Einfügen' oder \r\nmit der Tastenkombination STRG+V in "
                 "Ihre Mail einfügen.");
    std::string subject = rt::trim(control("SLEBETREFF")->text());
    // The substitute goes into the URL alone; DOKVWEINTRAG reads the field again and files what
    // really stands there.
    if (subject.empty()) subject = "Betreff:";
    // If the mail program does not open, nothing is filed and the dialog stays open for another
    // try.
    if (!os::desktop().openUrl(mailtoAddress(address_, subject))) {
        gui::infoBox(this, "Hinweis", "Das Mailprogramm konnte nicht geöffnet werden.");
        return;
    }
    // The result is not needed: the mail is already handed over, so a failed entry must not keep
    // the dialog open and invite a second mail.
    if (control<gui::CheckBox>("CHKDOKVW")->isChecked()) DOKVWEINTRAG();
    endDialog(1);
    // The owner's own PSHOK runs last, after a successful hand-over and if the owner has that
    // command. The owner is still read after endDialog, so this object must outlive that call.
    if (owner() != nullptr && owner()->hasCommand("PSHOK")) owner()->runCommand("PSHOK");
}

// Files the mail as a new numbered row of the register and returns true if the row went in. The
// row is filled through a callback, so that numbering and contents belong to one step.
bool DLGMAIL::DOKVWEINTRAG() {
    dbf::DbServer table;
    if (!openDocumentRegister(table, folders_)) return false;
    // Checked before the row is numbered: it goes in whole, with its number, or not at all.
    if (!registerTakesSubject(table)) return false;
    NumberingFailure why = NumberingFailure::LockHeld;
    const std::string subject = rt::trim(control("SLEBETREFF")->text());
    // The puts are joined with &&: the first that fails stops the rest and hands false to
    // appendNumbered. The subject goes through its field tie, the same one against which
    // registerTakesSubject checked it.
    const auto fields = [this, &subject](dbf::DbServer& row) {
        // The name the register lists: a longer one is listed shortened, marked "...".
        return row.fieldPut("DURSPRUNG", rt::Value("K")) &&
               row.fieldPut("ADRESSNR", rt::Value(contract_.customerNumber)) &&
               row.fieldPut("KUNDE", rt::Value(dbf::shortenedToField(row, "KUNDE", nameLine_))) &&
               row.fieldPut("VERSSPARTE", rt::Value(contract_.line)) &&
               row.fieldPut("VERSANDART", rt::Value("E-Mail")) &&
               row.fieldPut("DATUM", rt::Value(rt::today())) &&
               gui::putTiedText(*this, row, "SLEBETREFF", subject);
    };
    if (appendNumbered(table, "DOKNR", kDocumentNumberOrder, fields, 5000, why)) return true;
    // A held lock gets its own message, because the clerk can wait for the other workstation; any
    // other reason is reported as a failure to write.
    gui::infoBox(this, "Hinweis",
                 why == NumberingFailure::LockHeld
                     ? "Das Dokumentregister ist an einem anderen Arbeitsplatz gesperrt; die Mail "
                       "wurde nicht eingetragen."
                     : "Die Mail wurde nicht in das Dokumentregister eingetragen: die Datei "
                       "DokVW.dbf konnte nicht geschrieben werden.");
    return false;
}

// Used before sending and again before filing, with the same trimmed text that DOKVWEINTRAG
// writes, so that both checks judge exactly what is filed.
bool DLGMAIL::registerTakesSubject(const dbf::DbServer& table) {
    return gui::acceptTiedText(*this, table, "SLEBETREFF", rt::trim(control("SLEBETREFF")->text()));
}

// Ends with 0; neither the clipboard nor the register is touched and the owner's PSHOK does not
// run.
void DLGMAIL::PSHABBRECHEN() {
    endDialog(0);
}

}  // namespace documents
