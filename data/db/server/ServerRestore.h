#pragma once

#include <string>
#include <string_view>

namespace tavik::db {
class ServerConnection;
}

namespace tavik::db::server {

// A club put in place of the one on the server as one step, inside one
// transaction of a session of its own: its rows loaded into tables beside
// the club's while the desks work, then swapped in under the club's lock,
// which is all the desks wait for. A failure anywhere rolls the whole
// transaction back: the live tables stay as they were and nothing of the
// load is left.

// Makes, in the session's open transaction, a schema of its own beside the
// club's (restore_<the transaction's number>) holding the club's tables,
// indexes and triggers, empty, and puts it first on the session's search
// path for the rest of the transaction, so that the club's tables named
// plainly are the new ones until swapped in. The triggers call the club's
// own functions, which look their tables up by name and so serve the
// tables in place, whichever they are. Every table but file_identity: the
// server's identity stays its own, as each file keeps its own. Returns the
// schema's name. Throws DbError.
std::string openRestoreSchema(ServerConnection& server, std::string_view fileSchemaSql,
                              const std::string& operation);

// The loaded tables analysed (the planner's statistics) while desks work;
// then, under the club's lock (waiting for a unit under way as a unit does), the
// club's tables are moved into a schema kept as what was replaced
// (replaced_<yyyymmdd_hhmmss>, then with "_2", "_3" ...) and the loaded
// ones from `loaded` into the club's schema, whose name they keep: desks'
// statements, prepared on the server by name, read the restored tables at
// their next run. Each identity is set past the replaced table's mark and
// highest ID and its own (the file's mark and highest ID, set by the load),
// so no ID either handed out is handed out again. The loaded schema, left
// empty, is dropped. Returns the replaced schema's name; the transaction
// is the caller's to commit. Throws DbError.
std::string swapRestored(ServerConnection& server, const std::string& loaded, std::string_view fileSchemaSql,
                         const std::string& operation);

} // namespace tavik::db::server
