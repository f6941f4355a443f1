// The list of every risk key by line of insurance, the shipped keys followed by the firm's own.
#include "main/reports/rptrisiko.h"

#include <map>
#include <set>

#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

struct Key {
    std::string line;  // VERSSPARTE as stored
    std::string text;  // RISIKONR, five blanks, RISIKOBEZ
};

// The keys of a risk table in key order.
std::vector<Key> readKeys(const char* table, const char* index) {
    std::vector<Key> keys;
    const fw::TableFolders folders = shell::programFolders();
    dbf::DbServer server;
    if (!server.open(folders.inProgram(table))) return keys;
    server.setIndex(folders.inProgram(index));
    for (server.goTop(); !server.eof(); server.skip(1))
        keys.push_back(
            {server.fieldText("VERSSPARTE"),
             server.fieldText("RISIKONR") + "     " + rt::rtrim(server.fieldText("RISIKOBEZ"))});
    server.close();
    return keys;
}

}  // namespace

RPTRISIKO::RPTRISIKO(gui::Window* owner, int mode)
    : ReportJob(owner, {.jobName = "rptRisiko", .title = "Report Risikoschlüssel"}) {
    start(mode);
}

void RPTRISIKO::readTables() {
    rows_.clear();
    const std::vector<Key> shipped = readKeys("Risiko.dbf", "Risiko.ntx");
    const std::vector<Key> own = readKeys("Risiko2.dbf", "Risiko2.ntx");
    std::map<std::string, std::vector<std::string>> ownByLine;
    std::vector<std::string> ownLines;  // in the order of their first key
    for (const Key& key : own) {
        auto& list = ownByLine[key.line];
        if (list.empty()) ownLines.push_back(key.line);
        list.push_back(key.text);
    }
    auto addGroup = [&](const std::string& line, const std::vector<std::string>& keys) {
        const std::size_t heading = rows_.size();
        rows_.push_back({Row::Kind::Heading, line, heading});
        rows_.push_back({Row::Kind::Blank, {}, heading});
        for (const std::string& key : keys) rows_.push_back({Row::Kind::Key, key, heading});
        rows_.push_back({Row::Kind::OwnHeading, "Eigenschlüssel:", heading});
        for (const std::string& key : ownByLine[line])
            rows_.push_back({Row::Kind::OwnKey, key, heading});
        rows_.push_back({Row::Kind::Blank, {}, heading});
    };
    // Groups: runs of the same line in key order.
    std::set<std::string> printed;
    for (std::size_t i = 0; i < shipped.size();) {
        std::vector<std::string> keys;
        const std::string line = shipped[i].line;
        for (; i < shipped.size() && shipped[i].line == line; ++i) keys.push_back(shipped[i].text);
        addGroup(line, keys);
        printed.insert(line);
    }
    // The firm's own keys of lines with no shipped key are printed too.
    for (const std::string& line : ownLines)
        if (!printed.count(line)) addGroup(line, {});
}

long RPTRISIKO::PRINTSTART(fw::RPPRINTER& d) {
    readTables();
    next_ = 0;
    // The page total: the pages this very layout needs.
    int pages = 0;
    std::size_t at = 0;
    do {
        d.SETFONT("Courier New", 14, true);
        d.PROW(0);
        d.SETFONT("Courier New", 10);
        d.PROW(d.NEXTPROW());
        const std::size_t after = layPage(d, at, false);
        ++pages;
        if (after == at) break;
        at = after;
    } while (at < rows_.size());
    pageTotal_ = std::max(pages, 1);
    d.PROW(0);
    return -1;
}

long RPTRISIKO::PRINTPAGEHEADER(fw::RPPRINTER& d, bool) {
    drawSheetHeader(d,
                    "Risikoschlüssel  Seite: " + std::to_string(d.CURRENTPAGENUMBER()) + "/" +
                        std::to_string(pageTotal_) + std::string(17, ' '),
                    "Courier New");
    return -1;
}

std::size_t RPTRISIKO::layPage(fw::RPPRINTER& d, std::size_t from, bool draw) {
    auto put = [&](const std::string& text, bool bold) {
        d.SETFONT("Courier New", 10, bold);
        if (draw)
            d.TEXTOUT(d.NEXTPROW(), 0, text);
        else
            d.PROW(d.NEXTPROW());
    };
    std::size_t at = from;
    // A page that begins inside a group repeats its heading (and "Eigenschlüssel:" inside the
    // own keys), so no row stands without its line.
    if (at < rows_.size() && rows_[at].kind != Row::Kind::Heading) {
        const Row& row = rows_[at];
        if (row.kind == Row::Kind::Blank &&
            (at + 1 >= rows_.size() || rows_[at + 1].kind == Row::Kind::Heading)) {
            ++at;  // the blank closing a group is not carried to the next page
        } else if (roomAt(d, d.NEXTPROW())) {
            put(rows_[row.heading].text, true);
            put({}, false);
            if (row.kind == Row::Kind::OwnKey) put("Eigenschlüssel:", false);
        } else {
            return from;
        }
    }
    while (at < rows_.size()) {
        const Row& row = rows_[at];
        if (row.kind == Row::Kind::Heading || row.kind == Row::Kind::Key ||
            row.kind == Row::Kind::OwnKey) {
            if (!roomAt(d, d.PROW())) break;
        } else if (!roomAt(d, d.NEXTPROW())) {
            break;
        }
        put(row.text, row.kind == Row::Kind::Heading);
        ++at;
    }
    return at;
}

long RPTRISIKO::PRINTPAGEBODY(fw::RPPRINTER& d, bool) {
    const std::size_t from = next_;
    next_ = layPage(d, next_, true);
    if (next_ >= rows_.size()) return -2;
    if (next_ == from) return endForLackOfRoom();
    return -1;
}

long RPTRISIKO::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    d.SETFONT("Courier New", 8);
    drawPrintDate(d, 15.927);
    return -1;
}

}  // namespace reports
