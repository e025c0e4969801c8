#ifndef WGTPAGECONTROL_H
#define WGTPAGECONTROL_H

#include <QString>
#include <QWidget>

namespace Ui {
class wgtPageControl;
}

// The pager under a paged table: arrows, "current/count" and an optional page entry.
// Pages are 1-based; the owner reads getCurrentPage() on sigCurrentPageChange().
class wgtPageControl : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtPageControl)

public:
    explicit wgtPageControl(QWidget *parent = nullptr);
    ~wgtPageControl() override;

    void setTotalPage(int total);
    int getTotalPage() const { return m_totalPage; }
    void setCurrentPage(int page);
    int getCurrentPage() const { return m_currentPage; }
    void setPage(int page);
    void setPageColor(const QString &color);
    void showPageEdit(const QString &caption);
    void setMsg1(const QString &text);
    void setMsg2(const QString &text);
    void setMsgColor(const QString &color);

signals:
    void sigCurrentPageChange();

private slots:
    void onPageClicked(bool checked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updatePage();

    Ui::wgtPageControl *ui;
    int m_currentPage = 1;
    int m_totalPage = 1;
    QString m_pageColor;
};

#endif // WGTPAGECONTROL_H
