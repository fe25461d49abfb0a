# Cases that do not yet pass on the server, by what they need.
set(TAVIK_SERVER_NOT_YET
    # Text in an amount column ('12.3元', ''), as older files hold: the
    # server's amount columns hold numbers only (tavik-copydb refuses such
    # a file, naming the rows).
    CheckoutTest.ABalanceMovesByTheOneRuleOfAmounts
    StoredValuesTest.NumbersBeyondWhatAClubCanMeanAreRefusedAndAbsurdStoredOnesReadAsDefinedText
    TotalsTest.GroupedStatisticsAddEachGroupExactly
    TotalsTest.PayablesAddEachPartysAmountsLessWhatWasPaidExactly
    TotalsTest.ReceivablesAddEachCardsLinesExactly
    WindowSupportTest.CreditMovesOneAccountRelativelyAndRefusesNonNumbers
    # A window query the server refuses by its own check where the file's
    # engine refused it while preparing: another error number (BadQuery).
    CardAccountsTest.PointsSearchRunsTheWindowsSelectWithValues
    StatisticsTest.AnythingButOneSelectOfItsOwnTablesIsRefused
    # A file that is not a database: the file's own.
    OrganisationTest.AFileThatIsNotADatabaseIsTreatedAsUnavailable
    # The test's own SQL is the file's (another desk's BEGIN IMMEDIATE, a
    # PRAGMA, a file that cannot be written): not yet written for both.
    PasswordHashTest.NoPasswordIsHashedWhileTheReadOfItsHashIsOpen
    LoginTest.AFileThatCannotBeWrittenLetsItsOperatorsInUncountedWhateverLaterTableItLacks
    LoginTest.ATryThatCannotBeCountedIsRefusedUncheckedSayingWhy)

# Window tests that do not yet pass on the server, by what they need.
set(TAVIK_SERVER_APP_NOT_YET
    # Text in an amount column ('12.3元', 'x', ''), bytes or a NUL in a
    # stored value, as older files hold them: the server's columns hold
    # numbers only, and text of UTF-8 without NUL.
    PurchaseOrderTest.TheTotalKeepsEveryFenAndSaysAnAmountThatIsNoNumber
    PurchaseOrderTest.TheTotalAddsEveryLineExactly
    RechargeTest.ABalanceIsRechargedByTheOneRuleOrNotAtAll
    RechargeTest.RecordsTotalAddsEveryRecharge
    EnrolmentTest.TheChargeTabsTotalsAddEveryLine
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
    StaffTrainingTest.EveryRecordsTotalAddsEveryPurchase
    StockPostingTest.AFailedPostingLeavesNothingAndCanBeRunAgain
    StoredTextExportTest.ATextHoldingANulOrAnEscapeExportsWhole
    PaymentTest.APayableItCannotReadIsNeverPaid
    TotalsWindowsTest.AGroupHoldingLinesItCannotReadAddsTheRestAndCountsThoseLines
    CurrentStockWindowsTest.AValueAddsItsRowsByTheOneRuleAndSaysThoseItCannotRead
    # (its fixture writes each column's name into every column, amounts too)
    ListFillTest.*
    # The test's own SQL is the file's (a trigger writing a row, another
    # desk's BEGIN IMMEDIATE, a damaged page), or it counts on the IDs the
    # file hands out after rows it removed.
    EnrolmentFunctionTest.AUniqueIndexRefusingTheNumberIsATakenCard
    LoginTest.ATryThatCannotBeCountedSaysWhyInsteadOfAWrongPassword
    StaffSequencesTest.AHandoverWritesBothRowsOrNeither)
