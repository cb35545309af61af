/*
 * Turns the roster's attribution of one passage into what its tag shows. There are three outcomes:
 * no attribution, a decided speaker and an uncertain one. The first two return early, and the
 * colour is set only for a decided speaker.
 */
#include "app/speakers/PassageSpeakerTag.h"

#include "app/speakers/SpeakerPalette.h"
#include "core/text/CaseMapping.h"
#include "core/text/OutsideText.h"

namespace nolt {

PassageSpeakerTag PassageSpeakerTag::of(const TranscriptSegment& passage, const SpeakerRoster& roster) {
    PassageSpeakerTag tag;
    const std::optional<SpeakerRoster::Attribution> attribution = roster.attribution(passage.id);
    if (!attribution) {
        // With no attribution the tag shows the passage's audio source instead of a speaker.
        tag.text = CaseMapping::nameCased(passage.source.rawValue);
        tag.help = "Choose who said this passage.";
        tag.accessibleName = "Speaker unknown";
        return tag;
    }
    // Set before the cases part, so an uncertain tag also carries whatever choice the attribution
    // holds.
    tag.chosenID = attribution->speakerID();
    tag.manual = attribution->isManual();
    if (!attribution->isUncertain()) {
        tag.text = attribution->label();
        tag.colorIndex = SpeakerPalette::colorIndex(attribution->speakerID(), roster);
        tag.help = attribution->isManual() ? "You chose this speaker for this passage. Click to change it."
                                           : "Click to move just this passage to another speaker.";
        tag.accessibleName = "Speaker " + OutsideText::isolated(attribution->label());
        return tag;
    }
    tag.uncertain = true;
    // The roster may know no likely speaker; the general label then stands in, and the "possibly"
    // parts are left out. With a likely "Anna" the tag reads "Anna?".
    const SpeakerRoster::Speaker* likely = roster.speaker(attribution->likelySpeakerID());
    tag.text = likely ? OutsideText::isolated(likely->name) + "?" : std::string(SpeakerRoster::uncertainLabel);
    // uncertainty() is dereferenced untested, which relies on isUncertain() having been true
    // above.
    tag.help = "Speaker uncertain. " + std::string(SpeakerRoster::explanation(*attribution->uncertainty()));
    if (likely) tag.help += " Possibly " + OutsideText::isolated(likely->name) + ".";
    tag.help += " It stays unnamed in notes and exports until you choose who said it.";
    tag.accessibleName = "Speaker uncertain";
    if (likely) tag.accessibleName += ", possibly " + OutsideText::isolated(likely->name);
    return tag;
}

}  // namespace nolt
