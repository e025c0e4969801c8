#ifndef CONFIGINI_H
#define CONFIGINI_H

#include <QString>

// The panel's settings: "qt_config.ini" in the program folder (created with defaults at start,
// holds the language) and the device settings copy in the customer folder (holds the model).

void initConfigIni();
// Posts the language event to every widget when id is a new choice (0 to 2); saves it when the
// program-folder file exists, which is what the result says.
bool setLanguageId(int id);
// Records the language chosen at start, so the first choice of another posts its event; posts
// nothing and saves nothing itself.
void initLanguageId(int id);
// The language last recorded by initLanguageId or setLanguageId.
int currentLanguageId();
bool setSysType(int proto);
bool setHomeModel(int proto);
int getLanguageId();
unsigned int getSysType();
int getHomeModel();
QString getLanguageName(int id);
QString getLanguageIcon(int id);

QString programConfigPath();
QString deviceConfigPath();

#endif // CONFIGINI_H
