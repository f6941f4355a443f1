#pragma once
// Inside of the grid kit: the one face a grid sees of its server, a table server or an array
// server. The grid asks for the visible rows in order (record numbers), reads rows, moves the
// server when the user picks a row and writes edited cells.
//
// Reading rows of a table server means standing on them: the source parks the server — its
// notifications suspended, every row visited with goTo, the old position taken up again — so
// that its clients hear nothing of it. Those moves raise the server's change serial like any
// move; the source counts them as quiet (quietMoves), so that a grid can tell "only the
// grids moved it" from "something changed" (effectiveSerial). An array server is read without
// moving.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbf/dbclient.h"
#include "platform/grid/rowexpr.h"
#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace grid {
class ArrayServer;
}  // namespace grid

namespace grid::detail {

// The values of one row, as the visitor of RowSource::visitRows sees them.
class RowReader : public RowValues {
public:
    // The field's value (1-based position).
    rt::Value field(int pos) const { return fieldValue(pos); }
    // Whether the field's stored value is one of its type (dbf::DbServer::fieldReadable): a
    // table's number or date field may hold bytes another program left that are none.
    virtual bool readable(int /*pos*/) const { return true; }
};

class RowSource {
public:
    virtual ~RowSource();

    // The server's identity, to compare with a colour condition's server.
    virtual const void* identity() const = 0;
    dbf::DbServer* table() const { return table_; }
    ArrayServer* array() const { return array_; }

    const std::vector<FieldDesc>& fields() const { return fields_; }
    int fieldPos(std::string_view name) const { return findField(fields_, name); }

    virtual void attach(dbf::DbClient& client) = 0;
    virtual void detach(dbf::DbClient& client) = 0;

    // The record numbers of the visible rows in the server's current order. The position and
    // the clients are not disturbed.
    virtual std::vector<std::uint32_t> visibleRows() = 0;
    // Calls visit(i, row) for i in [first, last) with row reading record ids[i]; row.keyNo is
    // i + 1. Position and clients are not disturbed.
    virtual void visitRows(const std::vector<std::uint32_t>& ids, std::size_t first,
                           std::size_t last,
                           const std::function<void(std::size_t, const RowReader&)>& visit) = 0;

    // The record the server stands on, 0 at end of file.
    virtual std::uint32_t current() const = 0;
    // Moves the server to the record as a user's move (its clients hear of it). False when a
    // client refused or the server stands elsewhere afterwards.
    virtual bool moveTo(std::uint32_t recno) = 0;
    // Writes a field of the current record through the server.
    virtual bool put(int pos, const rt::Value& value) = 0;
    // The value of a field of the current record.
    virtual rt::Value get(int pos) const = 0;

    virtual std::uint64_t serial() const = 0;
    // The serial less the quiet moves of grids: it stays put while only grids moved.
    std::uint64_t effectiveSerial() const;
    virtual bool suspended() const = 0;
    // A text that changes with everything that changes the row list without a notification:
    // the order, its direction, the filter, the scope of a relation, the number of records.
    virtual std::string shape() const = 0;
    // A field change can move the row within the order at once (array servers); a table
    // server moves it when the record is written.
    virtual bool putReorders() const = 0;

    static std::unique_ptr<RowSource> of(dbf::DbServer& server);
    static std::unique_ptr<RowSource> of(ArrayServer& server);

protected:
    dbf::DbServer* table_ = nullptr;
    ArrayServer* array_ = nullptr;
    std::vector<FieldDesc> fields_;
};

// The quiet moves counted so far on the server (by address).
std::uint64_t quietMoves(const void* server);

}  // namespace grid::detail
