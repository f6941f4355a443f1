// Reading a table or array server's visible rows for a grid, parking the table while it reads.
#include "platform/grid/rowsource.h"

#include <exception>
#include <unordered_map>

#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/grid/arrayserver.h"

namespace grid::detail {

namespace {

std::unordered_map<const void*, std::uint64_t>& quietRegistry() {
    static std::unordered_map<const void*, std::uint64_t> registry;
    return registry;
}

// Stands a table server on rows for reading and takes up its old position afterwards, with
// its notifications suspended throughout, so that its clients notice nothing.
//
//   1. made: position (record, end of file) noted, notifications suspended;
//   2. top(), skip(), go(): moves, each counted;
//   3. finish(): the old record again (one more counted move when it had to move), the
//      notifications resumed. When the serial rose by exactly the counted moves, nothing but
//      moves happened and they are booked as quiet; a record buffer written on the way (a
//      change the program made) leaves them unbooked, so every grid sees the change.
// Leaving by an exception (an abort through the error handler) still resumes the
// notifications and tries to take up the old position.
class Park {
public:
    explicit Park(dbf::DbServer& server)
        : server_(server),
          before_(server.changeSerial()),
          recno_(server.recNo()),
          eof_(server.eof()) {
        server_.suspendNotification();
    }
    ~Park() {
        if (done_) return;
        try {
            restore();
        } catch (...) {
            // Already unwinding from an abort; the abort is what the caller hears of.
        }
        server_.resetNotification();
    }
    Park(const Park&) = delete;
    Park& operator=(const Park&) = delete;

    void top() {
        server_.goTop();
        ++moves_;
    }
    void skip() {
        server_.skip(1);
        ++moves_;
    }
    void go(std::uint32_t recno) {
        if (!server_.eof() && server_.recNo() == recno) return;
        server_.goTo(recno);
        ++moves_;
    }
    void finish() {
        restore();
        done_ = true;
        server_.resetNotification();
        if (server_.changeSerial() - before_ == moves_) quietRegistry()[&server_] += moves_;
    }

private:
    void restore() {
        if (moves_ == 0) return;
        const bool there = eof_ ? server_.eof() : (!server_.eof() && server_.recNo() == recno_);
        if (there) return;
        server_.goTo(eof_ ? server_.lastRec() + 1 : recno_);
        ++moves_;
    }

    dbf::DbServer& server_;
    const std::uint64_t before_;
    const std::uint32_t recno_;
    const bool eof_;
    std::uint64_t moves_ = 0;
    bool done_ = false;
};

class TableReader final : public RowReader {
public:
    explicit TableReader(dbf::DbServer& server) : server_(server) {}

    bool readable(int pos) const override { return server_.fieldReadable(pos); }

protected:
    rt::Value fieldValue(int pos) const override { return server_.fieldGet(pos); }

private:
    dbf::DbServer& server_;
};

class ArrayReader final : public RowReader {
public:
    explicit ArrayReader(const ArrayServer& server) : server_(server) {}

protected:
    rt::Value fieldValue(int pos) const override { return server_.valueAt(recNo, pos); }

private:
    const ArrayServer& server_;
};

class TableSource final : public RowSource {
public:
    explicit TableSource(dbf::DbServer& server) {
        table_ = &server;
        for (int pos = 1; pos <= server.fCount(); ++pos) {
            if (std::optional<dbf::FieldSpec> f = server.fieldInfo(pos))
                fields_.push_back({f->name, f->type, f->length, f->decimals});
        }
    }
    const void* identity() const override { return table_; }
    void attach(dbf::DbClient& client) override { table_->registerClient(&client); }
    void detach(dbf::DbClient& client) override { table_->unregisterClient(&client, false); }

    std::vector<std::uint32_t> visibleRows() override {
        std::vector<std::uint32_t> ids;
        if (!table_->used()) return ids;
        Park park(*table_);
        park.top();
        // Each step must advance; a read error that leaves the server standing ends the walk.
        std::uint64_t budget = std::uint64_t(table_->lastRec()) + 1;
        while (!table_->eof() && budget-- > 0) {
            const std::uint32_t recno = table_->recNo();
            ids.push_back(recno);
            park.skip();
            if (!table_->eof() && table_->recNo() == recno) break;
        }
        park.finish();
        return ids;
    }

    void visitRows(const std::vector<std::uint32_t>& ids, std::size_t first, std::size_t last,
                   const std::function<void(std::size_t, const RowReader&)>& visit) override {
        if (!table_->used()) return;
        Park park(*table_);
        TableReader reader(*table_);
        reader.keyCount = static_cast<std::uint32_t>(ids.size());
        for (std::size_t i = first; i < last && i < ids.size(); ++i) {
            park.go(ids[i]);
            reader.recNo = ids[i];
            reader.keyNo = static_cast<std::uint32_t>(i) + 1;
            reader.deleted = table_->deleted();
            visit(i, reader);
        }
        park.finish();
    }

    std::uint32_t current() const override {
        return table_->used() && !table_->eof() ? table_->recNo() : 0;
    }
    bool moveTo(std::uint32_t recno) override {
        if (!table_->goTo(recno)) return false;
        return !table_->eof() && table_->recNo() == recno;
    }
    bool put(int pos, const rt::Value& value) override { return table_->fieldPut(pos, value); }
    rt::Value get(int pos) const override { return table_->fieldGet(pos); }
    std::uint64_t serial() const override { return table_->changeSerial(); }
    bool suspended() const override { return table_->suspended() > 0; }
    std::string shape() const override {
        if (!table_->used()) return "closed";
        std::string s = std::to_string(table_->order());
        s += '|';
        s += table_->hasFilter() ? "F" + table_->filterText() : std::string("-");
        s += '|';
        s += table_->scope() ? "S" + *table_->scope() : std::string("-");
        s += '|';
        s += std::to_string(table_->lastRec());
        s += dbf::dbSettings().hideDeleted ? "|H" : "|A";
        return s;
    }
    bool putReorders() const override { return false; }
};

class ArraySource final : public RowSource {
public:
    explicit ArraySource(ArrayServer& server) {
        array_ = &server;
        for (const ArrayField& f : server.structure())
            fields_.push_back({f.name, f.type, f.length, f.decimals});
    }
    const void* identity() const override { return array_; }
    void attach(dbf::DbClient& client) override { array_->registerClient(&client); }
    void detach(dbf::DbClient& client) override { array_->unregisterClient(&client); }

    std::vector<std::uint32_t> visibleRows() override { return array_->visibleRecNos(); }

    void visitRows(const std::vector<std::uint32_t>& ids, std::size_t first, std::size_t last,
                   const std::function<void(std::size_t, const RowReader&)>& visit) override {
        ArrayReader reader(*array_);
        reader.keyCount = static_cast<std::uint32_t>(ids.size());
        for (std::size_t i = first; i < last && i < ids.size(); ++i) {
            reader.recNo = ids[i];
            reader.keyNo = static_cast<std::uint32_t>(i) + 1;
            reader.deleted = array_->deletedAt(ids[i]);
            visit(i, reader);
        }
    }

    std::uint32_t current() const override { return array_->eof() ? 0 : array_->recNo(); }
    bool moveTo(std::uint32_t recno) override {
        if (!array_->goTo(recno)) return false;
        return !array_->eof() && array_->recNo() == recno;
    }
    bool put(int pos, const rt::Value& value) override { return array_->fieldPut(pos, value); }
    rt::Value get(int pos) const override { return array_->fieldGet(pos); }
    std::uint64_t serial() const override { return array_->changeSerial(); }
    bool suspended() const override { return array_->suspended() > 0; }
    std::string shape() const override {
        std::string s = std::to_string(array_->order());
        s += array_->OrderInfo(ArrayOrderInfo::Descending).asLogic() ? "D|" : "A|";
        s += array_->filterText();
        s += '|';
        s += std::to_string(array_->lastRec());
        s += dbf::dbSettings().hideDeleted ? "|H" : "|A";
        return s;
    }
    bool putReorders() const override { return true; }
};

}  // namespace

RowSource::~RowSource() = default;

std::uint64_t RowSource::effectiveSerial() const {
    return serial() - quietMoves(identity());
}

std::unique_ptr<RowSource> RowSource::of(dbf::DbServer& server) {
    return std::make_unique<TableSource>(server);
}

std::unique_ptr<RowSource> RowSource::of(ArrayServer& server) {
    return std::make_unique<ArraySource>(server);
}

std::uint64_t quietMoves(const void* server) {
    const auto& registry = quietRegistry();
    const auto it = registry.find(server);
    return it == registry.end() ? 0 : it->second;
}

}  // namespace grid::detail
