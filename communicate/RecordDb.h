#ifndef RECORDDB_H
#define RECORDDB_H

class MySqlite;

// The shared record database (DataFolders::recordDb()) with the alarm-change table "hislog" and the
// recorded-value table "devData". Unlike every other database it stays open for the run:
// open it in the GUI thread once the application object exists and before the device side
// starts, close it after the device side stopped and before main returns. Only the GUI thread
// uses it; writers check recordDb().isOpen() and write nothing while it is closed.
MySqlite &recordDb();
// Opens the file read-write (again a no-op when already open) and creates both tables when
// they are missing; true when the database is open with both tables.
bool openRecordDb();
void closeRecordDb();

#endif // RECORDDB_H
