#pragma once

#include <QPointer>
#include <QWidget>

namespace tlv {

// The navy feature box at the top of a page, with a gold hairline along its top edge and a soft
// shadow below. Text inside is white unless a child sets its own colour.
//
// The shadow reaches beyond the box, so it is drawn by a companion widget in the nearest ancestor
// that paints the background behind the page (one marked as a shadow host, such as the page's
// canvas, or else the window), below everything else there, following the panel wherever the
// layouts between them move it.
class HeroPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int kInset = 26;
    static constexpr qreal kRadius = 28;

    explicit HeroPanel(QWidget* child, QWidget* parent = nullptr);
    ~HeroPanel() override;

    QWidget* child() const { return _child; }
    // The widget drawing the shadow, while the panel has a parent.
    QWidget* shadow() const { return _shadow; }

    // Marks `widget` as the place where the shadows of the hero panels inside it are drawn.
    static void makeShadowHost(QWidget* widget);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void attachShadow();
    void placeShadow();
    QWidget* shadowHost() const;

    QWidget* _child;
    QPointer<QWidget> _shadow;
    QList<QPointer<QWidget>> _watched;  // the ancestors between the panel and the shadow's host
};

}  // namespace tlv
