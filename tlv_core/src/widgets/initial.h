#pragma once

#include <QString>
#include <QWidget>

namespace tlv {

// Up to two letters standing for a name: the first letter of its first two words, upper-cased;
// "?" when the name is blank.
QString initials(const QString& name);

// A person's initials on a rounded square, gold for the signed-in teacher, pale teal otherwise.
class Initial : public QWidget {
    Q_OBJECT

public:
    Initial(const QString& name, int size, bool gold = false, QWidget* parent = nullptr);

    QString text() const { return _text; }
    bool gold() const { return _gold; }

    QSize sizeHint() const override { return {_size, _size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
    int _size;
    bool _gold;
};

}  // namespace tlv
