/*
 * Asks for the workbook path to write or read, through Qt's file dialog or through a replacement
 * callback when one is set.
 */
#include "exportfiledialog.h"

#include <QFileDialog>

#include "ExportFileName.h"

namespace ExportFileDialog {

namespace {

Answer s_answer;

// A function, not a constant, so the text is translated at the time of the call.
QString filter()
{
    return QObject::tr("xlsx files (*.xlsx)");
}

} // namespace

QString chooseSaveFile(QWidget *parent, const QString &stem)
{
    const QString defaultPath = ExportFileName::defaultPath(stem);
    // An empty std::function tests as false, so without a callback the real dialog opens.
    const QString chosen = s_answer ? s_answer(defaultPath)
                                    : QFileDialog::getSaveFileName(parent, QObject::tr("Save File"), defaultPath,
                                                                   filter());
    return ExportFileName::withXlsxSuffix(chosen);
}

QString chooseOpenFile(QWidget *parent)
{
    return s_answer ? s_answer(QString())
                    : QFileDialog::getOpenFileName(parent, QStringLiteral("file"), QString(), filter());
}

void setAnswerForTests(const Answer &answer)
{
    s_answer = answer;
}

} // namespace ExportFileDialog
