#ifndef LOGRECORDER_H
#define LOGRECORDER_H

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Keeps every line logged between start() and stop() and passes each on to the handler before
// it (QtTest's), so a test can check what never reached the log. Started in initTestCase, after
// QtTest has installed its own handler.
class LogRecorder
{
public:
    static void start() { s_previous = qInstallMessageHandler(&LogRecorder::record); }
    static void stop() { qInstallMessageHandler(s_previous); }
    static void clear() { s_lines.clear(); }
    static QString text() { return s_lines.join(QLatin1Char('\n')); }

private:
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        s_lines.append(message);
        if (s_previous)
            s_previous(type, context, message);
    }

    inline static QStringList s_lines;
    inline static QtMessageHandler s_previous = nullptr;
};

#endif // LOGRECORDER_H
