// Draws the running number of a new document per owner, initials and year from DokName.dbf.
#include "main/documents/documentnumber.h"

#include <chrono>

#include "platform/dbf/dbserver.h"
#include "platform/dbf/lockwait.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace documents {

namespace {

struct Kind {
    const char* folder;
    int order;
};

}  // namespace

DocumentNumber drawDocumentNumber(const std::string& programFolder, const std::string& key) {
    const std::string k = rt::left(key, 1);
    const std::string s = rt::substr(key, 2);
    Kind kind{};
    if (k == "K")
        kind = {"Texte/Kunden/", 1};
    else if (k == "G")
        kind = {"Texte/Gesell/", 2};
    else if (k == "V" || k == "B")
        kind = {"Texte/Vermitt/", 3};
    else
        return {};
    const long len = long(rt::length(s));
    if (len < 4) return {};
    const std::string year = rt::right(s, 4);
    // The row's fields; the key is built from them as the index builds it, so that a short
    // insurer code or broker number still finds its row.
    std::string adressnr, gesnr, vermittnr, initial, gkurz;
    if (kind.order == 1) {
        adressnr = rt::left(s, 6);
        initial = rt::substr(s, len - 5, 2);
    } else if (kind.order == 2) {
        gesnr = rt::left(s, 4);
        gkurz = rt::substr(s, 5, len - 8);
    } else {
        vermittnr = rt::left(s, len - 6);
        initial = rt::substr(s, len - 5, 2);
    }
    std::string seekKey;
    if (kind.order == 1)
        seekKey = rt::padR(adressnr, 6) + rt::padR(initial, 2) + year;
    else if (kind.order == 2)
        seekKey = rt::padR(gesnr, 4) + rt::padR(gkurz, 3) + year;
    else
        seekKey = rt::padR(vermittnr, 12) + rt::padR(initial, 2) + year;

    const std::string table = os::joinPath(programFolder, "DokName.dbf");
    if (!os::fileExists(table)) return {};
    dbf::DbServer db;
    if (!db.open(table)) return {};
    for (const char* index : {"DokName.ntx", "DokName2.ntx", "DokName3.ntx"})
        db.setIndex(os::joinPath(programFolder, index));
    db.setOrder(kind.order);
    if (!dbf::flockWithin(db, std::chrono::seconds(1))) {
        db.close();
        return {};
    }
    std::string number;
    if (db.seek(rt::Value(seekKey))) {
        const long next = long(rt::val(db.fieldText("DOKLFDNR"))) + 1;
        number = rt::right("0000" + std::to_string(next), 4);
        db.fieldPut("DOKLFDNR", rt::Value(number));
    } else if (db.append()) {
        number = "0001";
        db.fieldPut("JAHR", rt::Value(year));
        db.fieldPut("DOKLFDNR", rt::Value(number));
        db.fieldPut("ADRESSNR", rt::Value(adressnr));
        db.fieldPut("GESNR", rt::Value(gesnr));
        db.fieldPut("VERMITTNR", rt::Value(vermittnr));
        db.fieldPut("INITIAL", rt::Value(initial));
        db.fieldPut("GKURZ", rt::Value(gkurz));
    }
    const bool written = !number.empty() && db.commit();
    db.unlock();
    db.close();
    if (!written) return {};
    // The key's parts stand at their fields' widths (a broker's Betreuer number at twelve
    // characters, an insurer's short code at three): the padding, or a part that is blank, is
    // no part of a file name, which would otherwise begin with blanks or hold a run of them.
    return {kind.folder, rt::strTran(s, " ", "") + "_" + number};
}

}  // namespace documents
