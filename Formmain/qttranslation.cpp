/*
 * Keeps a single translator for Qt's own texts and swaps its catalogue on a language change.
 * m_installed records whether the application is using it, so a repeated apply() removes it only
 * when it was really installed.
 */
#include "qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "shelllog.h"

QtTranslation::QtTranslation(QObject *parent)
    : QObject(parent)
    , m_translator(new QTranslator(this))
{
}

QString QtTranslation::catalogue(int languageId)
{
    switch (languageId) {
    case 0: return QStringLiteral("qt_zh_CN");
    case 2: return QStringLiteral("qt_ru");
    default: return QString();
    }
}

bool QtTranslation::apply(int languageId)
{
    if (m_installed) {
        QCoreApplication::removeTranslator(m_translator);
        m_installed = false;
    }
    const QString name = catalogue(languageId);
    // No catalogue is needed here, for example for number 1: success, with no translator left
    // installed.
    if (name.isEmpty())
        return true;
    // "qt_<lang>" names the catalogues of the Qt modules (qtbase_<lang>, ...), which load with it.
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    if (!m_translator->load(name, folder)) {
        qCWarning(lcShell) << "Qt's own words stay English: no" << name << "in" << folder;
        return false;
    }
    m_installed = QCoreApplication::installTranslator(m_translator);
    return m_installed;
}
