#ifndef DATAFOLDERS_H
#define DATAFOLDERS_H

#include <QString>

// Where the panel keeps its files. The data files are named relative to the program folder:
// the device data core opens them relative to the working directory, which is the program
// folder; the shell and the plug-ins resolve them with inProgramDir().
namespace DataFolders {

// $UPS_CUSTOMER_DIR, default "/customer/opt"; created when missing (a failure is logged).
QString customerDir();

// The program folder: executable, plug-ins, cfg/ and data/.
QString programDir();

// relative resolved in the program folder.
QString inProgramDir(const QString &relative);

QString protoDb();       // "cfg/proto.db"
QString languageFile();  // "cfg/language.json"
QString logoFile();      // "cfg/logo.png"
QString devCfgDb();      // "data/devCfg.db"
QString devProFile();    // "data/devPro"
QString recordDb();      // "data/record.db"
QString hisLogDb();      // "data/hislog.db"
QString tmpHisLogDb();   // "data/tmphislog.db"

// The accounts: the user file under the customer folder and the defaults it is written from.
QString userFile();
QString userDefaultsFile();

// The panel's own settings (screen saver) under the customer folder.
QString panelSettingsFile();
// Where the SD card is mounted: $UPS_SDCARD_DIR, default "/run/media/mmcblk0p1".
QString sdCardDir();

} // namespace DataFolders

#endif // DATAFOLDERS_H
