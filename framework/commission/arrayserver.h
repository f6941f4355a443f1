#pragma once
// ARRAYSERVER: rows held in memory, presented like a table to the clients of a data server
// (data windows, grids, any dbf::DbClient), which browse, edit, delete and append them.
//
// The rows are the caller's: INIT takes the row array (a program array of arrays, one value per
// field in structure order) and works on that very array. APPEND adds its new rows to it, so
// the caller sees them; CLOSE leaves every row in it.
//
// Positions and the record buffer:
// - RECNO is the 1-based row number; at the end it is the row count + 1 (ISEOF). An empty
//   array stands at the end with ISEOF and BOF both set.
// - Field reads and writes go to the record buffer, a shallow copy of the current row taken
//   on every move. COMMIT, a move or CLOSE store the buffer (the array itself) as the current
//   row. After REFRESH, COMMIT or APPEND buffer and stored row are one array, so that a
//   FIELDPUT changes the stored row at once, until the next move copies the row again.
// - Rows are never removed: DELETE only sets the row's flag. While the server's own
//   hide-deleted switch (SETDELETED) is on, GOTOP, GOBOTTOM and SKIP pass over flagged rows;
//   GOTO reaches any row.
//
// Notifications (NOTIFY) reach the registered clients only while the suspension count is 0:
// 2 before every move and append (a client's false refuses it), 3 after a move, 5 / 4 after
// GOTOP / GOBOTTOM, 6 DELETE, 7 APPEND, 10 SETDELETED, -1 FIELDPUT (with the field's symbol),
// 0 CLOSE.
//
// The grid kit's browser shows the server through ARRAYSERVERGRID (arrayservergrid.h).
//
// Single-threaded: the server belongs to the program's message loop.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbf/dbclient.h"
#include "platform/gui/control.h"
#include "platform/runtime/value.h"

namespace fwc {

// One field of the server: its name symbol and its description (type letter C N D L M,
// length, decimals, and the picture FIELDGETFORMATTED uses; none from the structure).
struct DATAFIELD {
    rt::Symbol name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
    std::string picture;
};

class ARRAYSERVER {
public:
    // The code the clients hear when the visible set of rows changed (SETDELETED).
    static constexpr int kNotifyVisibleSetChanged = 10;
    // More rows than this cannot be appended.
    static constexpr std::uint32_t kMaxRows = 65535;

    // structure: {{name, type letter, length, decimals}, ...}, the name a symbol or a text;
    // an entry that is no such array makes a field without name of type "C". rows: the
    // caller's array of rows (anything else: the server starts with a new empty array).
    ARRAYSERVER(const rt::Value& structure, const rt::Value& rows);
    virtual ~ARRAYSERVER();
    ARRAYSERVER(const ARRAYSERVER&) = delete;
    ARRAYSERVER& operator=(const ARRAYSERVER&) = delete;

    // --- position -------------------------------------------------------------------------------
    bool BOF() const { return bof_; }
    // The end flag (the program's EOF; the name is a macro of the C library).
    bool ISEOF() const { return eof_; }
    std::uint32_t RECNO() const { return recno_; }
    // GOTO with the number; answers the new record number.
    std::uint32_t RECNO(std::uint32_t recno);
    std::uint32_t RECCOUNT() const { return count_; }
    std::uint32_t LASTREC() const { return count_; }
    const rt::Value& DBSTRUCT() const { return structure_; }
    // The row array the server works on (the caller's).
    rt::Value rows() const { return rt::Value(rows_); }

    bool SETDELETED() const { return hideDeleted_; }
    // A logical is stored, then GOTOP and notification 10; anything else is ignored.
    void SETDELETED(const rt::Value& hide);

    // --- fields
    // -----------------------------------------------------------------------------------
    int FCOUNT() const { return int(fields_.size()); }
    // A field is named by its position (1-based), its symbol, or a text that begins its name
    // (same case; names are kept in capitals). 0 when not found.
    int FIELDPOS(const rt::Value& field) const;
    std::string FIELDNAME(int pos) const;
    rt::Symbol FIELDSYM(int pos) const;
    // The field's description; nullptr for a position that names no field.
    const DATAFIELD* DATAFIELDAT(int pos) const;
    DATAFIELD* DATAFIELDAT(int pos);
    // nil for a field not found; at the end the field's blank value.
    rt::Value FIELDGET(const rt::Value& field) const;
    // The buffer value formatted with the field's picture (a text); at the end the blank value
    // unformatted; nil for a field not found.
    rt::Value FIELDGETFORMATTED(const rt::Value& field) const;
    // Stores the value in the record buffer when not at the end and FIELDVALIDATE accepts it,
    // notifies -1 and answers the value; otherwise stores nothing and answers the field's
    // blank value (nil for a field not found).
    rt::Value FIELDPUT(const rt::Value& field, const rt::Value& value);
    // The empty value of the field's type: "" (C, M), 0 (N), the empty date (D), false (L);
    // nil for any other type and for a field not found.
    rt::Value DEFAULTVALUE(const rt::Value& field) const;
    // Whether the value may go into the field: nil, or a value of the field's type that fits
    // (a text no longer than the field, a number with no more digits than it holds).
    virtual bool FIELDVALIDATE(int pos, const rt::Value& value) const;

    // --- moves
    // ------------------------------------------------------------------------------------
    bool GOTO(std::uint32_t recno);
    bool GOTOP();
    bool GOBOTTOM();
    bool SKIP(std::int64_t n = 1);
    bool REFRESH();

    // --- rows
    // -------------------------------------------------------------------------------------
    bool APPEND();
    bool COMMIT();
    bool CLOSE();
    bool DELETE();
    bool RECALL();
    bool RECALLALL();
    bool DELETED() const;
    // The deleted flag of any row (false for a number that names no row).
    bool DELETEDAT(std::uint32_t recno) const { return deletedAt(recno); }

    // --- clients and notifications
    // ----------------------------------------------------------------
    void REGISTERCLIENT(dbf::DbClient* client);
    bool UNREGISTERCLIENT(dbf::DbClient* client);
    const std::vector<dbf::DbClient*>& CLIENTS() const { return clients_; }
    // Passes the notification to every client while the suspension count is 0 and answers
    // what they answer: for code 2 a logical (false when one refused), else nil. While
    // suspended the answer is nil, for code 2 true.
    rt::Value NOTIFY(int code, const rt::Value& description = {});
    ARRAYSERVER& SUSPENDNOTIFICATION();
    // No floor at 0: an unmatched reset makes the count negative, and the clients hear
    // nothing until a suspension brings it back to 0.
    ARRAYSERVER& RESETNOTIFICATION();
    int suspensionCount() const { return suspended_; }

    // The server's label (ARRAYSERVER, "ArrayServer") and the status the last failure left
    // (empty name: none).
    const gui::HyperLabel& HYPERLABEL() const { return hyperLabel_; }
    const gui::HyperLabel& STATUS() const { return status_; }

private:
    bool atEnd() const { return eof_; }
    // Asks the clients before a move; true when they allow it.
    bool allowMove();
    // Row n (1-based) of the array as an array; an empty one when the caller's array no longer
    // holds such a row.
    rt::ArrayPtr storedRow(std::uint32_t n) const;
    rt::ArrayPtr copyOfRow(std::uint32_t n) const;
    void storeBuffer();
    bool deletedAt(std::uint32_t n) const;
    void skipQuietly(std::int64_t n);
    rt::Value blankAt(int pos) const;
    rt::Value bufferAt(int pos) const;

    rt::Value structure_;
    std::vector<DATAFIELD> fields_;
    std::vector<rt::Value> blank_;
    rt::ArrayPtr rows_;
    rt::ArrayPtr buffer_;
    std::vector<bool> deleted_;
    std::uint32_t recno_ = 1;
    std::uint32_t count_ = 0;
    bool eof_ = true;
    bool bof_ = true;
    bool hideDeleted_ = true;
    int suspended_ = 0;
    std::vector<dbf::DbClient*> clients_;
    gui::HyperLabel hyperLabel_;
    gui::HyperLabel status_;
};

}  // namespace fwc
