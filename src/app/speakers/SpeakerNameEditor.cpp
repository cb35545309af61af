/*
 * Fills the naming form along one of two paths, the person's own speaker or another voice, then
 * decides on the clear button for both.
 */
#include "app/speakers/SpeakerNameEditor.h"

namespace nolt {

SpeakerNameEditor SpeakerNameEditor::open(const SpeakerRoster::Speaker& speaker,
                                          const std::optional<std::string>& yourName) {
    SpeakerNameEditor form;
    if (speaker.isYou) {
        form.title = "Your name";
        form.explanation = "Used for your microphone in every meeting, on your devices.";
        form.placeholder = "Your name";
        // The person's speaker starts from the library-wide name, even when this meeting names it.
        form.name = yourName.value_or("");
    } else {
        // Asks with the default label even when the speaker is already named; the current name
        // goes into the field.
        form.title = "Who is " + speaker.defaultLabel + "?";
        form.explanation = "Every passage from this voice in this meeting takes the name. You can change it any time.";
        form.placeholder = "Name";
        if (speaker.isNamed) form.name = speaker.name;
    }
    // An unnamed speaker gets no clear button.
    if (speaker.isNamed && (speaker.personID || speaker.isYou)) {
        form.clearTitle = speaker.isYou ? "Use \u201CYou\u201D" : "Clear name";
    }
    return form;
}

}  // namespace nolt
