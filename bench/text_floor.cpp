// A floor for bench/startup: the academy-code screen's text alone, in a plain Qt Widgets window of
// the app's default size. The same strings in the same faces, sizes and weights (thirteen fonts:
// the app's first frame loads the same thirteen), the same three icon glyphs, a line edit and a
// button, laid out in the screen's two columns; no app code, no style sheet. It shows what the
// toolkit's text costs a first frame on its own, measured by the same probe.
#include "bench_probe.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QFont face(const QString& family, int pixels, int weight) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(weight));
    return font;
}

QLabel* label(const QString& text, const QFont& font, const QColor& color, bool wrap = false) {
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setWordWrap(wrap);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QLabel* icon(char32_t codepoint, int pixels, const QColor& color) {
    return label(QString::fromUcs4(&codepoint, 1), face(QStringLiteral("lucide"), pixels, 400), color);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The app's faces, read from its assets folder.
    const QDir assets(QStringLiteral(TLV_ASSETS_DIR));
    for (const char* file :
         {"fonts/Manrope_400Regular.ttf", "fonts/Manrope_500Medium.ttf", "fonts/Manrope_600SemiBold.ttf",
          "fonts/Manrope_700Bold.ttf", "fonts/Manrope_800ExtraBold.ttf", "fonts/Fraunces_600SemiBold.ttf",
          "fonts/Fraunces_700Bold.ttf", "icons/lucide.ttf"})
        QFontDatabase::addApplicationFont(assets.filePath(QString::fromLatin1(file)));
    const QString text = QStringLiteral("Manrope");
    const QString display = QStringLiteral("Fraunces");
    const QColor ink(0x0F, 0x1B, 0x3D);
    const QColor white(Qt::white);
    app.setFont(face(text, 14, 400));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Text floor"));
    window.resize(1280, 820);
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);

    auto* brand = new QWidget;
    brand->setFixedWidth(440);
    brand->setAutoFillBackground(true);
    QPalette navy = brand->palette();
    navy.setColor(QPalette::Window, ink);
    brand->setPalette(navy);
    auto* brandColumn = new QVBoxLayout(brand);
    brandColumn->setContentsMargins(44, 40, 44, 36);
    auto* top = new QHBoxLayout;
    top->addWidget(icon(57630, 22, QColor(0xE0, 0xB8, 0x4C)));  // moon
    top->addWidget(label(QStringLiteral("Tilavo"), face(display, 20, 600), white), 1);
    brandColumn->addLayout(top);
    brandColumn->addStretch(1);
    brandColumn->addWidget(label(QStringLiteral("Assalamu alaikum."), face(display, 44, 600), white, true));
    brandColumn->addWidget(
        label(QStringLiteral("Your classes, your students and the Mushaf in one place. Keep "
                             "the app open in the tray: it tells you when a class is due."),
              face(text, 16, 400), white, true));
    brandColumn->addStretch(1);
    auto* footer = new QHBoxLayout;
    footer->addWidget(icon(57629, 15, white));  // monitor
    footer->addWidget(label(QStringLiteral("Tilavo Teacher for Windows"), face(text, 13, 400), white), 1);
    brandColumn->addLayout(footer);
    row->addWidget(brand);

    auto* form = new QVBoxLayout;
    form->addStretch(1);
    form->addWidget(label(QStringLiteral("Your academy"), face(display, 36, 600), ink));
    form->addWidget(
        label(QStringLiteral("Type the academy code your academy gave you, or its web address name."),
              face(text, 15, 400), ink, true));
    form->addWidget(label(QStringLiteral("Academy code"), face(text, 14, 600), ink));
    auto* field = new QHBoxLayout;
    field->addWidget(icon(58000, 18, ink));  // building-2
    auto* edit = new QLineEdit;
    edit->setFont(face(text, 15, 500));
    field->addWidget(edit, 1);
    form->addLayout(field);
    auto* button = new QPushButton(QStringLiteral("Continue"));
    button->setFont(face(text, 14, 700));
    form->addWidget(button);
    form->addStretch(1);
    auto* formColumn = new QWidget;
    formColumn->setFixedWidth(400);
    formColumn->setLayout(form);
    row->addStretch(1);
    row->addWidget(formColumn);
    row->addStretch(1);

    window.show();
    edit->setFocus();
    tlv::reportFirstFrameWhenAsked(app);
    return app.exec();
}
