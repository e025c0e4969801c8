#ifndef XLSXFORMAT_H
#define XLSXFORMAT_H

#include <QColor>

namespace QXlsx {

// The look of a cell: font size, font colour and alignment. A default Format leaves
// everything to the spreadsheet program (11 point, automatic colour, general alignment).
class Format
{
public:
    enum HorizontalAlignment { AlignHGeneral, AlignLeft, AlignHCenter, AlignRight };
    enum VerticalAlignment { AlignTop, AlignVCenter, AlignBottom };

    static constexpr int kMaxFontSize = 409;

    // 0 means the default size; sizes outside 1..409 are ignored.
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size);
    // An invalid colour means the default colour.
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color);
    HorizontalAlignment horizontalAlignment() const { return m_horizontal; }
    void setHorizontalAlignment(HorizontalAlignment align);
    // Bottom is the spreadsheet default.
    VerticalAlignment verticalAlignment() const { return m_vertical; }
    void setVerticalAlignment(VerticalAlignment align);

    bool isDefault() const;
    bool operator==(const Format &other) const;
    bool operator!=(const Format &other) const { return !(*this == other); }

private:
    int m_fontSize = 0;
    QColor m_fontColor;
    HorizontalAlignment m_horizontal = AlignHGeneral;
    VerticalAlignment m_vertical = AlignBottom;
};

} // namespace QXlsx

#endif // XLSXFORMAT_H
