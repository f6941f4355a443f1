// The calendar reminders: appointments from today, open resubmissions and to-dos to the horizon.
#include "main/memo/collectors.h"

#include <cstdio>

namespace memo {

namespace {

void countDay(DayBuckets& b, rt::Date day, rt::Date today) {
    if (day == today) {
        ++b.today;
    } else if (day == today + 1) {
        ++b.tomorrow;
    } else if (day == today + 2) {
        ++b.dayAfter;
    } else {
        ++b.rest;
    }
}

// Resubmissions and to-dos: from the oldest entry to the horizon, open entries only, overdue
// and undated ones counted under today.
template <class Fill>
Counts openEntries(const MemoRun& run, rt::Date horizon, const char* table, const char* index,
                   int kind, std::string_view prefix, Fill fill) {
    DayBuckets buckets;
    Source src;
    if (src.open(run.inAddress(table), {run.inAddress(index)})) {
        MemoRows rows(run);
        for (src.db().goTop(); !src.db().eof(); src.db().skip(1)) {
            const rt::Date day = src.date("TAG");
            if (day > horizon) break;
            if (src.text("ERLEDIGT") == "X") continue;
            countDay(buckets, day < run.today ? run.today : day, run.today);
            rows.add(kind);
            rows.date("TAG", day);
            // The calendar row the reminder came from, so that a done mark given on the
            // reminder page reaches exactly this row.
            rows.number("V_NR", double(src.db().recNo()));
            fill(src, rows);
        }
    }
    return buckets.counts(prefix);
}

}  // namespace

Counts MEMOZUORDNENTERMINE(const MemoRun& run, rt::Date horizon) {
    DayBuckets buckets;
    Source src;
    if (src.open(run.inAddress("Datermin.dbf"), {run.inAddress("Datermin.ntx")}) &&
        !run.today.isEmpty()) {
        MemoRows rows(run);
        // The first day on or after today.
        src.db().seek(rt::Value(run.today), true);
        for (; !src.db().eof(); src.db().skip(1)) {
            const rt::Date day = src.date("TAG");
            if (day > horizon) break;
            if (day < run.today) continue;
            for (int hour = 8; hour <= 21; ++hour) {
                char slot[12];
                std::snprintf(slot, sizeof slot, "%02d", hour);
                const std::string text = src.text(std::string("TERMIN") + slot);
                if (text.empty()) continue;
                std::string time = src.text(std::string("UHRZEIT") + slot);
                if (time.empty()) time = std::string(slot) + ":00";
                countDay(buckets, day, run.today);
                rows.add(1);
                rows.date("TAG", day);
                rows.text("UHRZEIT", time);
                rows.text("TERMIN", text);
            }
        }
    }
    return buckets.counts("Termine");
}

Counts MEMOZUORDNENWV(const MemoRun& run, rt::Date horizon) {
    return openEntries(run, horizon, "Datwv.dbf", "Datwv.ntx", 2, "WV",
                       [](Source& src, MemoRows& rows) {
                           rows.text("WV", src.text("WV"));
                           rows.text("WVGRUND", src.text("WVGRUND"));
                           rows.text("DABLAGE", src.text("DABLAGE"));
                       });
}

Counts MEMOZUORDNENTODO(const MemoRun& run, rt::Date horizon) {
    return openEntries(run, horizon, "Datodo.dbf", "Datodo.ntx", 3, "ToDo",
                       [](Source& src, MemoRows& rows) {
                           rows.text("PRIORIT", src.text("PRIORIT"));
                           rows.text("TODO", src.text("TODO"));
                       });
}

}  // namespace memo
