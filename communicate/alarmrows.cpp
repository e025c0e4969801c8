/*
 * Builds the display rows of an alarm table from reply rows of named texts. parseSocketData walks
 * the list backwards, reads the fields of each row it keeps, turns the time into local text and
 * joins the name from the id and the language plug-in's word. The row's colour follows from its
 * alarm level alone.
 */
#include "alarmrows.h"

#include "LanguageInterface.h"
#include "corelanguage.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcAlarmRows, "main.alarmRows", QtWarningMsg)

int intOf(const QMap<QString, QString> &row, const char *key)
{
    // A missing key or a text that is not an integer gives 0.
    return row.value(QLatin1String(key)).toInt();
}

// Seconds since 1970 from a reply text, to the nearest whole second.
quint32 timeOf(const QMap<QString, QString> &row)
{
    const double seconds = row.value(QStringLiteral("time")).toDouble();
    // The upper bound is where rounding would reach 4294967296, which no longer fits 32 bits. NaN
    // and infinity also give 0, the start of 1970.
    if (!std::isfinite(seconds) || seconds < 0 || seconds >= 4294967295.5)
        return 0;
    return static_cast<quint32>(std::floor(seconds + 0.5));
}

// "yyyy/MM/dd hh:mm:ss" of the local time. The C library's conversion with the zone read once
// per list (tzset in parseSocketData): Qt's reads the zone file again for every row.
QString localTimeText(quint32 seconds)
{
    const time_t t = static_cast<time_t>(seconds);
    struct tm local {};
    if (!localtime_r(&t, &local))
        return QString();
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return QString::fromLatin1(text);
}

} // namespace

bool parseSocketData(const QList<QMap<QString, QString> > &rows, bool fill,
                     QList<AlmRowStruct> *out, StsVal status)
{
    Q_UNUSED(status)
    qCDebug(lcAlarmRows) << 9 << "parseSocketData alarm num" << rows;
    if (!fill || !out)
        return fill;
    out->clear();
    // Must run before the loop: localtime_r, unlike localtime, need not load the zone itself.
    tzset();
    LanguageInterface *language = coreLanguage();
    int number = 0;
    for (int i = rows.size() - 1; i >= 0; --i) {
        const QMap<QString, QString> &row = rows.at(i);
        if (static_cast<quint8>(intOf(row, "devType")) != 2)
            continue;
        const auto bId = static_cast<quint8>(intOf(row, "bId"));
        const auto nameStrId = static_cast<quint16>(intOf(row, "nameStrId"));
        const auto almLevel = static_cast<quint16>(intOf(row, "almLevel"));
        const QString time = localTimeText(timeOf(row));
        QString name = bId != 0 ? QString::number(bId) + QLatin1Char('#') : QString();
        // Without the plug-in the name is just the prefix, which is empty for bId 0.
        if (language)
            name += language->getWord(static_cast<int>(nameStrId));
        AlmRowStruct almRow;
        // Counts only the rows kept, so the numbers run without gaps.
        almRow.cells = QStringList{QString::number(++number), time, name};
        almRow.color = getAlarmColor(almLevel);
        out->append(almRow);
    }
    return true;
}

QString getAlarmColor(int almLevel)
{
    switch (almLevel) {
    case 3:
        return QStringLiteral("#ffaa00");
    case 4:
        return QStringLiteral("#FF0000");
    default:
        return QStringLiteral("#FFFFFF");
    }
}
