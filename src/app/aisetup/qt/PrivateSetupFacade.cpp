#include "app/aisetup/qt/PrivateSetupFacade.h"

#include "app/base/qt/QtString.h"
#include "app/aisetup/AISetupModel.h"
#include "app/aisetup/PrivateSetupPanel.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

namespace {

QString stateName(PrivateSetupStep::State::Case state) {
    using Case = PrivateSetupStep::State::Case;
    switch (state) {
        case Case::pending: return QStringLiteral("pending");
        case Case::running: return QStringLiteral("running");
        case Case::done: return QStringLiteral("done");
        case Case::failed: return QStringLiteral("failed");
        case Case::needsAction: return QStringLiteral("needsAction");
    }
    return {};
}

}  // namespace

PrivateSetupFacade::PrivateSetupFacade(AISetupModel& model, PrivateAISetupRunner& runner, Desktop& desktop,
                                       QObject* parent)
    : QObject(parent), model_(model), runner_(runner), desktop_(desktop) {
    auto changed = [this] { emit this->changed(); };
    subscriptions_ += model_.plan.observe(changed);
    subscriptions_ += model_.selectedWriterID.observe(changed);
    subscriptions_ += runner_.steps.observe(changed);
    subscriptions_ += runner_.phase.observe(changed);
}

QString PrivateSetupFacade::pickerCaption() const { return qtString(PrivateSetupPanel::pickerCaption); }
bool PrivateSetupFacade::pickerShown() const {
    return PrivateSetupPanel::pickerShown(model_.plan.get(), runner_.phase.get());
}

QList<WriterOptionValue> PrivateSetupFacade::writerOptions() const {
    QList<WriterOptionValue> list;
    for (const LocalWriterOption& option : model_.plan.get().writerOptions) {
        list.push_back(WriterOptionValue{QString::fromStdString(option.id), QString::fromStdString(option.plainLabel()),
                                         model_.selectedWriterID.get() == option.id,
                                         PrivateSetupPanel::selectable(option),
                                         option.fitsOnDisk ? QString() : qtString(PrivateSetupPanel::noSpace)});
    }
    return list;
}

QString PrivateSetupFacade::noWriterNotice() const {
    return model_.plan.get().writerOptions.empty() ? qtString(PrivateSetupPanel::noWriterNotice) : QString();
}

bool PrivateSetupFacade::progressShown() const {
    return PrivateSetupPanel::progressShown(runner_.steps.get(), runner_.phase.get());
}

QString PrivateSetupFacade::startTitle() const { return qtString(PrivateSetupPanel::startTitle); }

QString PrivateSetupFacade::estimate() const {
    return QString::fromStdString(PrivateSetupPanel::estimate(model_.plan.get(), model_.selectedWriter()));
}

QList<PrivateStepValue> PrivateSetupFacade::steps() const {
    QList<PrivateStepValue> list;
    for (const PrivateSetupStep& step : runner_.steps.get()) {
        using Case = PrivateSetupStep::State::Case;
        const bool detailed = step.state.kind != Case::pending && step.state.kind != Case::done;
        list.push_back(
            PrivateStepValue{QString::fromStdString(step.title), stateName(step.state.kind),
                             detailed ? QString::fromStdString(step.state.text) : QString(),
                             step.state.kind == Case::running && step.state.fraction ? *step.state.fraction : -1.0});
    }
    return list;
}

QList<PrivateButtonValue> PrivateSetupFacade::buttons() const {
    QList<PrivateButtonValue> list;
    for (const PrivateSetupPanel::Button& button :
         PrivateSetupPanel::actions(runner_.steps.get(), runner_.phase.get(), model_.ollamaInstalled()).buttons) {
        list.push_back(PrivateButtonValue{static_cast<int>(button.action), QString::fromStdString(button.title),
                                          button.prominent, button.link});
    }
    return list;
}

QString PrivateSetupFacade::note() const {
    return QString::fromStdString(PrivateSetupPanel::actions(runner_.steps.get(), runner_.phase.get(), true).note);
}

QString PrivateSetupFacade::ready() const {
    return QString::fromStdString(PrivateSetupPanel::actions(runner_.steps.get(), runner_.phase.get(), true).ready);
}

QString PrivateSetupFacade::ollamaNote() const {
    const std::optional<LocalWriterOption> writer = model_.selectedWriter();
    const bool ollama = writer && writer->kind.kind == LocalWriterOption::Kind::Case::ollama;
    return ollama ? qtString(PrivateSetupPanel::ollamaNote) : QString();
}

void PrivateSetupFacade::chooseWriter(const QString& id) { model_.selectedWriterID.set(id.toStdString()); }

void PrivateSetupFacade::start() { runner_.start(model_.plan.get(), model_.selectedWriter()); }

void PrivateSetupFacade::act(int action) {
    using Action = PrivateSetupPanel::Action;
    switch (static_cast<Action>(action)) {
        case Action::pause:
        case Action::cancel: runner_.cancel(); break;
        case Action::getOllama: (void)desktop_.open(PrivateSetupPanel::ollamaDownloadPage); break;
        case Action::continueSetup:
        case Action::tryAgain:
        case Action::resumeDownload: runner_.resume(); break;
        case Action::chooseAgain:
        case Action::setUpAgain: runner_.reset(); break;
    }
}

}  // namespace nolt
