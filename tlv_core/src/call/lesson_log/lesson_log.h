#pragma once

#include "base/json.h"
#include "call/lesson_log/lesson_rules.h"

#include <functional>
#include <optional>
#include <utility>

#include <QMap>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace tlv {
class FieldFrame;
class Session;
class TextBlock;
}  // namespace tlv

namespace tlv::call {

// The form in which the teacher logs what was taught in a class: the course and book, Sabaq as an
// ayah range or a whole juz, revision, the Tajweed rule, new words, reflection, pages, homework,
// remarks and the note for the parent. The parts shown follow the course; what the teacher types is
// kept whatever else changes, and on every failed save.
class LessonLog : public QWidget {
    Q_OBJECT

public:
    static const QString kLoadingText;
    static const QString kSavedText;

    struct Config {
        long long callId = 0;
        long long studentId = 0;
        Json loggedLesson;  // the call's lesson, or null
        int mushafPage = 1;
        std::optional<std::pair<QString, QString>> pageRange;  // none hides "Fill from this page"
        std::function<void(const Json& call)> onSaved;
        // What was typed in an earlier form of this call and not saved: the form starts from it.
        std::optional<lesson::FormState> typed;
    };

    // Talks to the academy through the session's client at the time of each request.
    LessonLog(Session& session, Config config, QWidget* parent = nullptr);

    // The class moves on: its page and the Mushaf's range follow it without touching the form.
    void setMushafPage(int page);
    void setPageRange(const std::optional<std::pair<QString, QString>>& range);

    void save();

    // The state, for the class room's tests.
    const std::optional<Json>& options() const { return _options; }
    std::optional<long long> chosenCourse() const;
    QStringList parts() const;
    const QString& rangeStart() const { return _form.rangeStart; }
    const QString& rangeEnd() const { return _form.rangeEnd; }
    QString text(const QString& key) const;
    void setText(const QString& key, const QString& text);
    const QMap<QString, QString>& errors() const { return _errors; }
    bool saving() const { return _saving; }
    const QString& savedNote() const { return _savedNote; }
    // Whether the form holds anything the academy does not have yet.
    bool unsaved() const;
    // The form as typed, for a later form of the same call (Config::typed).
    const lesson::FormState& typed() const { return _form; }
    // The body a save would post now.
    Json body() const;

    void chooseCourse(std::optional<long long> course);
    void chooseBook(std::optional<long long> book);
    void setWholeJuz(bool whole);
    void chooseJuz(std::optional<long long> juz);
    void setRange(const QString& start, const QString& end);

private:
    void rebuild();
    // The save's state on the form as it stands (button, saved note, messages), without making it
    // again: the field being typed in keeps its focus and caret.
    void showSaveState();
    // The text of a free-text field, made (from the logged lesson) the first time it is asked for.
    QString& textOf(const QString& key);
    FieldFrame* textField(const QString& key, const QString& label, int lines = 1, const QString& hint = {});
    QWidget* sabaqSection(const Json& surahs);
    QWidget* bookSection(const Json* course);

    Session& _session;
    Config _config;
    std::optional<Json> _options;
    // What the teacher chose and typed; its course is the one chosen, before any default.
    lesson::FormState _form;
    lesson::FormState _saved;  // the form as it started, then as last saved
    QMap<QString, QString> _errors;
    QSet<QString> _fieldKeys;  // the keys whose messages the form shows now
    QString _savedNote;
    bool _saving = false;
    QVBoxLayout* _column;
    QPointer<QWidget> _body;
    // The parts of the form that show the save's state.
    QMap<QString, QPointer<FieldFrame>> _frames;
    QPointer<QPushButton> _saveButton;
    QPointer<QWidget> _savedRow;
    QPointer<TextBlock> _savedText;
    QPointer<TextBlock> _sabaqError;
    QPointer<TextBlock> _generalError;
};

}  // namespace tlv::call
