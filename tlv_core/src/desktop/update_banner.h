#pragma once

#include <optional>

#include <QWidget>

class QProgressBar;
class QPushButton;

namespace tlv {

class TextBlock;
class Updater;

// The banner's bold line: the offer, the download with its percentage, or the hand-over.
QString bannerMainLine(const QString& available, const QString& current, std::optional<double> progress,
                       bool installing);

// The strip that offers a newer version, shows the download and its failure. Takes no space while
// nothing is offered.
class UpdateBanner : public QWidget {
    Q_OBJECT

public:
    explicit UpdateBanner(Updater& updater, QWidget* parent = nullptr);

    // The banner's parts: none until something has been offered.
    TextBlock* mainLine() const { return _main; }
    TextBlock* secondLine() const { return _second; }
    QPushButton* updateButton() const { return _button; }
    QPushButton* cancelButton() const { return _cancel; }
    QProgressBar* progressBar() const { return _bar; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void follow();

    Updater& _updater;
    TextBlock* _main = nullptr;
    TextBlock* _second = nullptr;
    QPushButton* _button = nullptr;
    QPushButton* _cancel = nullptr;
    QProgressBar* _bar = nullptr;
};

}  // namespace tlv
