// The reminders of open claims, missing broker mandates and protocols not returned.
#include "main/memo/collectors.h"

#include <set>

#include "platform/runtime/strings.h"

namespace memo {

namespace detail {

CustomerLookup::CustomerLookup(const MemoRun& run) {
    // The result of opening is kept instead of reported. If the address table or its index is
    // unavailable, each find answers "not found" and the collectors still write their rows.
    ok_ = addresses_.open(run.inAddress("Adressen.dbf"), {run.inAddress("Adressnr.ntx")});
}

// Looks in the cache first and goes to the address table only for a number not asked for before.
// Misses are cached too, so an unknown number costs one seek however many rows carry it.
const CustomerInfo& CustomerLookup::find(const std::string& number) {
    const std::string wanted = rt::trim(number);
    auto it = cache_.find(wanted);
    if (it != cache_.end()) return it->second;
    CustomerInfo info;
    // A blank number is not looked up: padded to six blanks it could match an address record that
    // has no number.
    if (ok_ && !wanted.empty()) {
        // The key is Adressnr+Nname: the number padded to its six characters finds exactly that
        // customer, whatever the name is now.
        dbf::DbServer& db = addresses_.db();
        // Padding turns "12" into "12" plus four blanks, so the seek cannot stop at customer
        // "123". Comparing the field afterwards confirms the hit, also for a number longer than
        // the six characters of the key.
        if (db.seek(rt::Value(rt::padR(wanted, 6))) && addresses_.text("ADRESSNR") == wanted) {
            info.found = true;
            info.vname = addresses_.text("VNAME");
            info.nname = addresses_.text("NNAME");
            info.ort = addresses_.text("ORT");
            info.betreunr = addresses_.text("BETREUNR");
            info.telefon = addresses_.text("TELEFONA");
        }
    }
    // The reference points into the map, whose entries do not move when others are added, so it
    // stays valid as long as the lookup object lives.
    return cache_.emplace(wanted, std::move(info)).first->second;
}

}  // namespace detail

Counts MEMOZUORDNENSCHADEN(const MemoRun& run) {
    long count = 0;
    Source src;
    if (src.open(run.inProgram("Schaden.dbf"), {run.inProgram("Schaden.ntx")})) {
        detail::CustomerLookup customers(run);
        MemoRows rows(run);
        for (src.db().goTop(); !src.db().eof(); src.db().skip(1)) {
            // Only the exact text "unerledigt" marks an open claim; a blank or any other entry is
            // passed over.
            if (src.text("ERLEDIGT") != "unerledigt") continue;
            const std::string number = src.text("ADRESSNR");
            rows.add(12);
            rows.copy(src,
                      {"ADRESSNR", "NNAME", "VERSSPARTE", "GESELL", "SCHADENART", "ZUSTAENDIG"});
            const detail::CustomerInfo& customer = customers.find(number);
            // The claim is reported even without a matching customer; it then lacks the name, town
            // and account manager set here.
            if (customer.found) {
                rows.text("VNAME", customer.vname);
                rows.text("ORT", customer.ort);
                rows.text("BETREUNR", customer.betreunr);
            }
            ++count;
        }
    }
    return {{"Schaden", count}};
}

// Both address indexes are opened and setOrder(2) selects the second one listed, so the order of
// the list matters. If the order cannot be set, no rows are written and the count is zero.
Counts MEMOZUORDNENFEHLMAKLER(const MemoRun& run) {
    long count = 0;
    Source src;
    // The name order: rows come by surname and first name, upper and lower case alike.
    if (src.open(run.inAddress("Adressen.dbf"),
                 {run.inAddress("Adressnr.ntx"), run.inAddress("Adrename.ntx")}) &&
        src.db().setOrder(2)) {
        MemoRows rows(run);
        for (src.db().goTop(); !src.db().eof(); src.db().skip(1)) {
            // A customer whose MAKLERAUF is blank does not count as missing the mandate; the field
            // must hold exactly "fehlt".
            if (src.text("MAKLERAUF") != "fehlt") continue;
            rows.add(10);
            rows.copy(src, {"ADRESSNR", "NNAME", "VNAME", "STRASSE", "PLZ", "ORT", "VERMITTNR",
                            "BETREUNR"});
            ++count;
        }
    }
    return {{"FehlMakler", count}};
}

Counts MEMOZUORDNENFEHLPROT(const MemoRun& run) {
    long count = 0;
    Source src;
    if (src.open(run.inProgram("ProtoA.dbf"),
                 {run.inProgram("ProtoA.ntx"), run.inProgram("ProtoA2.ntx")}) &&
        src.db().setOrder(2)) {
        detail::CustomerLookup customers(run);
        MemoRows rows(run);
        // One row per customer and archive day, wherever the day's rows of several customers
        // stand in the archive's order.
        std::set<std::string> seen;
        for (src.db().goTop(); !src.db().eof(); src.db().skip(1)) {
            // A filled DATUMZ takes the protocol out. This test has to come before the duplicate
            // check: otherwise a returned protocol would use up its customer's day and hide an
            // open one of the same day.
            if (!src.date("DATUMZ").isEmpty()) continue;
            const std::string number = src.text("ADRESSNR");
            const rt::Date day = src.date("DATUM");
            // The key joins number and day, as in "4711|20300305" for customer 4711 on 5 March
            // 2030. A second open protocol with the same key fails the insert and is skipped, so
            // the first one in archive order supplies the row. Protocols without a DATUM share one
            // key per customer.
            if (!seen.insert(number + "|" + rt::dtos(day)).second) continue;
            rows.add(11);
            rows.copy(src, {"ADRESSNR", "NNAME", "VERMITTNR"});
            rows.date("DATUM", day);
            const detail::CustomerInfo& customer = customers.find(number);
            if (customer.found) {
                rows.text("VNAME", customer.vname);
                rows.text("ORT", customer.ort);
            }
            ++count;
        }
    }
    return {{"FehlProt", count}};
}

}  // namespace memo
