/*
 * Repairs ADTS segment files and rewraps them as M4A. recover() scans a file for whole frames,
 * cuts away the rest, measures the result and may pass it to convertToM4A(). That reads the file,
 * has writeM4A() mux its frames into a temporary sibling, then checks the outcome with duration()
 * before renaming it. The order of sync, measure, rename, folder sync and removal matters: the
 * ".aac" is given up last, so a crash at an earlier step still leaves the audio on disk.
 */
#include "segments/SegmentFiles.h"

#include <array>
#include <cmath>

#include "core/files/TemporarySibling.h"
#include "segments/ADTSFrameRuns.h"
#include "segments/ADTSHeader.h"
#include "segments/FFmpegHandles.h"
#include "segments/FFmpegLog.h"

namespace nolt {

namespace {

// Segment files are minutes long; anything this large is not one.
constexpr std::uint64_t kMaxSegmentBytes = std::uint64_t(1) << 32;

// A bare file name has an empty parent path, which names no folder to sync; "." stands for it.
std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// The AudioSpecificConfig of an ADTS stream's first header: object type, rate index and
// channel configuration (ISO/IEC 14496-3), for the M4A's decoder description.
std::array<std::uint8_t, 2> audioSpecificConfig(const std::uint8_t* header) {
    // ADTS stores the object type minus one, hence the + 1. For AAC-LC (2) at 48 kHz (index 3) in
    // stereo (2), the bytes come out as 0x11 and 0x90; the rate index is split across the two.
    const int objectType = ((header[2] >> 6) & 0x03) + 1;
    const int rateIndex = adts::samplingFrequencyIndex(header);
    const int channels = ((header[2] & 0x01) << 2) | (header[3] >> 6);
    return {static_cast<std::uint8_t>((objectType << 3) | (rateIndex >> 1)),
            static_cast<std::uint8_t>(((rateIndex & 0x01) << 7) | (channels << 3))};
}

// The three bits straddle two header bytes. The value 0 means that the header does not state the
// layout, which writeM4A() refuses.
int channelConfiguration(const std::uint8_t* header) { return ((header[2] & 0x01) << 2) | (header[3] >> 6); }

// Header bytes of a frame: 9 with a CRC (protection_absent 0), else 7.
int headerBytes(const std::uint8_t* header) { return (header[1] & 0x01) ? 7 : 9; }

}  // namespace

std::optional<double> SegmentFiles::duration(const std::filesystem::path& path) const {
    std::expected<std::unique_ptr<AudioFileReader>, AudioFileError> reader = audio_.open(path);
    // Written as a negated comparison so that a NaN rate is turned away along with zero and
    // negative ones.
    if (!reader || !((*reader)->sampleRate() > 0)) return std::nullopt;
    return static_cast<double>((*reader)->length()) / (*reader)->sampleRate();
}

std::optional<std::int64_t> SegmentFiles::fileSize(const std::filesystem::path& path) const {
    std::expected<FileStatus, FileError> status = files_.status(path);
    if (!status) return std::nullopt;
    return static_cast<std::int64_t>(status->size);
}

// An empty result means success. Channel count and decoder description come from the first whole
// frame and are taken to hold for the entire stream.
std::optional<std::string> SegmentFiles::writeM4A(const std::string& bytes, const std::filesystem::path& path,
                                                  std::int64_t contentFrames, std::int64_t primingFrames) const {
    ffmpeg::silenceLog();
    const ADTSFrameRuns runs = ADTSFrameRuns::find(bytes);
    if (runs.frames == 0 || !runs.sampleRate) return "The segment holds no whole AAC frame";
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::uint8_t* first = data + runs.runs.front().offset;
    const int channels = channelConfiguration(first);
    if (channels == 0) return "The segment's channel layout is not stated in its headers";

    AVFormatContext* made = nullptr;
    // "ipod" is FFmpeg's name for its M4A muxer.
    if (int error = avformat_alloc_output_context2(&made, nullptr, "ipod", path.c_str()); error < 0) {
        return ffmpeg::errorText(error);
    }
    ffmpeg::Output muxer(made);
    AVStream* stream = avformat_new_stream(made, nullptr);
    if (!stream) return ffmpeg::errorText(AVERROR(ENOMEM));
    AVCodecParameters& parameters = *stream->codecpar;
    parameters.codec_type = AVMEDIA_TYPE_AUDIO;
    parameters.codec_id = AV_CODEC_ID_AAC;
    parameters.sample_rate = static_cast<int>(*runs.sampleRate);
    parameters.frame_size = 1024;
    av_channel_layout_default(&parameters.ch_layout, channels);
    const std::array<std::uint8_t, 2> config = audioSpecificConfig(first);
    // FFmpeg frees the extradata together with the parameters and may read past its end, so it
    // must come from FFmpeg's allocator with zeroed padding.
    parameters.extradata = static_cast<uint8_t*>(av_mallocz(config.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!parameters.extradata) return ffmpeg::errorText(AVERROR(ENOMEM));
    std::copy(config.begin(), config.end(), parameters.extradata);
    parameters.extradata_size = static_cast<int>(config.size());
    const AVRational frameTime{1, parameters.sample_rate};
    // This is a request: writing the header may put another time base in its place, which is why
    // packets are rescaled below.
    stream->time_base = frameTime;

    if (int error = avio_open(&made->pb, path.c_str(), AVIO_FLAG_WRITE); error < 0) return ffmpeg::errorText(error);
    // Once the file is open, errors are collected here instead of returned, so that every path
    // reaches the close at the end.
    std::optional<std::string> failure;
    // The edit list's lengths are in the movie's time scale: the sample rate keeps them exact.
    AVDictionary* muxerOptions = nullptr;
    av_dict_set_int(&muxerOptions, "movie_timescale", parameters.sample_rate, 0);
    if (int error = avformat_write_header(made, &muxerOptions); error < 0) failure = ffmpeg::errorText(error);
    av_dict_free(&muxerOptions);
    ffmpeg::Packet packet(av_packet_alloc());
    if (!failure && !packet) failure = ffmpeg::errorText(AVERROR(ENOMEM));
    // Frame n starts at n x 1024 - priming on the content's clock: the priming lies before 0,
    // which the muxer turns into the edit list's start, and the last frame is cut at the end of
    // the content through its duration.
    std::int64_t start = -primingFrames;
    // With 2112 priming frames, packets start at -2112, -1088, -64 and 960. If the content is 1000
    // frames long, the last one gets a duration of 40, and the next start, 1984, ends the loop.
    // The first failure ends it too.
    for (const ADTSFrameRuns::Run& run : runs.runs) {
        for (std::int64_t offset = run.offset; !failure && offset < run.offset + run.bytes && start < contentFrames;) {
            const std::uint8_t* header = data + offset;
            const std::int64_t length = adts::frameLength(header);
            const int skip = headerBytes(header);
            offset += length;
            // A frame with nothing after its header is passed over without moving the clock.
            if (length <= skip) continue;
            // The packet borrows its payload from `bytes` and holds no reference to it, so `bytes`
            // must outlive the writes.
            packet->data = const_cast<std::uint8_t*>(header + skip);
            packet->size = static_cast<int>(length - skip);
            packet->pts = packet->dts = start;
            packet->duration = std::min<std::int64_t>(1024, contentFrames - start);
            packet->stream_index = 0;
            packet->flags = AV_PKT_FLAG_KEY;
            av_packet_rescale_ts(packet.get(), frameTime, stream->time_base);
            if (int error = av_write_frame(made, packet.get()); error < 0) failure = ffmpeg::errorText(error);
            start += 1024 * adts::rawDataBlocks(header);
        }
    }
    if (!failure) {
        // The trailer holds the index without which the file cannot be played; after a failed
        // write there is no point in adding it.
        if (int error = av_write_trailer(made); error < 0) failure = ffmpeg::errorText(error);
    }
    // Closing flushes what is still buffered, so its error counts, but it does not replace an
    // earlier one.
    if (int error = avio_closep(&made->pb); error < 0 && !failure) failure = ffmpeg::errorText(error);
    return failure;
}

std::optional<std::filesystem::path> SegmentFiles::convertToM4A(const std::filesystem::path& aac,
                                                                std::int64_t contentFrames, std::int64_t primingFrames,
                                                                Source source) const {
    std::filesystem::path target = aac;
    target.replace_extension(".m4a");
    (void)files_.removeFile(target);
    std::expected<std::string, FileError> bytes = files_.readFile(aac, kMaxSegmentBytes);
    if (!bytes) return std::nullopt;

    const std::filesystem::path temporary = TemporarySibling::of(target);
    // The exclusive create claims the hidden name; the muxer then writes into that file.
    std::expected<std::unique_ptr<WritableFile>, FileError> claimed = files_.createExclusive(temporary);
    if (!claimed) return std::nullopt;
    (void)(*claimed)->close();
    // Each failure after the claim goes through here, so that no temporary file stays behind.
    const auto discard = [&] {
        (void)files_.removeFile(temporary);
        return std::nullopt;
    };
    // The result is an error text, so a value here means failure.
    if (writeM4A(*bytes, temporary, contentFrames, primingFrames)) return discard();
    if (!files_.syncFile(temporary)) return discard();
    const std::optional<double> seconds = duration(temporary);
    const double expected = static_cast<double>(contentFrames) / static_cast<double>(kSampleRate);
    // For 480000 content frames the file must measure between 9.98 and 10.02 s. This catches a
    // file that was written without an error but does not open or has lost audio.
    if (!seconds || std::abs(*seconds - expected) > kLengthTolerance) return discard();
    if (!files_.rename(temporary, target)) return discard();
    // The ".aac" goes only once the new name is durable.
    if (files_.syncFolder(folderOf(target)) && source == Source::remove) (void)files_.removeFile(aac);
    return target;
}

std::optional<SegmentFiles::Recovered> SegmentFiles::recover(const std::filesystem::path& aac, bool convertsToM4A,
                                                             std::int64_t primingFrames) const {
    std::expected<std::string, FileError> bytes = files_.readFile(aac, kMaxSegmentBytes);
    if (!bytes) return std::nullopt;
    const ADTSFrameRuns runs = ADTSFrameRuns::find(*bytes);
    if (runs.frames < 1) return std::nullopt;
    const std::int64_t trimmed = static_cast<std::int64_t>(bytes->size()) - runs.wholeBytes;
    if (trimmed > 0) {
        // Whole frames that run unbroken from the first byte need only a truncation. Otherwise the
        // runs are joined: runs of 400 and 450 bytes in a 1000-byte file give a new file of 850
        // and a `trimmed` of 150.
        if (runs.isPrefix()) {
            if (!files_.truncateFile(aac, static_cast<std::uint64_t>(runs.wholeBytes))) return std::nullopt;
        } else {
            std::string whole;
            whole.reserve(static_cast<std::size_t>(runs.wholeBytes));
            for (const ADTSFrameRuns::Run& run : runs.runs) {
                whole.append(*bytes, static_cast<std::size_t>(run.offset), static_cast<std::size_t>(run.bytes));
            }
            if (!files_.replaceAtomically(aac, whole)) return std::nullopt;
        }
    }
    // Measured after the repair, so the length is that of the frames kept.
    const std::optional<double> measured = duration(aac);
    if (!measured || !(*measured > 0)) return std::nullopt;
    const auto total = static_cast<std::int64_t>(std::llround(*measured * static_cast<double>(kSampleRate)));
    const std::int64_t content = total - primingFrames;
    const std::string name = aac.filename().string();
    // Less audio than the priming holds no content: 2048 frames less 2112 gives -64. The ".aac" is
    // kept and reported with 0 seconds; exactly 0 also skips the conversion and ends the same way.
    if (content < 0) return Recovered{.relativePath = name, .seconds = 0, .trimmedBytes = trimmed};
    const double contentSeconds = static_cast<double>(content) / static_cast<double>(kSampleRate);
    if (convertsToM4A && content != 0) {
        // A failed conversion does not undo the repair: control falls through and the ".aac" is
        // reported instead.
        if (std::optional<std::filesystem::path> m4a = convertToM4A(aac, content, primingFrames)) {
            return Recovered{.relativePath = m4a->filename().string(),
                             .seconds = duration(*m4a).value_or(contentSeconds),
                             .trimmedBytes = trimmed};
        }
    }
    return Recovered{.relativePath = name, .seconds = contentSeconds, .trimmedBytes = trimmed};
}

}  // namespace nolt
