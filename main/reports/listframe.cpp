#include "main/reports/listframe.h"

#include <QString>

#include <algorithm>
#include <utility>

#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace reports {

std::string currencyWordOf(dbf::DbServer& server) {
    if (server.fieldPos("WAEHRUNG") == 0 || server.eof()) return "DM";
    const rt::Value value = server.fieldGet("WAEHRUNG");
    return currencyWord(value.isString() ? value.asString() : std::string());
}

std::string brokerMandateText(std::string_view code) {
    static constexpr std::pair<const char*, const char*> kTexts[] = {
        {"fehlt", "fehlt"},
        {"privat nat.", "privat national"},
        {"privat int.", "privat international"},
        {"privat gew.nat.", "privat gewerblich national"},
        {"privat gew.int.", "privat gewerblich international"},
        {"gewerblich nat.", "gewerblich national"},
        {"gewerblich int.", "gewerblich international"},
        {"Honorarvereinb.", "Honorarvereinbarung"},
    };
    for (const auto& [stored, text] : kTexts)
        if (rt::equalsPrefix(code, stored)) return text;
    return {};
}

bool isPasswordField(std::string_view field) {
    const std::string name = rt::upper(rt::alltrim(field));
    return name == "PW" || name == "PASSWORT" || name == "PASSWORD" || name == "VSURLPW";
}

std::vector<std::string> memoLines(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    const std::string all = rt::rtrim(text);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        std::string paragraph = all.substr(start, end == std::string::npos ? std::string::npos
                                                                           : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        start = end == std::string::npos ? all.size() : end + 1;
        // Breaks by characters, not bytes, so umlauts count once.
        const std::u32string chars = QString::fromStdString(paragraph).toStdU32String();
        std::size_t from = 0;
        do {
            std::size_t take = std::min(width, chars.size() - from);
            if (from + take < chars.size()) {
                const std::size_t blank = chars.rfind(U' ', from + take);
                if (blank != std::u32string::npos && blank > from) take = blank - from + 1;
            }
            lines.push_back(QString::fromStdU32String(chars.substr(from, take)).toStdString());
            from += take;
        } while (from < chars.size());
    }
    return lines;
}

// --- ReportJob ------------------------------------------------------------------------------

ReportJob::ReportJob(gui::Window* owner, Frame frame) : owner_(owner), frame_(std::move(frame)) {}

void ReportJob::setUp(fw::RPPRINTER& device) {
    device.UNITOFMEASURE(fw::unit::Centimetre);
    if (frame_.landscape) device.LANDSCAPE(true);
}

void ReportJob::start(int mode) {
    if (mode != 1 && mode != 2) return;
    fw::RPPRINTER device(owner_, *this);
    if (!device.ISVALID()) return;
    setUp(device);
    if (mode == 1) {
        device.PRINT(frame_.jobName, "PRINT.PRN", frame_.title, "Drucken...", false, false);
    } else if (frame_.childPreview) {
        device.PRINTPREVIEW(frame_.jobName, "PRINT.PRN", frame_.title, "Drucken...", false, false,
                            false, 1);
    } else {
        device.PRINTPREVIEW(frame_.jobName, "PRINT.PRN", frame_.title, "Drucken...", false, false,
                            false);
    }
}

bool ReportJob::record(report::PageTarget& target, report::OutputKind kind) {
    fw::RPPRINTER device(owner_, *this);
    setUp(device);
    return device.run(target, kind, frame_.jobName);
}

bool ReportJob::exportPdf(const std::string& path, std::string* error) {
    fw::RPPRINTER device(owner_, *this);
    setUp(device);
    return device.exportPdf(path, frame_.jobName, error);
}

long ReportJob::PRINTSETPAGE(fw::RPPRINTER& device, long page) {
    long reached = device.CURRENTPAGENUMBER();
    if (page <= 1 || page < reached) {
        rewind();
        reached = 1;
    } else {
        ++reached;
    }
    if (reached == page) return page;
    std::uint32_t noted = position();
    while (reached < page && !dataAtEnd()) {
        noted = position();
        PRINTPAGEHEADER(device, false);
        if (PRINTPAGEBODY(device, false) != -1) break;
        ++reached;
    }
    if (dataAtEnd()) returnTo(noted);
    return reached;
}

bool ReportJob::hasRoom(fw::RPPRINTER& device, double row) {
    return row + 1.0 <= device.PRINTAREALENGTH();
}

double ReportJob::footerRow(fw::RPPRINTER& device) {
    return device.PRINTAREALENGTH() + device.AVGCHARHEIGHT() / 2;
}

void ReportJob::drawPrintDate(fw::RPPRINTER& device, double width) {
    device.DRAWTEXT(footerRow(device), 0.0, printDateText(rt::today()), {}, width, 2, {}, {},
                    true);
}

long ReportJob::endForLackOfRoom() {
    if (!roomMessageShown_) {
        roomMessageShown_ = true;
        gui::infoBox(owner_, "QUENDOR",
                     "Auf einer leeren Seite ist kein Platz für die nächste Zeile.\r\n"
                     "Der Druck wird an dieser Stelle beendet.");
    }
    return -2;
}

}  // namespace reports
