/*
 * Finds texts and pictures that a widget tree does not show whole. Texts that standard widgets
 * expose are measured with font metrics, while widgets that draw their own words are rendered into
 * a recording paint device. The same recordings then serve the checks between widgets: covered by
 * a sibling, cut by the parent, or lying under a mark of a panel. Each finding is one line of
 * text, and an empty list means that nothing was found. The language run repeats this for three
 * languages and lets the widgets take their new words before measuring.
 */
#include "textfit.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QtMath>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QHash>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRegularExpression>
#include <QTableView>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextEdit>

#include "LanguageInterface.h"

namespace {

// Must be the event number on which the pages fetch their words again; otherwise each language
// would be measured with the old texts.
constexpr int kEventLanguage = 1003;
// Pixels a painted text keeps from the widget's edge.
constexpr double kEdgeGap = 2;

// Words a finding that has numbers. Both are pixels along the axis that the last argument names:
// widths for "wide", heights for "high".
QString describe(const QWidget *w, const QString &text, int need, int room, const char *what)
{
    return QStringLiteral("%1 (%2): \"%3\" needs %4 px %5, has %6")
        .arg(w->objectName().isEmpty() ? QStringLiteral("<unnamed>") : w->objectName(),
             QString::fromLatin1(w->metaObject()->className()), text)
        .arg(need)
        .arg(QString::fromLatin1(what))
        .arg(room);
}

// Words a finding without numbers. The reason is copied into the result, so callers may pass
// qPrintable() of a temporary. All four parts go in through one arg() call, so a text that itself
// contains "%1" is not taken for a place to fill.
QString describeFault(const QWidget *w, const QString &text, const char *what)
{
    return QStringLiteral("%1 (%2): \"%3\" %4")
        .arg(w->objectName().isEmpty() ? QStringLiteral("<unnamed>") : w->objectName(),
             QString::fromLatin1(w->metaObject()->className()), text, QString::fromLatin1(what));
}

bool partsNumberFromUnit(const QFont &font, const QString &text, int width);

// Strips the markup so that tags are not measured as words. For AutoText the decision is left to
// Qt::mightBeRichText(), the test QLabel itself relies on.
QString plainText(const QString &text, Qt::TextFormat format)
{
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument doc;
        doc.setHtml(text);
        return doc.toPlainText();
    }
    return text;
}

int widestLine(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, fm.horizontalAdvance(line));
    return widest;
}

void checkLabel(QLabel *label, QStringList *out)
{
    const QString text = plainText(label->text(), label->textFormat());
    if (text.trimmed().isEmpty())
        return;
    QRect room = label->contentsRect();
    // An unset indent is negative, hence the qMax. With margin 2 and no indent the room shrinks by
    // 2 on each side.
    const int inset = label->margin() + qMax(label->indent(), 0);
    room.adjust(inset, inset, -inset, -inset);
    const QFontMetrics fm = label->fontMetrics();
    if (label->wordWrap()) {
        // The width is fixed and the height practically unlimited, so the result is the height the
        // wrapped text really takes.
        const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                           int(label->alignment()) | Qt::TextWordWrap, text);
        // A single long word has no place to break and can still exceed the width, so the height
        // alone would not do.
        if (need.height() > room.height() || need.width() > room.width())
            out->append(describe(label, text, need.height(), room.height(), "high"));
        else if (partsNumberFromUnit(label->font(), text, room.width()))
            out->append(describeFault(label, text, "parts a number from its unit"));
        return;
    }
    const int need = widestLine(fm, text);
    if (need > room.width())
        out->append(describe(label, text, need, room.width(), "wide"));
}

void checkButton(QAbstractButton *button, QStringList *out)
{
    // An ampersand marks the shortcut letter and takes no room of its own.
    const QString text = button->text().remove(QLatin1Char('&'));
    if (text.trimmed().isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // The style knows a contents rectangle for push buttons, check boxes and radio buttons; any
    // other kind of button falls back to contentsRect() below.
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox *>(button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton *>(button))
        element = QStyle::SE_RadioButtonContents;
    QRect room = qobject_cast<QPushButton *>(button) || element != QStyle::SE_PushButtonContents
                     ? button->style()->subElementRect(element, &option, button)
                     : button->contentsRect();
    // The icon's width and a gap of 4 come off the text's room: contents of 100 with an icon of 16
    // leave 80.
    if (!button->icon().isNull() && element == QStyle::SE_PushButtonContents)
        room.setWidth(room.width() - button->iconSize().width() - 4);
    const int need = widestLine(button->fontMetrics(), text);
    if (need > room.width())
        out->append(describe(button, text, need, room.width(), "wide"));
}

void checkCombo(QComboBox *combo, QStringList *out)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    // The style's edit field excludes the arrow, so this is the room a chosen item really gets.
    const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics fm = combo->fontMetrics();
    // Every entry is measured and not just the current one, since any of them may be chosen later.
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        const int need = fm.horizontalAdvance(text);
        if (need > room.width())
            out->append(describe(combo, text, need, room.width(), "wide"));
    }
}

void checkItemView(QAbstractItemView *view, QStringList *out)
{
    QAbstractItemModel *model = view->model();
    if (!model)
        return;
    const auto *table = qobject_cast<QTableView *>(view);
    const auto *list = qobject_cast<QListView *>(view);
    // Other item views are passed over: the wrap setting read below exists on tables and lists.
    if (!table && !list)
        return;
    const bool wrap = table ? table->wordWrap() : list->wordWrap();
    const QRect viewport = view->viewport()->rect();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            // Cells wholly outside the viewport are left out. To check rows further down, the view
            // has to be scrolled there first.
            const QRect cell = view->visualRect(index);
            if (text.trimmed().isEmpty() || !cell.intersects(viewport))
                continue;
            QFont font = view->font();
            // A font given by the model for this cell replaces the view's, so bold or larger cells
            // are measured as they are drawn.
            const QVariant itemFont = index.data(Qt::FontRole);
            if (itemFont.canConvert<QFont>())
                font = itemFont.value<QFont>();
            const QFontMetrics fm(font);
            // Keeps 2 pixels free on the left and right: a cell 100 wide offers 96.
            const QRect room = cell.adjusted(2, 0, -2, 0);
            if (wrap) {
                const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
                if (need.height() > room.height())
                    out->append(describe(view, text, need.height(), room.height(), "high"));
                else if (partsNumberFromUnit(font, text, room.width()))
                    out->append(describeFault(view, text, "parts a number from its unit"));
            } else {
                const int need = widestLine(fm, text);
                if (need > room.width())
                    out->append(describe(view, text, need, room.width(), "wide"));
            }
        }
    }
}

// Records what a widget paints itself, in its own coordinates: each run of text with the
// rectangle it covers and its ink, the outline of each line it strokes, the rectangle of each
// picture. Nothing is drawn.
class TextRecorder : public QPaintDevice
{
public:
    explicit TextRecorder(const QWidget *widget)
        : m_widget(widget)
        , m_engine(this)
    {
    }

    struct Run {
        QString text;
        QRectF rect;
        QRectF ink;
    };
    QList<Run> runs;
    QList<QPainterPath> strokes;
    QList<QRectF> pictures;

    // The base class wants a non-const engine from a const method, so the cast is needed;
    // recording does change this object.
    QPaintEngine *paintEngine() const override { return const_cast<Engine *>(&m_engine); }

protected:
    // Answers with the widget's own size and resolution, so fonts and positions come out as in the
    // real widget. The pixel ratio is fixed at 1, which keeps the recorded rectangles in logical
    // pixels on a scaled screen too.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_widget->width();
        case PdmHeight: return m_widget->height();
        case PdmWidthMM: return m_widget->widthMM();
        case PdmHeightMM: return m_widget->heightMM();
        case PdmDpiX: return m_widget->logicalDpiX();
        case PdmDpiY: return m_widget->logicalDpiY();
        case PdmPhysicalDpiX: return m_widget->physicalDpiX();
        case PdmPhysicalDpiY: return m_widget->physicalDpiY();
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // Every feature, so the painter hands each shape here instead of rasterising it first.
        explicit Engine(TextRecorder *device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override { picture(r); }
        void drawImage(const QRectF &r, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
        {
            picture(r);
        }
        void drawTiledPixmap(const QRectF &r, const QPixmap &, const QPointF &) override { picture(r); }
        void drawPath(const QPainterPath &path) override { stroke(path); }
        void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
        {
            QPainterPath path;
            path.addPolygon(QPolygonF(QVector<QPointF>(points, points + count)));
            // A polyline stays open. In the other modes the edge back to the first point is
            // painted too, so it has to count as a line.
            if (mode != PolylineMode)
                path.closeSubpath();
            stroke(path);
        }
        // Converts to floating point and forwards, so that closing and recording are decided in
        // one place.
        void drawPolygon(const QPoint *points, int count, PolygonDrawMode mode) override
        {
            QVector<QPointF> f;
            for (int i = 0; i < count; ++i)
                f.append(points[i]);
            drawPolygon(f.constData(), count, mode);
        }
        void drawRects(const QRectF *rects, int count) override
        {
            for (int i = 0; i < count; ++i) {
                QPainterPath path;
                path.addRect(rects[i]);
                stroke(path);
            }
        }
        void drawRects(const QRect *rects, int count) override
        {
            // The temporary vector lives until the call has ended, as long as its pointer is in
            // use.
            for (int i = 0; i < count; ++i)
                drawRects(QVector<QRectF>{QRectF(rects[i])}.constData(), 1);
        }
        void drawLines(const QLineF *lines, int count) override
        {
            for (int i = 0; i < count; ++i) {
                QPainterPath path(lines[i].p1());
                path.lineTo(lines[i].p2());
                stroke(path);
            }
        }
        void drawLines(const QLine *lines, int count) override
        {
            for (int i = 0; i < count; ++i)
                drawLines(QVector<QLineF>{QLineF(lines[i])}.constData(), 1);
        }
        void drawEllipse(const QRectF &r) override
        {
            QPainterPath path;
            path.addEllipse(r);
            stroke(path);
        }
        void drawEllipse(const QRect &r) override { drawEllipse(QRectF(r)); }
        // Single points are not recorded, so they cannot count as a line that crosses a text.
        void drawPoints(const QPointF *, int) override {}
        void drawPoints(const QPoint *, int) override {}
        Type type() const override { return User; }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            // The point lies on the baseline, so the top is found by going up by the ascent:
            // baseline 20, ascent 12 and descent 3 give a rectangle from 8 to 23.
            const QRectF run(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            // The ink is the tight box around the visible glyphs, mostly smaller than the run. The
            // run serves to find clipping, the ink to find contact with edges, lines and other
            // widgets.
            const QRectF ink = QFontMetricsF(item.font()).tightBoundingRect(item.text()).translated(p);
            // Maps from the painter's current coordinates to the widget's. For a turned text
            // mapRect() gives the upright box around it.
            const QTransform &t = painter()->combinedTransform();
            m_device->runs.append({item.text(), t.mapRect(run), t.mapRect(ink)});
        }

    private:
        void picture(const QRectF &r) { m_device->pictures.append(painter()->combinedTransform().mapRect(r)); }
        void stroke(const QPainterPath &path)
        {
            // A shape painted without a visible pen leaves no line, so plain backgrounds do not
            // count as crossing the text on them.
            const QPen pen = painter()->pen();
            if (pen.style() == Qt::NoPen || pen.brush().style() == Qt::NoBrush || pen.color().alpha() == 0)
                return;
            QPainterPathStroker stroker(pen);
            // A pen of width 0 still draws a line one pixel wide, so the outline is given at least
            // that width.
            stroker.setWidth(qMax(pen.widthF(), 1.0));
            // Stores the outline of the painted band and not the shape, so a text inside a ring
            // meets nothing until it reaches the rim.
            m_device->strokes.append(painter()->combinedTransform().map(stroker.createStroke(path)));
        }

        TextRecorder *m_device;
    };

    const QWidget *m_widget;
    Engine m_engine;
};

// Editors scroll their text inside the field; what they hold is the user's, not our words.
bool paintsOwnWords(const QWidget *w)
{
    // A scroll area's viewport shows the area's content, which the area's own branch checks.
    if (auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget()); area && area->viewport() == w)
        return false;
    return !qobject_cast<const QLineEdit *>(w) && !qobject_cast<const QAbstractSpinBox *>(w)
        && !qobject_cast<const QTextEdit *>(w);
}

// What w paints itself, without its children.
struct Painting {
    QList<TextRecorder::Run> runs;
    QList<QPainterPath> strokes;
    QList<QRectF> pictures;
};

Painting paintingOf(QWidget *w)
{
    // A widget without area shows nothing, so its painting is empty.
    if (w->size().isEmpty())
        return {};
    TextRecorder recorder(w);
    // The empty flags matter: the default ones include DrawChildren, which would record the
    // children's texts as this widget's own.
    w->render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
    return {recorder.runs, recorder.strokes, recorder.pictures};
}

void checkPainted(QWidget *w, const Painting &painted, QStringList *out)
{
    if (!paintsOwnWords(w))
        return;
    // Half a pixel of antialiasing at the edges is no clipping.
    const QRectF room = QRectF(w->rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const TextRecorder::Run &run : painted.runs) {
        if (run.text.trimmed().isEmpty())
            continue;
        if (!room.contains(run.rect)) {
            // Overrun to the side is reported ahead of overrun in height, so a run that breaks
            // both gives one finding.
            const bool wide = run.rect.left() < room.left() || run.rect.right() > room.right();
            // Counts from the left or top edge, or from the run's start if that lies outside: a
            // run from -5 to 90 in a widget 80 wide needs 95 and has 80.
            out->append(describe(w, run.text,
                                 qCeil(wide ? run.rect.right() - qMin(run.rect.left(), 0.0)
                                            : run.rect.bottom() - qMin(run.rect.top(), 0.0)),
                                 wide ? w->width() : w->height(), wide ? "wide (painted)" : "high (painted)"));
            // A clipped run has its finding already and is not tested for touching the edge or
            // crossing a line.
            continue;
        }
        // Ink on the widget's last pixels reads as cut by the edge of what the widget fills.
        if (run.ink.left() < kEdgeGap || run.ink.right() > w->width() - kEdgeGap) {
            out->append(describeFault(w, run.text, "touches the edge (painted)"));
            continue;
        }
        // A text over a line the widget draws (a ring's rim or arc, a dial's band) is not legible.
        for (const QPainterPath &stroke : painted.strokes) {
            if (stroke.intersects(run.ink)) {
                out->append(describeFault(w, run.text, "crosses a painted line"));
                // One crossing line is enough; further ones would repeat the same finding.
                break;
            }
        }
    }
}

// A line break right after a number, before something that is no number ("99" / "%"): the
// value is parted from its unit.
bool partsNumberFromUnit(const QFont &font, const QString &text, int width)
{
    QString laid = text;
    // QTextLayout breaks at the line separator and not at '\n'. One character replaces one, so the
    // positions in the text stay the same.
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    // createLine() returns an invalid line once the text is used up. Each line gets its width
    // before the next is created, since the width decides where the next one starts.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(line);
    }
    layout.endLayout();
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d"));
    for (int i = 1; i < lines.size(); ++i) {
        const int start = lines.at(i).textStart();
        // A break that the text itself asks for is intended and parts nothing by accident.
        if (laid.at(start - 1) == QChar::LineSeparator)
            continue;
        const QString before = laid.mid(lines.at(i - 1).textStart(), start - lines.at(i - 1).textStart()).trimmed();
        const QString after = laid.mid(start, lines.at(i).textLength()).trimmed();
        // "99 %" broken after the 99 is a fault: the first line ends in a digit and the next does
        // not start a number. "10 20" broken in the middle passes, as the second line starts with
        // a number.
        if (!before.isEmpty() && before.back().isDigit() && !after.isEmpty() && !number.match(after).hasMatch())
            return true;
    }
    return false;
}

// A button, a field or a list: a box a person reads as one thing, whole.
bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

// Marks a panel paints on its own face (corner marks, badges): pictures much smaller than it.
// A control's own pictures (a combo box's arrow) are its face, not a panel's.
QList<QRectF> marksOf(const QWidget *w, const Painting &painted)
{
    QList<QRectF> marks;
    if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w))
        return marks;
    for (const QRectF &picture : painted.pictures) {
        // A mark has less than a quarter of the panel's area. On a panel of 200 by 100 a picture
        // of 50 by 50 counts (2500 * 4 = 10000 < 20000), one of 100 by 50 does not. Each mark
        // grows by kEdgeGap on all sides, so content right beside it counts as touched.
        if (picture.width() * picture.height() * 4 < w->width() * w->height())
            marks.append(picture.adjusted(-kEdgeGap, -kEdgeGap, kEdgeGap, kEdgeGap));
    }
    return marks;
}

// What of w a mark must not cover, in the coordinates of panel: its words, its pictures, and
// the whole of a control (a button, a field, a list).
QList<QPair<QString, QRectF>> contentOf(QWidget *w, const Painting &painted, const QWidget *panel)
{
    // mapTo() needs the panel to be an ancestor of w, which checkMarks() tests before it calls
    // this.
    const QPoint offset = w->mapTo(panel, QPoint(0, 0));
    QList<QPair<QString, QRectF>> content;
    for (const TextRecorder::Run &run : painted.runs) {
        if (!run.text.trimmed().isEmpty())
            content.append({run.text, run.ink.translated(offset)});
    }
    const QString name = w->objectName().isEmpty() ? QStringLiteral("<picture>") : w->objectName();
    if (isControl(w)) {
        // For a control the whole rectangle counts, so a mark over its empty border is a finding
        // too.
        content.append({name, QRectF(w->rect()).translated(offset)});
    } else {
        for (const QRectF &picture : painted.pictures)
            content.append({name, picture.translated(offset)});
    }
    return content;
}

void checkMarks(QWidget *panel, const QList<QRectF> &marks, const QHash<QWidget *, Painting> &paintings,
                QStringList *out)
{
    // The hash holds the root and what is visible below it. A panel above the root is therefore
    // compared with the page's widgets alone, not with its other children. The order of a hash is
    // not fixed, so neither is the order of these findings.
    for (auto it = paintings.constBegin(); it != paintings.constEnd(); ++it) {
        if (it.key() == panel || !panel->isAncestorOf(it.key()))
            continue;
        for (const auto &item : contentOf(it.key(), it.value(), panel)) {
            if (std::any_of(marks.cbegin(), marks.cend(), [&](const QRectF &m) { return m.intersects(item.second); }))
                out->append(describeFault(it.key(), item.first,
                                          qPrintable(QStringLiteral("lies under a mark %1 paints")
                                                         .arg(QString::fromLatin1(panel->metaObject()->className())))));
        }
    }
}

// A control, or a label that shows something, painted over what lies below it.
bool covers(const QWidget *w)
{
    // A label with neither text nor picture hides nothing, so it may lie over words.
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return !label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull();
    return isControl(w);
}

// Words a later sibling is painted over, as where a layout has less room than its widgets need.
void checkCovered(QWidget *w, const Painting &painted, QStringList *out)
{
    const QWidget *parent = w->parentWidget();
    if (!parent || w->isWindow())
        return;
    const QObjectList &siblings = parent->children();
    // Qt paints siblings in the order of this list, later ones on top, so only those after w can
    // cover it.
    for (int i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
        const auto *sibling = qobject_cast<const QWidget *>(siblings.at(i));
        if (!sibling || sibling->isWindow() || !sibling->isVisibleTo(parent) || !covers(sibling))
            continue;
        for (const TextRecorder::Run &run : painted.runs) {
            // Shifts the ink by the widget's position into the parent's coordinates, where the
            // sibling's geometry() lies too.
            const QRectF ink = run.ink.translated(w->pos());
            if (!run.text.trimmed().isEmpty() && QRectF(sibling->geometry()).intersects(ink))
                out->append(describeFault(w, run.text,
                                          qPrintable(QStringLiteral("is covered by %1").arg(sibling->objectName()))));
        }
    }
}

// Words or pictures of a control or a label that its parent cuts off, as where a view is
// wider than the panel it lies in. What scrolls inside a scroll area is the area's own affair.
void checkCut(QWidget *w, const Painting &painted, QStringList *out)
{
    const QWidget *parent = w->parentWidget();
    if (!parent || w->isWindow() || !covers(w))
        return;
    // Climbs up to and including the window. A scroll area anywhere on the way ends the check,
    // because content wider than its parent is normal there.
    for (const QWidget *area = parent; area; area = area->isWindow() ? nullptr : area->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(area))
            return;
    }
    // A glyph's ink may start a pixel before its pen position: no cut.
    const QRectF room = QRectF(parent->rect()).adjusted(-1.5, -1.5, 1.5, 1.5);
    QList<QPair<QString, QRectF>> shown;
    for (const TextRecorder::Run &run : painted.runs)
        shown.append({run.text, run.ink});
    for (const QRectF &picture : painted.pictures)
        shown.append({w->objectName(), picture});
    for (const auto &item : qAsConst(shown)) {
        // Compared with the direct parent alone, after a shift into its coordinates.
        if (!item.first.trimmed().isEmpty() && !room.contains(item.second.translated(w->pos())))
            out->append(describeFault(w, item.first,
                                      qPrintable(QStringLiteral("is cut by %1").arg(parent->objectName()))));
    }
}

// A chosen tab or button that shows nothing at all: no text, no icon, no picture.
void checkBlank(QWidget *w, const Painting &painted, QStringList *out)
{
    auto *button = qobject_cast<QAbstractButton *>(w);
    if (!button || !button->isChecked() || !button->text().trimmed().isEmpty() || !button->icon().isNull()
        || !painted.pictures.isEmpty())
        return;
    // A button that draws its caption itself has an empty text(), so only the recorded runs can
    // show whether it has words.
    const bool words = std::any_of(painted.runs.cbegin(), painted.runs.cend(),
                                   [](const TextRecorder::Run &run) { return !run.text.trimmed().isEmpty(); });
    if (!words)
        out->append(describeFault(w, QString(), "is a chosen tab that shows nothing"));
}

} // namespace

// Checks the root and every widget below it that is visible relative to it, and returns one line
// for each finding. A null root gives an empty list. The widget checks run first and fill the
// recordings; the comparison with the panels' marks needs them all and comes last.
QStringList clippedTexts(QWidget *root)
{
    QStringList out;
    if (!root)
        return out;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    QHash<QWidget *, Painting> paintings;
    for (QWidget *w : qAsConst(widgets)) {
        // Judged relative to the root, so the root itself need not be on screen, while hidden
        // pages of a stack are left out.
        if (w != root && !w->isVisibleTo(root))
            continue;
        // Fonts and paddings from a style sheet take effect on polishing, which a widget that was
        // not shown yet may still lack.
        w->ensurePolished();
        const Painting painted = paintingOf(w);
        paintings.insert(w, painted);
        // The first match decides how the words are measured. A button with an empty text()
        // matches none of the branches and is measured from its recording, like any widget that
        // paints itself.
        if (auto *label = qobject_cast<QLabel *>(w))
            checkLabel(label, &out);
        else if (auto *button = qobject_cast<QAbstractButton *>(w); button && !button->text().isEmpty())
            checkButton(button, &out);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            checkCombo(combo, &out);
        else if (auto *view = qobject_cast<QAbstractItemView *>(w))
            checkItemView(view, &out);
        else
            checkPainted(w, painted, &out);
        checkBlank(w, painted, &out);
        checkCovered(w, painted, &out);
        // The root is left out: how its own parent clips it is not part of this check.
        if (w != root)
            checkCut(w, painted, &out);
    }
    // The panel a page lies on paints its marks under the page too.
    QList<QWidget *> panels = paintings.keys();
    // Goes on up to the window. These panels were not recorded above, so the loop below renders
    // them when it asks for their marks.
    for (QWidget *w = root->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        panels.append(w);
    for (QWidget *panel : qAsConst(panels)) {
        const QList<QRectF> marks = marksOf(panel, paintings.contains(panel) ? paintings.value(panel) : paintingOf(panel));
        if (!marks.isEmpty())
            checkMarks(panel, marks, paintings, &out);
    }
    return out;
}

void switchLanguage(LanguageInterface *language, int id)
{
    language->setLanguage(id);
    // Goes to every widget of the application, hidden ones included. The event queue takes
    // ownership, so each receiver needs an event of its own.
    for (QWidget *w : QApplication::allWidgets())
        QCoreApplication::postEvent(w, new QEvent(QEvent::Type(kEventLanguage)));
    // The new words relayout their widgets in posted events of their own: let those run too.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Runs clippedTexts() in languages 0, 1 and 2 and puts the language number before each finding.
QStringList clippedTextsInLanguages(QWidget *root, LanguageInterface *language, const LiveTexts &fill)
{
    QStringList out;
    // Reported as a finding, because an empty list would read as a check that passed.
    if (!language)
        return QStringList{QStringLiteral("no language plug-in")};
    for (int id : {0, 1, 2}) {
        switchLanguage(language, id);
        // Called after the switch, when the widgets have taken their new words, so that
        // relabelling does not overwrite the texts it fills in.
        if (fill)
            fill(id);
        for (const QString &entry : clippedTexts(root))
            out.append(QStringLiteral("language %1: %2").arg(id).arg(entry));
    }
    // Leaves language 1 set, whichever one was active before the call.
    switchLanguage(language, 1);
    return out;
}

// Prints each finding as a warning, so the test output names the texts while the caller needs only
// the true or false.
bool allFit(const QStringList &clipped)
{
    for (const QString &entry : clipped)
        qWarning().noquote() << "clipped:" << entry;
    return clipped.isEmpty();
}
