#ifndef EXPORTFILEDIALOG_H
#define EXPORTFILEDIALOG_H

#include <QString>

#include <functional>

class QWidget;

// The file dialogs of the workbook exports and imports (filter "xlsx files (*.xlsx)").
namespace ExportFileDialog {

// "Save File" with the filter "xlsx files (*.xlsx)", opened on the default export name of stem;
// the chosen name with ".xlsx" added when it has no extension; empty when cancelled.
QString chooseSaveFile(QWidget *parent, const QString &stem);

// The open dialog of the workbook imports; empty when cancelled.
QString chooseOpenFile(QWidget *parent);

// Tests answer the dialogs in place of an operator: given the default path (empty for the open
// dialog), the answer.
using Answer = std::function<QString(const QString &defaultPath)>;
void setAnswerForTests(const Answer &answer);

} // namespace ExportFileDialog

#endif // EXPORTFILEDIALOG_H
