// The contract reminders: cover ends, notices due, lapsed contracts, states to watch, arrears.
#include "main/memo/collectors.h"

#include "main/memo/memosettings.h"
#include "main/schema/tabledecl.h"
#include "main/shell/fundatum.h"
#include "platform/runtime/strings.h"

namespace memo {

namespace {

// The states whose notice deadlines kinds 6 and 14 watch.
bool watchedState(const std::string& state) {
    // The comparison is exact, so a state in other letter case or with extra words is not watched.
    // An empty state matches none of the five and is left out.
    for (const char* s :
         {"Eigen", "Fremd", "Stornogefahr", "ruht-Anwartschaft", "ruht-beitragsfrei"})
        if (state == s) return true;
    return false;
}

// The fields kinds 6 and 14 copy.
void contractEndRow(const MemoRun& run, Source& src, MemoRows& rows, int kind) {
    // The row is opened first, because the copy and field calls below carry no row of their own
    // and fill the one just added.
    rows.add(kind);
    rows.copy(src, {"ADRESSNR", "NNAME", "VERSSPARTE", "RISIKOBEZ", "GESELL", "VERMITTLER",
                    "VERSNR", "VERTRAG"});
    rows.number("V_NR", src.number("V_NR"));
    rows.amount("BEITRAG", run.displayAmount(src.number("BEITRAG"), src.text("WAEHRUNG")));
    // The contract end goes into the reminder's DATUM field, not into a field named ENDE.
    rows.date("DATUM", src.date("ENDE"));
}

// Kinds 6 and 14 in contract-end order: the contracts whose end lies up to F = ADDMONTH(today,
// notice months) + lead days (kind 6 also from the day E = ADDMONTH(today, notice months)).
Counts contractEnds(const MemoRun& run, int kind, const char* key) {
    // The count starts at zero and is returned even when the contract table cannot be opened, so
    // the key is present in the result either way.
    long count = 0;
    Source src;
    if (src.open(run.inProgram("Vertrag.dbf"), {run.inProgram(schema::contractIndexFile(9))})) {
        MemoRows rows(run, {"Memo2.ntx"});
        const int lead = noticeLeadDays(run.kuendigung);
        // The scan runs to the end of the table although the contracts come in end order. The
        // limit depends on each contract's own KUEFRIST, so a contract ending later but with a
        // longer notice period can still be due after a nearer one was not.
        for (src.db().goTop(); !src.db().eof(); src.db().skip(1)) {
            const bool cancelled = src.logic("GEKUENDIGT");
            if (src.logic("KUENDSCHR")) continue;
            // The two kinds split the contracts by GEKUENDIGT: kind 6 takes the cancelled ones,
            // kind 14 those neither cancelled nor marked VTGVERL. No contract can therefore appear
            // under both.
            if (kind == 6 ? !cancelled : (cancelled || src.logic("VTGVERL"))) continue;
            const rt::Date end = src.date("ENDE");
            // A contract without an end date has no deadline to miss.
            if (end.isEmpty()) continue;
            // Worked example with today 10 March, a notice period of 3 months and a lead of 14
            // days: from is 10 June and to is 24 June. An end on 20 June is listed by both kinds,
            // one on 25 June by neither, and one on 1 June by kind 14 alone.
            const rt::Date from = __ADDMONTH(run.today, static_cast<int>(src.number("KUEFRIST")));
            const rt::Date to = from + lead;
            if (end > to || (kind == 6 && end < from)) continue;
            if (!watchedState(src.text("VERTRAG"))) continue;
            contractEndRow(run, src, rows, kind);
            ++count;
        }
    }
    return {{key, count}};
}

}  // namespace

Counts MEMOZUORDNENABLDECK(const MemoRun& run, rt::Date horizon) {
    // The buckets stay at zero when the table does not open, today is empty or the horizon lies
    // before today; the counts are returned all the same.
    DayBuckets buckets;
    Source src;
    if (src.open(run.inProgram("Vertrag.dbf"), {run.inProgram(schema::contractIndexFile(8))}) &&
        !run.today.isEmpty() && horizon >= run.today) {
        MemoRows rows(run);
        // The index holds DTOS(VorlDeckB): the first cover end on or after today.
        src.db().seek(rt::Value(rt::dtos(run.today)), true);
        // Rows without a cover end have a blank key, which sorts before every date, so the seek
        // has already passed them. When no key reaches today, the seek ends at the end of the file
        // and the loop does not run.
        for (; !src.db().eof(); src.db().skip(1)) {
            const rt::Date end = src.date("VORLDECKB");
            // Leaving the loop here relies on the index order: once one cover end lies past the
            // horizon, the later ones do too. With an unordered scan this would have to skip the
            // row instead.
            if (end > horizon) break;
            if (end < run.today) continue;
            // With today 3 May and a horizon of 10 May, an end on 3 May counts as today, 4 May as
            // tomorrow, 5 May as dayAfter, and 6 to 10 May as rest. Each row enters exactly one
            // bucket.
            if (end == run.today) {
                ++buckets.today;
            } else if (end == run.today + 1) {
                ++buckets.tomorrow;
            } else if (end == run.today + 2) {
                ++buckets.dayAfter;
            } else {
                ++buckets.rest;
            }
            rows.add(4);
            rows.date("VORLDECKB", end);
            rows.date("VORLDECKV", src.date("VORLDECKV"));
            rows.date("VORLDECKAM", src.date("VORLDECKAM"));
            rows.copy(src,
                      {"ADRESSNR", "NNAME", "VERSSPARTE", "RISIKOBEZ", "GESELL", "VERMITTLER"});
            rows.amount("BEITRAG", run.displayAmount(src.number("BEITRAG"), src.text("WAEHRUNG")));
        }
    }
    return buckets.counts("AblDeck");
}

Counts MEMOZUORDNENKUENDIGUNGEN(const MemoRun& run) {
    return contractEnds(run, 6, "Kuendigungen");
}

Counts MEMOZUORDNENABLKUEND(const MemoRun& run) {
    return contractEnds(run, 14, "AblKuend");
}

Counts MEMOZUORDNENSTORNOANTRAGDECKUNG(const MemoRun& run, bool storno, bool antrag, bool deckung) {
    long counts[3] = {0, 0, 0};
    Source src;
    if (src.open(run.inProgram("Vertrag.dbf"), {run.inProgram(schema::contractIndexFile(1))})) {
        MemoRows rows(run);
        for (src.db().goTop(); !src.db().eof(); src.db().skip(1)) {
            const std::string state = src.text("VERTRAG");
            int kind = 0;
            // A state equals at most one of the three names, so the order of the tests does not
            // matter. A kind that is switched off leaves kind at 0, and the contract is skipped.
            if (state == "Stornogefahr" && storno) kind = 7;
            if (state == "Antrag" && antrag) kind = 8;
            if (state == "Deckungsauftrag" && deckung) kind = 9;
            if (kind == 0) continue;
            // Kinds 7, 8 and 9 map to slots 0, 1 and 2. The subtraction is valid because kind 0
            // has already been skipped.
            ++counts[kind - 7];
            rows.add(kind);
            rows.copy(src, {"ADRESSNR", "NNAME", "VERSSPARTE", "RISIKOBEZ", "GESELL", "VERMITTLER",
                            "VERSNR"});
            rows.amount("BEITRAG", run.displayAmount(src.number("BEITRAG"), src.text("WAEHRUNG")));
            rows.date("BEGINN", src.date("BEGINN"));
        }
    }
    // All three keys are returned, with zero for a kind that is switched off.
    return {{"Storno", counts[0]}, {"LfdAntrag", counts[1]}, {"LfdDeck", counts[2]}};
}

Counts MEMOZUORDNENPRAEMIE(const MemoRun& run) {
    long count = 0;
    Source src;
    if (src.open(run.inProgram("Vertrag.dbf"), {run.inProgram(schema::contractIndexFile(1))})) {
        detail::CustomerLookup customers(run);
        MemoRows rows(run);
        for (src.db().goTop(); !src.db().eof(); src.db().skip(1)) {
            const double arrears = src.number("RUECKSTAND");
            // Zero and negative amounts are no arrears. The negated test also drops a value that
            // is not a number, which a plain "<= 0" would let through.
            if (!(arrears > 0)) continue;
            const std::string currency = src.text("WAEHRUNG");
            const std::string number = src.text("ADRESSNR");
            rows.add(13);
            rows.copy(src, {"ADRESSNR", "NNAME", "VERSSPARTE", "RISIKOBEZ", "VERSNR", "VERMITTLER",
                            "GESELL"});
            rows.amount("BEITRAG", run.displayAmount(src.number("BEITRAG"), currency));
            rows.date("RUECKDAT", src.date("RUECKDAT"));
            rows.amount("RUECKSTAND", run.displayAmount(arrears, currency));
            const detail::CustomerInfo& customer = customers.find(number);
            // A contract whose customer is not found still gets its row and is counted; only VNAME
            // and ORT are not set.
            if (customer.found) {
                rows.text("VNAME", customer.vname);
                rows.text("ORT", customer.ort);
            }
            ++count;
        }
    }
    return {{"Praemie", count}};
}

}  // namespace memo
