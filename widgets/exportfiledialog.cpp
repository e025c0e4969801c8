#include "exportfiledialog.h"

#include <QFileDialog>

#include "ExportFileName.h"

namespace ExportFileDialog {

namespace {
Answer s_answer;
}

QString chooseSaveFile(QWidget *parent, const QString &stem)
{
    const QString defaultPath = ExportFileName::defaultPath(stem);
    const QString chosen = s_answer ? s_answer(defaultPath)
                                    : QFileDialog::getSaveFileName(parent, QObject::tr("Save File"), defaultPath,
                                                                   QObject::tr("xlsx files (*.xlsx)"));
    return ExportFileName::withXlsxSuffix(chosen);
}

void setAnswerForTests(const Answer &answer)
{
    s_answer = answer;
}

} // namespace ExportFileDialog
