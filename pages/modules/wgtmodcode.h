#ifndef WGTMODCODE_H
#define WGTMODCODE_H

#include <QFont>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>


#include "StsVal.h"
#include "datarecv.h"
#include "pollwhileshown.h"

class MytableView;
class QPushButton;
class QStandardItem;
class QStandardItemModel;

// The selected module's 48 S-Code registers as twelve grouped lines (four of eight registers in
// hexadecimal, eight 32-bit patterns in binary), and the download of every present module's
// S-Codes into a workbook.
class wgtModCode : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtModCode)

public:
    static constexpr int kRegisters = 48;
    static constexpr int kLines = 12;
    static constexpr int kDownloadFrameId = 100861;
    static constexpr int kMinLevel = 3;

    explicit wgtModCode(int index, QWidget *parent = nullptr);
    ~wgtModCode() override;

    // The poll's ids for a module in a page set; empty where none can be read.
    static QString idList(int index, int module);
    // The download's ids for the present modules of page set 0 (those the layout holds) and
    // the rows the reply must bring.
    static QString downloadIds(const QList<int> &modules, int *rows);
    // Inserts the group marks: " - " between groups of four, three blanks in the middle.
    static QString formatScode(QString text);
    // The twelve line texts of the 48 registers from row first of a reply.
    static QStringList lineTexts(const QList<QMap<QString, QString> > &rows, int first);
    static QString lineLabel(int line);

    QString valueText(int line) const;
    QString labelText(int line) const;
    QPushButton *downloadButton() const { return m_btnDownload; }

private slots:
    void getModuleScode();
    void getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);
    void onBtnDownloadClicked(bool click);

private:
    void initUi();
    void initTableItems();
    void retranslateUi();
    void updateTable(const QList<QMap<QString, QString> > &newData);
    void clearValues();
    bool writeScodeXlsx(const QList<QMap<QString, QString> > &newData);

    QFont m_font;
    QStandardItemModel *m_model;
    MytableView *m_table = nullptr;
    DataRecv m_dataRecv;
    PollWhileShown m_poll;
    QList<QStandardItem *> m_valueItems;
    int m_index;
    QPushButton *m_btnDownload = nullptr;
    QString m_fileName;
    int m_expectedRows = 0;
    // The modules of the download read, in its order; the reply is taken only while it runs.
    QList<int> m_downloadModules;
    bool m_downloading = false;
    bool m_downloadSaved = false;
};

#endif // WGTMODCODE_H
