#pragma once

#include <QSize>
#include <QString>

// One picture of the list: the file it becomes, its size and how to draw it.
struct Recipe
{
    QString file;
    QSize size;
    QString drawing;
    QString tone;
};
