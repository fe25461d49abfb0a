#pragma once

#include "core/Money.h"
#include "db/EditableRecordSet.h"
#include "db/Value.h"
#include "facade/ConnectDB.h"
#include "records/Records.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

namespace db {
class RecordSet;
}

// Argument and result types of the facade members.
using Text = const std::string&; // a text argument (names, numbers and dates as typed)
using Id = std::int64_t;         // a record ID
using Rows = std::int64_t;       // what a writer returns: how many rows it changed

// A row a payment settles (a charge line at checkout, a payable paid by a
// voucher), with the amount it records as paid.
struct PaidLine {
    Id id = 0;
    std::string paid;
};

// A product line a checkout in cash issues from the warehouse: the product's
// newest ledger row (its names, code, alert lines and sale price are copied)
// and the quantity, unit price and amount the ledger row carries, as given.
struct IssuedLine {
    DQKCRecord product;
    std::string quantity, unitPrice, amount;
};

// A stock document's line an audit books in a warehouse: the product by its
// four texts, and the quantity, unit price and amount its ledger row carries
// (the amount stored to the fen). The code, alert lines and selling price
// come from the product's newest row.
struct BookedLine {
    std::string type, name, brand, series, quantity, unitPrice, amount, warehouse;
};

// How a reader fills one property: from the result column of that name.
template <class R> struct Fill {
    std::string_view column;
    RecordText R::*property;
};

// A stored balance (a card's, a money account's) as the one rule of amounts
// reads it: the decimal its text spells, rounded once to the fen. One that is
// no amount (none, "12.3元") never has money moved over it: refused with
// DbError (BadArgument), "<what> <name> 的余额无法读取：…，<notDone>".
Money readBalance(std::string_view stored, std::string_view what, std::string_view name,
                  std::string_view notDone, std::string_view operation);

// The facade: every database operation of the system is one member of it.
// Create one per operation; it joins the unit of work open on this thread, or
// else takes the thread's connection (db::threadConnection), and lets go of it
// when destroyed. Its fixed statements are kept prepared on that connection.
// One kept longer (a window's) checks the file again before a statement as a
// new object would, once its last check is a moment old.
//
// Readers return no collection when the object is not connected, else one
// record per row. Writers return how many rows they changed (0 when not
// connected). A statement that fails throws db::DbError.
class eTavecDBCall {
public:
    eTavecDBCall();
    ~eTavecDBCall();
    eTavecDBCall(const eTavecDBCall&) = delete;
    eTavecDBCall& operator=(const eTavecDBCall&) = delete;

    // The record set of the last ExecuteSql (closed until then, or when it failed).
    db::EditableRecordSet& SqlResultRs() { return sqlResultRs_; }
    void SqlResultRs(db::EditableRecordSet recordSet) { sqlResultRs_ = std::move(recordSet); }

    // Opens SqlResultRs on one SELECT over the operators (table employee) with
    // `?` markers and their values; passwords read as NULL. Any failure is
    // swallowed and leaves SqlResultRs closed, as callers expect.
    void ExecuteSql(const std::string& SqlStr, const db::Params& params = {});

    bool isConnected() const { return connectOK_; }

    // The password an operator row without a stored password answers to (the
    // seeded administrator until it sets its own). The program passes its
    // setting; with none set, such rows cannot log in.
    static void SetInitialOperatorPassword(std::string password);

    // The business members, declared by area from their signature lists.
#define TAVIK_MEMBER(name, result, parameters) result name parameters;
#define TAVIK_EXTENSION(name, result, parameters) result name parameters;
#include "facade/AllFacadeMembers.inc"
#undef TAVIK_MEMBER
#undef TAVIK_EXTENSION

    // Batches, not part of the library interface: a unit of work writing
    // many rows of one kind (a settlement's lines, a voucher's payables, a
    // return's lines, a range of numbers) sends a statement per batch, not
    // per row.
    // The newest ledger row of each code (as ShowDQKCStatus1 reads it; an
    // empty record for a code the ledger does not know), in the order of
    // `codes`; none when the object is not connected.
    Records<DQKCRecord> ShowDQKCStatusOfCodes(const std::vector<std::string>& codes);
    // The ledger rows of product lines issued under one receipt number, each
    // as AddDQKC1 writes it.
    Rows AddDQKCOfCheckout(const std::vector<IssuedLine>& lines, Text sCK, Text sBJ);
    // Settles the lines under one receipt number as ShouK does, each line
    // recording its own paid amount: how many lines changed.
    Rows ShouKLines(const std::vector<PaidLine>& lines, Text sYSBH, Text sEmployee, Text sFKSJ, Text sZH,
                    Text sStatus, Text sDescri);
    // Pays the payables under one voucher number as FuK does, each recording
    // its own paid amount: how many payables changed.
    Rows FuKLines(const std::vector<PaidLine>& lines, Text sYFBH, Text sEmployee, Text sFKSJ, Text sZH,
                  Text sStatus, Text sDescri);
    // Marks retail order lines returned as LSTH does: how many were marked
    // (a line already returned, or named twice, is marked once at most).
    Rows LSTHLines(const std::vector<Id>& lines);
    // Adds a hand tag (sp) or locker (CW) for every number from first to
    // last, in that order, as AddSP and AddCW add one: how many were added.
    // A number already there is added again, as AddSP and AddCW do.
    Rows AddSPRange(std::int64_t first, std::int64_t last, Text sRshop, Text sStatus);
    Rows AddCWRange(std::int64_t first, std::int64_t last, Text sRshop, Text sStatus);

    // The stock documents' batch, not part of the library interface either:
    // an audit of many lines sends a statement per batch, not two per line.
    // The ledger rows of the lines in their order, under the mark `sDocument`
    // (none when null), each as AddDQKCOfDocument (AddDQKC) writes it given
    // the code, alert lines and selling price of the product's newest row:
    // for a product with no row yet (or an empty name), no code and 0.
    Rows AddDQKCOfLines(const std::vector<BookedLine>& lines, const std::string* sDocument);

    // Lists that may hold a million rows, read row by row. Not part of the
    // library interface: rather than one record per row, each row's texts
    // (as readers give them: trimmed, numbers plain, dates in display form)
    // go to `row` as the statement steps -- the record ID first, then the
    // columns in the order the list shows them -- valid during the call only.
    // False when the object is not connected.
    using RowTexts = std::span<const std::string_view>;
    using RowSink = std::function<void(RowTexts)>;

    // The main window's member list, by joining date as ShowCus: ID, card
    // number, category, name, joined, status, consultant, phone, address,
    // outlet.
    bool ShowCusRows(const RowSink& row);
    // One member's row of that list (after an enrolment or an edit), and how
    // many members the list shows after it; none when there is no such
    // member or the object is not connected.
    std::optional<std::int64_t> ShowCusRow(Id cusID, const RowSink& row);
    // Every member for the pickers, in ShowCustomersEnp's order (by card
    // number): ID, card number, name.
    bool ShowCustomersEnpRows(const RowSink& row);
    // The points list, as ShowJF1 orders it: ID, card number, category,
    // name, consumption, reward and used points, outlet.
    bool ShowJF1Rows(const RowSink& row);

    // Main-window lists read row by row: each reads the statement and the
    // order of its reader (named after the arrow) and hands the record's ID,
    // then the properties `shown`, each text exactly as the reader would put
    // it in the record.
    template <class R> using Shown = std::initializer_list<RecordText R::*>;
    bool CQSerachRows(Shown<CQRecord> shown, const RowSink& row);          // -> CQSerach
    bool ShowLSDRows(Shown<LSDDRecord> shown, const RowSink& row);         // -> ShowLSD
    bool ShowRKDRows(Shown<RKDRecord> shown, const RowSink& row);          // -> ShowRKD
    bool ShowCKDRows(Shown<CKDRecord> shown, const RowSink& row);          // -> ShowCKD
    bool ShowZKDRows(Shown<ZKDRecord> shown, const RowSink& row);          // -> ShowZKD
    bool ShowKCTZRows(Shown<KCTZRecord> shown, const RowSink& row);        // -> ShowKCTZ
    bool ShowHYHDRows(Shown<HYHDRecord> shown, const RowSink& row);        // -> ShowHYHD
    bool ShowCustomersByTSRows(Shown<TSRecord> shown, const RowSink& row); // -> ShowCustomersByTS
    bool ShowCGRows(Shown<CGDDRecord> shown, const RowSink& row);          // -> ShowCG
    bool ShowTH1Rows(Shown<CGTHRecord> shown, const RowSink& row);         // -> ShowTH1
    bool ShowLSTHDRows(Shown<LSTHDRecord> shown, const RowSink& row);      // -> ShowLSTHD
    // Windows' lists that grow with the club, read as the main window's are.
    bool ShowCWZYMXRows(Shown<CWGZYRecord> shown, const RowSink& row);         // -> ShowCWZYMX
    bool ShowCWZYTXRows(Id sTS, Shown<CWGZYRecord> shown, const RowSink& row); // -> ShowCWZYTX
    bool ShowDQRows(Id sTS, Shown<CusRecord> shown, const RowSink& row);       // -> ShowDQ
    bool ShowSRRows(Id sTS, Shown<CusRecord> shown, const RowSink& row);       // -> ShowSR
    bool ShowSKJLByAllRows(Shown<YSRecord> shown, const RowSink& row);         // -> ShowSKJLByAll
    // Main-window lists that select only the columns they show: the ID,
    // then the columns that fill `shown`, from the rows and in the order of
    // their reader (named after the arrow).
    bool ShowSPRows(Shown<SPRecord> shown, const RowSink& row);             // -> ShowSP
    bool ShowCWRows(Shown<CWRecord> shown, const RowSink& row);             // -> ShowCW
    bool ShowDealerRows(Shown<DealerRecord> shown, const RowSink& row);     // -> ShowDealer
    bool ShowFWRows(Shown<FWNRRecord> shown, const RowSink& row);           // -> ShowFW
    bool ShowEmployeeRows(Shown<EmployeeRecord> shown, const RowSink& row); // -> ShowEmployee
    bool ShowWXGRows(Shown<EmployeeRecord> shown, const RowSink& row);      // -> ShowWXG
    bool XLXMSerachRows(Shown<XLXMRecord> shown, const RowSink& row);       // -> XLXMSerach
    // Sums, read row by row as their readers read them: what is owed, by
    // card (ShowYS) or by counterparty (ShowYF): the card or party, the sum,
    // and how many lines the sum left out (lines whose amount cannot be read).
    bool ShowYSRows(const RowSink& row);
    bool ShowYFRows(const RowSink& row);
    // Every product's stock per warehouse as ShowDQKC: code, type, name,
    // brand, series, quantity, selling price, value, warehouse, low and high
    // alert lines, and how many ledger rows the value left out, their amount
    // no number (no ID: a group is no record).
    bool ShowDQKCRows(const RowSink& row);
    // The pick lists of a window's boxes, in their readers' order (the
    // reader after the arrow): ID, name.
    bool StaffNameRows(const RowSink& row);    // -> ShowEmployee
    bool OutletNameRows(const RowSink& row);   // -> RShopSearch
    bool SupplierNameRows(const RowSink& row); // -> ShowDealer
    // The member picker's lookups, as their readers find and order them: ID,
    // card number, name.
    bool ShowCustomersEnpByNumberRows(Text sCustomerNumber,
                                      const RowSink& row);                  // -> ShowCustomersEnpByNumber
    bool ShowCustomersEnpByKeyRows(Text sCustomerName, const RowSink& row); // -> ShowCustomersEnpByKey
    // The lists' searches (a window's statement and its values, run as the
    // reader after the arrow runs it) read row by row.
    bool CQSerachByWNRows(Text sStr, const db::Params& params, Shown<CQRecord> shown,
                          const RowSink& row); // -> CQSerachByWN
    bool ShowCGByWNRows(Text sStr, const db::Params& params, Shown<CGDDRecord> shown,
                        const RowSink& row); // -> ShowCGByWN
    bool ShowTHByWNRows(Text sStr, const db::Params& params, Shown<CGTHRecord> shown,
                        const RowSink& row); // -> ShowTHByWN
    bool ShowLSTHDByWNRows(Text sStr, const db::Params& params, Shown<LSTHDRecord> shown,
                           const RowSink& row); // -> ShowLSTHDByWN
    bool ShowRKDByWNRows(Text sStr, const db::Params& params, Shown<RKDRecord> shown,
                         const RowSink& row); // -> ShowRKDByWN
    bool ShowCKDByWNRows(Text sStr, const db::Params& params, Shown<CKDRecord> shown,
                         const RowSink& row); // -> ShowCKDByWN
    bool ShowKCTZByWNRows(Text sStr, const db::Params& params, Shown<KCTZRecord> shown,
                          const RowSink& row); // -> ShowKCTZByWN
    bool ShowJFByWNRows(Text sStr, const db::Params& params, Shown<CusRecord> shown,
                        const RowSink& row); // -> ShowJFByWN
    // A stock group has no record ID: its first text is empty.
    bool ShowDQKCByWNRows(Text sStr, const db::Params& params, Shown<DQKCRecord> shown,
                          const RowSink& row); // -> ShowDQKCByWN
    // The statistics windows' queries read row by row, under the rules of
    // their readers (the tables, the caller's-query limits).
    bool ShowSRWNRows(Text sStr, const db::Params& params, Shown<YSRecord> shown,
                      const RowSink& row); // -> ShowSRWN
    bool ShowZCWNRows(Text sStr, const db::Params& params, Shown<YFRecord> shown,
                      const RowSink& row); // -> ShowZCWN

    // Logs that grow by the day (rota, leave, training, recharges), in the
    // order of their record readers (by ID), read row by row for their
    // windows' lists.
    // The rota as PBSerach: ID, number, outlet, date, shift, employee.
    bool PBRows(const RowSink& row);
    // Leave and swaps as QJTBZSerach: ID, number, outlet, date, shift,
    // former employee, new employee, type, remark.
    bool QJTBZRows(const RowSink& row);
    // Training purchases as ShowSJGM (or ShowSJGMByBH, for one card): ID,
    // number, date, card, name, coach, price, hours, amount, handler, remark.
    bool ShowSJGMRows(const RowSink& row);
    bool ShowSJGMByBHRows(Text sKH, const RowSink& row);
    // Training consumptions as ShowSJXF (ShowSJXFByBH): ID, number, date,
    // card, name, coach, hours, handler, remark.
    bool ShowSJXFRows(const RowSink& row);
    bool ShowSJXFByBHRows(Text sKH, const RowSink& row);
    // Recharges as ShowCZJL (ShowCZJLBH: every card number containing the
    // text): ID, card number, name, amount, date, handler, remark.
    bool ShowCZJLRows(const RowSink& row);
    bool ShowCZJLBHRows(Text sCusBH, const RowSink& row);

private:
    // The frame every member follows; defined in facade/FacadeFrame.h, which
    // only the members' own source files include.
    template <class R>
    Records<R> select(std::string_view sql, const db::Params& params, std::initializer_list<Fill<R>> fills,
                      std::string_view operation = "查询");
    // A whole SELECT built by a window (with `?` markers; dates marked with
    // db::date()): runs under the rules of db::CallerQuery, reading no table
    // outside `tables`.
    template <class R>
    Records<R> selectQuery(const std::string& sql, const db::Params& params,
                           std::initializer_list<std::string_view> tables,
                           std::initializer_list<Fill<R>> fills, std::string_view operation = "查询");
    // selectQuery read row by row, as selectRows reads a fixed statement.
    template <class R>
    bool selectQueryRows(const std::string& sql, const db::Params& params,
                         std::initializer_list<std::string_view> tables, std::initializer_list<Fill<R>> fills,
                         Shown<R> shown, const RowSink& row, std::string_view operation = "查询");
    // A reader's statement read row by row: for each row, the record's ID
    // and the properties `shown` as readRecords would fill them from `fills`
    // (the last column of a property holding a value wins).
    template <class R>
    bool selectRows(std::string_view sql, const db::Params& params, std::initializer_list<Fill<R>> fills,
                    Shown<R> shown, const RowSink& row, std::string_view operation = "查询");
    // A reader's rows read row by row, selecting only the columns that fill
    // the record's ID and the properties `shown` (Fill::column, so each a
    // column of the table), in that order; a property no fill names reads
    // as empty. `rest` is the statement after its SELECT list
    // ("FROM fwnr ORDER BY FWNRID").
    template <class R>
    bool selectShown(std::string_view rest, const db::Params& params, std::initializer_list<Fill<R>> fills,
                     Shown<R> shown, const RowSink& row, std::string_view operation = "查询");
    // Runs a fixed SELECT (its text parameters trimmed) and hands its open
    // record set to `read`; false when the object is not connected.
    bool readStatement(std::string_view sql, const db::Params& params, std::string_view operation,
                       const std::function<void(db::RecordSet&)>& read);
    // A fixed SELECT read row by row (see RowSink).
    bool eachRow(std::string_view sql, const db::Params& params, const RowSink& row,
                 std::string_view operation = "查询");
    // One INSERT, UPDATE or DELETE. Writers and fixed readers bind text
    // trimmed of leading and trailing blanks (frame::trimmedText).
    Rows write(std::string_view sql, const db::Params& params, std::string_view operation = "保存");
    // One INSERT of `rows` rows of values whose answer nothing reads (a log
    // line, the stock rows of a checkout): inside a unit on a server it goes
    // with the unit's next statement, ahead of it in one round trip, and its
    // failure fails that one and so the unit (db::Command::executeUnread);
    // `rows`.
    Rows writeRows(std::string_view sql, const db::Params& params, Rows rows, std::string_view operation);
    // A stored balance moved by an amount, by the one rule of amounts (the
    // balances of card accounts and money accounts): in one UPDATE, each row
    // of `table` that `where` picks (with `values`) has its `column` read as
    // the decimal it spells, rounded once to the fen, `fen` added, and the
    // new figure stored (balance_moved), with `alsoSet` (its `alsoValues`)
    // set beside it. A balance that is no amount (none, "12.3元") never has
    // money moved over it: refused with DbError (BadArgument), "<what> <name>
    // 的余额无法读取：…，<notDone>", and no row is written. Returns the rows
    // moved. Defined with the money members.
    struct Balance {
        std::string_view table, column, name; // name: the column that names the row
        std::string_view key;                 // the table's ID, read with it (as a server reads a kept value)
        std::string_view where;
        db::Params values;
        std::string_view what;    // "会员卡", "帐户"
        std::string_view notDone; // "没有充值"
    };
    Rows moveBalance(const Balance& balance, std::int64_t fen, std::string_view operation,
                     std::string_view alsoSet = {}, const db::Params& alsoValues = {});
    // The balance of a card's account, for moveBalance.
    static Balance cardBalance(Text card, std::string_view notDone);
    // A write of a document header whose number must be its own: a number
    // that another header holds (the table's unique index) is refused with
    // DbError (BadArgument) naming `number`. Defined with the goods members.
    Rows writeOwnNumber(std::string_view sql, const db::Params& params, std::string_view operation,
                        std::string_view number);
    // The connection for the next statement: checked again when the object
    // has been kept a while (ConnectDBObject::current).
    const db::Connection& connection() {
        return *connectDB_.current();
    }

    ConnectDB connectDB_;
    bool connectOK_ = false;
    db::EditableRecordSet sqlResultRs_;
};

} // namespace tavik
