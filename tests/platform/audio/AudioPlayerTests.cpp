// The player against a private sound server (tests/support/services/sound-server.sh, and the
// same under PipeWire): parec records the "speakers" sink's monitor while a tone file plays, and
// the recording shows how long the tone was heard and that it stopped where the range ends. Run
// with PULSE_SERVER naming no server, only the test of that case runs.
#include <QCoreApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/qt/MediaAudioPlayer.h"
#include "support/TestSupport.h"
#include "support/qt/FinishQtTask.h"
#include "support/qt/PlayerTestMain.h"
#include "support/qt/SinkMonitor.h"

using namespace nolt;
using nolt::test::finishQtTask;

namespace {

constexpr int kToneRate = 44100;
// The ranges and seek targets in the tests below have to lie within this length.
constexpr double kToneSeconds = 3.0;
constexpr int kRecordRate = 16000;
// Length of one loudness window, 320 samples at the recording rate. Heard time is a count of such
// windows, so it moves in steps of 20 ms.
constexpr double kWindowSeconds = 0.02;

// Writes the low `bytes` bytes of the value, lowest first as RIFF wants them, whatever the byte
// order of the machine.
void writeLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int index = 0; index < bytes; ++index) out.put(static_cast<char>((value >> (8 * index)) & 0xff));
}

// A mono 16-bit WAV file of a 440 Hz tone at half of full scale.
void writeTone(const std::filesystem::path& path) {
    const auto samples = static_cast<std::uint32_t>(kToneRate * kToneSeconds);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 36 bytes of headers and two bytes per
    // sample. With 132,300 samples that is 264,636, while the data chunk further down gives
    // 264,600.
    writeLittleEndian(out, 36 + samples * 2, 4);
    out.write("WAVEfmt ", 8);
    writeLittleEndian(out, 16, 4);
    writeLittleEndian(out, 1, 2);  // PCM
    writeLittleEndian(out, 1, 2);  // mono
    writeLittleEndian(out, kToneRate, 4);
    // Bytes per second, followed by bytes per frame and bits per sample. The three must agree with
    // each other and with the 16-bit samples written below.
    writeLittleEndian(out, kToneRate * 2, 4);
    writeLittleEndian(out, 2, 2);
    writeLittleEndian(out, 16, 2);
    out.write("data", 4);
    writeLittleEndian(out, samples * 2, 4);
    for (std::uint32_t index = 0; index < samples; ++index) {
        const double value = 0.5 * std::sin(2 * std::numbers::pi * 440.0 * index / kToneRate);
        // The value goes through a signed type first, since converting a negative double straight
        // to an unsigned type is undefined. The second cast keeps the bit pattern of the negative
        // sample.
        writeLittleEndian(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 32767)), 2);
    }
}

// Of a recording of the speakers: seconds in which the tone was heard, and whether the last
// `quietTail` seconds were silent.
std::pair<double, bool> heardAndQuietAtEnd(const std::vector<std::int16_t>& samples, double quietTail) {
    const auto window = static_cast<std::size_t>(kRecordRate * kWindowSeconds);
    std::vector<bool> loud;
    // Samples at the end that don't fill a window are left out.
    for (std::size_t start = 0; start + window <= samples.size(); start += window) {
        double sum = 0;
        for (std::size_t index = start; index < start + window; ++index) sum += double(samples[index]) * samples[index];
        // Root mean square as a share of full scale. The tone at half of full scale has about
        // 0.35, far above the threshold of 0.05 if the sink plays it unattenuated.
        loud.push_back(std::sqrt(sum / window) / 32768.0 > 0.05);
    }
    const double heard = static_cast<double>(std::count(loud.begin(), loud.end(), true)) * kWindowSeconds;
    const auto tail = static_cast<std::size_t>(quietTail / kWindowSeconds);
    // A recording no longer than the tail counts as not quiet, so an empty one can't pass for
    // silence. The size check also has to come first because it keeps the start of the tail inside
    // the vector.
    const bool quietAtEnd = loud.size() > tail && std::none_of(loud.end() - static_cast<std::ptrdiff_t>(tail),
                                                               loud.end(), [](bool value) { return value; });
    return {heard, quietAtEnd};
}

// The threads of this process that run a libpulse threaded main loop.
int soundServerThreads() {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        // Linux gives the thread's name here with a newline, which getline takes off. If the
        // thread has ended in the meantime the name stays empty and isn't counted.
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == "threaded-ml") ++count;
    }
    return count;
}

}  // namespace

class AudioPlayerTests : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the tests share one tone file.
    void initTestCase() { writeTone(folder_ / "tone.wav"); }

    // First, while no player of this process has loaded anything: once made, Qt's connection
    // to the sound server lives until the process ends.
    void aPlayerThatNeverLoadedKeepsNoSoundServerConnection() {
        // Qt Test runs the slots in the order of their declaration, so this one has to stay above
        // those that load a file.
        QCOMPARE(soundServerThreads(), 0);
        MediaAudioPlayer player;
        player.seek(1.0);
        QVERIFY(!player.isPlaying());
        QCOMPARE(soundServerThreads(), 0);
    }

    void loadGivesTheLength() {
        ManualLoop loop;
        MediaAudioPlayer player;
        const auto loaded = finishQtTask(loop, player.load(folder_ / "tone.wav"));
        // The description looks at the outcome too, so error() is never asked of a load that
        // succeeded.
        QVERIFY2(loaded.has_value(), loaded ? "" : loaded.error().detail.c_str());
        QVERIFY(std::abs(*loaded - kToneSeconds) < 0.05);
        // Loading alone neither moves the position nor starts the sound.
        QCOMPARE(player.position(), 0.0);
        QVERIFY(!player.isPlaying());
    }

    // Qt Test runs the function of the same name without _data once for each row added here.
    void loadReportsWhatIsWrongWithTheFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("kind");
        QTest::newRow("missing") << "absent.wav" << QByteArray() << int(AudioPlayerError::Kind::missing);
        QTest::newRow("not audio") << "notes.m4a" << QByteArray("These are meeting notes, not audio.\n")
                                   << int(AudioPlayerError::Kind::unreadable);
        // A file that exists but holds nothing is unreadable, not missing.
        QTest::newRow("empty") << "empty.wav" << QByteArray("") << int(AudioPlayerError::Kind::unreadable);
    }
    void loadReportsWhatIsWrongWithTheFile() {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(int, kind);
        const std::filesystem::path path = folder_ / name.toStdString();
        // Only the rows that expect another error create their file. The "missing" row must find
        // nothing at its path.
        if (kind != int(AudioPlayerError::Kind::missing)) {
            std::ofstream(path, std::ios::binary).write(contents.constData(), contents.size());
        }
        ManualLoop loop;
        MediaAudioPlayer player;
        const auto loaded = finishQtTask(loop, player.load(path));
        QVERIFY(!loaded);
        QCOMPARE(int(loaded.error().kind), kind);
        QVERIFY(!loaded.error().message().empty());
    }

    void withoutASoundServerLoadReportsNoOutput() {
        // The reverse of the playback tests: this one has something to check only when Qt finds no
        // output device.
        if (!QMediaDevices::audioOutputs().isEmpty()) QSKIP("a sound server serves this run");
        ManualLoop loop;
        MediaAudioPlayer player;
        const auto loaded = finishQtTask(loop, player.load(folder_ / "tone.wav"));
        QVERIFY(!loaded);
        QCOMPARE(loaded.error().kind, AudioPlayerError::Kind::noOutput);
    }

    void aRangeIsHeardAndStopsAtItsEnd_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("rate");
        QTest::newRow("one second") << 1.0 << 2.0 << 1.0;
        // Both rows should be heard for one second: (2.0 - 1.0) / 1.0 and (2.5 - 0.5) / 2.0.
        QTest::newRow("two seconds at double speed") << 0.5 << 2.5 << 2.0;
    }
    void aRangeIsHeardAndStopsAtItsEnd() {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, rate);
        ManualLoop loop;
        MediaAudioPlayer player;
        QVERIFY(finishQtTask(loop, player.load(folder_ / "tone.wav")));
        int ends = 0;
        // Both callbacks are set before play, so that no position or end is missed.
        player.ended = [&ends] { ++ends; };
        std::vector<double> positions;
        player.positionChanged = [&positions](double seconds) { positions.push_back(seconds); };

        nolt::test::SinkMonitor speakers(QStringLiteral("speakers"), kRecordRate, 20);
        // The recorder must be running before play, or the start of the tone would be missing from
        // the heard time.
        QTRY_VERIFY_WITH_TIMEOUT(speakers.started(), 10000);
        player.setRate(rate);
        player.play(from, to);
        QTRY_COMPARE_WITH_TIMEOUT(ends, 1, 15000);
        QVERIFY(!player.isPlaying());
        QVERIFY2(std::abs(player.position() - to) < 0.1, qPrintable(QString::number(player.position())));
        // Positions are seconds in the file, not time elapsed, so the same bounds hold at double
        // speed. 50 ms of slack is allowed on either side.
        for (double seconds : positions) QVERIFY(seconds >= from - 0.05 && seconds <= to + 0.05);

        // Long enough after the end to hear a player that went on.
        QTest::qWait(800);
        speakers.stop();
        // The 0.6 s checked for silence are shorter than the 0.8 s waited, which leaves about 0.2
        // s for sound still on its way to the sink when the end was reported.
        const auto [heard, quietAtEnd] = heardAndQuietAtEnd(speakers.samples(), 0.6);
        QVERIFY2(std::abs(heard - (to - from) / rate) < 0.3, qPrintable(QStringLiteral("heard %1 s").arg(heard)));
        QVERIFY(quietAtEnd);
        // Counted again after the wait, since a second report of the end could come late.
        QCOMPARE(ends, 1);
    }

    void pauseAndSeekMoveThePlayback() {
        ManualLoop loop;
        MediaAudioPlayer player;
        QVERIFY(finishQtTask(loop, player.load(folder_ / "tone.wav")));
        int ends = 0;
        player.ended = [&ends] { ++ends; };
        player.play(0.0);
        // A position past 0.2 s shows that playback has really begun, so the pause acts on a
        // running player.
        QTRY_VERIFY_WITH_TIMEOUT(player.position() > 0.2, 10000);
        player.pause();
        QTRY_VERIFY(!player.isPlaying());
        const double paused = player.position();
        QVERIFY(paused < kToneSeconds);

        // Seeking while paused must move the position without starting the sound. From 2.6 s only
        // 0.4 s of the tone remain, which keeps the wait for its end short.
        player.seek(2.6);
        QVERIFY(std::abs(player.position() - 2.6) < 0.05);
        QVERIFY(!player.isPlaying());
        player.play(player.position());
        // Without a range, the end of the file is the end.
        QTRY_COMPARE_WITH_TIMEOUT(ends, 1, 10000);
    }

private:
    // Holds the tone and the files written by the load rows. As a member it outlives the players,
    // which are local to each test.
    test::TemporaryDirectory folder_;
};

NOLT_PLAYER_TEST_MAIN(AudioPlayerTests)
#include "AudioPlayerTests.moc"
