// The settlement's cover letter: the broker's address and bank details in the firm's template.

#include "commission/settlement/rptabrechnunganschreiben.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "commission/settlement/settlementreports.h"
#include "commission/shell/shellvariables.h"
#include "framework/pagewalk.h"
#include "framework/printjob.h"
#include "platform/os/files.h"
#include "platform/os/replacementfile.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/date.h"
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

// The template's text: the firm's file, else the shipped letter (written into the folder when
// missing; when it cannot be written there, this letter still uses it).
std::string coverLetterTemplate() {
    const std::string path = os::resolvePath(dataFile("AnschreibenAbrechnung.txt"));
    if (!os::fileExists(path)) os::writeFileAtomically(path, kDefaultCoverLetter);
    std::ifstream file(path, std::ios::binary);
    if (!file) return kDefaultCoverLetter;
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::string templateText(const std::string& bytes) {
    return rt::isWellFormedUtf8(bytes) ? bytes : rt::toUtf8(bytes, rt::CodePage::Ansi1252);
}

CoverLetter::CoverLetter(CoverLetterBroker broker) : broker_(std::move(broker)) {}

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
    const std::string other = rt::alltrim(broker_.abwInh);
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
    lines_.clear();
    const std::string content = templateText(coverLetterTemplate());

    std::size_t start = 0;
    while (start < content.size() && lines_.size() < kMaxLines) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A line longer than one read goes on as the next line, so that nothing of it is lost.
        do {
            std::string part = rt::left(line, long(kMaxLineLength));
            line = rt::substr(line, long(kMaxLineLength) + 1);
            for (const auto& [placeholder, value] : placeholders)
                part = rt::strTran(part, placeholder, value);
            lines_.push_back(std::move(part));
        } while (!line.empty() && lines_.size() < kMaxLines);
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
        text(d, d.PROW() + 3.5, rt::alltrim(b.anrede), 12.0);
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

long CoverLetter::PRINTPAGEFOOTER(fw::RPPRINTER&) {
    return -1;
}

long CoverLetter::PRINTEND() {
    return -1;
}

void RPTABRECHNUNGANSCHREIBEN(gui::Window* owner, int mode,
                              const std::vector<std::string>& broker) {
    CoverLetter letter(CoverLetter::brokerOf(broker));
    letter.output(owner, mode);
}

}  // namespace prov
