#pragma once
// Calendar arithmetic of the contract dialog, the contract renewal and the reminders.
//
// The optional arguments are the program's: a value of another type (or none) stands for a
// default taken from today (rt::today(), the program's clock). Results outside the years 1000
// to 9999 are the empty date.

#include <cstdint>

#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

// `months` months after `date` (before it when negative). Not a date: today; not a number: 1.
// The day stays where the target month has it, else the month's last day is taken; a day cut
// short in a short month comes back in a later month of the same call (31.01. plus 2 is 31.03.).
// An empty date gives the empty date.
rt::Date ADDMONTH(const rt::Value& date = {}, const rt::Value& months = {});
// The worker of ADDMONTH.
rt::Date __ADDMONTH(rt::Date date, std::int32_t months);

// 31 December of the date's year (today's year for a value that is no date).
rt::Date EOY(const rt::Value& date = {});

// The date of these parts; a part that is no number is today's. An impossible combination
// (month 0 or 13, day 0, 30 February) gives the empty date.
rt::Date MAKEDATE(const rt::Value& year = {}, const rt::Value& month = {},
                  const rt::Value& day = {});
// The worker of MAKEDATE, on parts as unsigned 16-bit numbers.
rt::Date __MAKEDATE(std::uint16_t year, std::uint16_t month, std::uint16_t day);
