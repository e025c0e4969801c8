#include "programstart.h"

#include <QCoreApplication>
#include <QDir>

#include "RecordDb.h"
#include "appstyle.h"
#include "configini.h"
#include "formmain.h"
#include "shelllog.h"

int runPanel(const std::function<void(FormMain &)> &shown)
{
    // The data core opens cfg/ and data/ relative to the working directory, the shell under the
    // program folder: make them the same folder.
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    applyAppStyle();
    initConfigIni();
    // The recorder and the state task write into it from the first connect on.
    if (!openRecordDb())
        qCCritical(lcShell) << "record database not open";

    int result = 0;
    {
        FormMain window;
        window.show();
        if (shown)
            shown(window);
        result = QCoreApplication::exec();
    }
    closeRecordDb();
    return result;
}
