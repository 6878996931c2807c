// Renders the program's drawn icon into the PNG sizes of the icon theme at build time:
// qf-icon-render <icon.svg> <out folder> <name> <size>... writes <out>/<size>x<size>/apps/<name>.png.
#include <cstdio>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

int main(int argc, char** argv)
{
    // The program's own name, three fixed arguments and at least one size make five.
    if (argc < 5) {
        std::fputs("usage: qf-icon-render <icon.svg> <out folder> <name> <size>...\n", stderr);
        return 2;
    }
    QSvgRenderer drawing(QString::fromLocal8Bit(argv[1]));
    if (!drawing.isValid()) {
        std::fprintf(stderr, "qf-icon-render: %s is not a drawing\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        // Sizes are handled in the order given, so a bad third one ends the run with the first two
        // icons already written. Wrong arguments exit with 2, a drawing or file that fails with 1.
        if (!ok || size < 8 || size > 1024) {
            std::fprintf(stderr, "qf-icon-render: bad size %s\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and the drawing need not cover them all.
        image.fill(Qt::transparent);
        {
            // The painter has a block of its own so that it is finished with the image before the
            // image is saved.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            drawing.render(&painter, QRectF(0, 0, size, size));
        }
        // Both markers take the same number: 48 gives "48x48/apps".
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (!out.mkpath(folder) ||
            !image.save(out.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png")))) {
            std::fprintf(stderr, "qf-icon-render: could not write the %d pixel icon\n", size);
            return 1;
        }
    }
    return 0;
}
