#ifndef PAGESYSTEMSETTINGS_H
#define PAGESYSTEMSETTINGS_H

#include <QWidget>

// Stand-in for the parameter-settings page of a page set: an empty page until the real one is built.
class PageSystemSettings : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(PageSystemSettings)

public:
    explicit PageSystemSettings(int index, QWidget *parent = nullptr);

    int index() const { return m_index; }

private:
    int m_index;
};

#endif // PAGESYSTEMSETTINGS_H
