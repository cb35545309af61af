/*
 * Builds the two-button alert shown after an export and acts on its answer by the button's
 * position, so the order of the buttons in done() has to match showInFiles.
 */
#include "app/exports/ExportAlert.h"

#include "core/text/OutsideText.h"

namespace nolt::ExportAlert {

Prompt done(std::string title, std::string message) {
    return Prompt{.kind = Prompt::Kind::alert,
                  .title = std::move(title),
                  .message = std::move(message),
                  .buttons = {{"Show in Files", PromptButton::Role::primary}, {"Done", PromptButton::Role::cancel}}};
}

Task<void> offerReveal(const ExportServices& services, Prompt alert, std::vector<std::filesystem::path> targets) {
    const std::size_t answer = co_await services.questions.ask(std::move(alert));
    // Any other answer, "Done" included, ends the task without touching the file manager.
    if (answer == showInFiles) services.desktop.revealItems(targets);
}

std::string quoted(std::string_view text) { return "\u201C" + OutsideText::isolated(text) + "\u201D"; }

}  // namespace nolt::ExportAlert
