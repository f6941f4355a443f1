#pragma once
// The reminder counts as the overview shows them: the 29 keys of Memo.ini [Daten] that the
// engine writes, which kind and column each belongs to, and the horizon date as the overview
// works it out from [Kalender].

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "main/memo/memosettings.h"
#include "platform/runtime/date.h"

namespace memo {

// The columns of the overview: the dated kinds 1 to 5 have all four, kinds 6 to 14 only the
// total, which stands in the today column.
enum class CountColumn { Today, Tomorrow, DayAfter, UpToHorizon, Total };

struct CountKey {
    int kind;
    CountColumn column;
    std::string_view key;    // of Memo.ini [Daten]
    std::string_view label;  // the overview's count text
};

inline constexpr int kCountKeys = 29;
// In the order of the kinds, the columns of a kind left to right.
const std::array<CountKey, kCountKeys>& countKeys();
// The position of a key in countKeys() (any case); -1 for none.
int countKeyIndex(std::string_view key);

// The number a count key's text begins with; 0 for an empty text or one that is no number.
long countOf(std::string_view text);

// The counts of Memo.ini [Daten] in countKeys() order.
std::array<long, kCountKeys> readCounts(const std::string& memoIni);

// The horizon the overview shows: the engine's rule, except that without any switch at "Ja"
// there is none (the page keeps the date its form shows).
std::optional<rt::Date> overviewHorizon(const HorizonSettings& settings, rt::Date today);

}  // namespace memo
