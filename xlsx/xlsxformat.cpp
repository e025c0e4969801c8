/*
 * Holds a cell's look as plain values and compares two looks field by field; isDefault() is that
 * comparison against a fresh Format.
 */
#include "xlsxformat.h"

namespace QXlsx {

void Format::setFontSize(int size)
{
    // A refused size keeps the previous one.
    if (size >= 1 && size <= kMaxFontSize)
        m_fontSize = size;
}

void Format::setFontColor(const QColor &color)
{
    m_fontColor = color;
}

void Format::setHorizontalAlignment(HorizontalAlignment align)
{
    m_horizontal = align;
}

void Format::setVerticalAlignment(VerticalAlignment align)
{
    m_vertical = align;
}

bool Format::isDefault() const
{
    return *this == Format();
}

bool Format::operator==(const Format &other) const
{
    // Colours compare by their RGB value, as that is all a workbook stores.
    const bool sameColor = m_fontColor.isValid() == other.m_fontColor.isValid()
        && (!m_fontColor.isValid() || m_fontColor.rgb() == other.m_fontColor.rgb());
    // An unset colour differs from explicit black, although rgb() reports black for both.
    return m_fontSize == other.m_fontSize && sameColor && m_horizontal == other.m_horizontal
        && m_vertical == other.m_vertical;
}

} // namespace QXlsx
