// The number of a new address, taken and then checked, so that no two writers keep the same one.
#include "main/customers/newaddressnumber.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <random>
#include <thread>

#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace customers {

namespace {

constexpr int kAttempts = 20;
constexpr long kFirstNumber = 200001;
constexpr long kLastNumber = 999999;

bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// The end of the address-number order: whether its last record has a number at all (none: no
// record, or a blank number at the end, which only a damaged index gives), and the highest
// number made of digits alone. Numbers with other characters (imported "20000A") sort behind the
// digits and are passed over: they are no numbers to count on from. Empty digits with a key: no
// number of digits yet, the first number follows.
struct OrderEnd {
    bool keyed = false;
    std::string digits;
};

OrderEnd lastNumber(dbf::DbServer& table) {
    OrderEnd end;
    table.setOrder(1);
    table.goBottom();
    if (table.eof() || table.bof()) return end;
    end.keyed = !rt::alltrim(table.fieldGet("ADRESSNR").asString()).empty();
    if (!end.keyed) return end;
    long highest = -1;
    for (; !table.bof() && !table.eof(); table.skip(-1)) {
        const std::string number = rt::alltrim(table.fieldGet("ADRESSNR").asString());
        if (!allDigits(number)) continue;
        highest = std::max(highest, std::stol(number));
        // Six digits: every number before it in this order is lower.
        if (number.size() >= 6) break;
    }
    if (highest >= 0) end.digits = std::to_string(highest);
    return end;
}

// Another visible record than `self` carries the number.
bool takenElsewhere(dbf::DbServer& table, const std::string& number, std::uint32_t self) {
    table.setOrder(1);
    if (!table.seek(rt::Value(number))) return false;
    while (!table.eof() && rt::trim(table.fieldGet("ADRESSNR").asString()) == number) {
        if (table.recNo() != self) return true;
        table.skip(1);
    }
    return false;
}

// Two workstations that wrote the same number both step back; without a pause of a length of its
// own each would take the next number at the same moment again, round after round.
void pauseAfterCollision(std::uint32_t self, int attempt) {
    std::minstd_rand random(self * 7919u + static_cast<std::uint32_t>(attempt));
    std::uniform_int_distribution<int> micros(0, 2000 * (attempt + 1));
    std::this_thread::sleep_for(std::chrono::microseconds(micros(random)));
}

}  // namespace

std::string nextAddressNumber(const std::string& last) {
    const std::string digits = rt::alltrim(last);
    if (digits.empty()) return std::to_string(kFirstNumber);
    if (!allDigits(digits)) return {};
    const long value = std::stol(digits);
    if (value >= kLastNumber) return {};
    return std::to_string(value + 1);
}

NewAddress appendNextAddress(dbf::DbServer& table) {
    NewAddress result;
    std::uint32_t self = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const OrderEnd last = lastNumber(table);
        if (!last.keyed && self == 0 && table.lastRec() > 10) {
            result.outcome = NewAddressOutcome::IndexSuspect;
            return result;
        }
        const std::string number = nextAddressNumber(last.digits);
        if (number.empty()) {
            if (self != 0) {
                table.goTo(self);
                table.deleteRecord();
                table.commit();
            }
            result.outcome = NewAddressOutcome::LimitReached;
            return result;
        }
        if (self == 0) {
            if (!table.append()) {
                result.outcome = NewAddressOutcome::NotWritten;
                return result;
            }
            self = table.recNo();
        } else {
            table.goTo(self);
            table.rlock();
        }
        table.fieldPut("ADRESSNR", rt::Value(number));
        if (!table.commit()) {
            // The number stays out of the file; the next move must not try it again.
            table.discardChanges();
            result.outcome = NewAddressOutcome::NotWritten;
            return result;
        }
        const bool taken = takenElsewhere(table, number, self);
        table.goTo(self);
        table.rlock();
        if (!taken) {
            result.outcome = NewAddressOutcome::Appended;
            result.number = number;
            return result;
        }
        pauseAfterCollision(self, attempt);
    }
    // Every candidate was taken meanwhile: the record goes rather than keep a duplicate.
    if (self != 0) {
        table.fieldPut("ADRESSNR", rt::Value(""));
        table.deleteRecord();
        table.commit();
    }
    result.outcome = NewAddressOutcome::Busy;
    return result;
}

namespace {

// Every field of the record buffer as stored, one after the other.
std::string recordImage(const dbf::DbServer& server) {
    std::string image;
    for (int pos = 1; pos <= server.fCount(); ++pos) image += server.fieldGetRaw(pos);
    return image;
}

}  // namespace

UntouchedNewAddress::~UntouchedNewAddress() {
    forget();
}

void UntouchedNewAddress::watch(dbf::DbServer& addresses,
                                std::function<bool(const std::string& number)> inUse) {
    forget();
    if (!addresses.used() || addresses.eof()) return;
    server_ = &addresses;
    record_ = addresses.recNo();
    image_ = recordImage(addresses);
    inUse_ = std::move(inUse);
    addresses.registerClient(this);
}

void UntouchedNewAddress::forget() {
    if (server_ != nullptr) server_->unregisterClient(this, /*allowClose=*/false);
    server_ = nullptr;
    record_ = 0;
    image_.clear();
    inUse_ = nullptr;
}

bool UntouchedNewAddress::untouched() const {
    return !server_->deleted() && recordImage(*server_) == image_;
}

// The current record, being the watched one, may go.
bool UntouchedNewAddress::droppable() const {
    return !server_->eof() && server_->recNo() == record_ && untouched() &&
           !(inUse_ && inUse_(server_->fieldText("ADRESSNR")));
}

bool UntouchedNewAddress::standsOnIt() const {
    return server_ != nullptr && server_->used() && !server_->eof() &&
           server_->recNo() == record_ && untouched();
}

// The table has just left the record: back onto it quietly, mark it, and onto the record the
// move reached again, so that the other clients go on with that one.
void UntouchedNewAddress::dropAndReturn() {
    dbf::DbServer& db = *server_;
    const bool atEnd = db.eof();
    const std::uint32_t reached = db.recNo();
    db.suspendNotification();
    if (db.goTo(record_) && droppable()) {
        db.deleteRecord();
        db.commit();
    }
    if (atEnd) {
        db.goBottom();
        db.skip(1);
    } else {
        db.goTo(reached);
    }
    db.resetNotification();
}

bool UntouchedNewAddress::notify(dbf::Notification code, const rt::Value&) {
    using N = dbf::Notification;
    if (busy_ || server_ == nullptr) return true;
    busy_ = true;
    switch (code) {
        case N::Close:
            // Everything entered was written before the table tells of its end.
            if (droppable()) {
                server_->deleteRecord();
                server_->commit();
            }
            forget();
            break;
        case N::RecordChange:
        case N::GoTop:
        case N::GoBottom:
        case N::Append:
        case N::Delete:
            if (server_->eof() || server_->recNo() != record_) {
                dropAndReturn();
                forget();
            } else if (!untouched()) {
                forget();
            }
            break;
        default:
            break;
    }
    busy_ = false;
    return true;
}

}  // namespace customers
