// Draws the program's pictures from the picture list and writes them with a resource file:
//   imagegen <list> <output folder> [--sheet <png>]
// --sheet also writes one overview picture of all of them, for looking them over.

#include "Artist.h"
#include "RecipeTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

void fail(const QString& message)
{
    std::fprintf(stderr, "imagegen: %s\n", qPrintable(message));
}

// QSaveFile writes to a temporary file and puts it in place of the old one in commit(), so a
// failure on the way leaves an earlier resource file as it was.
bool writeQrc(const QString& path, const QList<Recipe>& recipes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/image\">\n";
    for (const Recipe& recipe : recipes)
        out << "    <file>" << recipe.file << "</file>\n";
    out << "</qresource>\n</RCC>\n";
    out.flush();
    // commit() does not report bytes that never left the write buffer.
    return out.status() == QTextStream::Ok && file.flush() && file.commit();
}

// The two lists run in parallel: images.at(i) is the drawing of recipes.at(i), whose file name
// becomes its caption.
bool writeSheet(const QString& path, const QList<Recipe>& recipes, const QList<QImage>& images)
{
    const int cell = 150;
    const int columns = 10;
    // Rounds up, so a part-filled last row still gets its space: 23 pictures give (23 + 9) / 10 =
    // 3 rows.
    const int rows = (images.size() + columns - 1) / columns;
    QImage sheet(columns * cell, rows * cell, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    for (int i = 0; i < images.size(); ++i) {
        const QRect box((i % columns) * cell, (i / columns) * cell, cell, cell);
        // a middle grey, on which white and dark pictures both show
        p.fillRect(box.adjusted(1, 1, -1, -1), QColor(0x7F, 0x8F, 0xA6));
        // The picture gets at most 140 x 120 pixels of its cell; the height left over holds the
        // caption.
        const QImage shown = images.at(i).scaled(cell - 10, cell - 30, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Centres the scaled picture in that area: one of 120 x 120 starts 15 pixels from the left
        // and 5 from the top of its cell.
        p.drawImage(box.x() + (cell - shown.width()) / 2, box.y() + 5 + (cell - 30 - shown.height()) / 2, shown);
        p.setPen(Qt::red);
        p.drawText(QRect(box.x(), box.bottom() - 22, cell, 20), Qt::AlignCenter, recipes.at(i).file);
    }
    // The painter has to let go of the image before it is saved.
    p.end();
    return sheet.save(path);
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing text needs the font system, which exists only with a QGuiApplication, though no
    // window is opened.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 && !(args.size() == 5 && args.at(3) == QLatin1String("--sheet"))) {
        fail(QStringLiteral("usage: imagegen <list> <output folder> [--sheet <png>]"));
        return 2;
    }
    RecipeTable table;
    if (!table.load(args.at(1))) {
        fail(table.error());
        return 1;
    }
    const QDir out(args.at(2));
    // mkpath(".") creates the folder itself with its parents, and also succeeds when it is there
    // already.
    if (!out.mkpath(QStringLiteral("."))) {
        fail(QStringLiteral("cannot create %1").arg(out.path()));
        return 1;
    }
    QList<QImage> images;
    for (const Recipe& recipe : table.recipes()) {
        const QImage image = Artist::draw(recipe);
        if (image.isNull()) {
            fail(QStringLiteral("%1: unknown drawing \"%2\"").arg(recipe.file, recipe.drawing));
            return 1;
        }
        // The format is named, so the file is a PNG whatever its extension.
        if (!image.save(out.filePath(recipe.file), "PNG")) {
            fail(QStringLiteral("cannot write %1").arg(out.filePath(recipe.file)));
            return 1;
        }
        // Appended in table order, which writeSheet() relies on to match names and pictures.
        images.append(image);
    }
    // Written after the last picture is saved, so a run that stops at a picture does not touch the
    // resource file.
    if (!writeQrc(out.filePath(QStringLiteral("images.qrc")), table.recipes())) {
        fail(QStringLiteral("cannot write the resource file"));
        return 1;
    }
    if (args.size() == 5 && !writeSheet(args.at(4), table.recipes(), images)) {
        fail(QStringLiteral("cannot write %1").arg(args.at(4)));
        return 1;
    }
    return 0;
}
