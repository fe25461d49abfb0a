# Cases that do not yet pass on the server, by what they need.
set(TAVIK_SERVER_NOT_YET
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
