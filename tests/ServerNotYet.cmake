# Cases of the library's tests that do not yet pass on the server (none now).
set(TAVIK_SERVER_NOT_YET)

# Window tests that do not yet pass on the server, by what they need.
set(TAVIK_SERVER_APP_NOT_YET
    # Text in an amount column ('12.3元', 'x', ''), bytes or a NUL in a
    # stored value, as older files hold them: their fixtures write such
    # values with test SQL, which the server's columns refuse; on the server
    # they come in as a club's would, through a copy
    # (TestDatabase::storeAsAnOlderFile), which these fixtures do not use yet.
    RechargeTest.ABalanceIsRechargedByTheOneRuleOrNotAtAll
    RechargeTest.RecordsTotalAddsEveryRecharge
    CheckoutWindowTest.BalancesAreMovedByTheOneRule
    CheckoutWindowTest.FiguresItCannotWorkOutAreCleared
    CheckoutWindowTest.CardSettlementChecksThePasswordAndTheStoredBalance
    PaymentTest.TheAccountIsDebitedByTheOneRule
    PaymentTest.TheVoucherPaysTheFigureItShows
    TotalsWindowsTest.IncomeExpenseDayMonthAndProfitAddEveryRowExactly
    TotalsWindowsTest.GroupedViewsAddEveryGroupAndSayTheOneTheyCannotRead
    TotalsWindowsTest.VoucherAndCheckoutAddEveryRowTheyList
    TotalsWindowsTest.ReceivableAndPayableListsCountEveryRow
    TotalsWindowsTest.GroupsAreListedByTheFiguresTheyShowAndExportedAsShown
    TotalsWindowsTest.AnAmountStoredAsBytesReadsAsItsTextEverywhere
    PaymentTest.APayableItCannotReadIsNeverPaid
    TotalsWindowsTest.AGroupHoldingLinesItCannotReadAddsTheRestAndCountsThoseLines)
