#pragma once

#include "style/icons.h"
#include "style/theme.h"

#include <optional>

#include <QString>
#include <QWidget>

namespace tlv {

class TextBlock;

// A message in a tinted box: an optional icon, then text that wraps.
class Notice : public QWidget {
    Q_OBJECT

public:
    Notice(const QString& text, Tone tone, std::optional<Icon> icon = std::nullopt,
           QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    Tone tone() const { return _tone; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tone _tone;
    TextBlock* _text;
};

}  // namespace tlv
