#pragma once

#include "Recipe.h"

#include <QList>
#include <QString>

// Reads the picture list: one "file width height drawing [tone]" a line, '#' starts a comment.
class RecipeTable
{
public:
    bool load(const QString& path);
    bool parse(const QString& text);

    const QList<Recipe>& recipes() const { return m_recipes; }
    const QString& error() const { return m_error; }

private:
    QList<Recipe> m_recipes;
    QString m_error;
};
