#pragma once
// DbOwner: a window that offers its main table server as DB — the customer, broker and insurer
// windows, whose pages (the column view among them) show that server. A page asks its owner
// window by a dynamic cast.

namespace dbf {
class DbServer;
}  // namespace dbf

namespace schema {
struct TableDecl;
}  // namespace schema

namespace fw {

class DbOwner {
public:
    virtual ~DbOwner() = default;
    // The window's main table, open and positioned; nullptr while it has none.
    virtual dbf::DbServer* DB() const = 0;
    // The declaration of that table, whose captions head the column view; nullptr when the
    // window names none.
    virtual const schema::TableDecl* declaration() const { return nullptr; }
};

}  // namespace fw
