/*
 * Mixes a room's received sound into one output and sends its processed microphone, both within a
 * single GStreamer pipeline. Streaming threads pull samples from an appsink and push restamped
 * copies into an appsrc, while the UI thread adds and removes the elements around them. What both
 * sides touch lives in Shared, behind its lock or in atomics. Errors are seen on a GStreamer
 * thread, queued to the UI thread and handled in failed(), which moves to a fallback device or
 * reports the loss. build() has to succeed before the other methods are used, which create() sees
 * to.
 */
#include "call/room/audio_engine.h"

#include "call/room/webrtc_peer.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include <QPointer>
#include <QTimer>

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

namespace tlv::call {

namespace {

// One format inside the engine and across its bridges: what the canceller works on best.
const QString kFormat =
    QStringLiteral("audio/x-raw,format=S16LE,layout=interleaved,rate=%1,channels=1").arg(AudioEngine::kRate);
// What a bridge may hold before it drops the oldest sound: 200 ms.
constexpr int kBridgeBytes = AudioEngine::kRate * 2 / 5;
// The same limit as kBridgeBytes, as a time: 48000 samples of 2 bytes make 96000 bytes a second,
// and a fifth of that is 19200 bytes, or 200 ms.
constexpr gint64 kBridgeTime = 200 * GST_MSECOND;
// Lets sound that arrives from a connection's thread a little late still be mixed in time.
constexpr guint64 kMixerLatency = 20 * GST_MSECOND;

QString errorText(GError* error) {
    const QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
    if (error) g_error_free(error);
    return text;
}

// Ghost pads let the bin be linked from outside, which the output needs; the capture has its own
// source and sink and goes without. The bin returned is still floating, so whoever sinks it or
// adds it to a pipeline owns it.
GstElement* parsedBin(const QString& description, bool ghostPads, QString* error) {
    GError* gerror = nullptr;
    GstElement* bin = gst_parse_bin_from_description(description.toUtf8().constData(), ghostPads, &gerror);
    // Even an error the parser lets pass (a missing element) leaves a device that cannot work.
    if (!bin || gerror) {
        *error = errorText(gerror);
        if (bin) gst_object_unref(gst_object_ref_sink(bin));
        return nullptr;
    }
    return bin;
}

// A copy of `buffer` (sharing its memory) stamped by the receiving source's own clock, once that
// source plays. On its way to playing a pipeline hands out its clock before its base time: sound
// stamped then would lie hours ahead of the clock, and a connection would hold back everything
// after it. Nothing waits for the sound before then, so it is let go.
void pushUnstamped(GstElement* appsrc, GstBuffer* buffer) {
    GST_OBJECT_LOCK(appsrc);
    const bool playing = GST_STATE(appsrc) == GST_STATE_PLAYING;
    GST_OBJECT_UNLOCK(appsrc);
    if (!playing) return;
    // The buffer still belongs to its sample and may be shared, so the stamps are cleared on a
    // copy. With both empty, the appsrc's do-timestamp sets new ones. The push takes over the
    // copy.
    GstBuffer* copy = gst_buffer_copy(buffer);
    GST_BUFFER_PTS(copy) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DTS(copy) = GST_CLOCK_TIME_NONE;
    gst_app_src_push_buffer(GST_APP_SRC(appsrc), copy);
}

bool isWithin(GstObject* object, GstElement* bin) {
    return bin && (object == GST_OBJECT(bin) || gst_object_has_as_ancestor(object, GST_OBJECT(bin)));
}

}  // namespace

// What GStreamer's threads reach the engine through; the engine cuts it when it goes.
struct AudioEngine::Shared {
    // Guards the plain members below; the atomics do without it. Streaming threads take it for
    // each microphone sample, so it must not be held while the pipeline or the capture is stopped:
    // stopping waits for those threads.
    std::mutex lock;
    AudioEngine* engine = nullptr;
    GstElement* microphone = nullptr;  // the capture bin, to tell its errors apart
    GstElement* sendTo = nullptr;      // a sending connection's appsrc (a reference)
    std::function<void(const short*, int)> tap;
    std::atomic<double> microphoneLevel{kSilent};
    std::atomic<double> outputLevel{kSilent};
    std::atomic<int> restarts{0};  // errors from before the last restart are old news

    // Queues work for the UI thread. The lock is held until the call is queued, so the destructor,
    // which clears `engine` under it, cannot slip in between. Qt discards calls still waiting when
    // their target is destroyed.
    void post(std::function<void(AudioEngine*)> work) {
        const std::lock_guard guard(lock);
        if (!engine) return;
        AudioEngine* target = engine;
        QMetaObject::invokeMethod(
            target, [target, work = std::move(work)] { work(target); }, Qt::QueuedConnection);
    }
};

// A received feed being played: its connection's appsink and the appsrc that feeds the mixer.
struct AudioEngine::Feed {
    const QObject* owner = nullptr;
    GstElement* appsink = nullptr;
    GstElement* appsrc = nullptr;
    GstPad* mixerPad = nullptr;
    QMetaObject::Connection watch;
};

AudioEngine::AudioEngine(const Options& options, QObject* parent)
    : QObject(parent), _options(options), _shared(std::make_shared<Shared>()) {
    _shared->engine = this;
    static std::atomic<int> engines{0};
    // The canceller finds its probe by name, process-wide: each room's is its own.
    _probe = QStringLiteral("tlv-echo-probe-%1").arg(++engines);
}

// On failure the half-built engine is destroyed here and `error` says why. The destructor
// therefore has to cope with a missing pipeline and mixer.
std::unique_ptr<AudioEngine> AudioEngine::create(const Options& options, QObject* parent, QString* error) {
    std::unique_ptr<AudioEngine> engine(new AudioEngine(options, parent));
    if (!engine->build(error)) return nullptr;
    return engine;
}

// The order matters: first no thread can post to the engine any more, then the feeds' callbacks
// go, then the pipeline stops, and only after that are the mixer pads and the sending appsrc let
// go. The lock is taken twice rather than held throughout, since a streaming thread may want it
// while the pipeline stops.
AudioEngine::~AudioEngine() {
    {
        const std::lock_guard guard(_shared->lock);
        _shared->engine = nullptr;
    }
    for (const auto& feed : _feeds) {
        disconnect(feed->watch);
        GstAppSinkCallbacks none{};
        gst_app_sink_set_callbacks(GST_APP_SINK(feed->appsink), &none, nullptr, nullptr);
        gst_object_unref(feed->appsink);
    }
    if (_pipeline) {
        gst_element_set_state(_pipeline, GST_STATE_NULL);
        GstBus* bus = gst_element_get_bus(_pipeline);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
    }
    for (const auto& feed : _feeds) {
        gst_element_release_request_pad(_mixer, feed->mixerPad);
        gst_object_unref(feed->mixerPad);
        gst_object_unref(feed->appsrc);
    }
    {
        const std::lock_guard guard(_shared->lock);
        if (_shared->sendTo) gst_object_unref(_shared->sendTo);
        _shared->sendTo = nullptr;
        _shared->microphone = nullptr;
        _shared->tap = nullptr;
    }
    if (_mixer) gst_object_unref(_mixer);
    if (_pipeline) gst_object_unref(_pipeline);
}

// The quotes keep the commas of the caps inside one property value. With leaky-type=downstream a
// queue that reaches 19200 bytes loses its oldest sound instead of growing, which bounds the
// delay.
QString AudioEngine::sendingSource() {
    return QStringLiteral(
               "appsrc name=capture is-live=true format=time do-timestamp=true max-bytes=%1 "
               "leaky-type=downstream caps=\"%2\"")
        .arg(kBridgeBytes)
        .arg(kFormat);
}

// sync=false hands sound over as it comes instead of at its play time. kFormat stands here as a
// filter, so what is put in front must be able to deliver it.
QString AudioEngine::receivingSink() {
    return kFormat + QStringLiteral(" ! appsink name=heard sync=false max-buffers=25 drop=true");
}

bool AudioEngine::build(QString* error) {
    if (!gst_is_initialized() && !gst_init_check(nullptr, nullptr, nullptr)) {
        *error = QStringLiteral("GStreamer could not start");
        return false;
    }
    // Silence keeps the mixer, the probe and the device going while nobody speaks; the test sound is
    // this source switched to a tone.
    const QString playing =
        QStringLiteral(
            "audiotestsrc name=ground wave=silence is-live=true samplesperbuffer=%1 ! %2 ! "
            "audiomixer name=mixer latency=%3 ! %2 ! webrtcechoprobe name=%4 ! "
            "level name=played interval=%5")
            .arg(kRate / 50)
            .arg(kFormat)
            .arg(kMixerLatency)
            .arg(_probe)
            .arg(std::chrono::nanoseconds(kLevelEvery).count());
    // Filled in, the ground source makes 48000 / 50 = 960 samples a buffer, which is 20 ms, as
    // long as the mixer's latency. The chain ends at the level element, which attachOutput() finds
    // by its name "played".
    GError* gerror = nullptr;
    GstElement* pipeline = gst_parse_launch(playing.toUtf8().constData(), &gerror);
    // Without the canceller's plugin (a missing element), the room does without the engine.
    if (!pipeline || gerror) {
        *error = errorText(gerror);
        if (pipeline) gst_object_unref(gst_object_ref_sink(pipeline));
        return false;
    }
    _pipeline = GST_ELEMENT(gst_object_ref_sink(pipeline));
    // One clock for every room pipeline, whatever the output device offers.
    GstClock* clock = gst_system_clock_obtain();
    gst_pipeline_use_clock(GST_PIPELINE(_pipeline), clock);
    gst_object_unref(clock);
    _mixer = gst_bin_get_by_name(GST_BIN(_pipeline), "mixer");

    GstBus* bus = gst_element_get_bus(_pipeline);
    // The handler runs on whichever thread posts the message, so it keeps to Shared and leaves the
    // rest to post(). Its data is a shared_ptr on the heap, which keeps Shared alive until the
    // handler is removed. It is installed before the output starts, so that early errors are
    // caught too.
    gst_bus_set_sync_handler(
        bus,
        [](GstBus*, GstMessage* message, gpointer data) {
            Shared& shared = **static_cast<std::shared_ptr<Shared>*>(data);
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ELEMENT) {
                const GstStructure* structure = gst_message_get_structure(message);
                if (!structure || !gst_structure_has_name(structure, "level")) return GST_BUS_DROP;
                const GValue* rms = gst_structure_get_value(structure, "rms");
                G_GNUC_BEGIN_IGNORE_DEPRECATIONS
                auto* channels = rms ? static_cast<GValueArray*>(g_value_get_boxed(rms)) : nullptr;
                // One channel is enough, as kFormat is mono. A value below kSilent, say -350, is
                // stored as -200 by the max below.
                const double level = channels && channels->n_values > 0
                                         ? g_value_get_double(g_value_array_get_nth(channels, 0))
                                         : kSilent;
                G_GNUC_END_IGNORE_DEPRECATIONS
                const bool spoken = g_str_equal(GST_OBJECT_NAME(GST_MESSAGE_SRC(message)), "spoken");
                (spoken ? shared.microphoneLevel : shared.outputLevel).store(std::max(level, kSilent));
            } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
                GError* failure = nullptr;
                gst_message_parse_error(message, &failure, nullptr);
                const QString reason = errorText(failure);
                GstElement* microphone = nullptr;
                // The count is taken now and compared when the work runs: an error seen at 0 is
                // ignored if a restart has made it 1 by then.
                const int restarts = shared.restarts.load();
                {
                    const std::lock_guard guard(shared.lock);
                    // The UI thread may swap the bin, hence the lock. Afterwards the pointer is
                    // compared but not followed, so the bin may be gone when the work runs.
                    if (isWithin(GST_MESSAGE_SRC(message), shared.microphone)) microphone = shared.microphone;
                }
                shared.post([reason, microphone, restarts](AudioEngine* engine) {
                    if (microphone && microphone != engine->_microphone) return;  // already gone
                    if (!microphone && restarts != engine->_shared->restarts.load()) return;
                    engine->failed(microphone != nullptr, reason);
                });
            }
            return GST_BUS_DROP;
        },
        new std::shared_ptr<Shared>(_shared),
        [](gpointer data) { delete static_cast<std::shared_ptr<Shared>*>(data); });
    gst_object_unref(bus);

    if (!attachOutput(_options.output, error)) return false;
    if (gst_element_set_state(_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        *error = QStringLiteral("the sound output could not start");
        return false;
    }
    return true;
}

// Puts `description` after the level; the pipeline is stopped or not yet started.
bool AudioEngine::attachOutput(const QString& description, QString* error) {
    GstElement* level = gst_bin_get_by_name(GST_BIN(_pipeline), "played");
    if (_output) {
        // _output is a borrowed pointer: the pipeline owns the bin, and removing it there frees
        // it. It has to be in the NULL state by then, which also releases the device.
        gst_element_unlink(level, _output);
        gst_element_set_state(_output, GST_STATE_NULL);
        gst_bin_remove(GST_BIN(_pipeline), _output);
        _output = nullptr;
    }
    GstElement* output =
        parsedBin(QStringLiteral("audioconvert ! audioresample ! ") + description, true, error);
    bool linked = false;
    if (output) {
        gst_bin_add(GST_BIN(_pipeline), output);
        linked = gst_element_link(level, output);
        if (!linked) *error = QStringLiteral("the sound output does not take sound");
        // Kept even when linking failed, so that the next call takes this bin out before adding
        // another.
        _output = output;
    }
    gst_object_unref(level);
    return linked;
}

bool AudioEngine::sendMicrophone(WebRtcPeer& sender, const QString& source, QString* error) {
    GstElement* capture = sender.element("capture");
    if (!capture) {
        *error = QStringLiteral("the connection takes no sound");
        return false;
    }
    const bool sending = sendMicrophone(&sender, source, capture, error);
    gst_object_unref(capture);
    return sending;
}

bool AudioEngine::sendMicrophone(const QObject* owner, const QString& source, GstElement* appsrc,
                                 QString* error) {
    // The old capture goes first, so that the same device is free to be opened again. A failure
    // further down therefore leaves no microphone captured at all.
    stopMicrophone();
    const QString processing =
        _options.processing
            ? QStringLiteral(
                  "webrtcdsp name=canceller probe=%1 delay-agnostic=true extended-filter=true "
                  "echo-cancel=true noise-suppression=true gain-control=true high-pass-filter=true")
                  .arg(_probe)
            : QStringLiteral("identity name=canceller");
    // The name "spoken" is how the bus handler tells this level from the output's. async=false
    // keeps the state change from waiting for the sink's first buffer.
    const QString capture = source + QStringLiteral(" ! audioconvert ! audioresample ! ") + kFormat +
                            QStringLiteral(" ! ") + processing +
                            QStringLiteral(
                                " ! level name=spoken interval=%1 ! appsink name=processed async=false "
                                "sync=false max-buffers=20 drop=true")
                                .arg(std::chrono::nanoseconds(kLevelEvery).count());
    GstElement* bin = parsedBin(capture, false, error);
    if (!bin) return false;
    gst_object_ref_sink(bin);
    GstElement* processed = gst_bin_get_by_name(GST_BIN(bin), "processed");
    GstAppSinkCallbacks callbacks{};
    // Runs on a streaming thread for each processed buffer. Tap and push happen under the lock, so
    // neither can be swapped in the middle. The tap must not call anything that takes this lock,
    // such as tapMicrophone().
    callbacks.new_sample = [](GstAppSink* sink, gpointer data) {
        Shared& shared = **static_cast<std::shared_ptr<Shared>*>(data);
        GstSample* sample = gst_app_sink_pull_sample(sink);
        if (!sample) return GST_FLOW_OK;
        if (GstBuffer* buffer = gst_sample_get_buffer(sample)) {
            const std::lock_guard guard(shared.lock);
            if (shared.tap) {
                GstMapInfo map;
                if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
                    // Two bytes make a sample: a buffer of 1920 bytes gives the tap 960 samples,
                    // readable only until the unmap below.
                    shared.tap(reinterpret_cast<const short*>(map.data), int(map.size / 2));
                    gst_buffer_unmap(buffer, &map);
                }
            }
            if (shared.sendTo) pushUnstamped(shared.sendTo, buffer);
        }
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(processed), &callbacks, new std::shared_ptr<Shared>(_shared),
                               [](gpointer data) { delete static_cast<std::shared_ptr<Shared>*>(data); });
    gst_object_unref(processed);
    {
        // Set before the bin starts, so that its first sample finds where to go and an early error
        // is recognised as the microphone's. The appsrc reference taken here is held until the
        // sending ends.
        const std::lock_guard guard(_shared->lock);
        _shared->microphone = bin;
        _shared->sendTo = appsrc ? GST_ELEMENT(gst_object_ref(appsrc)) : nullptr;
    }
    _microphone = bin;
    _microphoneSource = source;
    _sender = owner;
    gst_bin_add(GST_BIN(_pipeline), bin);
    if (!gst_element_sync_state_with_parent(bin)) {
        stopMicrophone();
        *error = QStringLiteral("the microphone could not start");
        return false;
    }
    if (owner) {
        connect(owner, &QObject::destroyed, this, [this, owner] {
            if (_sender == owner) stopMicrophone();
        });
    }
    return true;
}

// Does nothing when no microphone is captured, so failure paths can call it at any point. The lock
// is let go before the bin is stopped: stopping waits for the streaming thread, which may itself
// be waiting for the lock.
void AudioEngine::stopMicrophone() {
    if (!_microphone) return;
    if (_sender) disconnect(_sender, &QObject::destroyed, this, nullptr);
    GstElement* bin = std::exchange(_microphone, nullptr);
    _sender = nullptr;
    {
        const std::lock_guard guard(_shared->lock);
        _shared->microphone = nullptr;
        if (_shared->sendTo) gst_object_unref(_shared->sendTo);
        _shared->sendTo = nullptr;
    }
    _shared->microphoneLevel.store(kSilent);
    // Releases the device.
    gst_element_set_state(bin, GST_STATE_NULL);
    gst_bin_remove(GST_BIN(_pipeline), bin);
    gst_object_unref(bin);
}

bool AudioEngine::microphoneOn() const {
    return _microphone != nullptr;
}

bool AudioEngine::moveMicrophone(const QString& source, QString* error) {
    if (!_microphone) {
        *error = QStringLiteral("no microphone is captured");
        return false;
    }
    // sendMicrophone() begins by stopping the old capture, which clears the sender and drops its
    // appsrc. Both are saved first, the appsrc with an extra reference.
    const QObject* owner = _sender;
    GstElement* sendTo = nullptr;
    {
        const std::lock_guard guard(_shared->lock);
        if (_shared->sendTo) sendTo = GST_ELEMENT(gst_object_ref(_shared->sendTo));
    }
    const bool moved = sendMicrophone(owner, source, sendTo, error);
    if (sendTo) gst_object_unref(sendTo);
    return moved;
}

// Returns false when `description` could not be used, even if failed() then got the fallback
// playing; the signals tell which. `error` should come in empty, since the general text is filled
// in only when it is.
bool AudioEngine::moveOutput(const QString& description, QString* error) {
    // Errors of the output let go of count no more.
    ++_shared->restarts;
    gst_element_set_state(_pipeline, GST_STATE_NULL);
    _options.output = description;
    if (!attachOutput(description, error) ||
        gst_element_set_state(_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        if (error->isEmpty()) *error = QStringLiteral("the sound output could not start");
        failed(false, *error);  // on to the default, or said
        return false;
    }
    return true;
}

// The appsink stays in its connection's pipeline and its samples cross to a new appsrc in this
// one. Each feed has a mixer input of its own, so it can come and go while the others play on.
void AudioEngine::play(const QObject* owner, GstElement* appsink) {
    GstElement* appsrc = gst_element_factory_make("appsrc", nullptr);
    if (!appsrc) {
        qWarning("sound: a received feed cannot be played (no appsrc)");
        return;
    }
    GstCaps* caps = gst_caps_from_string(kFormat.toUtf8().constData());
    // Its queue is buffering the mixer may count on: without saying so, the mixer cannot settle its latency.
    g_object_set(appsrc, "is-live", TRUE, "format", GST_FORMAT_TIME, "do-timestamp", TRUE, "max-bytes",
                 guint64(kBridgeBytes), "min-latency", gint64(0), "max-latency", gint64(kBridgeTime), "caps",
                 caps, nullptr);
    gst_caps_unref(caps);
    gst_util_set_object_arg(G_OBJECT(appsrc), "leaky-type", "downstream");
    gst_object_ref_sink(appsrc);
    auto feed = std::make_unique<Feed>();
    feed->owner = owner;
    feed->appsink = GST_ELEMENT(gst_object_ref(appsink));
    feed->appsrc = appsrc;
    gst_bin_add(GST_BIN(_pipeline), appsrc);
    feed->mixerPad = gst_element_request_pad_simple(_mixer, "sink_%u");
    GstPad* out = gst_element_get_static_pad(appsrc, "src");
    gst_pad_link(out, feed->mixerPad);
    gst_object_unref(out);
    // Started only once it is linked, since sound pushed out of an unlinked pad is an error that
    // stops the source.
    gst_element_sync_state_with_parent(appsrc);

    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink* sink, gpointer data) {
        GstSample* sample = gst_app_sink_pull_sample(sink);
        if (!sample) return GST_FLOW_OK;
        if (GstBuffer* buffer = gst_sample_get_buffer(sample))
            pushUnstamped(static_cast<GstElement*>(data), buffer);
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(appsink), &callbacks, gst_object_ref(appsrc), gst_object_unref);

    Feed* played = feed.get();
    feed->watch = connect(owner, &QObject::destroyed, this, [this, played] {
        const auto it = std::find_if(_feeds.begin(), _feeds.end(),
                                     [&](const auto& each) { return each.get() == played; });
        if (it == _feeds.end()) return;
        std::unique_ptr<Feed> gone = std::move(*it);
        _feeds.erase(it);
        // The inflow is cut first, then the source is stopped and unlinked and its mixer input
        // released. An input left behind would still count as one the mixer expects sound from.
        GstAppSinkCallbacks none{};
        gst_app_sink_set_callbacks(GST_APP_SINK(gone->appsink), &none, nullptr, nullptr);
        gst_object_unref(gone->appsink);
        gst_element_set_state(gone->appsrc, GST_STATE_NULL);
        GstPad* source = gst_element_get_static_pad(gone->appsrc, "src");
        gst_pad_unlink(source, gone->mixerPad);
        gst_object_unref(source);
        gst_element_release_request_pad(_mixer, gone->mixerPad);
        gst_object_unref(gone->mixerPad);
        gst_bin_remove(GST_BIN(_pipeline), gone->appsrc);
        gst_object_unref(gone->appsrc);
    });
    _feeds.push_back(std::move(feed));
}

// The tone is the silence source's own, switched on and off: a source added to the mixer while the
// pipeline was still on its way to playing (just after the output moved) could have its sound
// refused as unlinked, and its error was taken for the output's.
void AudioEngine::playTestSound() {
    // A second request while the tone sounds is ignored and does not lengthen it.
    if (_testSound) return;
    GstElement* ground = element("ground");
    g_object_set(ground, "freq", 660.0, "volume", 0.2, nullptr);
    gst_util_set_object_arg(G_OBJECT(ground), "wave", "sine");
    gst_object_unref(ground);
    _testSound = true;
    QTimer::singleShot(kTestSoundLength, this, &AudioEngine::stopTestSound);
}

void AudioEngine::stopTestSound() {
    if (!_testSound) return;
    GstElement* ground = element("ground");
    gst_util_set_object_arg(G_OBJECT(ground), "wave", "silence");
    gst_object_unref(ground);
    _testSound = false;
}

int AudioEngine::feedsPlaying() const {
    return int(_feeds.size());
}

GstElement* AudioEngine::feedSink(int index) const {
    if (index < 0 || index >= int(_feeds.size())) return nullptr;
    return GST_ELEMENT(gst_object_ref(_feeds[size_t(index)]->appsink));
}

double AudioEngine::microphoneLevel() const {
    return _shared->microphoneLevel.load();
}

double AudioEngine::outputLevel() const {
    return _shared->outputLevel.load();
}

// Once this returns, the former tap is neither running nor called again, since the capture
// callback uses it under the same lock. An empty function ends the tapping.
void AudioEngine::tapMicrophone(std::function<void(const short*, int)> tap) {
    const std::lock_guard guard(_shared->lock);
    _shared->tap = std::move(tap);
}

GstElement* AudioEngine::element(const char* name) const {
    return gst_bin_get_by_name(GST_BIN(_pipeline), name);
}

void AudioEngine::failed(bool microphone, const QString& reason) {
    if (microphone) {
        qWarning("sound: the microphone stopped (%s)", qUtf8Printable(reason));
        // A chosen microphone that goes (unplugged) is replaced by the default one, for the same sending.
        QString error;
        // A fallback that is not set or is already in use is not tried, so a failing default
        // cannot set off an endless round of moves.
        const bool moved = !_options.fallbackMicrophone.isEmpty() &&
                           _microphoneSource != _options.fallbackMicrophone &&
                           moveMicrophone(_options.fallbackMicrophone, &error);
        if (!moved) stopMicrophone();
        if (moved) {
            emit microphoneMoved(reason);
        } else {
            emit microphoneFailed(reason);
        }
        return;
    }
    // The output, or what feeds it: the whole pipeline restarts, on the default output. The default
    // failing as well is not retried: the teacher is told.
    qWarning("sound: the output failed (%s)", qUtf8Printable(reason));
    // One broken device may report several errors: the first raises the count, say from 0 to 1,
    // and the others, queued with 0, are dropped by the bus handler's check.
    ++_shared->restarts;
    gst_element_set_state(_pipeline, GST_STATE_NULL);
    if (_options.output == _options.fallbackOutput) {
        emit outputLost(reason);
        return;
    }
    _options.output = _options.fallbackOutput;
    QString error;
    if (!attachOutput(_options.output, &error) ||
        gst_element_set_state(_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        qWarning("sound: the default output failed too (%s)", qUtf8Printable(error));
        ++_shared->restarts;
        gst_element_set_state(_pipeline, GST_STATE_NULL);
        emit outputLost(error);
        return;
    }
    emit outputMoved(reason);
}

}  // namespace tlv::call
