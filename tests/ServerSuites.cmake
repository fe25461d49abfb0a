# The library's tests that run on the server as well as on the file (a
# gtest filter): every suite but those of the file itself, less the cases
# listed below.
set(TAVIK_SERVER_FILE_SUITES
    # The file itself: its copy guard, its pages and locks, its backup and
    # restore page by page, an older file's upgrade, its first making.
    CopyTest ThreadConnectionTest RestoreTest LastingIdsTest FileFailuresTest StructureFaultTest
    FirstStartTest ShippedSchemaTest ServerDialectTest RegistryTest)
set(TAVIK_SERVER_LEFT_OUT
    # A file locked, not a database, missing.
    DatabaseLayerTest.LockedDatabaseMakesAFacadeUnconnected
    DatabaseLayerTest.ConnectionRefusesFilesThatAreNotDatabases
    DatabaseLayerTest.UnitOfWorkOnAMissingFileFailsAndCreatesNothing
    # SQLite's own limit of a value's length inside a caller's query: the
    # server has none but its 1 GB, and the time limit stops such a query.
    CallerQueryTest.AQueryMakingAHugeValueStopsAtOnceAndTheLimitIsOnlyTheCallers
    # Desks meeting a file copied, renamed or replaced under them, and the
    # file's own BEGIN IMMEDIATE.
    DesksTest.ACopy* DesksTest.ADeskFinding* DesksTest.ADeskOnTheFileReplaced* DesksTest.AFile*
    DesksTest.AUnitMeetingACopy* DesksTest.ABackupCopiedInPlace* DesksTest.ALockHeldPastTheBusyTimeoutIsToldPlainly
    # A damaged page, SQLite's query plans and planner statistics, SQLite's
    # generated columns: the file's own.
    MembersTest.PickListsSurviveAnUnreadableTableOtherReadersReportIt
    StockPlansTest.* RemindersTest.OpenChargesReadOnlyTheOpenLinesOfANewOrRestoredFile
    DocumentNumbersTest.EveryLookUpSeeksAnIndex
    ListColumnsTest.LargeListsReadNoColumnTheyDoNotShow
    # A file that cannot be written lets its operators in uncounted, and an
    # older file lacks a later table: a server that may not be written is
    # refused at login (ServerDesksTest), a role that may not write has its
    # tries refused (LoginTest.ATryThatCannotBeCounted…), and a server's club
    # has every table of its version from its making.
    LoginTest.AFileThatCannotBeWrittenLetsItsOperatorsInUncountedWhateverLaterTableItLacks
)
include(${CMAKE_CURRENT_LIST_DIR}/ServerNotYet.cmake)
list(TRANSFORM TAVIK_SERVER_FILE_SUITES APPEND ".*")
list(APPEND TAVIK_SERVER_LEFT_OUT ${TAVIK_SERVER_FILE_SUITES} ${TAVIK_SERVER_NOT_YET})
list(JOIN TAVIK_SERVER_LEFT_OUT ":" TAVIK_SERVER_LEFT_OUT_TEXT)
set(TAVIK_SERVER_DATA_SUITES "*:-${TAVIK_SERVER_LEFT_OUT_TEXT}")

# The window tests that run on the server as well as on the file (a gtest
# filter for tests/app): every suite but those of the file itself, less the
# cases listed below and in ServerNotYet.cmake.
set(TAVIK_SERVER_APP_FILE_SUITES
    # A step of SQLite's own statement (its registers, a function of the
    # file's engine registered into it).
    StatementStepTest)
set(TAVIK_SERVER_APP_LEFT_OUT
    # The file copied in place, damaged, read-only, empty or not a database
    # under the desk: the file's own guard and failures.
    OperatorsEditorTest.AddsIntoTheFileAsItIsAfterACopyInPlaceWhileItWasOpen
    RechargeTest.ARefusalForACopyUnderWayIsDetailedInChinese
    LoginTest.AFileThatIsNoClubDatabaseIsNamedInOneBoxAtStartAndKeepsTheLoginClosed
    LoginTest.AReadOnlyFileLogsInWhateverItLacksAndAFolderThatTakesNoJournalSaysSo
    LoginTest.AnOperatorGetsTheStoredPermissionsAndAFailureShowsPlainly
    EnrolmentTest.ACategoryFeeThatCannotBeReadIsSaidInABox
    EnrolmentTest.AFailureMidwayLeavesNothingWritten
    # Backup files refused for what the file's engine finds in them (another
    # schema, a damaged page): the server's restore checks a file by the same
    # verifyBackup (tests/server/ServerRestoreTest.cpp).
    BackupTest.RefusesAFileThatIsNoBackupOfThisSchemaAndReportsAnUnwritableFolder
    # The statements a window runs, counted by SQLite's trace, and the file's
    # unique index read from its catalogue.
    StatisticsWindowsTest.OpeningTheReceiptTimeViewRunsItsStatementOnce
    EnrolmentFunctionTest.TheCardCheckRunsInsideTheUnitOfWork)
list(TRANSFORM TAVIK_SERVER_APP_FILE_SUITES APPEND ".*")
list(APPEND TAVIK_SERVER_APP_LEFT_OUT ${TAVIK_SERVER_APP_FILE_SUITES} ${TAVIK_SERVER_APP_NOT_YET})
list(JOIN TAVIK_SERVER_APP_LEFT_OUT ":" TAVIK_SERVER_APP_LEFT_OUT_TEXT)
set(TAVIK_SERVER_APP_SUITES "*:-${TAVIK_SERVER_APP_LEFT_OUT_TEXT}")
