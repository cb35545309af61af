// A paired recorder for the handoff's tests: it runs in its own HOME, keeps its pair key in a
// file there, and answers one line per command read from standard input:
//
//   route <host> <port> [<interface>]   "route <host> <port>": where the computer is reached
//   browse <pair id>                    "found <address> <port> <interface>": the computer found
//                                       over DNS-SD by the pairing's id, which becomes the route
//   pair <link>                         "words <four words>": the pairing's confirmation words
//   confirm                             "paired <pair id>": the key is kept
//   make-capture <seconds> <photos> [<s>=<label>…]
//                                       "capture <id>": spoken audio in AAC segments of at most
//                                       10 s, JPEG photos and markers, a finished bundle
//   send <id> [cut-after <n>]           "saved <k> <total>" per file, then "sent <id> <digest>"
//                                       (or "cut <n>" after the nth file, the connection closed);
//                                       cloud keys the computer gives on the way are kept
//   cloud-key                           "cloud-key <key id>": connects, authenticates and keeps
//                                       the cloud key the computer gives while its cloud handoff
//                                       is on (an error after 10 s of silence when it is off)
//   cloud-seal <id> <synced folder>     "sealed <id> <envelope digest>": the capture sealed with
//                                       the latest cloud key into this recorder's copy of the
//                                       synced folder (its inbox), as the cloud outbox does
//   cloud-receipts <synced folder>      "delivered <id>…" once the computer's receipts in that
//                                       copy verify with the kept keys, else "waiting"
//   watch-send <seconds> [seed <n>]     takes a watch capture of that length over to this phone
//     [hold-after <k>]                  through a pipe that loses, repeats and reorders packets
//                                       and receipts ("received <k>" per packet the phone takes),
//                                       "watched <id>" once it is whole here, then sends it as
//                                       send does; started again after a kill, it resumes the
//                                       capture it was taking over. With hold-after it waits
//                                       after "received <k>" for a line, so a kill lands there
//   quit                                ends
//
// Failures answer "error <sentence>".
#include "RecorderPeer.h"

#include "core/base/Base64.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace nolt::peer {

void answer(const std::string& line) { std::cout << line << std::endl; }
void fail(const std::string& why) { answer("error " + why); }

UUID Peer::deviceID() {
    const std::filesystem::path file = home / "device-id";
    std::ifstream in(file);
    std::string text;
    if (in >> text) {
        if (const auto id = UUID::parse(text)) return *id;
    }
    const UUID id = UUID::random();
    std::ofstream(file) << id.text() << "\n";
    return id;
}

std::optional<PairKey> Peer::pairKey() const {
    std::ifstream in(keyFile());
    std::string id;
    std::string key;
    if (!(in >> id >> key)) return std::nullopt;
    const auto pairID = UUID::parse(id);
    const auto bytes = Base64::decode(key);
    if (!pairID || !bytes || bytes->size() != 32) return std::nullopt;
    return PairKey{*pairID, *bytes};
}

void Peer::savePairKey(const PairKey& key) const {
    std::ofstream(keyFile()) << key.pairID.text() << " " << Base64::encode(key.key) << "\n";
}

}  // namespace nolt::peer

int main() {
    using namespace nolt::peer;
    const char* home = std::getenv("HOME");
    if (home == nullptr) {
        fail("HOME is not set.");
        return 2;
    }
    Peer peer;
    peer.home = home;
    std::filesystem::create_directories(peer.capturesFolder());
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;) words.push_back(word);
        if (words.empty()) continue;
        const std::string command = words.front();
        words.erase(words.begin());
        if (command == "quit") break;
        if (command == "route")
            route(peer, words);
        else if (command == "browse")
            browse(peer, words);
        else if (command == "pair")
            pair(peer, words);
        else if (command == "confirm")
            confirm(peer);
        else if (command == "make-capture")
            makeCapture(peer, words);
        else if (command == "send")
            send(peer, words);
        else if (command == "watch-send")
            watchSend(peer, words);
        else if (command == "cloud-key")
            cloudKey(peer);
        else if (command == "cloud-seal")
            cloudSeal(peer, words);
        else if (command == "cloud-receipts")
            cloudReceipts(peer, words);
        else
            fail("Unknown command " + command + ".");
    }
    return 0;
}
