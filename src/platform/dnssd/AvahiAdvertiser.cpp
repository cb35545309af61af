/*
 * Keeps one wanted service announced through an Avahi entry group, across daemon restarts and name
 * clashes. advertise() stores the service, and publish() puts it into the group, either at once or
 * when the client loop says a daemon is running. Avahi then answers through groupChanged, which
 * reports the announcement or tries the next name. The members are shared between callers and
 * Avahi's poll thread, so public methods take the loop's lock, while handlers and callbacks
 * already run under it.
 */
#include "platform/dnssd/AvahiAdvertiser.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>

#include "platform/dnssd/AvahiClientLoop.h"
#include "platform/dnssd/AvahiStrings.h"
#include "platform/dnssd/DNSSDChecks.h"

namespace nolt {

namespace {

using State = ServiceAdvertiser::Status::State;

// Avahi allocates the returned string, so it is copied and then released with avahi_free.
std::string alternativeName(const std::string& name) {
    char* next = avahi_alternative_service_name(name.c_str());
    std::string result = next;
    avahi_free(next);
    return result;
}

}  // namespace

struct AvahiAdvertiser::Callbacks {
    static void groupChanged(AvahiEntryGroup* group, AvahiEntryGroupState state, void* self);
};

AvahiAdvertiser::AvahiAdvertiser() {
    loop_ = std::make_unique<AvahiClientLoop>(AvahiClientLoop::Handlers{
        .running =
            [this](AvahiClient* client) {
                // Runs for each daemon that comes up, and again when the same one finishes
                // registering its host name. In the second case group_ still exists and publish()
                // fills it again.
                client_ = client;
                absence_.reset();
                if (wanted_) publish();
            },
        .registering =
            [this] {
                // The daemon is registering its host name again: the service follows once it runs.
                if (group_ != nullptr) avahi_entry_group_reset(group_);
                // With added_ false, setTXT() only stores a new record, and the next publish()
                // sends it.
                added_ = false;
                if (wanted_) report({State::waiting, name_, {}});
            },
        .gone =
            [this](const DNSSDError& error) {
                // The dead client is freed later by the loop, so both pointers are dropped here
                // and nothing uses or frees them in between.
                client_ = nullptr;
                group_ = nullptr;  // freed with its client
                added_ = false;
                absence_ = error;
                if (wanted_) report({State::waiting, name_, error});
            },
    });
}

// Stops the poll thread and frees the client while the other members still exist, so no callback
// can reach a partly destroyed advertiser.
AvahiAdvertiser::~AvahiAdvertiser() { loop_.reset(); }

// Success means the service was accepted, not that it is announced; later failures arrive through
// the status. A service that does not pass the check leaves the current announcement untouched.
std::expected<void, DNSSDError> AvahiAdvertiser::advertise(DNSSDService service) {
    if (auto checked = DNSSDChecks::service(service); !checked) return checked;
    AvahiClientLoop::Lock lock(*loop_);
    if (group_ != nullptr) avahi_entry_group_reset(group_);
    added_ = false;
    // Starts again from the requested name, forgetting any suffix that an earlier clash added.
    name_ = service.name;
    wanted_ = std::move(service);
    loop_->connectOnce();
    if (client_ != nullptr) {
        publish();
    } else {
        report({State::waiting, name_, absence_});
    }
    return {};
}

std::expected<void, DNSSDError> AvahiAdvertiser::setTXT(TXTRecord txt) {
    if (auto checked = DNSSDChecks::txt(txt); !checked) return checked;
    AvahiClientLoop::Lock lock(*loop_);
    if (!wanted_) return std::unexpected(DNSSDError{DNSSDError::Kind::failed, "no service is being announced"});
    // Stored before the daemon is asked, so even if the update below fails, a later publish()
    // carries the new record.
    wanted_->txt = std::move(txt);
    if (group_ == nullptr || !added_) return {};  // announced with this record when the daemon serves
    AvahiStringList* list = AvahiStrings::list(wanted_->txt);
    int result =
        avahi_entry_group_update_service_txt_strlst(group_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0),
                                                    name_.c_str(), wanted_->type.c_str(), nullptr, list);
    avahi_string_list_free(list);
    if (result < 0) return std::unexpected(DNSSDError{DNSSDError::Kind::failed, avahi_strerror(result)});
    return {};
}

void AvahiAdvertiser::withdraw() {
    AvahiClientLoop::Lock lock(*loop_);
    // Cleared so that a daemon coming up later, or a late collision, does not announce the service
    // again.
    wanted_.reset();
    added_ = false;
    if (group_ != nullptr) avahi_entry_group_reset(group_);
    report({});
}

ServiceAdvertiser::Status AvahiAdvertiser::status() const {
    AvahiClientLoop::Lock lock(*loop_);
    return status_;
}

// Drops repeats, so statusChanged hears only real changes. It runs with the loop's lock held, on
// the poll thread or on the thread that called advertise() or withdraw().
void AvahiAdvertiser::report(Status status) {
    if (status == status_) return;
    status_ = status;
    if (statusChanged) statusChanged(status_);
}

// Needs client_ and wanted_ to be set. Success is not reported here: commit only starts the
// registration, and groupChanged reports the announcement once the group is established.
void AvahiAdvertiser::publish() {
    if (group_ == nullptr) group_ = avahi_entry_group_new(client_, &Callbacks::groupChanged, this);
    if (group_ == nullptr) {
        report(
            {State::failed, name_, DNSSDError{DNSSDError::Kind::failed, avahi_strerror(avahi_client_errno(client_))}});
        return;
    }
    AvahiStringList* list = AvahiStrings::list(wanted_->txt);
    int result = 0;
    // A name this computer already announces is a clash found at once; one on the network is
    // found later (groupChanged). Either way the next name is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        result = avahi_entry_group_add_service_strlst(group_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0),
                                                      name_.c_str(), wanted_->type.c_str(), nullptr, nullptr,
                                                      wanted_->port, list);
        if (result != AVAHI_ERR_COLLISION) break;
        // The new name stays in name_, so a later publish() for the same service, even with
        // another daemon, starts from it and not from the original.
        name_ = alternativeName(name_);
    }
    avahi_string_list_free(list);
    if (result >= 0) result = avahi_entry_group_commit(group_);
    if (result < 0) {
        // Empties the group, so a later publish() does not add to leftovers of this attempt.
        avahi_entry_group_reset(group_);
        report({State::failed, name_, DNSSDError{DNSSDError::Kind::failed, avahi_strerror(result)}});
        return;
    }
    added_ = true;
}

void AvahiAdvertiser::Callbacks::groupChanged(AvahiEntryGroup* group, AvahiEntryGroupState state, void* self) {
    auto& advertiser = *static_cast<AvahiAdvertiser*>(self);
    switch (state) {
        case AVAHI_ENTRY_GROUP_ESTABLISHED: advertiser.report({State::announced, advertiser.name_, {}}); break;
        case AVAHI_ENTRY_GROUP_COLLISION:
            advertiser.name_ = alternativeName(advertiser.name_);
            // The group still holds the entry under the clashing name, so it is emptied before
            // publish() adds the service under the next one.
            avahi_entry_group_reset(group);
            advertiser.added_ = false;
            if (advertiser.wanted_) advertiser.publish();
            break;
        case AVAHI_ENTRY_GROUP_FAILURE: {
            int error = avahi_client_errno(avahi_entry_group_get_client(group));
            advertiser.report(
                {State::failed, advertiser.name_, DNSSDError{DNSSDError::Kind::failed, avahi_strerror(error)}});
            break;
        }
        case AVAHI_ENTRY_GROUP_UNCOMMITED:
        // Steps on the way to a result; the status stays as it was until the group is established,
        // collides or fails.
        case AVAHI_ENTRY_GROUP_REGISTERING: break;
    }
}

}  // namespace nolt
