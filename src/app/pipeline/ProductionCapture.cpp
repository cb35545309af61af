/*
 * Returns a function that builds a new queue and a capture running on it for each request. The two
 * are held together in one shared object, and the caller gets a pointer that looks like the
 * capture alone but keeps both alive.
 */
#include "app/pipeline/ProductionCapture.h"

#include "app/capture/CaptureQueue.h"
#include "segments/FragmentedM4AWriter.h"

namespace nolt::ProductionCapture {

namespace {

// The queue is declared first, so that the capture goes before the queue it runs on.
struct QueuedCapture {
    std::unique_ptr<CaptureQueue> queue;
    std::shared_ptr<AudioCapture> capture;
};

}  // namespace

AppModel::CaptureFactory factory(AudioSystem& system, DiagnosticLog& log, FileSystem& files, AudioFileOpener& audio,
                                 const Clock& clock, CaptureSources::Choices choices,
                                 std::optional<std::string> appVersion) {
    // The services are held by reference, while the choices and version are moved into the
    // function, which passes them on again for each request.
    return [&system, &log, &files, &audio, &clock, choices = std::move(choices),
            appVersion = std::move(appVersion)](const AppModel::CaptureRequest& request) {
        auto held = std::make_shared<QueuedCapture>();
        held->queue =
            std::make_unique<CaptureQueue>("app.nolt.Nolt.audio.capture", clock, CaptureQueue::Priority::realtime);
        // The capture is given the queue by reference, so the queue must exist before this call.
        held->capture = AudioCapture::make(
            {.directory = request.directory,
             .meetingID = request.meetingID,
             .deviceID = request.deviceID,
             .appVersion = appVersion,
             .plan = request.plan,
             .sources = CaptureSources::production(system, log, choices),
             .writers =
                 [&files, &audio, &clock](const AudioArtifact::Source& source, const std::filesystem::path& directory,
                                          const std::string& sessionID) {
                     // The writer takes its file, audio and clock services from the same
                     // references the factory was given.
                     return std::make_unique<FragmentedM4AWriter>(source, directory, sessionID,
                                                                  SegmentWriterEnvironment{files, audio, clock});
                 }},
            {.queue = *held->queue, .clock = clock, .files = files, .log = log});
        // Read before held is moved from in the next line; afterwards held is empty.
        AudioCapture* capture = held->capture.get();
        // Shares ownership of the whole QueuedCapture but points at its capture, so dropping the
        // last copy also frees the queue.
        return std::shared_ptr<AudioCapture>(std::move(held), capture);
    };
}

}  // namespace nolt::ProductionCapture
