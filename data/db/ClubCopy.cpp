#include "db/ClubCopy.h"

#include "core/Text.h"
#include "db/ClubSchema.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/ShippedSchema.h"
#include "db/file/DatabaseCopy.h"
#include "db/file/FedRows.h"
#include "db/file/FileConnection.h"
#include "db/file/FileIdentity.h"
#include "db/file/FileStatement.h"
#include "db/file/LastingIds.h"
#include "db/file/NewFiles.h"
#include "db/server/KeptValues.h"
#include "db/server/ServerClub.h"
#include "db/server/ServerConnection.h"
#include "db/server/ServerCopy.h"
#include "db/server/ServerRestore.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace tavik::db {

namespace {

constexpr const char* CopyOperation = "复制数据库";
constexpr const char* BackupOperation = "备份数据库";
constexpr const char* RestoreOperation = "还原数据库";
// A backup's file, and the scratch files it is filled from, while they are
// made: no one opens them before the backup is whole and in place, and a
// backup that fails removes them, so no journal and no sync (the backup is
// synced once before it is placed).
constexpr const char* ScratchSettings = "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF";
// A copy's file builds its indexes after their rows are in (bareTables()):
// SQLite sorts each index's keys in runs of about the page cache's size,
// each run on a helper thread, and merges them. Small runs on four helpers
// built the large club's indexes fastest (measured, also with three files
// at once on the machine's cores).
constexpr const char* IndexBuilding = "PRAGMA cache_size = -2000; PRAGMA threads = 4";

// A table of the club as a copy moves it: its name and columns as the
// schema spells them, and the column its rows are ordered and named by (its
// identity key, or its first column for a table without one).
struct ClubTable {
    std::string name;
    std::vector<std::string> columns;
    std::string key;
    bool identity = false;
    std::span<const std::string_view> indexes;
};

std::vector<ClubTable> clubTables() {
    std::vector<ClubTable> tables;
    for (const auto& shipped : shippedSchemaTables()) {
        // Each file's own identity stays its own: a copy is another database.
        if (shipped.name == "file_identity")
            continue;
        ClubTable table{std::string(shipped.name),
                        {},
                        std::string(shipped.autoincrementKey),
                        !shipped.autoincrementKey.empty(),
                        shipped.indexes};
        for (const auto& column : shipped.columns)
            table.columns.emplace_back(column);
        if (table.key.empty())
            table.key = table.columns.front();
        tables.push_back(std::move(table));
    }
    return tables;
}

// Where a copy reads from: one consistent state of a club.
class ClubSource {
public:
    virtual ~ClubSource() = default;
    // Of the table's columns, those the source has (an older file may lack
    // later ones, or the table).
    virtual std::vector<std::string> columnsOf(const ClubTable& table) = 0;
    // The table's rows in its key order, with those columns.
    virtual void read(const ClubTable& table, const std::vector<std::string>& columns,
                      const RowSink& row) = 0;
    // The largest ID the table's identity handed out, as the source knows it.
    virtual std::int64_t mark(const ClubTable& table) = 0;
};

// The schema's tables without their indexes and triggers: rows go into a
// bare table much faster than into an indexed one, and an index built over
// rows already in is built faster than one grown row by row.
std::string bareTables() {
    std::string sql;
    for (const auto& table : shippedSchemaTables())
        sql.append(table.sql).append(";\n");
    return sql;
}

// Makes each of the schema's statements given (a table's indexes, or its
// triggers) in the file, in its open transaction.
void makeEach(FileConnection& file, std::span<const std::string_view> statements) {
    for (const auto& statement : statements)
        file.exec(std::string(statement));
}

// The schema's triggers, once the rows are in: a trigger on a table keeps
// SQLite from copying rows into it whole.
void makeTriggers(FileConnection& file) {
    for (const auto& table : shippedSchemaTables())
        makeEach(file, table.triggers);
}

std::string columnList(const std::vector<std::string>& columns) {
    std::string list;
    for (const auto& column : columns)
        list += (list.empty() ? "" : ", ") + quoteIdentifier(column);
    return list;
}

// The position of the table's key among `columns`, or -1.
int keyIndex(const ClubTable& table, const std::vector<std::string>& columns) {
    const auto found = std::ranges::find(columns, table.key);
    return found == columns.end() ? -1 : static_cast<int>(found - columns.begin());
}

class FileSource final : public ClubSource {
public:
    explicit FileSource(const std::string& path) : file_(path, Connection::Mode::ReadOnly) {
        file_.exec("BEGIN");
        shape_ = shapeOf(file_, CopyOperation);
        for (const auto& [table, mark] : highWaterMarksOf(file_))
            marks_[toLowerAscii(table)] = mark;
    }
    ~FileSource() override {
        try {
            if (file_.inTransaction())
                file_.exec("COMMIT");
        } catch (const DbError&) {
        }
    }
    std::vector<std::string> columnsOf(const ClubTable& table) override {
        std::vector<std::string> columns;
        const auto found = shape_.find(toLowerAscii(table.name));
        if (found != shape_.end())
            for (const auto& column : table.columns)
                if (found->second.contains(toLowerAscii(column)))
                    columns.push_back(column);
        return columns;
    }
    void read(const ClubTable& table, const std::vector<std::string>& columns, const RowSink& row) override {
        const auto statement =
            file_.prepare("SELECT " + columnList(columns) + " FROM " + quoteIdentifier(table.name) +
                              " ORDER BY " + quoteIdentifier(table.key),
                          false, CopyOperation);
        std::vector<Cell> cells(columns.size());
        for (;;) {
            const auto step = statement->step();
            if (step == Statement::Step::Done)
                break;
            if (step == Statement::Step::Failed)
                file_.failStatement(CopyOperation);
            for (std::size_t i = 0; i < cells.size(); ++i)
                cells[i] = statement->cell(static_cast<int>(i));
            row(cells);
        }
    }
    std::int64_t mark(const ClubTable& table) override {
        const auto found = marks_.find(toLowerAscii(table.name));
        return found == marks_.end() ? 0 : found->second;
    }

private:
    FileConnection file_;
    SchemaShape shape_;
    std::map<std::string, std::int64_t> marks_;
};

class ServerSource final : public ClubSource {
public:
    ServerSource(const std::string& location, const char* operation)
        : location_(location), server_(location, Connection::Mode::ReadOnly), operation_(operation) {
        server_.exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        kept_ = server::keptValues(server_, {}, {}, operation_);
    }
    // Another session reading the same state as `first`: its transaction's
    // snapshot, exported, taken before anything else is read.
    ServerSource(const ServerSource& first, const std::string& snapshot)
        : location_(first.location_), server_(first.location_, Connection::Mode::ReadOnly),
          operation_(first.operation_), kept_(first.kept_) {
        // The server's own name for it, hex digits and dashes: quoted as it is.
        if (snapshot.empty() || snapshot.find_first_not_of("0123456789ABCDEFabcdef-") != std::string::npos)
            throw DbError(operation_, LibraryError::BadArgument, "服务器给出的快照名无效", snapshot);
        server_.exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        server::runStatements(server_, "SET TRANSACTION SNAPSHOT '" + snapshot + "'", operation_);
    }
    // The state this session reads, for others to read too (as above).
    std::string exportSnapshot() {
        const auto answer = server::runStatements(server_, "SELECT pg_export_snapshot()", operation_);
        return PQgetvalue(answer.get(), 0, 0);
    }
    // The bytes each table of the club takes on the server, by its name in lower case.
    std::map<std::string, std::int64_t> tableSizes() {
        const auto answer =
            server::runStatements(server_,
                                  "SELECT c.relname, pg_relation_size(c.oid) FROM pg_class c "
                                  "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind = 'r'",
                                  operation_);
        std::map<std::string, std::int64_t> sizes;
        for (int i = 0; i < PQntuples(answer.get()); ++i)
            sizes[PQgetvalue(answer.get(), i, 0)] = std::stoll(PQgetvalue(answer.get(), i, 1));
        return sizes;
    }
    ~ServerSource() override {
        try {
            if (server_.inTransaction() && !server_.lost())
                server_.exec("ROLLBACK");
        } catch (const DbError&) {
        }
    }
    std::vector<std::string> columnsOf(const ClubTable& table) override {
        const auto have = server::serverColumns(server_, toLowerAscii(table.name), operation_);
        std::vector<std::string> columns;
        kinds_.clear();
        for (const auto& column : table.columns) {
            const auto found = std::ranges::find(have, toLowerAscii(column), &server::ServerColumn::name);
            if (found != have.end()) {
                columns.push_back(column);
                kinds_.push_back(found->kind);
            }
        }
        return columns;
    }
    void read(const ClubTable& table, const std::vector<std::string>& columns, const RowSink& row) override {
        std::string list;
        for (const auto& column : columns)
            list += (list.empty() ? "" : ", ") + toLowerAscii(column);
        const std::string name = toLowerAscii(table.name);
        const std::string select =
            "SELECT " + list + " FROM " + name + " ORDER BY " + toLowerAscii(table.key);
        const auto first = kept_.lower_bound({name, "", 0});
        const int key = keyIndex(table, columns);
        if (first == kept_.end() || std::get<0>(first->first) != name || key < 0) {
            server::copyOut(server_, select, kinds_, row, operation_);
            return;
        }
        // The bytes kept of a row's value go back in its place.
        std::vector<std::string> names;
        for (const auto& column : columns)
            names.push_back(toLowerAscii(column));
        std::vector<Cell> cells;
        server::copyOut(
            server_, select, kinds_,
            [&](std::span<const Cell> values) {
                cells.assign(values.begin(), values.end());
                if (cells[key].kind == Cell::Kind::Integer)
                    for (std::size_t i = 0; i < cells.size(); ++i) {
                        const auto found = kept_.find({name, names[i], cells[key].integer});
                        if (found != kept_.end())
                            cells[i] = {Cell::Kind::Text, 0, 0, found->second.bytes, found->second.blob};
                    }
                row(cells);
            },
            operation_);
    }
    std::int64_t mark(const ClubTable& table) override {
        return table.identity ? server::identityMark(server_, toLowerAscii(table.name),
                                                     toLowerAscii(table.key), operation_)
                              : 0;
    }

private:
    std::string location_;
    ServerConnection server_;
    std::string operation_;
    std::vector<server::ColumnKind> kinds_; // of the columns columnsOf() gave last
    server::KeptValues kept_;
};

// A value as an error may show it: text that is not UTF-8 with its bytes
// outside ASCII as \xNN.
std::string shown(const Cell& value) {
    if (value.kind == Cell::Kind::Null)
        return "NULL";
    if (value.kind != Cell::Kind::Text)
        return value.kind == Cell::Kind::Integer ? std::to_string(value.integer) : std::to_string(value.real);
    if (server::holds(server::ColumnKind::Text, value))
        return "'" + std::string(value.text) + "'";
    std::string text = "'";
    for (const char c : value.text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x80) {
            text += c;
            continue;
        }
        static constexpr char Hex[] = "0123456789ABCDEF";
        text += "\\x";
        text += Hex[byte >> 4];
        text += Hex[byte & 15];
    }
    return text + "'";
}

// The values a server's columns cannot hold, by table and column: the rows'
// IDs and the first value.
class Refusals {
public:
    void add(const ClubTable& table, const std::string& column, const Cell& id, const Cell& value) {
        auto& found = found_[table.name + "." + column];
        if (found.ids.empty())
            found.example = shown(value);
        ++found.count;
        if (found.ids.size() < 20)
            found.ids.push_back(id.kind == Cell::Kind::Integer ? std::to_string(id.integer) : shown(id));
        found.key = table.key;
    }
    void throwAny() const {
        if (found_.empty())
            return;
        std::string details;
        for (const auto& [where, found] : found_) {
            details += where + "：" + std::to_string(found.count) + " 行（" + found.key + " ";
            for (std::size_t i = 0; i < found.ids.size(); ++i)
                details += (i ? "、" : "") + found.ids[i];
            details += found.count > static_cast<std::int64_t>(found.ids.size()) ? "……" : "";
            details += "），如 " + found.example + "\n";
        }
        details.pop_back();
        throw DbError(CopyOperation, LibraryError::BadArgument,
                      "源数据库中有服务器的列存不下的值（如整数列中的小数），没有复制", details);
    }

private:
    struct Found {
        std::int64_t count = 0;
        std::vector<std::string> ids;
        std::string example, key;
    };
    std::map<std::string, Found> found_;
};

// Copies every table of `source` through `write`, which returns the rows
// it stored; `mark` then hears of each identity's mark.
struct TableWriter {
    std::function<std::int64_t(const ClubTable&, const std::vector<std::string>& columns, ClubSource& source,
                               std::int64_t& highestId)>
        write;
    std::function<void(const ClubTable&, std::int64_t mark)> mark;
};

void copyTables(ClubSource& source, const TableWriter& writer, const CopyProgress& copied) {
    for (const auto& table : clubTables()) {
        const auto columns = source.columnsOf(table);
        std::int64_t highest = 0;
        const std::int64_t rows = columns.empty() ? 0 : writer.write(table, columns, source, highest);
        if (table.identity)
            writer.mark(table, std::max(highest, source.mark(table)));
        if (copied)
            copied({table.name, rows});
    }
}

void noteId(const ClubTable& table, int key, std::span<const Cell> row, std::int64_t& highest) {
    if (table.identity && key >= 0 && row[key].kind == Cell::Kind::Integer)
        highest = std::max(highest, row[key].integer);
}

// Into a file being made with bare tables, in its open transaction: each
// table's rows read on a thread of their own while this one stores them
// (FedRows.h), then every index and trigger.
void fillFile(FileConnection& file, ClubSource& source, const CopyProgress& copied, const char* operation) {
    RowFeeding feeding(file);
    TableWriter writer;
    writer.write = [&](const ClubTable& table, const std::vector<std::string>& columns, ClubSource& from,
                       std::int64_t& highest) {
        const int key = keyIndex(table, columns);
        return feeding.store(
            table.name, columns,
            [&](const RowSink& store) {
                from.read(table, columns, [&](std::span<const Cell> row) {
                    noteId(table, key, row, highest);
                    store(row);
                });
            },
            operation);
    };
    HighWaterMarks marks;
    writer.mark = [&](const ClubTable& table, std::int64_t mark) {
        if (mark > 0)
            marks.emplace_back(table.name, mark);
    };
    copyTables(source, writer, copied);
    file.exec(IndexBuilding);
    for (const auto& table : shippedSchemaTables())
        makeEach(file, table.indexes);
    makeTriggers(file);
    raiseHighWaterMarksWithin(file, marks);
    giveIdentityWithin(file);
}

// Into a backup file being made (in its open transaction, its tables made
// bare): the server's tables split into lanes of about equal bytes, each read
// by a session of its own in one snapshot, the first lane stored into the
// file, each other into a scratch file beside it meanwhile. The scratch
// files' tables then go into the file as they are (SQLite copies a table
// whole into an empty one of the same shape with no trigger), and the
// triggers come last. The file holds no index beyond its tables' keys: a
// restore onto the server never reads through one, and building them
// would take twice as long as reading the rows; a desk that opens the file,
// or restores it into a club's file, builds them (addLaterIndexes). The
// file is not placed before it is whole, so it is filled in several
// transactions; it ends outside any. What each of them wrote starts going
// to the disk as the next goes on, so the sync at the end has little left
// to wait for.
void fillBackupInLanes(FileConnection& file, const NewFile& made, const std::string& target,
                       ServerSource& source, const char* operation) {
    constexpr std::size_t Lanes = 3;
    const auto tables = clubTables();
    const auto sizes = source.tableSizes();
    // Largest first, each into the lane holding the fewest bytes (the file's own on a tie).
    std::vector<std::size_t> order(tables.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto sizeOf = [&](std::size_t i) {
        const auto found = sizes.find(toLowerAscii(tables[i].name));
        return found == sizes.end() ? std::int64_t{0} : found->second;
    };
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return sizeOf(a) > sizeOf(b); });
    std::vector<std::vector<std::size_t>> lanes(Lanes);
    std::vector<std::int64_t> load(Lanes, 0);
    for (const std::size_t i : order) {
        const auto lane = static_cast<std::size_t>(std::ranges::min_element(load) - load.begin());
        lanes[lane].push_back(i);
        load[lane] += sizeOf(i);
    }

    std::vector<std::int64_t> rows(tables.size(), 0), highest(tables.size(), 0);
    std::atomic<bool> givingUp = false;
    struct GaveUp {};
    const auto fillLane = [&](FileConnection& into, ClubSource& from, const std::vector<std::size_t>& mine) {
        RowFeeding feeding(into);
        for (const std::size_t i : mine) {
            const ClubTable& table = tables[i];
            const auto columns = from.columnsOf(table);
            if (columns.empty())
                continue;
            const int key = keyIndex(table, columns);
            rows[i] = feeding.store(
                table.name, columns,
                [&](const RowSink& store) {
                    from.read(table, columns, [&](std::span<const Cell> row) {
                        if (givingUp.load(std::memory_order_relaxed))
                            throw GaveUp{};
                        noteId(table, key, row, highest[i]);
                        store(row);
                    });
                },
                operation);
        }
    };

    const std::string snapshot = source.exportSnapshot();
    std::vector<NewFile> parts;
    std::vector<std::exception_ptr> failures(Lanes);
    // The lanes whose scratch files are done with, whole or failed, in the
    // order they ended: each goes into the file as soon as it is whole.
    std::mutex endedMutex;
    std::condition_variable laneEnded;
    std::vector<std::size_t> ended;
    std::vector<std::thread> others;
    for (std::size_t lane = 1; lane < Lanes; ++lane)
        parts.push_back(createFileBeside(target, operation));
    for (std::size_t lane = 1; lane < Lanes; ++lane)
        others.emplace_back([&, lane] {
            try {
                ServerSource from(source, snapshot);
                FileConnection part(parts[lane - 1].path());
                part.exec(ScratchSettings);
                part.exec("BEGIN;\n" + bareTables());
                fillLane(part, from, lanes[lane]);
                part.exec("COMMIT");
            } catch (...) {
                failures[lane] = std::current_exception();
                givingUp = true;
            }
            const std::lock_guard lock(endedMutex);
            ended.push_back(lane);
            laneEnded.notify_one();
        });
    const auto nextEnded = [&] {
        std::unique_lock lock(endedMutex);
        laneEnded.wait(lock, [&] { return !ended.empty(); });
        const std::size_t lane = ended.front();
        ended.erase(ended.begin());
        return lane;
    };
    try {
        fillLane(file, source, lanes[0]);
        file.exec("COMMIT");
        made.startWriting();
        for (std::size_t taken = 1; taken < Lanes; ++taken) {
            const std::size_t lane = nextEnded();
            if (failures[lane])
                throw GaveUp{};
            if (const auto attach = file.prepare("ATTACH ? AS lane", false, operation);
                !attach->bindText(1, parts[lane - 1].path()) || attach->step() == Statement::Step::Failed)
                file.failStatement(operation);
            file.exec("BEGIN");
            for (const std::size_t i : lanes[lane])
                if (rows[i] > 0)
                    file.exec("INSERT INTO main." + quoteIdentifier(tables[i].name) + " SELECT * FROM lane." +
                              quoteIdentifier(tables[i].name));
            file.exec("COMMIT; DETACH lane");
            made.startWriting();
            parts[lane - 1].discard();
        }
    } catch (...) {
        failures[0] = std::current_exception();
        givingUp = true;
    }
    for (auto& other : others)
        other.join();
    // The first failure that is not a lane giving up because another failed.
    for (const auto& failure : failures)
        if (failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const GaveUp&) {
            }
        }

    file.exec("BEGIN");
    HighWaterMarks marks;
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (tables[i].identity)
            if (const auto mark = std::max(highest[i], source.mark(tables[i])); mark > 0)
                marks.emplace_back(tables[i].name, mark);
    raiseHighWaterMarksWithin(file, marks);
    giveIdentityWithin(file);
    makeTriggers(file);
    file.exec("COMMIT");
}

using ServerStep = std::function<void(ServerConnection&)>;

// Into a database on a server, in one transaction: `begin` readies the
// tables the session names plainly (an empty database given the club's
// schema), then each table by COPY FROM STDIN, then each identity's mark,
// then `end`.
void fillServer(const std::string& location, ClubSource& source, const CopyProgress& copied,
                const ServerStep& begin, const ServerStep& end = {}) {
    ServerConnection server(location);
    server.exec("BEGIN");
    try {
        begin(server);
        Refusals refusals;
        TableWriter writer;
        writer.write = [&](const ClubTable& table, const std::vector<std::string>& columns, ClubSource& from,
                           std::int64_t& highest) {
            const auto have = server::serverColumns(server, toLowerAscii(table.name), CopyOperation);
            std::vector<server::ServerColumn> targets;
            for (const auto& column : columns) {
                const auto found = std::ranges::find(have, toLowerAscii(column), &server::ServerColumn::name);
                if (found == have.end())
                    throw DbError(CopyOperation, LibraryError::NotClubDatabase, "服务器上的表缺少列",
                                  table.name + "." + column);
                targets.push_back(*found);
            }
            const int key = keyIndex(table, columns);
            const int named = std::max(key, 0);
            server::CopyIn copy(server, toLowerAscii(table.name), targets, CopyOperation);
            // A text or blob a column cannot hold as it is goes in as what
            // the library reads of it, its bytes kept beside (KeptValues.h),
            // in a row named by its ID; any other is refused.
            std::vector<server::ValueToKeep> kept;
            std::vector<Cell> live;
            std::vector<std::string> storage(columns.size());
            from.read(table, columns, [&](std::span<const Cell> row) {
                bool whole = true, changed = false;
                for (std::size_t i = 0; i < row.size(); ++i) {
                    if (!server::needsKeeping(targets[i].kind, row[i]))
                        continue;
                    if (!table.identity || key < 0 || static_cast<int>(i) == key ||
                        row[key].kind != Cell::Kind::Integer || row[i].kind != Cell::Kind::Text) {
                        refusals.add(table, columns[i], row[named], row[i]);
                        whole = false;
                        continue;
                    }
                    if (!changed)
                        live.assign(row.begin(), row.end());
                    changed = true;
                    kept.push_back(
                        {targets[i].name, row[key].integer, std::string(row[i].text), row[i].blob});
                    live[i] = server::liveValue(targets[i].kind, row[i], storage[i]);
                }
                if (whole)
                    copy.row(changed ? std::span<const Cell>(live) : row);
                noteId(table, key, row, highest);
            });
            const std::int64_t rows = copy.finish();
            server::keepValues(server, toLowerAscii(table.name), toLowerAscii(table.key), kept,
                               CopyOperation);
            return rows;
        };
        writer.mark = [&](const ClubTable& table, std::int64_t mark) {
            server::setIdentityMark(server, toLowerAscii(table.name), toLowerAscii(table.key), mark,
                                    CopyOperation);
        };
        copyTables(source, writer, copied);
        refusals.throwAny();
        if (end)
            end(server);
        server.exec("COMMIT");
    } catch (...) {
        if (server.inTransaction() && !server.lost())
            server.exec("ROLLBACK");
        throw;
    }
}

std::unique_ptr<ClubSource> openSource(const std::string& location, const char* operation) {
    if (namesServer(location))
        return std::make_unique<ServerSource>(location, operation);
    return std::make_unique<FileSource>(location);
}

DbError as(const char* operation, const DbError& error) {
    return DbError(operation, error.number(), error.description(), error.details());
}

} // namespace

void copyClub(const std::string& source, const std::string& target, const CopyProgress& copied) {
    try {
        const auto from = openSource(source, CopyOperation);
        if (namesServer(target)) {
            fillServer(target, *from, copied, [](ServerConnection& server) {
                createServerClubWithin(server, shippedSchemaSql(), "");
            });
            return;
        }
        FileConnection::createFile(target, bareTables(), "", [&](FileConnection& file) {
            fillFile(file, *from, copied, CopyOperation);
        });
    } catch (const DbError& error) {
        throw as(CopyOperation, error);
    }
}

void backupServerClub(const std::string& location, const std::string& target) {
    try {
        removeAbandonedFiles(target);
        ServerSource source(location, BackupOperation);
        NewFile made = createFileBeside(target, BackupOperation);
        {
            FileConnection file(made.path());
            file.exec(ScratchSettings);
            file.exec("BEGIN;\n" + bareTables());
            fillBackupInLanes(file, made, target, source, BackupOperation);
        }
        if (const int error = made.sync())
            throw DbError(BackupOperation, SQLITE_IOERR_FSYNC, systemErrorText(error) + "：" + made.path());
        if (const int error = made.replace(target))
            throw DbError(BackupOperation, SQLITE_CANTOPEN, systemErrorText(error) + "：" + target);
    } catch (const DbError& error) {
        throw as(BackupOperation, error);
    }
}

std::string restoreServerClub(const std::string& backup, const std::string& location,
                              const CopyProgress& loaded) {
    try {
        verifyBackup(backup);
        FileSource source(backup);
        std::string schema, replaced;
        fillServer(
            location, source, loaded,
            [&](ServerConnection& server) {
                schema = server::openRestoreSchema(server, shippedSchemaSql(), RestoreOperation);
            },
            [&](ServerConnection& server) {
                replaced = server::swapRestored(server, schema, shippedSchemaSql(), RestoreOperation);
            });
        return replaced;
    } catch (const DbError& error) {
        throw as(RestoreOperation, error);
    }
}

std::string restoreClub(const std::string& backup, const std::string& database) {
    return namesServer(database) ? restoreServerClub(backup, database) : restoreDatabase(backup, database);
}

void backupClub(const std::string& database, const std::string& target) {
    if (namesServer(database))
        backupServerClub(database, target);
    else
        backupDatabase(database, target);
}

} // namespace tavik::db
