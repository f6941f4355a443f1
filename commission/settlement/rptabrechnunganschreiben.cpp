// The settlement's cover letter: the broker's address and bank details in the firm's template.

#include "commission/settlement/rptabrechnunganschreiben.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "commission/settlement/settlementreports.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/tablescommon.h"
#include "framework/officefolder.h"
#include "framework/pagewalk.h"
#include "framework/printjob.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

const fw::PrintJobSetup kRptabrechnunganschreibenJob{.jobName = "rptAbrechnungAnschreiben",
                                                     .fileName = "Anschreiben.PRN",
                                                     .title = "Druck Anschreiben",
                                                     .progress = "Drucke Anschreiben ...",
                                                     .landscape = false,
                                                     .leftMargin = 2.2,
                                                     .rightMargin = 2.0};

constexpr gui::Color kRptabrechnunganschreibenBlack{};
constexpr int kRptabrechnunganschreibenLeft = 0;
constexpr int kRptabrechnunganschreibenRight = 2;

void text(fw::RPPRINTER& d, double row, std::string_view t, double width,
          int alignment = kRptabrechnunganschreibenLeft) {
    d.DRAWTEXT(row, 0.0, t, std::nullopt, width, alignment, kRptabrechnunganschreibenBlack,
               std::nullopt, true);
}

}  // namespace

// The letter the program ships: written into the data folder when the firm has none yet, so
// that a settlement never goes out with an empty letter and the firm finds a text to adapt.
constexpr const char* kDefaultCoverLetter =
    "<<Anrede>>,\r\n"
    "\r\n"
    "anbei erhalten Sie Ihre Provisionsabrechnung.\r\n"
    "\r\n"
    "Den Auszahlungsbetrag überweisen wir in den nächsten Tagen auf Ihr Konto\r\n"
    "Nr. <<Kontonr>> bei der <<Bankname>> (BLZ <<BLZ>>), Kontoinhaber <<Inhaber>>.\r\n"
    "\r\n"
    "Bitte prüfen Sie die Abrechnung und teilen Sie uns Abweichungen umgehend mit.\r\n"
    "\r\n"
    "Mit freundlichen Grüßen\r\n";

namespace {

// The most of the template that is read: far more than its lines can hold.
constexpr std::size_t kCoverLetterLimit = 1u << 20;

// The placeholders of the broker's bank connection: the sentence holding one of them is the
// one that promises the transfer.
constexpr const char* kBankPlaceholders[] = {"<<Bankname>>", "<<BLZ>>", "<<Kontonr>>",
                                             "<<Inhaber>>"};

bool namesTheAccount(const std::string& line) {
    for (const char* placeholder : kBankPlaceholders)
        if (line.find(placeholder) != std::string::npos) return true;
    return false;
}

// The last character of a line that is not blank (0 for an empty line).
char lastCharacter(const std::string& line) {
    const std::string trimmed = rt::rtrim(line);
    return trimmed.empty() ? '\0' : trimmed.back();
}

bool endsSentence(const std::string& line) {
    const char last = lastCharacter(line);
    return last == '.' || last == '!' || last == '?';
}

// A line whose sentence goes on in the next line: text that ends without a mark and is not the
// salutation.
bool goesOn(const std::string& line) {
    const char last = lastCharacter(line);
    return last != '\0' && std::string_view(".!?:;,").find(last) == std::string_view::npos &&
           line.find("<<Anrede>>") == std::string::npos;
}

// The template's lines with the sentence that names the account replaced by the given lines:
// from the first line holding a bank placeholder back over the lines its sentence begins on and
// on to the line that ends it. Later sentences naming the account are left out.
std::vector<std::string> withPaymentParagraph(std::vector<std::string> lines,
                                              const std::vector<std::string>& replacement) {
    bool replaced = false;
    for (;;) {
        const auto found = std::find_if(lines.begin(), lines.end(), namesTheAccount);
        if (found == lines.end()) return lines;
        std::size_t begin = std::size_t(found - lines.begin());
        std::size_t end = begin + 1;
        while (begin > 0 && goesOn(lines[begin - 1])) --begin;
        while (end < lines.size() && !rt::alltrim(lines[end]).empty() &&
               (!endsSentence(lines[end - 1]) || namesTheAccount(lines[end])))
            ++end;
        lines.erase(lines.begin() + long(begin), lines.begin() + long(end));
        if (!replaced)
            lines.insert(lines.begin() + long(begin), replacement.begin(), replacement.end());
        replaced = true;
    }
}

std::string euros(double amount) {
    return rt::alltrim(FORMNUMERIC(std::abs(amount), 2, false, 84)) + " EUR";
}

}  // namespace

// The firm's file, else the shipped letter (written into the folder when missing; when it
// cannot be written there, this letter still uses it). Through the data folder's handle: the
// letter is read only from a regular file of one name there, never through a link and never
// waiting on a FIFO; whatever else stands at its name (a link, a FIFO, a folder, a second name
// of another file) is set aside and named, and the shipped letter takes its place.
CoverLetterTemplate readCoverLetterTemplate() {
    const std::string path = os::resolvePath(dataFile("AnschreibenAbrechnung.txt"));
    const std::optional<fw::FolderEntry> at = fw::entryAt(path);
    if (!at) return {kDefaultCoverLetter, false};
    const std::optional<struct stat> there = at->folder.entry(at->name);
    if (!there) {
        // Made only while nothing stands at the name: a letter another workstation wrote there
        // meanwhile is the firm's and is read below.
        const os::EntryProblem made = at->folder.createWhole(at->name, kDefaultCoverLetter);
        if (made != os::EntryProblem::None && made != os::EntryProblem::Exists)
            return {kDefaultCoverLetter, false};
    } else if (!S_ISREG(there->st_mode) || there->st_nlink != 1) {
        if (!at->folder.writeOwn(at->name, kDefaultCoverLetter))
            return {kDefaultCoverLetter, at->folder.entry(at->name).has_value()};
    }
    os::ReadEntry read = at->folder.readAll(at->name, kCoverLetterLimit);
    if (!read) return {kDefaultCoverLetter, true};
    return {std::move(read.bytes), false};
}

std::string templateText(const std::string& bytes) {
    return rt::isWellFormedUtf8(bytes) ? bytes : rt::toUtf8(bytes, rt::CodePage::Ansi1252);
}

bool hasBankConnection(const CoverLetterBroker& broker) {
    return !rt::alltrim(broker.kontonr).empty() && !rt::alltrim(broker.bank).empty() &&
           !rt::alltrim(broker.blz).empty();
}

std::vector<std::string> paymentParagraph(const CoverLetterBroker& broker,
                                          std::optional<double> payout,
                                          const FirmAccount& firmAccount) {
    if (!payout) return {};
    if (rt::round(*payout, 2) < 0) {
        std::vector<std::string> owed = {"Aus dieser Abrechnung ergibt sich ein Betrag von " +
                                             euros(*payout) + " zu unseren Gunsten,",
                                         "da die Rückbelastungen Ihre Provisionsansprüche "
                                         "übersteigen."};
        if (!firmAccount.complete()) {
            owed.emplace_back("Bitte überweisen Sie uns diesen Betrag innerhalb von 14 Tagen.");
            return owed;
        }
        owed.emplace_back(
            "Bitte überweisen Sie uns diesen Betrag innerhalb von 14 Tagen auf unser");
        owed.push_back("Konto Nr. " + firmAccount.kontonr + " bei der " + firmAccount.institut +
                       " (BLZ " + firmAccount.blz + ").");
        return owed;
    }
    if (rt::round(*payout, 2) == 0)
        return {"Aus dieser Abrechnung ergibt sich kein Auszahlungsbetrag."};
    if (hasBankConnection(broker)) return {};
    return {"Für die Überweisung des Auszahlungsbetrags von " + euros(*payout) + " fehlt uns Ihre",
            "vollständige Bankverbindung. Bitte teilen Sie uns Kontonummer, Bank und",
            "Bankleitzahl mit; wir überweisen den Betrag umgehend nach Eingang Ihrer Angaben."};
}

std::vector<std::string> coverLetterGaps(const CoverLetterBroker& broker, bool known,
                                         const fw::FirmLetterhead& firm, double payout,
                                         bool templateUnreadable, const FirmAccount& firmAccount) {
    std::vector<std::string> gaps;
    if (firm.name.empty())
        gaps.push_back(firm.readable ? "der Firmenname für den Briefkopf (Einstellungen des "
                                       "Hauptprogramms)"
                                     : "die Firmenangaben für den Briefkopf (Steuer.dbf des "
                                       "Hauptprogramms ist nicht lesbar)");
    if (!known) {
        gaps.push_back(
            "Anschrift und Bankverbindung des Vermittlers (er ist in der Vermittlerdatei des "
            "Hauptprogramms nicht erfasst)");
    } else {
        if (rt::alltrim(broker.nname).empty() || rt::alltrim(broker.strasse).empty() ||
            rt::alltrim(broker.plz).empty() || rt::alltrim(broker.ort).empty())
            gaps.push_back("die vollständige Anschrift des Vermittlers (Name, Straße, PLZ, Ort)");
        if (rt::round(payout, 2) > 0 && !hasBankConnection(broker))
            gaps.push_back(
                "die Bankverbindung des Vermittlers (Kontonummer, Bank, BLZ); das Anschreiben "
                "bittet ihn darum");
    }
    if (rt::round(payout, 2) < 0 && !firmAccount.complete()) {
        gaps.push_back(
            !firmAccount.readable
                ? "das Konto der Firma, auf das der Vermittler den Betrag überweisen soll "
                  "(ProvKto.dbf ist nicht lesbar)"
            : firmAccount.found
                ? "das Konto der Firma, auf das der Vermittler den Betrag überweisen soll "
                  "(beim Hauptkonto fehlen Kontonummer, Bank oder BLZ; Stammdaten > Konten)"
                : "das Konto der Firma, auf das der Vermittler den Betrag überweisen soll (kein "
                  "Konto ist als Hauptkonto geführt; Stammdaten > Konten)");
    }
    if (templateUnreadable)
        gaps.push_back(
            "die Vorlage AnschreibenAbrechnung.txt ist nicht lesbar; es wird der mitgelieferte "
            "Text gedruckt");
    return gaps;
}

CoverLetter::CoverLetter(CoverLetterBroker broker, std::optional<double> payout)
    : broker_(std::move(broker)),
      payout_(payout),
      firm_(settlementFirm()),
      account_(readMainAccount(dataFolder())) {}

CoverLetterBroker CoverLetter::brokerOf(const std::vector<std::string>& texts) {
    const auto at = [&](std::size_t i) { return i < texts.size() ? texts[i] : std::string(); };
    return {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9)};
}

void CoverLetter::setUpDevice(fw::RPPRINTER& d) {
    fw::preparePrintDevice(d, kRptabrechnunganschreibenJob);
}

bool CoverLetter::output(gui::Window* owner, int mode) {
    return fw::outputPrintJob(owner, *this, mode, kRptabrechnunganschreibenJob);
}

std::string CoverLetter::salutation() const {
    const std::string key = rt::alltrim(broker_.anrede);
    const std::string surname = rt::alltrim(broker_.nname);
    if (key.starts_with("Herr")) return "Sehr geehrter Herr " + surname;
    if (key.starts_with("Frau")) return "Sehr geehrte Frau " + surname;
    return "Sehr geehrte Damen und Herren";
}

std::string CoverLetter::accountHolder() const {
    std::string other = rt::alltrim(broker_.abwInh);
    if (!other.empty()) return other;
    return rt::alltrim(broker_.vname) + " " + rt::alltrim(broker_.nname);
}

void CoverLetter::READTEXTFILE() {
    const std::pair<std::string, std::string> placeholders[] = {
        {"<<Anrede>>", rt::alltrim(salutation())},
        {"<<Bankname>>", rt::alltrim(broker_.bank)},
        {"<<BLZ>>", rt::alltrim(broker_.blz)},
        {"<<Kontonr>>", rt::alltrim(broker_.kontonr)},
        {"<<Inhaber>>", rt::alltrim(accountHolder())},
    };
    std::vector<std::string> read;
    const std::string content = templateText(readCoverLetterTemplate().text);

    std::size_t start = 0;
    while (start < content.size() && read.size() < kMaxLines) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A line longer than one read goes on as the next line, so that nothing of it is lost.
        do {
            read.push_back(rt::left(line, long(kMaxLineLength)));
            line = rt::substr(line, long(kMaxLineLength) + 1);
        } while (!line.empty() && read.size() < kMaxLines);
    }
    const std::vector<std::string> payment = paymentParagraph(broker_, payout_, account_);
    if (!payment.empty()) read = withPaymentParagraph(read, payment);

    lines_.clear();
    for (std::string& part : read) {
        if (lines_.size() >= kMaxLines) break;
        for (const auto& [placeholder, value] : placeholders)
            part = rt::strTran(part, placeholder, value);
        lines_.push_back(std::move(part));
    }
}

long CoverLetter::PRINTSTART(fw::RPPRINTER&) {
    return -1;
}

long CoverLetter::PRINTSETPAGE(fw::RPPRINTER& d, long page) {
    const auto startOver = [this] {
        next_ = 0;
        continuing_ = false;
    };
    return fw::runToPage(d, *this, page, {.laidOut = d.CURRENTPAGENUMBER(), .restart = startOver});
}

long CoverLetter::PRINTPAGEHEADER(fw::RPPRINTER&, bool) {
    return -1;
}

// Pages run through without drawing are laid out all the same (the device keeps them off the
// output), so that a later page continues where it would.
long CoverLetter::PRINTPAGEBODY(fw::RPPRINTER& d, bool) {
    d.SETFONT(face_, 10);
    if (!continuing_) {
        const CoverLetterBroker& b = broker_;
        const double top = d.PROW();
        drawFirm(d, top);
        d.SETFONT(face_, 10);
        text(d, top + 3.5, rt::alltrim(b.anrede), 12.0);
        text(d, d.NEXTPROW(), rt::alltrim(b.vname) + " " + rt::alltrim(b.nname), 12.0);
        text(d, d.NEXTPROW(), rt::alltrim(b.strasse), 12.0);
        text(d, d.NEXTPROW(), "", 12.0);
        text(d, d.NEXTPROW(), rt::alltrim(b.plz) + " " + rt::alltrim(b.ort), 12.0);
        text(d, d.NEXTPROW(), "", 12.0);
        text(d, d.NEXTPROW(), "", 12.0);
        text(d, d.NEXTPROW(), "Datum: " + rt::dtoc(rt::today()), 16.5,
             kRptabrechnunganschreibenRight);
        text(d, d.NEXTPROW(), "", 12.0);
        text(d, d.NEXTPROW(), "", 12.0);
        READTEXTFILE();
        next_ = 0;
    }
    // Template lines keep inside the print area: a line too wide for it wraps, and lines
    // beyond the foot of the page go on at the top of the next one, so nothing of the
    // firm's text is printed off the paper.
    const double width = std::min(18.5, d.PRINTAREAWIDTH());
    bool topOfPage = continuing_;
    while (next_ < lines_.size()) {
        const double row = topOfPage ? d.PROW() : d.NEXTPROW();
        if (!topOfPage && row + d.AVGCHARHEIGHT() > d.PRINTAREALENGTH()) {
            continuing_ = true;
            return -1;
        }
        text(d, row, rt::alltrim(lines_[next_]), width);
        ++next_;
        topOfPage = false;
    }
    continuing_ = false;
    return -2;
}

// The firm's name in bold at the top right with its second line and address under it, and the
// sender line in small print just above the window of the address.
void CoverLetter::drawFirm(fw::RPPRINTER& d, double top) {
    const std::string place = rt::alltrim(firm_.postcode + " " + firm_.town);
    std::string address = firm_.street;
    if (!place.empty()) address += (address.empty() ? "" : " · ") + place;
    double row = top;
    const std::pair<std::string, int> head[] = {{firm_.name, 12}, {firm_.name2, 10}, {address, 9}};
    for (const auto& [line, points] : head) {
        if (line.empty()) continue;
        d.SETFONT(face_, points, points == 12);
        text(d, row, line, 16.5, kRptabrechnunganschreibenRight);
        row = d.NEXTPROW();
    }
    const std::string sender = firm_.senderLine();
    if (sender.empty()) return;
    d.SETFONT(face_, 7);
    text(d, top + 3.0, sender, 12.0);
}

long CoverLetter::PRINTPAGEFOOTER(fw::RPPRINTER&) {
    return -1;
}

long CoverLetter::PRINTEND() {
    return -1;
}

void RPTABRECHNUNGANSCHREIBEN(gui::Window* owner, int mode, const std::vector<std::string>& broker,
                              std::optional<double> payout) {
    CoverLetter letter(CoverLetter::brokerOf(broker), payout);
    letter.output(owner, mode);
}

}  // namespace prov
