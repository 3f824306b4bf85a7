#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QObject>
#include <QString>

typedef struct _GstElement GstElement;
typedef struct _GstPad GstPad;

namespace tlv::call {

// The sound of one room, in one GStreamer pipeline so that the echo canceller hears what is played:
//   microphone → webrtcdsp (echo cancellation, noise suppression, gain control, high-pass) → sent;
//   every received feed → audiomixer → webrtcechoprobe → the output device.
// Each connection keeps its own pipeline, bridged to this one: a sending connection's sound starts at
// an appsrc the engine feeds, a receiving connection's sound ends at an appsink the engine drains.
// Everything it reports arrives on the UI thread.
class WebRtcPeer;

class AudioEngine : public QObject {
    Q_OBJECT

public:
    struct Options {
        QString output = QStringLiteral("autoaudiosink");
        // Where the sound goes when `output` fails.
        QString fallbackOutput = QStringLiteral("autoaudiosink");
        // What is captured instead when the chosen microphone fails; empty: nothing.
        QString fallbackMicrophone;
        // Off, the microphone is sent untouched (what the echo benchmark compares with).
        bool processing = true;
    };

    static constexpr int kRate = 48000;
    static constexpr std::chrono::milliseconds kLevelEvery{100};
    // The level reported before anything was measured, in dBFS.
    static constexpr double kSilent = -200;

    static std::unique_ptr<AudioEngine> create(const Options& options, QObject* parent, QString* error);
    ~AudioEngine() override;

    // The start of a sending connection's sound: an appsrc named "capture" the engine feeds.
    static QString sendingSource();
    // The end of a receiving connection's sound: an appsink named "heard" the engine drains.
    static QString receivingSink();

    // Captures `source` (a GStreamer description) and hands what the canceller makes of it to the
    // "capture" appsrc of `sender` (null: to nobody) for as long as `owner` lives; the device is
    // released when `owner` goes.
    bool sendMicrophone(const QObject* owner, const QString& source, GstElement* capture, QString* error);
    bool sendMicrophone(WebRtcPeer& sender, const QString& source, QString* error);
    bool microphoneOn() const;
    // The microphone being sent is captured from `source` instead, for the same sending.
    bool moveMicrophone(const QString& source, QString* error);
    // The sound plays on `description` instead; its default stays what replaces it when it fails.
    bool moveOutput(const QString& description, QString* error);
    // Plays what `appsink` receives, mixed with the other feeds, for as long as `owner` lives.
    void play(const QObject* owner, GstElement* appsink);
    int feedsPlaying() const;
    // A short tone on the output, mixed with the rest, so that the teacher can check they hear.
    static constexpr std::chrono::milliseconds kTestSoundLength{1500};
    void playTestSound();
    bool playingTestSound() const { return _testSound; }
    // The appsink a played feed ends in (a new reference), or null: where its connection's errors arise.
    GstElement* feedSink(int index) const;

    // Over the last look (every kLevelEvery), in dBFS: the microphone after processing, and the output.
    double microphoneLevel() const;
    double outputLevel() const;

    // For measurements: the processed microphone as it is sent (mono, 16 bits, kRate), on a
    // streaming thread; and any element of the pipeline by name (a new reference, or null).
    void tapMicrophone(std::function<void(const short* samples, int count)> tap);
    GstElement* element(const char* name) const;

signals:
    // The chosen microphone failed: the default one is sent instead.
    void microphoneMoved(const QString& reason);
    // The microphone stopped; it is no longer sent.
    void microphoneFailed(const QString& reason);
    // The output device failed: the sound now goes to the system's default output.
    void outputMoved(const QString& reason);
    // The default output failed as well: nothing is played.
    void outputLost(const QString& reason);

public:
    struct Shared;  // reached from GStreamer's threads

private:
    explicit AudioEngine(const Options& options, QObject* parent);
    bool build(QString* error);
    bool attachOutput(const QString& description, QString* error);
    void stopMicrophone();
    void failed(bool microphone, const QString& reason);
    void stopTestSound();

    Options _options;
    std::shared_ptr<Shared> _shared;
    GstElement* _pipeline = nullptr;
    GstElement* _mixer = nullptr;
    GstElement* _output = nullptr;      // the output device's bin
    GstElement* _microphone = nullptr;  // the capture bin, while sending
    bool _testSound = false;
    const QObject* _sender = nullptr;
    QString _microphoneSource;
    QString _probe;
    struct Feed;
    std::vector<std::unique_ptr<Feed>> _feeds;
};

}  // namespace tlv::call
