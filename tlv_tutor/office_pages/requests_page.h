#pragma once

#include "base/json.h"
#include "pages/api_view.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tlv {
class Session;
}  // namespace tlv

namespace tlv::tutor {

// "Requests to management": the teacher's requests, waiting and answered, and the sheet that sends
// a new one.
class RequestsPage : public QWidget {
    Q_OBJECT

public:
    explicit RequestsPage(Session& session, QWidget* parent = nullptr);

    // The requests of an answer in server order: those without `answered_at` (absent or null) are
    // still under review, the others answered.
    struct Split {
        QList<const Json*> underReview;
        QList<const Json*> answered;
    };
    static Split split(const Json& answer);

    // Opens the new-request sheet with the types of the last answer.
    void openNewRequest(const Json& types);

    // Raised after each stored request; every value has a fresh list that loads again.
    int listVersion() const { return _listVersion; }
    ApiView* view() const { return _view; }

private:
    void showList();
    QWidget* build(const ApiResult& result);

    Session& _session;
    int _listVersion = 0;
    QVBoxLayout* _holder;
    QPointer<ApiView> _view;
};

}  // namespace tlv::tutor
