#include "textfit.h"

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
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>

#include "LanguageInterface.h"

namespace {

constexpr int kEventLanguage = 1003;

QString describe(const QWidget *w, const QString &text, int need, int room, const char *what)
{
    return QStringLiteral("%1 (%2): \"%3\" needs %4 px %5, has %6")
        .arg(w->objectName().isEmpty() ? QStringLiteral("<unnamed>") : w->objectName(),
             QString::fromLatin1(w->metaObject()->className()), text)
        .arg(need)
        .arg(QString::fromLatin1(what))
        .arg(room);
}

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
    const int inset = label->margin() + qMax(label->indent(), 0);
    room.adjust(inset, inset, -inset, -inset);
    const QFontMetrics fm = label->fontMetrics();
    if (label->wordWrap()) {
        const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                           int(label->alignment()) | Qt::TextWordWrap, text);
        if (need.height() > room.height() || need.width() > room.width())
            out->append(describe(label, text, need.height(), room.height(), "high"));
        return;
    }
    const int need = widestLine(fm, text);
    if (need > room.width())
        out->append(describe(label, text, need, room.width(), "wide"));
}

void checkButton(QAbstractButton *button, QStringList *out)
{
    const QString text = button->text().remove(QLatin1Char('&'));
    if (text.trimmed().isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox *>(button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton *>(button))
        element = QStyle::SE_RadioButtonContents;
    QRect room = qobject_cast<QPushButton *>(button) || element != QStyle::SE_PushButtonContents
                     ? button->style()->subElementRect(element, &option, button)
                     : button->contentsRect();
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
    const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics fm = combo->fontMetrics();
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
    if (!table && !list)
        return;
    const bool wrap = table ? table->wordWrap() : list->wordWrap();
    const QRect viewport = view->viewport()->rect();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            const QRect cell = view->visualRect(index);
            if (text.trimmed().isEmpty() || !cell.intersects(viewport))
                continue;
            QFont font = view->font();
            const QVariant itemFont = index.data(Qt::FontRole);
            if (itemFont.canConvert<QFont>())
                font = itemFont.value<QFont>();
            const QFontMetrics fm(font);
            const QRect room = cell.adjusted(2, 0, -2, 0);
            if (wrap) {
                const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
                if (need.height() > room.height())
                    out->append(describe(view, text, need.height(), room.height(), "high"));
            } else {
                const int need = widestLine(fm, text);
                if (need > room.width())
                    out->append(describe(view, text, need, room.width(), "wide"));
            }
        }
    }
}

// Records the text a widget paints itself, each run with the rectangle it covers, and nothing
// else: a widget that draws its own words (a painted menu button) is checked by what it draws.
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
    };
    QList<Run> runs;

    QPaintEngine *paintEngine() const override { return const_cast<Engine *>(&m_engine); }

protected:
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
        // Every feature, so the painter hands each shape here (and drops it) instead of
        // rasterising it first.
        explicit Engine(TextRecorder *device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
        void drawRects(const QRectF *, int) override {}
        void drawRects(const QRect *, int) override {}
        void drawLines(const QLineF *, int) override {}
        void drawLines(const QLine *, int) override {}
        void drawEllipse(const QRectF &) override {}
        void drawEllipse(const QRect &) override {}
        void drawPoints(const QPointF *, int) override {}
        void drawPoints(const QPoint *, int) override {}
        Type type() const override { return User; }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            const QRectF run(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            m_device->runs.append({item.text(), painter()->combinedTransform().mapRect(run)});
        }

    private:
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

void checkPainted(QWidget *w, QStringList *out)
{
    if (!paintsOwnWords(w) || w->size().isEmpty())
        return;
    TextRecorder recorder(w);
    w->render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
    // Half a pixel of antialiasing at the edges is no clipping.
    const QRectF room = QRectF(w->rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const TextRecorder::Run &run : qAsConst(recorder.runs)) {
        if (run.text.trimmed().isEmpty() || room.contains(run.rect))
            continue;
        const bool wide = run.rect.left() < room.left() || run.rect.right() > room.right();
        out->append(describe(w, run.text, qCeil(wide ? run.rect.right() - qMin(run.rect.left(), 0.0)
                                                     : run.rect.bottom() - qMin(run.rect.top(), 0.0)),
                             wide ? w->width() : w->height(), wide ? "wide (painted)" : "high (painted)"));
    }
}

} // namespace

QStringList clippedTexts(QWidget *root)
{
    QStringList out;
    if (!root)
        return out;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : qAsConst(widgets)) {
        if (w != root && !w->isVisibleTo(root))
            continue;
        w->ensurePolished();
        if (auto *label = qobject_cast<QLabel *>(w))
            checkLabel(label, &out);
        else if (auto *button = qobject_cast<QAbstractButton *>(w); button && !button->text().isEmpty())
            checkButton(button, &out);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            checkCombo(combo, &out);
        else if (auto *view = qobject_cast<QAbstractItemView *>(w))
            checkItemView(view, &out);
        else
            checkPainted(w, &out);
    }
    return out;
}

void switchLanguage(LanguageInterface *language, int id)
{
    language->setLanguage(id);
    for (QWidget *w : QApplication::allWidgets())
        QCoreApplication::postEvent(w, new QEvent(QEvent::Type(kEventLanguage)));
    // The new words relayout their widgets in posted events of their own: let those run too.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QStringList clippedTextsInLanguages(QWidget *root, LanguageInterface *language)
{
    QStringList out;
    if (!language)
        return QStringList{QStringLiteral("no language plug-in")};
    for (int id : {0, 1, 2}) {
        switchLanguage(language, id);
        for (const QString &entry : clippedTexts(root))
            out.append(QStringLiteral("language %1: %2").arg(id).arg(entry));
    }
    switchLanguage(language, 1);
    return out;
}

bool allFit(const QStringList &clipped)
{
    for (const QString &entry : clipped)
        qWarning().noquote() << "clipped:" << entry;
    return clipped.isEmpty();
}
