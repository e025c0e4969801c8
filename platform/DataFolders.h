#ifndef DATAFOLDERS_H
#define DATAFOLDERS_H

#include <QString>

// Where the panel keeps files outside its program folder.
namespace DataFolders {

// $UPS_CUSTOMER_DIR, default "/customer/opt"; created when missing (a failure is logged).
QString customerDir();

// The program folder: executable, plug-ins, cfg/ and data/.
QString programDir();

} // namespace DataFolders

#endif // DATAFOLDERS_H
