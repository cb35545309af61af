/*
 * Turns the sound server's recording streams into clients for call matching, leaving out corked
 * streams, this process's own and those with no identity at all.
 */
#include "app/nudges/CallActivitySource.h"

namespace nolt {

std::vector<CallAudioClient> SoundServerCallActivitySource::clientsUsingInput() const {
    std::vector<CallAudioClient> clients;
    for (AudioStreamInfo& stream : sound_.recordingStreams()) {
        if (stream.corked || stream.pid == ownPID_) continue;
        CallAudioClient client{.pid = stream.pid.value_or(0), .identities = {}};
        // The order counts: the monitor takes the first identity it knows, so the Flatpak ID goes
        // before the binary and the application name.
        for (std::string* identity : {&stream.flatpakID, &stream.binary, &stream.applicationName}) {
            if (!identity->empty()) client.identities.push_back(std::move(*identity));
        }
        if (!client.identities.empty()) clients.push_back(std::move(client));
    }
    return clients;
}

}  // namespace nolt
