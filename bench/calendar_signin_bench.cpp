// The browser sign-in's last step: from the browser's redirect reaching Nolt's loopback address
// to the grant in hand (the listener reads and checks the request, answers the page, and the
// waiting sign-in resumes), over 200 sign-ins, each on a new listener and port (target: p95
// under 10 ms, with as many open descriptors after the 200 as before).
#include "app/calendar/LoopbackOAuthAuthorizer.h"
#include "support/Summary.h"
#include "support/Timing.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/text/PercentEncoding.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

namespace {

using namespace nolt;

constexpr int kSignIns = 200;

std::size_t openDescriptors() {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

// The query value `name` of the authorization link.
std::string linkValue(const std::string& link, std::string_view name) {
    const std::size_t at = link.find("&" + std::string(name) + "=");
    const std::size_t start = at + name.size() + 2;
    return PercentEncoding::decoded(std::string_view(link).substr(start, link.find('&', start) - start)).value_or("");
}

// What the browser does: one GET of the redirect, its answer read to the end.
void redirect(const std::string& redirectURI, const std::string& state) {
    const std::uint16_t port = static_cast<std::uint16_t>(std::stoi(redirectURI.substr(redirectURI.rfind(':') + 1)));
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) std::abort();
    const std::string request =
        "GET /?code=bench-code&state=" + PercentEncoding::encoded(state) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    if (::send(socket, request.data(), request.size(), MSG_NOSIGNAL) < 0) std::abort();
    char buffer[2048];
    while (::recv(socket, buffer, sizeof buffer, 0) > 0) {
    }
    ::close(socket);
}

void BM_RedirectToGrant(benchmark::State& state) {
    ManualLoop loop;
    std::string link;
    LoopbackOAuthAuthorizer authorizer({.openBrowser = [&link](const std::string& url) { link = url; }});
    const OAuthClient client = OAuthClient::google("bench-client", std::nullopt);
    std::vector<double> latencies;
    const std::size_t before = openDescriptors();
    for (auto _ : state) {
        std::optional<CalendarResult<OAuthGrant>> grant;
        TaskScope scope(loop);
        scope.spawn([&]() -> Task<void> { grant = co_await authorizer.authorize(client); });
        loop.runUntil([&] { return !link.empty(); }, 10);
        const bench::SteadyClock::time_point start = bench::SteadyClock::now();
        redirect(linkValue(link, "redirect_uri"), linkValue(link, "state"));
        loop.runUntil([&] { return grant.has_value(); }, 10);
        latencies.push_back(bench::milliseconds(start));
        if (!grant || !*grant) state.SkipWithError("no grant");
        link.clear();
    }
    const double left = static_cast<double>(openDescriptors()) - static_cast<double>(before);
    state.counters["p50_ms"] = bench::percentile(latencies, 0.5);
    state.counters["p95_ms"] = bench::percentile(latencies, 0.95);
    state.counters["descriptors_left"] = left;
    bench::summaryBound("Calendar sign-in: browser redirect to grant p95", bench::percentile(latencies, 0.95), 10,
                        "ms");
    bench::summaryBound("Calendar sign-in: descriptors left open after 200 sign-ins", left, 0, "");
}
BENCHMARK(BM_RedirectToGrant)->Unit(benchmark::kMillisecond)->Iterations(kSignIns);

}  // namespace
