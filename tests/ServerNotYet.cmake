# Cases of the library's tests that do not yet pass on the server (none now).
set(TAVIK_SERVER_NOT_YET)

# Window tests that do not yet pass on the server, by what they need.
set(TAVIK_SERVER_APP_NOT_YET
    # Text in an amount column ('12.3元', 'x', ''), bytes or a NUL in a
    # stored value, as older files hold them: their fixtures write such
    # values with test SQL, which the server's columns refuse; on the server
    # they come in as a club's would, through a copy
    # (TestDatabase::storeAsAnOlderFile), which these fixtures do not use yet.
    PurchaseOrderTest.TheTotalKeepsEveryFenAndSaysAnAmountThatIsNoNumber
    PurchaseOrderTest.TheTotalAddsEveryLineExactly
    EnrolmentTest.TheChargeTabsTotalsAddEveryLine
    StaffTrainingTest.EveryRecordsTotalAddsEveryPurchase
    StockPostingTest.AFailedPostingLeavesNothingAndCanBeRunAgain
    StoredTextExportTest.ATextHoldingANulOrAnEscapeExportsWhole
    CurrentStockWindowsTest.AValueAddsItsRowsByTheOneRuleAndSaysThoseItCannotRead
    # (its fixture writes each column's name into every column, amounts too)
    ListFillTest.*
    # The test's own SQL is the file's (a trigger writing a row, another
    # desk's BEGIN IMMEDIATE, a damaged page), or it counts on the IDs the
    # file hands out after rows it removed.
    EnrolmentFunctionTest.AUniqueIndexRefusingTheNumberIsATakenCard
    LoginTest.ATryThatCannotBeCountedSaysWhyInsteadOfAWrongPassword
    StaffSequencesTest.AHandoverWritesBothRowsOrNeither)
