# The library's tests that run on the server as well as on the file (a
# gtest filter). Left out: the tests of the file itself (a file locked,
# damaged, copied over or restored page by page, an older file's upgrade),
# which the server engine has no part in.
set(TAVIK_SERVER_DATA_SUITES "DatabaseLayerTest.*:-DatabaseLayerTest.LockedDatabaseMakesAFacadeUnconnected:DatabaseLayerTest.ConnectionRefusesFilesThatAreNotDatabases:DatabaseLayerTest.UnitOfWorkOnAMissingFileFailsAndCreatesNothing:DatabaseLayerTest.EditableRecordSet*:DatabaseLayerTest.GenericQuery*")
