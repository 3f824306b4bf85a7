/*
 * Makes the loopback device behave like a poor network for one call participant, using nft to drop
 * packets and tc to limit the rate. use() confines the participant's media to a fixed port range,
 * and the rules pick out its UDP by that range: as source port for what it sends, as destination
 * port for what it receives. Both commands need network administration rights and change the whole
 * machine's loopback, so only one link can be shaped at a time.
 */
#include "link_shaping.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QProcess>
#include <QStringList>

namespace tlv::test {
namespace {

constexpr char kTable[] = "tlv_shaped_link";
// The participant's ports are the ones that match this mask as the first does.
constexpr int kPortMask = 0xffff & ~(ShapedLink::kLastPort - ShapedLink::kFirstPort);
// A tc filter matches a port by value and mask, which can express only a range whose size is a
// power of two and whose start is a multiple of it. For example, 40000 to 40007 gives the mask
// 0xfff8.
static_assert((ShapedLink::kFirstPort & kPortMask) == ShapedLink::kFirstPort &&
              ((ShapedLink::kLastPort - ShapedLink::kFirstPort + 1) &
               (ShapedLink::kLastPort - ShapedLink::kFirstPort)) == 0);

// Runs a command, with `input` on its standard input; whether it succeeded.
bool run(const QString& program, const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) return false;
    process.write(input);
    // Ends the input; nft reading its rules from standard input would otherwise wait for more.
    process.closeWriteChannel();
    if (!process.waitForFinished()) return false;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("link shaping: %s %s failed: %s", qUtf8Printable(program),
                 qUtf8Printable(arguments.join(' ')), process.readAllStandardError().constData());
        return false;
    }
    return true;
}

bool tc(const QString& line) {
    // The line is cut at every single space, so no argument may contain one and a double space
    // would pass an empty argument.
    return run(QStringLiteral("tc"), line.split(QLatin1Char(' ')));
}

// One shaped direction: its own class and queue, and a filter sending the participant's UDP there.
// `end` is "sport" (what the participant sends) or "dport" (what it receives).
bool limit(int classId, int rate, const QString& end) {
    if (rate <= 0) return true;
    // Holds what the rate carries in kQueueDelayMs. With a delay of 100 ms, 1000000 bit/s gives
    // 125000 * 100 / 1000 = 12500 bytes; 100000 bit/s would give 1250 and is raised to 3000, so
    // that a few packets still fit.
    const int queueBytes = std::max(3000, rate / 8 * ShapedLink::kQueueDelayMs / 1000);
    return tc(QStringLiteral("class add dev lo parent 1: classid 1:%1 htb rate %2bit")
                  .arg(classId)
                  .arg(rate)) &&
           tc(QStringLiteral("qdisc add dev lo parent 1:%1 handle %1: bfifo limit %2")
                  .arg(classId)
                  .arg(queueBytes)) &&
           tc(QStringLiteral("filter add dev lo parent 1: protocol ip prio 1 u32 match ip protocol 17 0xff "
                             "match ip %1 %2 %3 flowid 1:%4")
                  .arg(end)
                  .arg(ShapedLink::kFirstPort)
                  .arg(QStringLiteral("0x") + QString::number(kPortMask, 16))
                  .arg(classId));
}

QString lossRule(const QString& end, double loss) {
    // The rule draws a number from 0 to 999 and drops the packet when it is below this: a loss of
    // 0.02 gives 20, and 1.0 drops everything. A loss that rounds to 0 gets no rule.
    const int perMille = int(std::lround(std::clamp(loss, 0.0, 1.0) * 1000));
    if (perMille == 0) return {};
    return QStringLiteral("    udp %1 %2-%3 numgen random mod 1000 < %4 drop\n")
        .arg(end)
        .arg(ShapedLink::kFirstPort)
        .arg(ShapedLink::kLastPort)
        .arg(perMille);
}

}  // namespace

ShapedLink::~ShapedLink() {
    clear();
}

call::MediaDevices ShapedLink::use(call::MediaDevices devices) {
    devices.firstIcePort = kFirstPort;
    devices.lastIcePort = kLastPort;
    return devices;
}

bool ShapedLink::shape(const Shape& shape) {
    if (!clear()) return false;
    const QString rules =
        lossRule(QStringLiteral("sport"), shape.lossOut) + lossRule(QStringLiteral("dport"), shape.lossIn);
    _table = !rules.isEmpty();
    if (_table && !run(QStringLiteral("nft"), {QStringLiteral("-f"), QStringLiteral("-")},
                       QStringLiteral("table inet %1 {\n  chain out {\n    type filter hook output priority "
                                      "0; policy accept;\n%2  }\n}\n")
                           .arg(QLatin1String(kTable), rules)
                           .toUtf8()))
        return false;
    if (shape.rateOut <= 0 && shape.rateIn <= 0) return true;
    // Whatever is not the participant's media passes unlimited.
    _queue = true;
    // The root queue must exist before its classes, and each class before the queue and filter
    // that name it. Since _queue is already set, clear() also removes a chain that failed half
    // way: deleting the root takes everything under it.
    return tc(QStringLiteral("qdisc add dev lo root handle 1: htb default 1 r2q 100000")) &&
           tc(QStringLiteral("class add dev lo parent 1: classid 1:1 htb rate 10gbit")) &&
           limit(2, shape.rateOut, QStringLiteral("sport")) &&
           limit(3, shape.rateIn, QStringLiteral("dport"));
}

bool ShapedLink::clear() {
    // Each flag is reset as it is read, so a command runs only if there is something to remove,
    // and a second clear() does nothing. The two results are taken separately, so a failure in nft
    // does not leave the queue standing.
    const bool table = !std::exchange(_table, false) ||
                       run(QStringLiteral("nft"), {QStringLiteral("delete"), QStringLiteral("table"),
                                                   QStringLiteral("inet"), QLatin1String(kTable)});
    const bool queue = !std::exchange(_queue, false) || tc(QStringLiteral("qdisc del dev lo root"));
    return table && queue;
}

}  // namespace tlv::test
