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
)
