#pragma once
// The date rules of the general contract page: the end date from the begin or from the term,
// the term text, the notice check of a cancellation and the renewal switch that goes with it.
//
// Month arithmetic throughout (ADDMONTH): a term of n years ends 12 × n months after the
// begin, on the same day, or on the month's last day when that day does not exist (a begin of
// 29 February ends on 28 February), in whatever century the begin lies.

#include <string>
#include <string_view>

#include "platform/runtime/date.h"

namespace contracts {

// Typing a begin: 31 December of the year after the begin's year (empty for an empty begin).
rt::Date endFromBegin(rt::Date begin);

// The number of years at the start of a term text ("3 Jahre" → 3, " 12" → 12); 0 when it does
// not begin with a number.
int termYears(std::string_view termText);

// The end of a term of `years` years from the begin; empty for an empty begin.
rt::Date endFromTerm(rt::Date begin, int years);

// The term as the spinner writes it: the number followed by " Jahre".
std::string termFromSpinner(int years);

// The term text on leaving its field: a text without "Jahre" gets " Jahre" appended (trailing
// blanks dropped first); an empty text stays empty, one with "Jahre" unchanged.
std::string completedTerm(std::string_view termText);

// The last day on which the contract can still be cancelled as of its end: the end moved back
// by the notice period in months (the end itself for 0).
rt::Date cancellationDeadline(rt::Date end, int noticeMonths);

// A cancellation as of `end` with that notice period comes too late on `today`.
bool noticeMissed(rt::Date end, int noticeMonths, rt::Date today);

// A cancellation date that lies before the end date (the page asks whether to keep it and
// move the end with it). An empty cancellation date counts as earlier than every date.
bool cancellationBeforeEnd(rt::Date cancelledAsOf, rt::Date end);

// The renewal flag after the cancellation box was switched: checking it switches renewal off,
// unchecking leaves the flag as it was.
bool renewalAfterCancellationBox(bool checked, bool renewal);

}  // namespace contracts
