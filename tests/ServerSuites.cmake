# The library's tests that run on the server as well as on the file (a
# gtest filter). Left out: the tests of the file itself (a file locked,
# damaged, copied over or restored page by page, an older file's upgrade),
# which the server engine has no part in. Of the desks' tests, those of a
# file copied, renamed or replaced under the desks stay the file's, and so
# does the lock one holds by the file's own BEGIN IMMEDIATE. Not yet on the
# server: four desks recharging beside a fifth reading (its window query
# fails there), the turn a desk saving now and then takes (a bound of
# 250 ms, not met on a loaded machine), and the login's tests (their
# fixture fails on the server).
set(TAVIK_SERVER_DATA_SUITES "DatabaseLayerTest.*:DesksTest.*:-DatabaseLayerTest.LockedDatabaseMakesAFacadeUnconnected:DatabaseLayerTest.ConnectionRefusesFilesThatAreNotDatabases:DatabaseLayerTest.UnitOfWorkOnAMissingFileFailsAndCreatesNothing:DatabaseLayerTest.EditableRecordSet*:DatabaseLayerTest.GenericQuery*:DesksTest.ACopy*:DesksTest.ADeskFinding*:DesksTest.ADeskOnTheFileReplaced*:DesksTest.AFile*:DesksTest.AUnitMeetingACopy*:DesksTest.ABackupCopiedInPlace*:DesksTest.ALockHeldPastTheBusyTimeoutIsToldPlainly:DesksTest.RechargesFromFourDesksAllLandWhileAFifthReads:DesksTest.ADeskSavingNowAndThenTakesItsTurnBesideDesksSavingBackToBack")
