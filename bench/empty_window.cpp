// The baseline for bench/startup: an empty Qt Widgets window of the app's default size, built with
// the same toolchain and measured by the same probe.
#include "bench_probe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty window"));
    window.resize(1280, 820);
    window.show();
    tlv::reportFirstFrameWhenAsked(app);
    return app.exec();
}
