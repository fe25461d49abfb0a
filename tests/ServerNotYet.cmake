# Cases that do not yet pass on the server, by what they need (none now).
set(TAVIK_SERVER_NOT_YET)
