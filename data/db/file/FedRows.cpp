/*
 * Stores rows in a table while they are still being read, using two threads and one INSERT ...
 * SELECT. A reading thread packs rows into blocks and queues them in a Feed; the calling thread
 * runs the INSERT, whose source is a virtual table that takes those blocks off the queue and hands
 * out their values. RowFeeding registers that virtual table on the connection, and a shared
 * pointer tells it which Feed is current, set only while the INSERT steps. A failure on either
 * side ends the other, and store() joins the thread before it reports anything.
 */
#include "db/file/FedRows.h"

#include "db/Command.h"
#include "db/DbError.h"

#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace tavik::db {

namespace {

constexpr const char* FunctionName = "tavik_fed_rows";
// The table function's columns: c0, c1 ... as many as the widest table has at most.
constexpr std::size_t MostColumns = 128;
// A block holds about this many bytes of values, or this many rows.
constexpr std::size_t BlockBytes = 1 << 20;
constexpr std::size_t BlockRows = 8192;
// Blocks read ahead of the storing at most.
constexpr std::size_t Ahead = 4;

// A value in a block: its text or blob as a span of the block's bytes.
struct Value {
    // Text spans are kept as offsets, not pointers, because the block's bytes may move as later
    // rows are appended.
    Cell::Kind kind = Cell::Kind::Null;
    bool blob = false;
    std::int64_t integer = 0;
    double real = 0;
    std::size_t at = 0, size = 0;
};

struct Block {
    std::vector<Value> values;
    std::string bytes;
    std::size_t rows = 0;
    // Emptied blocks go back to the reading side, and the vector keeps its capacity, so a long run
    // of rows settles on a few buffers instead of allocating for each block.
    void clear() {
        values.clear();
        bytes.clear();
        rows = 0;
    }
};

// Thrown out of push() or close() through the caller's row reader, which unwinds it from whatever
// row it had reached; store() catches it on the reading thread and doesn't count it as a failure.
struct Stopped {}; // the storing gave up: the reading ends

// The queue between the reading thread and the storing one.
class Feed {
public:
    explicit Feed(std::size_t columns) : columns_(columns) {}

    std::size_t columns() const { return columns_; }

    // Reading side.
    void push(std::span<const Cell> row) {
        // Handing a block over leaves `filling_` null, so the next row fetches a fresh one here.
        if (!filling_)
            filling_ = spare();
        for (const Cell& cell : row) {
            Value value{cell.kind, cell.blob, cell.integer, cell.real, 0, 0};
            if (cell.kind == Cell::Kind::Text) {
                value.at = filling_->bytes.size();
                value.size = cell.text.size();
                filling_->bytes.append(cell.text);
            }
            filling_->values.push_back(value);
        }
        // The size is tested after the row is added, so rows are never split and a block may pass
        // BlockBytes by up to one row.
        if (++filling_->rows >= BlockRows || filling_->bytes.size() >= BlockBytes)
            hand();
    }
    void close() {
        // The last block is usually part full and must be queued before `closed_` is set;
        // otherwise the storing side could see the end and miss its rows.
        if (filling_ && filling_->rows > 0)
            hand();
        std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }
    // The part-filled block is not queued: after a failure no further rows matter, since next()
    // gives none.
    void fail(std::exception_ptr error) {
        std::lock_guard lock(mutex_);
        failure_ = std::move(error);
        changed_.notify_all();
    }

    // Storing side: the next block, or none at the end or on the reading's failure.
    std::unique_ptr<Block> next(std::unique_ptr<Block> done) {
        std::unique_lock lock(mutex_);
        if (done) {
            done->clear();
            spares_.push_back(std::move(done));
        }
        changed_.notify_all();
        changed_.wait(lock, [&] { return !full_.empty() || closed_ || failure_; });
        // A failure wins over blocks still queued, while a close lets them drain first: with two
        // blocks queued at close, two more calls return them and the third returns null.
        if (failure_ || full_.empty())
            return nullptr;
        auto block = std::move(full_.front());
        full_.pop_front();
        changed_.notify_all();
        return block;
    }
    // Whether rows come, once the first block comes or the reading ends.
    bool awaitRows() {
        // Takes nothing off the queue, so the first block is still there for the statement.
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !full_.empty() || closed_ || failure_; });
        return !full_.empty() && !failure_;
    }
    void stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }
    std::exception_ptr failure() const {
        std::lock_guard lock(mutex_);
        return failure_;
    }

private:
    std::unique_ptr<Block> spare() {
        std::lock_guard lock(mutex_);
        if (spares_.empty())
            return std::make_unique<Block>();
        auto block = std::move(spares_.back());
        spares_.pop_back();
        return block;
    }
    void hand() {
        std::unique_lock lock(mutex_);
        // Holds the reading back while four blocks wait, which bounds memory when storing is
        // slower. stop() must also wake this wait, or the reading thread would stay here for good.
        changed_.wait(lock, [&] { return full_.size() < Ahead || stopped_; });
        if (stopped_)
            throw Stopped{};
        full_.push_back(std::move(filling_));
        changed_.notify_all();
    }

    const std::size_t columns_;
    std::unique_ptr<Block> filling_; // the reading thread's own
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Block>> full_;
    std::vector<std::unique_ptr<Block>> spares_;
    std::exception_ptr failure_;
    bool closed_ = false, stopped_ = false;
};

// The table function: the rows of the feed being stored, in their order.
struct FedTable {
    // `base` has to stay the first member, here and in FedCursor: SQLite keeps only its address,
    // and the callbacks cast that back to the whole object.
    sqlite3_vtab base{};
    RowFeeding::Shared* shared = nullptr;
};
struct FedCursor {
    sqlite3_vtab_cursor base{};
    Feed* feed = nullptr;
    std::unique_ptr<Block> block;
    std::size_t row = 0;
    sqlite3_int64 rowid = 0;
};

} // namespace

// Outlives each Feed: the module holds this one address for as long as it is registered, and
// store() changes only the pointer inside.
struct RowFeeding::Shared {
    Feed* feed = nullptr; // of the store() under way
};

namespace {

// Columns are declared once for the connection, before any table is known, hence the fixed c0 to
// c127; a statement names just the first few it needs.
int connect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** made, char**) {
    std::string declared = "CREATE TABLE x(";
    for (std::size_t i = 0; i < MostColumns; ++i)
        declared += (i ? ", c" : "c") + std::to_string(i);
    declared += ")";
    if (const int rc = sqlite3_declare_vtab(db, declared.c_str()); rc != SQLITE_OK)
        return rc;
    auto* table = new FedTable;
    table->shared = static_cast<RowFeeding::Shared*>(aux);
    *made = &table->base;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab* table) {
    delete reinterpret_cast<FedTable*>(table);
    return SQLITE_OK;
}

// Accepts no constraint and promises no order, so SQLite always scans from the start and filter()
// can ignore its arguments. The high cost marks the scan as expensive.
int bestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
    info->estimatedCost = 1e9;
    return SQLITE_OK;
}

int openCursor(sqlite3_vtab*, sqlite3_vtab_cursor** made) {
    *made = &(new FedCursor)->base;
    return SQLITE_OK;
}

int closeCursor(sqlite3_vtab_cursor* cursor) {
    delete reinterpret_cast<FedCursor*>(cursor);
    return SQLITE_OK;
}

// Moves to the next row, taking the next block when one is done.
int advance(FedCursor& cursor) {
    // Rows inside a block are passed without locking; the queue's mutex is taken only when a block
    // is used up.
    if (cursor.block && ++cursor.row < cursor.block->rows)
        return SQLITE_OK;
    cursor.row = 0;
    cursor.block = cursor.feed->next(std::move(cursor.block));
    // A null block alone would look like the normal end, and the INSERT would succeed with only
    // part of the rows. The error makes the statement fail instead. SQLite owns the message, so it
    // must come from its own allocator and the previous one is freed first.
    if (!cursor.block && cursor.feed->failure()) {
        sqlite3_vtab* table = cursor.base.pVtab;
        sqlite3_free(table->zErrMsg);
        table->zErrMsg = sqlite3_mprintf("the reading of the rows failed");
        return SQLITE_ERROR;
    }
    ++cursor.rowid;
    return SQLITE_OK;
}

int filter(sqlite3_vtab_cursor* base, int, const char*, int, sqlite3_value**) {
    auto& cursor = *reinterpret_cast<FedCursor*>(base);
    cursor.feed = reinterpret_cast<FedTable*>(base->pVtab)->shared->feed;
    cursor.block.reset();
    cursor.rowid = 0;
    if (!cursor.feed)
        return SQLITE_OK; // read outside store(): no rows
    // SQLite expects the cursor on the first row after this call, so the first block is fetched
    // here, and that row gets rowid 1.
    return advance(cursor);
}

int nextRow(sqlite3_vtab_cursor* base) {
    auto& cursor = *reinterpret_cast<FedCursor*>(base);
    return advance(cursor);
}

int atEnd(sqlite3_vtab_cursor* base) {
    return reinterpret_cast<FedCursor*>(base)->block ? 0 : 1;
}

int column(sqlite3_vtab_cursor* base, sqlite3_context* context, int index) {
    const auto& cursor = *reinterpret_cast<FedCursor*>(base);
    const auto at = static_cast<std::size_t>(index);
    if (at >= cursor.feed->columns())
        return SQLITE_OK; // NULL
    const Block& block = *cursor.block;
    // Values lie row after row, so each pushed row must have exactly columns() cells. With 3
    // columns, row 2 and column 1 are at 2 * 3 + 1 = 7.
    const Value& value = block.values[cursor.row * cursor.feed->columns() + at];
    // The block outlives the statement's use of the value: no copy.
    switch (value.kind) {
    case Cell::Kind::Null:
        break;
    case Cell::Kind::Integer:
        sqlite3_result_int64(context, value.integer);
        break;
    case Cell::Kind::Real:
        sqlite3_result_double(context, value.real);
        break;
    case Cell::Kind::Text:
        if (value.blob)
            sqlite3_result_blob64(context, block.bytes.data() + value.at, value.size, SQLITE_STATIC);
        else
            sqlite3_result_text64(context, block.bytes.data() + value.at, value.size, SQLITE_STATIC,
                                  SQLITE_UTF8);
        break;
    }
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor* base, sqlite3_int64* id) {
    *id = reinterpret_cast<FedCursor*>(base)->rowid;
    return SQLITE_OK;
}

const sqlite3_module FedModule = [] {
    sqlite3_module module{};
    module.iVersion = 1;
    module.xCreate = nullptr; // eponymous only: read by its name, never created
    module.xConnect = connect;
    module.xBestIndex = bestIndex;
    module.xDisconnect = disconnect;
    module.xOpen = openCursor;
    module.xClose = closeCursor;
    module.xFilter = filter;
    module.xNext = nextRow;
    module.xEof = atEnd;
    module.xColumn = column;
    module.xRowid = rowid;
    return module;
}();

} // namespace

RowFeeding::RowFeeding(FileConnection& file) : file_(file), shared_(new Shared) {
    if (sqlite3_create_module_v2(file.handle(), FunctionName, &FedModule, shared_,
                                 [](void* shared) { delete static_cast<Shared*>(shared); }) != SQLITE_OK) {
        delete shared_;
        file.failStatement("存储行");
    }
}

RowFeeding::~RowFeeding() {
    // Dropped, `shared_` with it: nothing on the connection names it after this.
    sqlite3_create_module_v2(file_.handle(), FunctionName, nullptr, nullptr, nullptr);
}

// Runs `read` on a second thread while this one uses the connection. Returns the number of rows
// inserted, 0 when none came. Whichever side fails, its exception is rethrown here, on the calling
// thread.
std::int64_t RowFeeding::store(const std::string& table, const std::vector<std::string>& columns,
                               const RowReader& read, const std::string& operation) {
    if (columns.size() > MostColumns)
        throw DbError(operation, LibraryError::BadArgument, "表的列太多", table);
    // Pairs the columns by position: for two columns the statement selects c0, c1, so `read` must
    // give the cells in the order of `columns`.
    std::string names, values;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        names += (i ? ", " : "") + quoteIdentifier(columns[i]);
        values += (i ? ", c" : "c") + std::to_string(i);
    }
    Feed feed(columns.size());
    // An exception leaving a thread's function would end the process, so each one stops here:
    // Stopped is dropped, and others are kept in the feed for store() to rethrow.
    std::thread reader([&] {
        try {
            read([&](std::span<const Cell> row) { feed.push(row); });
            feed.close();
        } catch (const Stopped&) {
        } catch (...) {
            feed.fail(std::current_exception());
        }
    });
    std::int64_t stored = 0;
    std::exception_ptr storing;
    try {
        // A table without rows is left as it is (its identity's mark too).
        if (feed.awaitRows()) {
            const auto insert = file_.prepare("INSERT INTO " + quoteIdentifier(table) + " (" + names +
                                                  ") SELECT " + values + " FROM " + FunctionName,
                                              false, operation);
            shared_->feed = &feed;
            // One step runs the whole INSERT, pulling every block through the virtual table.
            const auto step = insert->step();
            shared_->feed = nullptr;
            if (step == Statement::Step::Failed)
                file_.failStatement(operation);
            stored = sqlite3_changes64(file_.handle());
        }
    } catch (...) {
        // `feed` is a local, so the pointer must not outlast this call, even on an exception.
        shared_->feed = nullptr;
        storing = std::current_exception();
    }
    // Stop comes before join: if the INSERT ended early, the reading thread may be waiting on a
    // full queue, and the join would never return. The join in turn must precede the end of
    // `feed`, which that thread uses.
    feed.stop();
    reader.join();
    // The reading's failure goes first, because it makes the INSERT fail too, and that second
    // error only says that the reading failed.
    if (const auto failure = feed.failure())
        std::rethrow_exception(failure);
    if (storing)
        std::rethrow_exception(storing);
    return stored;
}

} // namespace tavik::db
