# Cases of the library's tests that do not yet pass on the server (none now).
set(TAVIK_SERVER_NOT_YET)

# Window tests that do not yet pass on the server (none now).
set(TAVIK_SERVER_APP_NOT_YET)
