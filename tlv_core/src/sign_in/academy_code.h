#pragma once

#include <QWidget>

class QPushButton;

namespace tlv {
class Session;
class TextField;
}  // namespace tlv

namespace tlv::sign_in {

class ErrorLine;

// "Your academy": the teacher types the code the academy gave them.
class AcademyCode : public QWidget {
    Q_OBJECT

public:
    explicit AcademyCode(Session& session, QWidget* parent = nullptr);

    TextField* codeField() const { return _code; }
    QPushButton* continueButton() const { return _continue; }
    ErrorLine* errorLine() const { return _error; }

    void submit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setBusy(bool busy);

    Session& _session;
    TextField* _code;
    ErrorLine* _error;
    QPushButton* _continue;
    bool _busy = false;
    bool _focused = false;
};

}  // namespace tlv::sign_in
