# Tests bound by real time (a desk's patience, a stillness, the login's
# waits): under the load of every other test at once their bounds are not
# what they measure, so each runs alone. Read by CTest after the tests are
# found.
set_tests_properties(
    DesksTest.ADeskSavingNowAndThenTakesItsTurnBesideDesksSavingBackToBack
    server.DesksTest.ADeskSavingNowAndThenTakesItsTurnBesideDesksSavingBackToBack
    DesksTest.AFileThatNeverStandsStillIsRefusedOnceThePatienceIsOver
    DesksTest.ACopyThatStopsPartWayIsBeingCopiedThenSaidOnceAsWhatItIs
    CopyTest.ADeskIdleWhileACopyLandedServesItWithoutTheWholeWait
    StructureFaultTest.AFaultOutlastingThePatienceIsRefusedNamingThePagesFound
    LoginTest.DesksWhoseClocksDisagreeEraseNoCountAndWaitNoLonger
    server.LoginTest.DesksWhoseClocksDisagreeEraseNoCountAndWaitNoLonger
    server.LoginTest.AfterFiveWrongPasswordsANameWaitsLongerEachTimeOnEveryDeskUntilTheRightOne
    PROPERTIES RUN_SERIAL TRUE)
