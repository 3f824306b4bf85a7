#pragma once

#include "base/json.h"

#include <functional>

#include <QDateTime>
#include <QList>
#include <QWidget>

class QGridLayout;
class QLineEdit;

namespace tlv {
class ApiView;
class Session;
}  // namespace tlv

namespace tlv::tutor {

// "My students": the teacher's students as cards, filtered by a search that needs no new request.
class StudentsPage : public QWidget {
    Q_OBJECT

public:
    explicit StudentsPage(Session& session, std::function<QDateTime()> now = {}, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return _search; }
    ApiView* view() const { return _view; }

private:
    QWidget* build(const Json& answer);

    QLineEdit* _search = nullptr;
    ApiView* _view;
    QString _query;  // the search text in lower case
    std::function<QDateTime()> _now;
};

// Cards in 3 columns when there is more than 900 of width, else 2, 14 apart.
class CardGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWideAbove = 900;
    static constexpr int kGap = 14;

    explicit CardGrid(QList<QWidget*> cards, QWidget* parent = nullptr);
    int columns() const { return _columns; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int columns);

    QList<QWidget*> _cards;
    QGridLayout* _grid;
    int _columns = 0;
};

}  // namespace tlv::tutor
