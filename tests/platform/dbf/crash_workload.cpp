// The crash tests' random changes: chosen, logged as text lines, replayed on a model and compared.
#include "crash_workload.h"

#include "platform/runtime/strings.h"

#include <sstream>
#include <stdexcept>

namespace crashtest {

// Drives random changes against a table with three indexes and keeps an in-memory model in step
// with them. choose draws an Op that fits the current record count, encode and decode carry it
// through a line of text, perform makes it on the server and apply makes the same change on the
// model. readTable reads the table back as a model, and difference tells where two models part.
// perform and apply must agree on each kind, down to the record numbers after a pack, or a sound
// table would look damaged.
const char* const Files::kKeys[3] = {"UPPER(NAME)", "NUMMER", "NAME+STR(NUMMER,8)"};

Files::Files(const std::string& folder, int recordLength)
    : table(folder + "/crash.dbf"),
      indexes{folder + "/crname.ntx", folder + "/crnum.ntx", folder + "/crmix.ntx"},
      recordLength(recordLength) {}

namespace {

// The 29 bytes of a narrow record are the deletion flag and 10 + 8 + 10 bytes of fields; what is
// left goes to FILL. At 0 or less there is no FILL field, so its users test the width first.
int fillWidth(const Files& files) {
    return files.recordLength - Files::kNarrow;
}

}  // namespace

std::string fillOf(const std::string& name, int width) {
    std::string fill;
    if (name.empty()) return fill;  // a blank record's FILL is blank too
    const std::string piece = name + "/";
    while (static_cast<int>(fill.size()) < width) fill += piece;
    // Cuts the last piece: the name N12 at width 10 grows to 12 characters and ends as N12/N12/N1.
    // A negative width would turn into a huge size in the cast.
    fill.resize(static_cast<std::size_t>(width));
    return fill;
}

void putRow(dbf::DbServer& s, const Files& files, const std::string& name, int number,
            const std::string* memo) {
    s.fieldPut("NAME", rt::Value(name));
    if (fillWidth(files) > 0) s.fieldPut("FILL", rt::Value(fillOf(name, fillWidth(files))));
    s.fieldPut("NUMMER", rt::Value(static_cast<double>(number)));
    // Null leaves the field unwritten, which differs from writing an empty text.
    if (memo != nullptr) s.fieldPut("NOTIZ", rt::Value(*memo));
}

void createTable(const Files& files, dbf::FileSystem* fs) {
    std::vector<dbf::FieldSpec> fields{{"NAME", 'C', 10, 0}};
    if (fillWidth(files) > 0)
        fields.push_back({"FILL", 'C', static_cast<std::uint16_t>(fillWidth(files)), 0});
    fields.push_back({"NUMMER", 'N', 8, 0});
    fields.push_back({"NOTIZ", 'M', 10, 0});
    if (!dbf::DbServer::create(files.table, fields, fs)) {
        throw std::runtime_error("cannot create " + files.table);
    }
    dbf::DbServer s(fs);
    if (!s.open(files.table)) throw std::runtime_error("cannot open " + files.table);
    for (int i = 0; i < 3; ++i) {
        // File and key are paired by position, as in perform's index build, so both lists must
        // keep the same order.
        if (!s.createIndex(files.indexes[i], Files::kKeys[i])) {
            throw std::runtime_error("cannot build " + files.indexes[i]);
        }
    }
}

std::string memoText(std::uint64_t id, int length) {
    std::string text;
    const std::string piece = "M" + std::to_string(id) + " ";
    while (static_cast<int>(text.size()) < length) text += piece;
    // Without the max, a length of -1 would become a huge size. Id 12 at length 6 gives "M12 M1".
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

std::string encode(const Op& op) {
    std::ostringstream out;
    // Reading splits at blanks, so an empty name needs the dash to keep the later fields in place.
    // An update may read "U 7 3 1 N42 -5 -1 0".
    out << op.kind << ' ' << op.id << ' ' << op.recno << ' ' << op.count << ' '
        << (op.name.empty() ? "-" : op.name) << ' ' << op.number << ' ' << op.memoLength << ' '
        << op.index;
    return out.str();
}

Op decode(const std::string& line) {
    std::istringstream in(line);
    Op op;
    in >> op.kind >> op.id >> op.recno >> op.count >> op.name >> op.number >> op.memoLength >>
        op.index;
    // A line with too few fields ends here instead of yielding a half-filled Op.
    if (!in) throw std::runtime_error("bad operation: " + line);
    if (op.name == "-") op.name.clear();
    return op;
}

Op choose(std::mt19937& rng, std::uint64_t id, std::uint32_t count, bool exclusive) {
    // Each call takes one number from rng, so adding or reordering draws changes the operations a
    // seed yields.
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    Op op;
    op.id = id;
    const int roll = below(100);
    // A bigger table deletes and packs more, so that it stays small.
    const int appendShare = count < 60 ? 35 : count < 150 ? 20 : 5;
    // An empty table must append, as there is no record to pick and the modulo by count below
    // would divide by zero. The share moves only the border to the updates: a roll of 25 appends
    // at 20 records and updates at 100.
    if (count == 0 || roll < appendShare) {
        op.kind = 'A';
        op.count = exclusive ? 1 + below(4) : 1;
    } else if (roll < 70) {
        op.kind = 'U';
        op.name = "N" + std::to_string(below(1000));
        op.number = below(2000) - 1000;
        const int memo = below(10);
        // Of ten draws, three keep the memo, one empties it and six write 0 to 1399 characters.
        op.memoLength = memo < 3 ? -1 : memo < 4 ? 0 : below(1400);
    } else if (roll < 85) {
        op.kind = 'X';
    } else if (roll < 90) {
        op.kind = 'R';
    } else if (roll < 95) {
        op.kind = 'I';
        op.index = below(3);
    } else {
        op.kind = below(8) == 0 ? 'Z' : 'P';
    }
    if (op.kind == 'U' || op.kind == 'X' || op.kind == 'R') {
        op.recno = 1 + static_cast<std::uint32_t>(rng() % count);
    }
    return op;
}

bool perform(dbf::DbServer& s, const Files& files, const Op& op) {
    switch (op.kind) {
        case 'A': {
            for (int i = 0; i < op.count; ++i) {
                if (!s.append()) return false;
            }
            // The result is kept so that the lock is released even when the commit fails.
            const bool ok = s.commit();
            s.unlock();
            return ok;
        }
        case 'U':
        case 'X':
        case 'R': {
            // Comparing recNo makes sure the change hits the record asked for, and the lock is
            // taken before any field is written.
            if (!s.goTo(op.recno) || s.recNo() != op.recno || !s.rlock()) return false;
            if (op.kind == 'U') {
                const std::string memo = memoText(op.id, op.memoLength);
                putRow(s, files, op.name, op.number, op.memoLength >= 0 ? &memo : nullptr);
            } else if (op.kind == 'X') {
                s.deleteRecord();
            } else {
                s.recall();
            }
            const bool ok = s.commit();
            s.unlock();
            return ok;
        }
        case 'P':
            return s.pack();
        case 'Z':
            return s.zap();
        case 'I':
            return s.createIndex(files.indexes[static_cast<std::size_t>(op.index)],
                                 Files::kKeys[op.index]);
    }
    return false;
}

void apply(Model& model, const Op& op) {
    switch (op.kind) {
        case 'A':
            // The new rows have default values, matching records that perform appends and leaves
            // blank.
            model.resize(model.size() + static_cast<std::size_t>(op.count));
            break;
        case 'U': {
            Row& row = model.at(op.recno - 1);
            row.name = op.name;
            row.number = op.number;
            if (op.memoLength >= 0) row.memo = memoText(op.id, op.memoLength);
            break;
        }
        case 'X':
            model.at(op.recno - 1).deleted = true;
            break;
        case 'R':
            model.at(op.recno - 1).deleted = false;
            break;
        case 'P':
            // Later rows move up, as in a packed table: with record 2 of 3 deleted, record 3
            // becomes record 2, and later operations use the new numbers.
            std::erase_if(model, [](const Row& r) { return r.deleted; });
            break;
        case 'Z':
            model.clear();
            break;
        default:
            break;
    }
}

Model readTable(const Files& files, std::vector<std::string>& problems, dbf::FileSystem* fs) {
    Model model;
    dbf::DbServer s(fs);
    if (!s.open(files.table)) {
        problems.push_back("the table does not open");
        return model;
    }
    for (const std::string& index : files.indexes) {
        // A failed index is noted, but reading goes on so that the rows can still be compared.
        if (!s.setIndex(index)) problems.push_back(index + " does not open");
    }
    const std::uint32_t count = s.lastRec();
    for (std::uint32_t r = 1; r <= count; ++r) {
        // Going by record number visits deleted records too, which the model also holds until a
        // pack.
        s.goTo(r);
        Row row;
        row.deleted = s.deleted();
        row.name = rt::trim(s.fieldGet("NAME").asString());
        row.number = static_cast<int>(s.fieldGet("NUMMER").asNumber());
        // The memo is not trimmed, because its text may end in a blank: id 7 at length 3 is "M7 ".
        row.memo = s.fieldGet("NOTIZ").asString();
        if (fillWidth(files) > 0 &&
            rt::trim(s.fieldGet("FILL").asString()) != fillOf(row.name, fillWidth(files))) {
            problems.push_back("record " + std::to_string(r) + ": FILL does not go with its name");
        }
        model.push_back(row);
    }
    return model;
}

std::string difference(const Model& expected, const Model& actual) {
    std::ostringstream out;
    out << "expected " << expected.size() << " records, found " << actual.size();
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        // The longer model sets the loop's end, so a row that one side lacks is null here and
        // shows as "none".
        const Row* e = i < expected.size() ? &expected[i] : nullptr;
        const Row* a = i < actual.size() ? &actual[i] : nullptr;
        if (e && a && *e == *a) continue;
        auto show = [](const Row* r) {
            if (!r) return std::string("none");
            return std::string(r->deleted ? "*" : " ") + r->name + "/" + std::to_string(r->number) +
                   "/memo " + std::to_string(r->memo.size());
        };
        out << "; record " << i + 1 << ": expected " << show(e) << ", found " << show(a);
    }
    return out.str();
}

}  // namespace crashtest
