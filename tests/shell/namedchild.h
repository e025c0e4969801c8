#ifndef NAMEDCHILD_H
#define NAMEDCHILD_H

#include <QDebug>
#include <QLabel>
#include <QObject>
#include <QString>

// parent's child of type T named name; a missing one is named in a warning, so the failure that
// follows says what was not there.
template<typename T>
T *child(QObject *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qWarning() << "no child" << name;
    return found;
}

// The text of parent's label named name.
inline QString labelText(QObject *parent, const QString &name)
{
    return child<QLabel>(parent, name)->text();
}

#endif // NAMEDCHILD_H
