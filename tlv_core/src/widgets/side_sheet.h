#pragma once

#include "widgets/overlay.h"

#include <functional>
#include <optional>

#include <QString>
#include <QVariant>
#include <QWidget>

class QScrollArea;
class QVariantAnimation;

namespace tlv {

// What a side sheet's builder receives: `rebuild` makes the content again from the builder, `done`
// closes the sheet with a value.
struct SideSheetControls {
    std::function<void()> rebuild;
    std::function<void(const QVariant& value)> done;
};

using SideSheetBuilder = std::function<QWidget*(const SideSheetControls& controls)>;

// Opens a modal sheet at the right edge of `anyWidgetInWindow`'s window. `closed` receives the value
// given to `done`, or nothing when the sheet was closed by a click outside, "Close panel" or Escape.
// The sheet belongs to `receiver`: when the receiver goes, the sheet closes without calling `closed`.
// Returns the layer (owned by the window) so callers and tests can reach it.
QWidget* showModalSideSheet(QWidget* anyWidgetInWindow, const QString& title, SideSheetBuilder builder,
                            const QObject* receiver,
                            std::function<void(const std::optional<QVariant>&)> closed);

// The modal layer with its sheet; public for tests, use showModalSideSheet.
class SideSheetLayer : public Overlay {
    Q_OBJECT

public:
    static constexpr int kWidth = 520;
    static constexpr int kEnterMs = 180;

    SideSheetLayer(QWidget* window, const QString& title, SideSheetBuilder builder, const QObject* owner,
                   std::function<void(const std::optional<QVariant>&)> closed);

    QWidget* sheet() const { return _sheet; }
    QWidget* content() const { return _content; }
    void close(const std::optional<QVariant>& value);
    // True once the sheet has slid fully into place.
    bool settled() const;

protected:
    QRect contentRect() const override;
    void dismiss(bool ownerGone) override;
    void placeContent() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    SideSheetBuilder _builder;
    std::function<void(const std::optional<QVariant>&)> _closed;
    QWidget* _sheet;
    QScrollArea* _scroll;
    QWidget* _content = nullptr;
    QVariantAnimation* _enter;
    qreal _progress = 0;
    bool _closing = false;
};

}  // namespace tlv
