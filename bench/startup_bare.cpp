// The floor of start-up, as a whole process: a minimal Qt Widgets program
// that shows one empty window of the score sheet's size and ends as soon as
// its first paint is done, as startup_sheet does with the real program.
// "--label": the window holds one line of text, so that loading a font
// (fontconfig's set-up included) counts too.

#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    pinvora::bench::mark("main");
    QApplication app(argc, argv);
    pinvora::bench::mark("QApplication made");
    QWidget w;
    w.setFixedSize(530, 416); // the sheet's client area
    if (argc > 1 && QByteArray(argv[1]) == "--label")
        (new QLabel(QStringLiteral("Pinvora 0123456789"), &w))->move(10, 10);
    pinvora::bench::endAfterFirstPaint(&w);
    w.show();
    pinvora::bench::mark("window shown");
    return app.exec();
}
