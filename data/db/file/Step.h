#pragma once

// Every statement of the library steps here (Command::execute,
// RecordSet::moveNext).
//
// On x86 CPUs with AVX, code that uses 256-bit registers and returns
// without VZEROUPPER (Qt 6.4's string hash, which a QHash takes of every
// key, is such code) leaves the upper halves of the vector registers in
// use. A CPU that slows SSE code while they are (many of Intel's do) then
// runs the system's SQLite, built for SSE, up to twice as slow. So each
// step starts with them cleared: one VZEROUPPER, on CPUs with AVX only
// (checked once).

struct sqlite3_stmt;

namespace tavik::db {

// sqlite3_step, with the upper halves of the vector registers cleared first.
int step(sqlite3_stmt* statement);

// Clears the upper halves of the vector registers; nothing on a CPU without
// AVX or not of the x86 family.
void clearUpperVectorState();

// Whether this CPU has AVX (and the system keeps its registers), so that
// step() clears the upper halves.
bool clearsUpperVectorState();

} // namespace tavik::db
