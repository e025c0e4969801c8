/*
 * Turns parameter descriptions and id lists into display text. The functions keep no state, and
 * words are looked up through word() at each call.
 */
#include "paratext.h"

#include <QtMath>

#include "words.h"

namespace ParaText {

QString nameText(const ParaStruct &para)
{
    QString text = word(para.nameWord);
    if (para.nameIndex > 0)
        text += QString::number(para.nameIndex);
    if (para.unitWord != 0)
        text += QLatin1Char('(') + word(para.unitWord) + QLatin1Char(')');
    return text;
}

QString valueText(const ParaStruct &para)
{
    if (!para.items.isEmpty()) {
        bool ok = false;
        // A negative or fractional text fails this conversion and gives an empty string.
        const uint number = para.value.toUInt(&ok);
        return ok ? word(int(number)) : QString();
    }
    // A text that is no number reads as 0 and is shown as it came.
    const double number = para.value.toDouble();
    // The tolerance absorbs rounding and spelling: "-999.90" matches too, while "-999.95" is 0.05
    // off and shows as it is.
    if (qAbs(number + 999.9) <= 0.01)
        return QStringLiteral("--");
    return para.value;
}

QString foldIds(const QList<qint32> &ids)
{
    QStringList runs;
    int i = 0;
    while (i < ids.size()) {
        int last = i;
        // Widened to 64 bits so that the largest id plus 1 cannot overflow. Equal neighbours do
        // not join: 5, 5, 6 gives "5,5-6".
        while (last + 1 < ids.size() && qint64(ids.at(last + 1)) == qint64(ids.at(last)) + 1)
            ++last;
        runs << (last == i ? QString::number(ids.at(i))
                           : QString::number(ids.at(i)) + QLatin1Char('-') + QString::number(ids.at(last)));
        i = last + 1;
    }
    return runs.join(QLatin1Char(','));
}

} // namespace ParaText
