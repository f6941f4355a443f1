#pragma once
// ArrayServer (the program's bArrayServer): rows of values kept in memory, with named columns,
// read and moved like a table server. The reminder pages build one per display and show it in
// a grid; the reports read it by field name and move through it.
//
// Rows are numbered from 1 in the order they were given or appended (recNo()); that number
// never changes. Without an order the rows come in that order; CreateOrder sorts them by a key
// expression, ascending or descending, equal keys in row order. Rows marked as deleted (while
// dbf::dbSettings().hideDeleted is on) and rows the filter refuses are hidden from goTop,
// goBottom and skip; goTo reaches any row.
//
// Positions, end of file, notifications and the change serial follow dbf::DbServer, so that a
// grid, a report or a client treats both alike:
// - every move asks the clients first (IntentToMove; a refusal keeps the position and returns
//   false), then moves and sends GoTop, GoBottom or RecordChange;
// - fieldPut sends FieldChange, append Append, deleteRecord Delete;
// - notifications can be suspended (nested) and every change raises changeSerial().
//
// Not thread-safe: a server belongs to the thread of the program's message loop.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbclient.h"
#include "platform/runtime/value.h"

namespace grid {

// A column of an array server: name, type letter (C N D L M), length and decimals.
struct ArrayField {
    std::string name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

// The kinds of OrderInfo, numbered as the program asks for them.
enum class ArrayOrderInfo : int {
    Expression = 2,   // key expression text of the order ("" without one)
    Position = 3,     // orderKeyNo() of the current row
    Number = 6,       // 1-based number of the order (0: row order)
    KeyCount = 9,     // rows in the order, hidden ones included
    Descending = 22,  // the order is descending (false without an order)
    Active = 44,      // the number of the current order: greater than 0 while one is set
};

class ArrayServer {
public:
    // Values of a row are matched to the fields by position; missing values are the empty
    // value of the field's type, values beyond the last field are dropped. The values are
    // copied.
    explicit ArrayServer(std::vector<ArrayField> fields,
                         std::vector<std::vector<rt::Value>> rows = {});
    // From the program's arrays: structure {{name, type, length, decimals}, ...} and rows
    // {{value, ...}, ...}. The rows are copied, so a later change of the caller's arrays does
    // not reach the server; mode is kept for the program's calls (every mode copies). A
    // structure entry that is not such an array is refused through the error handler
    // (argument error) and left out.
    ArrayServer(const rt::Value& structure, const rt::Value& rows, int mode = 0);
    ~ArrayServer();
    ArrayServer(const ArrayServer&) = delete;
    ArrayServer& operator=(const ArrayServer&) = delete;

    int mode() const { return mode_; }

    // --- navigation ------------------------------------------------------------------------
    bool goTop();
    bool goBottom();
    bool skip(std::int64_t n = 1);
    // Any row, hidden ones included; 0 or beyond the last row: end of file.
    bool goTo(std::uint32_t recno);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    // lastRec() + 1 at end of file.
    std::uint32_t recNo() const { return recno_; }
    std::uint32_t lastRec() const { return static_cast<std::uint32_t>(rows_.size()); }
    std::uint32_t recCount() const { return lastRec(); }
    // Rows that navigation reaches with the current order and filter.
    std::uint32_t countVisible();
    bool deleted() const;

    // --- fields ----------------------------------------------------------------------------
    int fCount() const { return static_cast<int>(fields_.size()); }
    // Any case; 0 when there is none.
    int fieldPos(std::string_view name) const;
    std::string fieldName(int pos) const;
    rt::Symbol fieldSym(int pos) const;
    const std::vector<ArrayField>& structure() const { return fields_; }
    // The value in the current row (the field's empty value at end of file). An unknown field
    // goes to the error handler and gives nil.
    rt::Value fieldGet(int pos) const;
    rt::Value fieldGet(std::string_view name) const;
    // Puts a value into the current row: nil puts the field's empty value. A value of another
    // type goes to the handler (data type error, 33) and leaves the field as it was; so does a
    // text longer than its C column (measured as a table measures it), told as a fault of the
    // program (dbf::dbSettings().programFault, else the handler as a data width error, 34):
    // a text is put whole or not at all, as into a table. False at end of file.
    bool fieldPut(int pos, const rt::Value& value);
    bool fieldPut(std::string_view name, const rt::Value& value);

    // --- rows ------------------------------------------------------------------------------
    // Appends a row of empty values, which becomes current.
    bool append();
    // Marks / unmarks the current row.
    bool deleteRecord();
    bool recall();

    // Hands the rows over (in row order, their values as they are, deletion marks dropped) and
    // leaves the server without rows, at end of file, its orders and filter kept but empty. The
    // clients are not told: this is for a server about to be replaced, whose rows a caller that
    // builds the new one fills again instead of allocating.
    std::vector<std::vector<rt::Value>> takeRows();

    // --- orders ----------------------------------------------------------------------------
    // Sorts the rows by the key expression (compiled once against the fields; "Server:NName"
    // and "NName" name the same field) and makes the new order current; the server goes to
    // the top. bag and tag are the program's arguments for table servers and are not used.
    // A key that does not compile goes to the handler (EXPR) and returns false, leaving the
    // orders as they were.
    bool CreateOrder(std::string_view keyExpression, const rt::Value& bag = {},
                     const rt::Value& tag = {}, bool descending = false);
    // Order information of the current order (order 0) or of order n.
    rt::Value OrderInfo(ArrayOrderInfo kind, int order = 0);
    rt::Value OrderInfo(int kind, int order = 0) {
        return OrderInfo(static_cast<ArrayOrderInfo>(kind), order);
    }
    // 1-based; 0 is row order. The created orders are kept.
    bool setOrder(int order);
    void clearOrder() { setOrder(0); }
    int order() const { return order_; }
    int orderCount() const;
    // 1-based position of the current row in the current order (its row number without one);
    // 0 at end of file.
    std::uint32_t orderKeyNo();
    std::uint32_t orderKeyCount() const { return lastRec(); }
    bool goToKeyNo(std::uint32_t keyNo);
    // Sorting by a caption click: the first click on a field sorts ascending by it; a click on
    // the field the current order sorts by turns that order's direction round. Returns false
    // for an unknown field.
    bool toggleSort(std::string_view fieldName);

    // --- filter ----------------------------------------------------------------------------
    // Hides the rows for which the expression is not true. A text that does not compile goes
    // to the handler (EXPR) and leaves the filter as it was.
    bool setFilter(std::string_view expression);
    void clearFilter();
    const std::string& filterText() const { return filterText_; }

    // --- reading without moving (for grids) -------------------------------------------------
    // The visible rows in the current order; the position and the clients are not disturbed.
    std::vector<std::uint32_t> visibleRecNos();
    // The value of a field of any row; nil for an unknown row or field.
    rt::Value valueAt(std::uint32_t recno, int pos) const;
    bool deletedAt(std::uint32_t recno) const;

    // --- clients and notifications ----------------------------------------------------------
    void registerClient(dbf::DbClient* client);
    bool unregisterClient(dbf::DbClient* client);
    const std::vector<dbf::DbClient*>& clients() const { return clients_; }
    // While suspended nothing is sent and the answer is true; otherwise false when a client
    // refused.
    bool notify(dbf::Notification code, const rt::Value& description = {});
    void suspendNotification() { ++suspended_; }
    void resetNotification() {
        if (suspended_ > 0) --suspended_;
    }
    int suspended() const { return suspended_; }
    std::uint64_t changeSerial() const { return serial_; }

private:
    struct Row {
        std::vector<rt::Value> values;
        bool deleted = false;
    };
    struct Order;
    struct Filter;
    class Values;

    rt::Value emptyOf(int pos) const;
    bool visible(std::uint32_t recno);
    // The rows of the current order (all of them), sorted again when a change made it stale.
    const std::vector<std::uint32_t>& sequence();
    // Index of the row in sequence().
    std::size_t indexOf(std::uint32_t recno);
    void sortOrder(Order& order);
    void markOrdersStale();
    bool beginMove();
    void afterMove(dbf::Notification code);
    void setEof();
    void topRaw();
    void bottomRaw();
    void skipRaw(std::int64_t n);

    std::vector<ArrayField> fields_;
    std::vector<Row> rows_;
    int mode_ = 0;

    std::uint32_t recno_ = 1;
    bool eof_ = true;
    bool bof_ = true;

    std::vector<std::unique_ptr<Order>> orders_;
    int order_ = 0;
    std::vector<std::uint32_t> natural_;

    std::unique_ptr<Filter> filter_;
    std::string filterText_;

    // Rows of the current sequence before this index are marked deleted (and so hidden while
    // deleted rows are hidden and no filter is set). goTop starts there, so that a table whose
    // first rows are taken away one by one is not walked from its top each time. Whatever may
    // change the sequence or show such a row again forgets it.
    std::size_t hiddenLead_ = 0;

    std::vector<dbf::DbClient*> clients_;
    int suspended_ = 0;
    std::uint64_t serial_ = 0;
};

// The program's name of the class.
using bArrayServer = ArrayServer;

}  // namespace grid
