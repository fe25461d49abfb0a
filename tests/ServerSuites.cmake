# The library's tests that run on the server as well as on the file (a
# gtest filter). Left out: the tests of the file itself (a file locked,
# damaged, copied over or restored page by page, an older file's upgrade),
# which the server engine has no part in; and the limit of a value's length
# inside a caller's query (CallerQueryTest.AQueryMakingAHugeValue…), which is
# SQLite's own: the server has none but its 1 GB, and the time limit stops
# such a query there.
set(TAVIK_SERVER_DATA_SUITES "DatabaseLayerTest.*:CallerQueryTest.*:-DatabaseLayerTest.LockedDatabaseMakesAFacadeUnconnected:DatabaseLayerTest.ConnectionRefusesFilesThatAreNotDatabases:DatabaseLayerTest.UnitOfWorkOnAMissingFileFailsAndCreatesNothing:CallerQueryTest.AQueryMakingAHugeValueStopsAtOnceAndTheLimitIsOnlyTheCallers")
