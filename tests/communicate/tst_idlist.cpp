/*
 * Feeds comma-separated id texts to parseIdList and compares the list it fills, order included;
 * malformed items are covered too, since they give 0 or nothing instead of an error.
 */
#include <QtTest>

#include "IdList.h"

class TstIdList : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

void TstIdList::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<quint16>>("ids");

    QTest::newRow("ranges and singles") << "1-3,7" << QList<quint16>{1, 2, 3, 7};
    QTest::newRow("spaces removed") << " 10007 - 10009 , 5" << QList<quint16>{10007, 10008, 10009, 5};
    QTest::newRow("descending range gives none") << "10010-10007" << QList<quint16>{};
    QTest::newRow("two minus signs give none") << "1-2-3,4" << QList<quint16>{4};
    // The missing start of the range reads as 0.
    QTest::newRow("leading minus ranges from 0") << "-3" << QList<quint16>{0, 1, 2, 3};
    QTest::newRow("empty item is id 0") << "10,,12" << QList<quint16>{10, 0, 12};
    QTest::newRow("only spaces is id 0") << "   " << QList<quint16>{0};
    QTest::newRow("duplicates kept") << "5,5" << QList<quint16>{5, 5};
    // Guards the upper end: a 16-bit loop counter would wrap from 65535 to 0 and not stop.
    QTest::newRow("range ends at 65535") << "65534-65535" << QList<quint16>{65534, 65535};
    // 70000 - 65536 = 4464.
    QTest::newRow("low 16 bits") << "70000" << QList<quint16>{4464};
    QTest::newRow("non-numeric is 0") << "abc,9" << QList<quint16>{0, 9};
}

void TstIdList::parse()
{
    QFETCH(QString, text);
    QFETCH(QList<quint16>, ids);
    QList<quint16> out;
    parseIdList(text, &out);
    QCOMPARE(out, ids);
}

QTEST_GUILESS_MAIN(TstIdList)
#include "tst_idlist.moc"
