#pragma once
// The number of a new address, and the new record that carries it.
//
// Address numbers are six decimal digits, the first "200001"; a new address takes the highest
// number in the address-number order plus one. Imported numbers holding other characters
// ("20000A") sort behind the digits and are passed over; they neither block nor number anything.
// Several workstations append to the same table, and each shows its current customer locked, so a
// file lock around reading the last number and appending is not to be had. The number is therefore
// taken optimistically and checked:
//
//   1. read the highest number of digits (order 1, from the bottom); no record or a blank last
//      key: see NewAddressOutcome
//   2. append the record and write the candidate number into it at once (commit)
//   3. look for another record with the same number: none → the number is ours
//      found → this record yields: back to 1 with the number read again (at most kAttempts)
//
// Every writer that finds a duplicate yields, so two records never keep the same number: of
// two writers with the same candidate, the one that checks last sees the other and moves on.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/dbf/dbclient.h"

namespace dbf {
class DbServer;
}

namespace customers {

enum class NewAddressOutcome {
    Appended,      // the record is current, locked and carries `number`
    IndexSuspect,  // no last number although the table holds more than 10 records: nothing done
    LimitReached,  // the highest number of digits is 999999: nothing done
    Busy,          // other writers took every candidate (record appended, left without number
                   // and marked as deleted)
    NotWritten,    // the table refused the record or its number (a full disk, a damaged file);
                   // the error handler has told why, and no record keeps the number
};

struct NewAddress {
    NewAddressOutcome outcome = NewAddressOutcome::Busy;
    std::string number;
};

// The table must have the address-number index as order 1 (it is set). Notifications of the
// table are sent as usual; callers that repaint suspend them around the call.
NewAddress appendNextAddress(dbf::DbServer& addresses);

// The number after `last` ("200001" for an empty text); empty when `last` is "999999" or holds
// anything but digits.
std::string nextAddressNumber(const std::string& last);

// A new address that nobody filled in is no customer. watch() takes the record in front as
// "new" left it; when the table moves to another record or closes while every field still holds
// what it held then and nothing else refers to it, the record is marked as deleted, so that a
// slip of "new" stores nothing. Anything entered into the record (on any page, written or not
// yet) keeps it.
class UntouchedNewAddress final : public dbf::DbClient {
public:
    UntouchedNewAddress() = default;
    ~UntouchedNewAddress() override;
    UntouchedNewAddress(const UntouchedNewAddress&) = delete;
    UntouchedNewAddress& operator=(const UntouchedNewAddress&) = delete;

    // inUse: whether rows of other tables hang off the address number already (a contract, a
    // link); such a record stays although its own fields were not touched.
    void watch(dbf::DbServer& addresses, std::function<bool(const std::string& number)> inUse = {});
    // The table stands on the watched record and nothing was entered into it yet.
    bool standsOnIt() const;
    bool notify(dbf::Notification code, const rt::Value& description) override;

private:
    bool untouched() const;
    bool droppable() const;
    void dropAndReturn();
    void forget();

    dbf::DbServer* server_ = nullptr;
    std::uint32_t record_ = 0;
    std::string image_;
    std::function<bool(const std::string&)> inUse_;
    bool busy_ = false;
};

}  // namespace customers
