/*
 * Turns the picture list into recipes: load() reads the whole file as UTF-8 and hands the text to
 * parse(), which fills m_recipes line by line. Both return false with a message in error(). A list
 * that fails part way keeps the recipes before the bad line, so recipes() is complete only after
 * true.
 */
#include "RecipeTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

bool RecipeTable::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return parse(QString::fromUtf8(file.readAll()));
}

bool RecipeTable::parse(const QString& text)
{
    m_recipes.clear();
    m_error.clear();
    QSet<QString> seen;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Section 0 is the text before the first '#', so a comment may also follow a recipe on its
        // line.
        const QString line = lines.at(i).section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList cells = line.split(QRegularExpression(QStringLiteral("\\s+")));
        bool okWidth = false;
        bool okHeight = false;
        Recipe recipe;
        if (cells.size() >= 4 && cells.size() <= 5) {
            recipe.file = cells.at(0);
            recipe.size = QSize(cells.at(1).toInt(&okWidth), cells.at(2).toInt(&okHeight));
            recipe.drawing = cells.at(3);
            // value(4) gives an empty tone when the fifth cell is left out.
            recipe.tone = cells.value(4);
        }
        // A wrong number of cells ends here too, as both flags are then still false; isEmpty()
        // refuses zero and negative sizes.
        if (!okWidth || !okHeight || recipe.size.isEmpty()) {
            m_error = QStringLiteral("line %1: expected \"file width height drawing [tone]\"").arg(i + 1);
            return false;
        }
        if (seen.contains(recipe.file)) {
            m_error = QStringLiteral("line %1: %2 is listed twice").arg(i + 1).arg(recipe.file);
            return false;
        }
        seen.insert(recipe.file);
        m_recipes.append(recipe);
    }
    return true;
}
