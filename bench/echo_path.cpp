// The room's sound on a simulated echo path: the student's tone, played to the teacher's output, is
// mixed back into the teacher's microphone (delayed and attenuated) with the teacher's own
// speech-like voice on top, and what the teacher's side then sends is measured — once with the echo
// canceller, once without it, in one run. Prints the echo return loss enhancement after the
// canceller's time to converge, how much the teacher's voice changed, and the CPU the sound took.
#include "call/room/audio_engine.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <deque>
#include <mutex>
#include <numbers>
#include <optional>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

using namespace tlv::call;

namespace {

constexpr int kRate = AudioEngine::kRate;
constexpr int kConverge = 2;  // seconds before anything is measured
constexpr int kMeasure = 6;   // seconds measured after that
constexpr int kEchoDelayMs = 40;
constexpr double kEchoGain = 0.3;  // about −10 dB from the speaker to the microphone
constexpr double kFarTone = 1500;  // the student's tone, Hz
constexpr double kFarVolume = 0.3;
constexpr double kPitch = 200;  // the teacher's voice: four harmonics of it
constexpr int kHarmonics = 4;
constexpr double kVoice = 0.35;
constexpr int kFrame = kRate / 50;  // 20 ms: every frequency above is a whole number of cycles in it

const QString kFormat =
    QStringLiteral("audio/x-raw,format=S16LE,layout=interleaved,rate=%1,channels=1").arg(kRate);

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Speech-like: a voiced harmonic sound in syllables of a quarter second, in phrases of 0.6 s
// separated by pauses of 0.4 s (where the canceller hears the student alone).
double voiceAt(long long sample) {
    const double t = double(sample) / kRate;
    const double phrase = std::fmod(t, 1.0);
    if (phrase >= 0.6) return 0;
    const double syllable = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * 4 * t);
    double sum = 0;
    for (int k = 1; k <= kHarmonics; ++k) sum += std::sin(2 * std::numbers::pi * kPitch * k * t) / k;
    return kVoice * syllable * sum;
}

// The power of one frequency over a frame (Goertzel).
double powerAt(const short* samples, int count, double frequency) {
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / kRate);
    double previous = 0, before = 0;
    for (int i = 0; i < count; ++i) {
        const double next = samples[i] / 32768.0 + coefficient * previous - before;
        before = previous;
        previous = next;
    }
    return previous * previous + before * before - coefficient * previous * before;
}

// The speaker-to-microphone path: what the output plays comes back into the microphone
// kEchoDelayMs later, attenuated, with the teacher's voice added.
struct EchoPath {
    GstElement* microphone = nullptr;  // the appsrc the microphone description starts with
    std::mutex lock;
    std::deque<short> travelling = std::deque<short>(kRate * kEchoDelayMs / 1000, 0);
    long long spoken = 0;
};

GstFlowReturn played(GstAppSink* sink, gpointer data) {
    auto& path = *static_cast<EchoPath*>(data);
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample) return GST_FLOW_OK;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const int count = int(map.size / 2);
        const auto* in = reinterpret_cast<const short*>(map.data);
        GstBuffer* heard = gst_buffer_new_allocate(nullptr, map.size, nullptr);
        GstMapInfo out;
        gst_buffer_map(heard, &out, GST_MAP_WRITE);
        auto* mixed = reinterpret_cast<short*>(out.data);
        {
            const std::lock_guard guard(path.lock);
            for (int i = 0; i < count; ++i) {
                path.travelling.push_back(in[i]);
                const double echo = kEchoGain * path.travelling.front() / 32768.0;
                path.travelling.pop_front();
                const double value = echo + voiceAt(path.spoken++);
                mixed[i] = short(std::lround(std::clamp(value, -1.0, 1.0) * 32767));
            }
        }
        gst_buffer_unmap(heard, &out);
        gst_buffer_unmap(buffer, &map);
        gst_app_src_push_buffer(GST_APP_SRC(path.microphone), heard);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

struct Figures {
    double far = 0;   // the student's tone in what is sent
    double near = 0;  // the teacher's voice in what is sent
    double cpu = 0;   // percent of one core, the whole process
};

void wait(std::chrono::milliseconds period) {
    QEventLoop loop;
    QTimer::singleShot(period, &loop, &QEventLoop::quit);
    loop.exec();
}

std::optional<Figures> measure(bool processing) {
    QString error;
    auto engine = AudioEngine::create(
        {QStringLiteral("appsink name=speaker sync=true async=false max-buffers=4 drop=true"),
         QStringLiteral("fakesink"),
         {},
         processing},
        nullptr, &error);
    if (!engine) {
        qWarning("no engine: %s", qUtf8Printable(error));
        return std::nullopt;
    }
    // The student: a tone arriving as a received feed would.
    GError* gerror = nullptr;
    GstElement* student = gst_parse_launch(
        QStringLiteral("audiotestsrc is-live=true wave=sine freq=%1 volume=%2 samplesperbuffer=960 ! %3 ! "
                       "appsink name=heard sync=false")
            .arg(kFarTone)
            .arg(kFarVolume)
            .arg(kFormat)
            .toUtf8()
            .constData(),
        &gerror);
    if (!student) return std::nullopt;
    GstElement* heard = gst_bin_get_by_name(GST_BIN(student), "heard");
    QObject studentFeed;
    engine->play(&studentFeed, heard);
    gst_object_unref(heard);
    gst_element_set_state(student, GST_STATE_PLAYING);

    EchoPath path;
    std::mutex sentLock;
    std::vector<short> sent;
    engine->tapMicrophone([&](const short* samples, int count) {
        const std::lock_guard guard(sentLock);
        sent.insert(sent.end(), samples, samples + count);
    });
    QObject sending;
    if (!engine->sendMicrophone(
            &sending,
            QStringLiteral("appsrc name=microphone is-live=true format=time do-timestamp=true caps=\"%1\"")
                .arg(kFormat),
            nullptr, &error)) {
        qWarning("no microphone: %s", qUtf8Printable(error));
        return std::nullopt;
    }
    path.microphone = engine->element("microphone");
    GstElement* speaker = engine->element("speaker");
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = played;
    gst_app_sink_set_callbacks(GST_APP_SINK(speaker), &callbacks, &path, nullptr);

    wait(std::chrono::seconds(kConverge));
    const double cpu = cpuSeconds();
    {
        const std::lock_guard guard(sentLock);
        sent.clear();
    }
    wait(std::chrono::seconds(kMeasure));
    Figures figures;
    figures.cpu = 100 * (cpuSeconds() - cpu) / kMeasure;
    GstAppSinkCallbacks none{};
    gst_app_sink_set_callbacks(GST_APP_SINK(speaker), &none, nullptr, nullptr);
    gst_object_unref(speaker);
    engine->tapMicrophone({});
    gst_element_set_state(student, GST_STATE_NULL);
    gst_object_unref(student);
    engine.reset();
    gst_object_unref(path.microphone);

    for (size_t at = 0; at + kFrame <= sent.size(); at += kFrame) {
        figures.far += powerAt(&sent[at], kFrame, kFarTone);
        for (int k = 1; k <= kHarmonics; ++k) figures.near += powerAt(&sent[at], kFrame, kPitch * k);
    }
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    gst_init(&argc, &argv);
    const auto without = measure(false);
    const auto with = measure(true);
    QTextStream out(stdout);
    if (!with || !without) {
        out << "the sound could not be measured\n";
        return 1;
    }
    const double erle = 10 * std::log10(without->far / std::max(with->far, 1e-12));
    const double voice = 10 * std::log10(with->near / std::max(without->near, 1e-12));
    out << QStringLiteral("echo path: %1 ms, %2 dB; %3 s to converge, %4 s measured\n")
               .arg(kEchoDelayMs)
               .arg(20 * std::log10(kEchoGain), 0, 'f', 1)
               .arg(kConverge)
               .arg(kMeasure);
    out << QStringLiteral("echo return loss enhancement: %1 dB (goal >= 25 dB)\n").arg(erle, 0, 'f', 1);
    out << QStringLiteral("teacher's voice sent: %1%2 dB against no cancelling (goal within 3 dB)\n")
               .arg(voice >= 0 ? QStringLiteral("+") : QString())
               .arg(voice, 0, 'f', 1);
    out << QStringLiteral("CPU, whole process: %1 % of a core with cancelling, %2 % without; added %3 %\n")
               .arg(with->cpu, 0, 'f', 1)
               .arg(without->cpu, 0, 'f', 1)
               .arg(with->cpu - without->cpu, 0, 'f', 1);
    return 0;
}
