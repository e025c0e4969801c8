/*
 * Lets a test reach the connection bar of the running main form and the JSON device file beside
 * the program. Controls are found by object name on each call, so no pointer is kept between
 * calls.
 */
#ifndef BARFIXTURE_H
#define BARFIXTURE_H

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

#include "formmain.h"
#include "wgtserialport.h"

// The connection bar's controls and its device file, as a test drives and reads them.
namespace BarFixture {

inline wgtSerialPort *bar()
{
    return FormMain::instance()->m_serialPort;
}

// Gives null when no child has both this name and type T, so renaming a control in the form breaks
// the tests only at run time.
template<typename T>
T *control(const char *name)
{
    return bar()->findChild<T *>(QString::fromLatin1(name));
}

inline QLineEdit *address() { return control<QLineEdit>("lineEditModBusAddr"); }
inline QComboBox *ports() { return control<QComboBox>("comboxSerialPortNum"); }
inline QComboBox *bauds() { return control<QComboBox>("comboxBaud"); }
inline QComboBox *modes() { return control<QComboBox>("comboxModbusType"); }
inline QComboBox *models() { return control<QComboBox>("comboxDevType"); }
inline QPushButton *button() { return control<QPushButton>("btnSumit"); }

inline QList<QWidget *> inputs()
{
    return {control<QComboBox>("comboxSerialPortType"), ports(), address(), bauds(), modes(), models()};
}

inline QString devProPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/devPro");
}

inline QByteArray readDevPro()
{
    QFile file(devProPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder is made first, since opening a file does not create its parents.
inline void writeDevPro(const QByteArray &text)
{
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/data"));
    QFile file(devProPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}

// A missing file, invalid JSON or an empty array ends in an empty object, not a crash.
inline QJsonObject firstDevice()
{
    return QJsonDocument::fromJson(readDevPro()).array().at(0).toObject();
}

// Hides and shows the bar, which reads the device file back into its controls.
inline void reshow()
{
    bar()->hide();
    bar()->show();
}

} // namespace BarFixture

#endif // BARFIXTURE_H
