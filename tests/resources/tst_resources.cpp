/*
 * Checks the pictures and the style sheet compiled into the program's resources. The picture list
 * is read from disk by readList() and feeds both the completeness check and the rows of
 * pictures(), so one list decides which files must exist and at what size. The style sheet is read
 * back through styleSheet(), and ruleBody() cuts single rules out of it for comparison with the
 * expected text. Helpers report a failed open or search as an empty result, which the tests then
 * turn into a failure.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QtTest>

namespace {

struct Listed
{
    QString file;
    QSize size;
};

// The picture list, read here on its own so that a fault in the generator's reader shows.
QList<Listed> readList()
{
    // An unreadable list file gives an empty list. listIsComplete() catches that with its minimum
    // size.
    QList<Listed> out;
    QFile file(QStringLiteral(UPS_IMAGE_LIST));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        // Cuts a trailing remark and squeezes blanks, so "a.png  12   34 # note" becomes "a.png 12
        // 34". A line holding only a remark ends up empty and is skipped.
        const QString line = raw.section(QLatin1Char('#'), 0, 0).simplified();
        if (line.isEmpty())
            continue;
        const QStringList cells = line.split(QLatin1Char(' '));
        // value() gives an empty string for a missing cell and toInt() turns that into 0. A line
        // without numbers therefore asks for a 0 x 0 picture, which no loaded picture can match.
        out.append({cells.value(0), QSize(cells.value(1).toInt(), cells.value(2).toInt())});
    }
    return out;
}

bool hasVisiblePixel(const QImage& image)
{
    // One known format makes the alpha test below mean the same for each source format, palette
    // pictures included. A null image has no rows and so counts as blank.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) > 0)
                return true;
    return false;
}

QString styleSheet()
{
    // An empty string stands for a file that could not be opened.
    QFile file(QStringLiteral(":/qss/default.css"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The declarations of the rule whose selector text is exactly `selector`, blanks squeezed.
QString ruleBody(const QString& css, const QString& selector)
{
    // Group 1 is the run of text before a brace, group 2 the text inside. Neither may contain a
    // brace, so nested blocks are not understood, and a remark placed before a rule would count as
    // part of its selector.
    const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^{}]*)\\}"));
    auto it = rule.globalMatch(css);
    while (it.hasNext()) {
        const auto m = it.next();
        // The whole selector text must agree, so "QListView" does not find "QListView::item". The
        // first matching rule wins.
        if (m.captured(1).simplified() == selector)
            return m.captured(2).simplified();
    }
    return QString();
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data fills the
// table for its namesake, which then runs once for each row.
class TstResources : public QObject
{
    Q_OBJECT

private slots:
    void listIsComplete();
    void pictures_data();
    void pictures();
    void loadsWithoutExtension_data();
    void loadsWithoutExtension();
    void statesDiffer_data();
    void statesDiffer();
    void styleSheetRules_data();
    void styleSheetRules();
    void styleSheetImagesExist();
};

void TstResources::listIsComplete()
{
    QStringList listed;
    for (const Listed& entry : readList())
        listed << entry.file;
    // Without this floor an empty list and an empty resource folder would compare as equal.
    QVERIFY(listed.size() > 90);
    QStringList compiled = QDir(QStringLiteral(":/image")).entryList(QDir::Files);
    // Both sides are sorted the same way, since only the content counts. A name listed twice stays
    // twice and makes the comparison fail.
    listed.sort();
    compiled.sort();
    QCOMPARE(compiled, listed);
    // The forms name this one, but the program ships without it: those buttons stay bare.
    QVERIFY(!QFile::exists(QStringLiteral(":/image/main1.png")));
}

void TstResources::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // The file name serves as the row tag, so a failure report names the picture.
    for (const Listed& entry : readList())
        QTest::newRow(qPrintable(entry.file)) << QStringLiteral(":/image/") + entry.file << entry.size;
}

void TstResources::pictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QPixmap pixmap(path);
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.size(), size);
    // Pixels cannot be read from a QPixmap, so the file is loaded again as a QImage.
    const QImage image(path);
    QVERIFY(image.hasAlphaChannel());
    QVERIFY2(hasVisiblePixel(image), "the picture is blank");
}

void TstResources::loadsWithoutExtension_data()
{
    // These paths carry no suffix. Qt's image reader then tries the suffixes of the formats it
    // supports, and callers that leave out ".png" depend on that.
    QTest::addColumn<QString>("path");
    QTest::newRow("voice") << QStringLiteral(":/image/voice");
    QTest::newRow("escVoice") << QStringLiteral(":/image/escVoice");
}

void TstResources::loadsWithoutExtension()
{
    QFETCH(QString, path);
    QVERIFY(!QPixmap(path).isNull());
    const QImage bare(path);
    // Two null images compare as equal, so the comparison below proves nothing unless this one has
    // loaded.
    QVERIFY(!bare.isNull());
    QCOMPARE(bare, QImage(path + QStringLiteral(".png")));
}

void TstResources::statesDiffer_data()
{
    QTest::addColumn<QStringList>("files");
    const auto row = [](const char* name, const QStringList& files) { QTest::newRow(name) << files; };
    row("mute", {"voice.png", "escVoice.png"});
    row("mute command", {"Cancelthemute.png", "Cancelthemute_2.png"});
    row("home", {"home1.png", "home2.png"});
    row("cabinet", {"cabinet1.png", "cabinet2.png"});
    row("module", {"module1.png", "module2.png"});
    row("record", {"record1.png", "record2.png"});
    row("set", {"set1.png", "set2.png"});
    row("operate", {"operate1.png", "operate2.png"});
    row("waveform", {"waveform1.png", "waveform2.png"});
    row("menu tab", {"menu_select.png", "menu_unselect.png"});
    row("tab", {"tab_select.png", "tab_unselect.png"});
    row("power tile", {"power_select.png", "power_unselect.png"});
    row("page up", {"PageUp.png", "PageUpNo.png"});
    row("page down", {"PageDn.png", "PageDnNo.png"});
    row("connection", {"btn_connect.png", "btn_disConnect.png"});
    row("maintenance switch", {"MaintainSwitchOpen.png", "MaintainSwitchClose.png"});
    row("rectifier", {"Rectify.png", "Rectify_green.png", "Rectify_red.png"});
    row("inverter", {"Inverter.png", "Inverter_green.png", "Inverter_red.png"});
    row("battery", {"Battery.png", "Battery_green.png", "Battery_red.png"});
    row("devices", {"dev_modular.png", "dev_rack.png", "dev_tower.png"});
    row("flags", {"Chinese.png", "English.png", "Russian.png"});
}

// Pictures that stand for different states must not look alike.
void TstResources::statesDiffer()
{
    QFETCH(QStringList, files);
    QList<QImage> images;
    for (const QString& file : files)
        images.append(QImage(QStringLiteral(":/image/") + file));
    // Compares each pair once: three files give 0-1, 0-2 and 1-2. Two files that both fail to load
    // are equal null images and are reported too.
    for (int i = 0; i < images.size(); ++i)
        for (int j = i + 1; j < images.size(); ++j)
            QVERIFY2(images.at(i) != images.at(j), qPrintable(files.at(i) + " looks like " + files.at(j)));
}

void TstResources::styleSheetRules_data()
{
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QStringList>("declarations");
    const QString clear = QStringLiteral("background-color: rgba(255, 255, 255, 0);");
    const QString edge = QStringLiteral("border-bottom: 0px solid #68CBF2;");
    const QString square = QStringLiteral("border-radius: 0px;");
    // Builds the five declarations in the order the style sheet has them. The order matters
    // because the test compares joined text, not a set of properties.
    const auto tab = [&](const char* image, const char* colour) {
        return QStringList{clear, edge, square, QStringLiteral("border-image: url(:/image/%1);").arg(image),
                           QStringLiteral("color: %1;").arg(colour)};
    };
    QTest::newRow("title tab") << "QWidget#title_Wgt QToolButton" << tab("menu_unselect.png", "#21CEFF");
    QTest::newRow("title tab checked") << "QWidget#title_Wgt QToolButton:checked" << tab("menu_select.png", "#FFFFFF");
    QTest::newRow("alarm tab") << "QWidget[name = almWgt] QToolButton" << tab("tab_unselect.png", "#21CEFF");
    QTest::newRow("alarm tab checked") << "QWidget[name = almWgt] QToolButton:checked" << tab("tab_select.png", "#FFFFFF");
    QTest::newRow("device tab") << "QWidget[name = devwgtMain] ToolButtonExt" << tab("tab_unselect.png", "#21CEFF");
    // A rule for several widgets is looked up by its full selector list, comma and order included.
    QTest::newRow("labels") << "QWidget[name = devwgtMain] QLabel, QWidget[name = almWgt] QLabel"
                            << QStringList{"color: #FFFFFF;"};
    QTest::newRow("list") << "QListView" << QStringList{"background-color: transparent;", "color: #21CEFF;"};
    QTest::newRow("group title") << "QLabel[name = groupTitle]" << QStringList{"border-image: url(:/image/border_up.png);"};
    QTest::newRow("table") << "QTableView"
                           << QStringList{"outline: none;", "border-top: none;", "border: 0px solid rgb(0,174,255);",
                                          "gridline-color: rgb(0,174,255);", "background-color: transparent;"};
    QTest::newRow("tree item") << "QTreeView::Item" << QStringList{"min-height: 80px;"};
}

void TstResources::styleSheetRules()
{
    QFETCH(QString, selector);
    QFETCH(QStringList, declarations);
    const QString css = styleSheet();
    QVERIFY(!css.isEmpty());
    // The joined text must match the squeezed body exactly, as in "background-color: transparent;
    // color: #21CEFF;". The last declaration needs its semicolon as well.
    QCOMPARE(ruleBody(css, selector), declarations.join(QLatin1Char(' ')));
}

void TstResources::styleSheetImagesExist()
{
    const QString css = styleSheet();
    // The text between the brackets goes to QImage as it stands, so quotes around a path would
    // become part of the file name.
    const QRegularExpression url(QStringLiteral("url\\(([^)]+)\\)"));
    int count = 0;
    for (auto it = url.globalMatch(css); it.hasNext(); ++count) {
        const QString path = it.next().captured(1);
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }
    // Counts uses, not different pictures. The exact number also fails the test when the style
    // sheet is empty or the pattern finds nothing, where the loop would check nothing.
    QCOMPARE(count, 9);
}

QTEST_MAIN(TstResources)
#include "tst_resources.moc"
