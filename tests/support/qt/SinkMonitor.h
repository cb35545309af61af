// What a sound-server sink plays, recorded from its monitor by `parec` as mono 16-bit samples,
// for the tests and benchmarks that check what a person would hear.
//
// Header-only; one thread, which reads the recording as it arrives (started, read, stop).
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace nolt::test {

class SinkMonitor {
public:
    // Records `sink`'s monitor at `rate` samples a second, delivered every `latencyMilliseconds`.
    SinkMonitor(const QString& sink, int rate, int latencyMilliseconds) {
        parec_.start(QStringLiteral("parec"), {"-d", sink + QStringLiteral(".monitor"), "--raw", "--format=s16le",
                                               QStringLiteral("--rate=%1").arg(rate), "--channels=1",
                                               QStringLiteral("--latency-msec=%1").arg(latencyMilliseconds)});
    }
    ~SinkMonitor() {
        parec_.kill();
        parec_.waitForFinished();
    }
    SinkMonitor(const SinkMonitor&) = delete;
    SinkMonitor& operator=(const SinkMonitor&) = delete;

    // True once the server delivers samples, silent or not.
    bool started() {
        read();
        return !bytes_.isEmpty();
    }
    // Takes what arrived since the last read.
    void read() { bytes_ += parec_.readAllStandardOutput(); }
    // Ends the recording and takes what was left.
    void stop() {
        parec_.terminate();
        parec_.waitForFinished();
        read();
    }
    std::vector<std::int16_t> samples() const {
        const auto* begin = reinterpret_cast<const std::int16_t*>(bytes_.constData());
        return {begin, begin + bytes_.size() / 2};
    }

private:
    QProcess parec_;
    QByteArray bytes_;
};

}  // namespace nolt::test
