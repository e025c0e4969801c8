#ifndef WGTSHOWSET_H
#define WGTSHOWSET_H

#include <QWidget>

// The device identity page of a page set: an empty page until the identity page is built.
class wgtShowSet : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtShowSet)

public:
    explicit wgtShowSet(int index, QWidget *parent = nullptr);

    int index() const { return m_index; }

    // The rights level of the settings group that opened the page; its writes need at least it.
    void setWriteLevel(int level) { m_writeLevel = level; }
    int writeLevel() const { return m_writeLevel; }

private:
    int m_index;
    int m_writeLevel = 0;
};

#endif // WGTSHOWSET_H
