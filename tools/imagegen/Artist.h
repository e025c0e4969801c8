#pragma once

#include "Recipe.h"

#include <QImage>
#include <QStringList>

// Paints the picture a recipe describes.
class Artist
{
public:
    // A transparent ARGB picture of the recipe's size; a null image for an unknown drawing.
    static QImage draw(const Recipe& recipe);
    static QStringList drawings();
};
