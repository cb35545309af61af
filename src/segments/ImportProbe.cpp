/*
 * Probes a media file for import and rewrites its audio as a fragmented M4A. read opens the
 * container through FFmpeg, takes the first audio stream and asks for one decoded frame before it
 * collects duration, date and title. convert takes another path: it pulls blocks of samples from
 * an AudioFileReader and pushes them into an AACAudioFile over a newly created file. inspect and
 * exportAudio run these two on a thread pool. No state is kept between calls.
 */
#include "segments/ImportProbe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/async/Awaitables.h"
#include "segments/AACAudioFile.h"
#include "segments/AudioDecoder.h"
#include "segments/FFmpegHandles.h"
#include "segments/FFmpegLog.h"
#include "segments/FragmentedM4AWriter.h"
#include "segments/PCMBuffer.h"
#include "segments/ImportStorageFailure.h"

namespace nolt::ImportProbe {

namespace {

// Frames per channel in one read, about 0.17 s at 48 kHz; it bounds the memory whatever the
// recording's length.
constexpr std::int64_t kConversionBlockFrames = 8192;

std::string nameOf(const std::filesystem::path& path) { return path.filename().string(); }

ffmpeg::Input openInput(const std::filesystem::path& path) {
    ffmpeg::silenceLog();
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return nullptr;
    // avformat_open_input leaves nothing to free when it fails, so the handle takes ownership only
    // here; later returns then release the context.
    ffmpeg::Input input(opened);
    // Some containers state too little in their header; this reads ahead to fill in the stream
    // parameters used below.
    if (avformat_find_stream_info(input.get(), nullptr) < 0) return nullptr;
    return input;
}

// Whether the first audio stream gives out a decoded frame before the file ends.
bool decodesFirstFrame(AVFormatContext& input, int stream) {
    std::expected<AudioDecoder, std::string> decoder = AudioDecoder::open(*input.streams[stream]->codecpar);
    if (!decoder) return false;
    ffmpeg::Packet packet(av_packet_alloc());
    if (!packet) return false;
    while (av_read_frame(&input, packet.get()) >= 0) {
        // Packets of other streams are read too, since the container interleaves them, but they
        // never reach the decoder.
        const bool ours = packet->stream_index == stream;
        std::expected<void, std::string> sent = ours ? decoder->send(packet.get()) : std::expected<void, std::string>{};
        // Released before the error test, so that both outcomes let go of the packet's data before
        // it is reused.
        av_packet_unref(packet.get());
        if (!sent) return false;
        if (decoder->hasFormat()) return true;
    }
    // A null packet drains the decoder: a very short file may give its first frame only now. A
    // read error ends the loop just as the end of the file does.
    return decoder->send(nullptr) && decoder->hasFormat();
}

const char* tag(const AVDictionary* metadata, const char* key) {
    // With flags 0 the whole key must match, ignoring case. The returned text belongs to the
    // dictionary and lasts only as long as the input, so callers copy or parse it at once.
    const AVDictionaryEntry* entry = av_dict_get(metadata, key, nullptr, 0);
    return entry ? entry->value : nullptr;
}

// FFmpeg writes a container's creation date as ISO 8601 in UTC, with microseconds.
std::optional<Timestamp> creationDate(const AVFormatContext& input, int audioStream) {
    // The container's own date wins; the audio stream's is only a fallback.
    const char* text = tag(input.metadata, "creation_time");
    if (!text) text = tag(input.streams[audioStream]->metadata, "creation_time");
    if (!text) return std::nullopt;
    return Timestamp::fromISO8601(text, Timestamp::FractionalSeconds::allowed);
}

}  // namespace

[[nodiscard]] std::expected<ImportMediaInfo, ImportError> read(const std::filesystem::path& path) {
    const std::string name = nameOf(path);
    ffmpeg::Input input = openInput(path);
    if (!input) return std::unexpected(ImportError::unreadable(name));
    int audio = -1;
    ImportMediaInfo info;
    for (unsigned index = 0; index < input->nb_streams; ++index) {
        const AVMediaType type = input->streams[index]->codecpar->codec_type;
        // Only the first audio stream counts; a later one is not tried when the first does not
        // decode.
        if (type == AVMEDIA_TYPE_AUDIO && audio < 0) audio = static_cast<int>(index);
        // Attached pictures (cover art) count as video, as they do for the platform's asset.
        if (type == AVMEDIA_TYPE_VIDEO) info.hasVideo = true;
    }
    if (audio < 0) {
        return std::unexpected(info.hasVideo ? ImportError::noAudio(name) : ImportError::unreadable(name));
    }
    if (!decodesFirstFrame(*input, audio)) return std::unexpected(ImportError::unreadable(name));
    // The duration counts in units of AV_TIME_BASE, a millionth of a second: 90500000 gives 90.5
    // s.
    if (input->duration != AV_NOPTS_VALUE) {
        const double seconds = static_cast<double>(input->duration) / AV_TIME_BASE;
        if (std::isfinite(seconds) && seconds > 0) info.durationSeconds = seconds;
    }
    info.creationDate = creationDate(*input, audio);
    if (const char* title = tag(input->metadata, "title")) info.title = title;
    return info;
}

// path is taken by value so that it lives in the coroutine's frame and does not depend on the
// caller's variable.
Task<std::expected<ImportMediaInfo, ImportError>> inspect(std::filesystem::path path, ThreadPool& pool) {
    auto work = [path = std::move(path)] { return read(path); };
    std::expected<ImportMediaInfo, ImportError> probed = co_await runOn(pool, std::move(work));
    co_return probed;
}

[[nodiscard]] std::expected<void, ExportFailure> convert(const std::filesystem::path& from,
                                                         const std::filesystem::path& to, FileSystem& files,
                                                         AudioFileOpener& audio) {
    const ImportError unreadable = ImportError::unreadable(nameOf(from));
    // A storage error of the destination passes on as it is; every other failure blames the source.
    auto failed = [&](const std::optional<FileError>& storage) -> std::expected<void, ExportFailure> {
        if (storage && ImportStorageFailures::classify(*storage)) return std::unexpected(ExportFailure(*storage));
        return std::unexpected(ExportFailure(unreadable));
    };
    std::expected<std::unique_ptr<AudioFileReader>, AudioFileError> reader = audio.open(from);
    // Without a positive rate and a channel no block can be laid out, so this counts as an
    // unreadable source.
    if (!reader || (*reader)->sampleRate() <= 0 || (*reader)->channelCount() < 1) return failed(std::nullopt);
    const double rate = (*reader)->sampleRate();
    const int channels = (*reader)->channelCount();
    // A source with six channels is still read and passed on with six; only the encoder is set to
    // two.
    const int outputChannels = std::min(channels, 2);
    std::expected<std::unique_ptr<WritableFile>, FileError> file = files.createExclusive(to);
    if (!file) return failed(file.error());
    std::expected<std::unique_ptr<AACAudioFile>, std::string> encoder = AACAudioFile::create(
        std::move(*file), outputChannels,
        outputChannels == 1 ? FragmentedM4AWriter::monoBitRate : FragmentedM4AWriter::stereoBitRate,
        AACAudioFile::Container::fragmentedM4A);
    if (!encoder) return failed(std::nullopt);
    AACAudioFile& output = **encoder;
    std::vector<float*> planes(static_cast<std::size_t>(channels));
    while (true) {
        PCMBuffer block(rate, channels, kConversionBlockFrames);
        for (int channel = 0; channel < channels; ++channel) {
            // Taken anew each round, because block is a new buffer and the old pointers ended with
            // the last one.
            planes[static_cast<std::size_t>(channel)] = block.buffer(channel).data();
        }
        std::expected<std::int64_t, AudioFileError> got = (*reader)->read(planes, kConversionBlockFrames);
        if (!got) return failed(std::nullopt);
        // Only a read of 0 frames ends the loop; a short block does not.
        if (*got == 0) break;
        PCMBuffer delivered = block;
        // A short block is copied into a buffer of its exact length, so that the unfilled rest is
        // not encoded. A source of 20000 frames, read in full blocks, arrives as 8192, 8192 and
        // 3616.
        if (*got < kConversionBlockFrames) {
            delivered = PCMBuffer(rate, channels, *got);
            for (int channel = 0; channel < channels; ++channel) {
                std::span<const float> source = block.buffer(channel).first(static_cast<std::size_t>(*got));
                std::copy(source.begin(), source.end(), delivered.buffer(channel).begin());
            }
        }
        // The encoder's error is only text; fileFailure() tells whether the storage was behind it,
        // which decides whom the error blames.
        if (!output.write(delivered)) return failed(output.fileFailure());
    }
    // Closing can fail too, for example when the disk fills up with the last data, so success is
    // reported only after it.
    if (!output.close()) return failed(output.fileFailure());
    return {};
}

Task<std::expected<void, ExportFailure>> exportAudio(std::filesystem::path from, std::filesystem::path to,
                                                     FileSystem& files, AudioFileOpener& audio, ThreadPool& pool) {
    // The closure owns both paths but holds only the addresses of the file system and the opener.
    auto work = [from = std::move(from), to = std::move(to), files = &files, audio = &audio] {
        return convert(from, to, *files, *audio);
    };
    std::expected<void, ExportFailure> converted = co_await runOn(pool, std::move(work));
    co_return converted;
}

}  // namespace nolt::ImportProbe
