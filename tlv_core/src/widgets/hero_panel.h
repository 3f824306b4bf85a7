#pragma once

#include <QPointer>
#include <QWidget>

namespace tlv {

// The navy feature box at the top of a page, with a gold hairline along its top edge and a soft
// shadow below. Text inside is white unless a child sets its own colour.
//
// The shadow reaches beyond the box, so it is drawn by a companion widget placed under the panel in
// the panel's parent; the parent needs some room around the panel for it to show.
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

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void attachShadow();
    void placeShadow();

    QWidget* _child;
    QPointer<QWidget> _shadow;
};

}  // namespace tlv
