// pinvora-make-icons XPM DIR SIZE...: the program's icon as DIR/<SIZE>x<SIZE>/pinvora.png
// for each size, for the hicolor icon theme. Whole multiples of the
// picture's size keep its pixels sharp; other sizes are smoothed.
#include <QDir>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: pinvora-make-icons XPM DIR SIZE...\n");
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull()) {
        std::fprintf(stderr, "pinvora-make-icons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLatin1(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "pinvora-make-icons: not a size: %s\n", argv[i]);
            return 2;
        }
        const bool sharp = size >= icon.width() && size % icon.width() == 0;
        const QImage scaled =
            icon.convertToFormat(QImage::Format_ARGB32)
                .scaled(size, size, Qt::IgnoreAspectRatio,
                        sharp ? Qt::FastTransformation : Qt::SmoothTransformation);
        const QString folder = QStringLiteral("%1x%1").arg(size);
        const QString file = out.filePath(folder + QStringLiteral("/pinvora.png"));
        if (!out.mkpath(folder) || !scaled.save(file, "PNG")) {
            std::fprintf(stderr, "pinvora-make-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
