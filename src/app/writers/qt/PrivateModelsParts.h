// The Settings window's "Private AI models" section in the running app (the Storage tab): the
// downloaded note-writing models against the table naming the writers' files, showing their
// folder in the file manager.
//
// Threads: the main thread. Everything in Needs must outlive the parts.
#pragma once

#include <memory>

namespace nolt {

class Desktop;
class LocalModelStore;
class MeetingStore;
class ModelRecommendations;
class PrivateAIModelsFacade;

class PrivateModelsParts {
public:
    struct Needs {
        LocalModelStore& models;
        const ModelRecommendations& recommendations;
        // Whose writing choice names the model in use.
        MeetingStore& store;
        Desktop& desktop;
    };

    explicit PrivateModelsParts(Needs needs);
    ~PrivateModelsParts();
    PrivateModelsParts(const PrivateModelsParts&) = delete;
    PrivateModelsParts& operator=(const PrivateModelsParts&) = delete;

    PrivateAIModelsFacade& facade() { return *facade_; }

private:
    std::unique_ptr<PrivateAIModelsFacade> facade_;
};

}  // namespace nolt
