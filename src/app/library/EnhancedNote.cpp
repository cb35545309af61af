#include "app/library/EnhancedNote.h"

#include <algorithm>

#include "app/base/NoteMarkup.h"
#include "app/review/StatementHints.h"
#include "core/ask/HedgeCheck.h"
#include "core/notes/NoteDocument.h"
#include "core/text/AudioTimeText.h"
#include "core/text/OutsideText.h"

namespace nolt {

namespace {

std::string_view kindWord(EvidenceClaim::Kind kind) { return EvidenceClaim::title(kind); }

bool startsWithNumber(std::string_view marker) {
    return !marker.empty() && marker.front() >= '0' && marker.front() <= '9';
}

}  // namespace

std::string_view EnhancedNote::symbol(ClaimState state) {
    switch (state) {
        case ClaimState::confirmed: return "checkmark.circle.fill";
        case ClaimState::unverified: return "circle.dotted";
        case ClaimState::quoteNotFound: return "quote.bubble";
        case ClaimState::notSupported: return "xmark.circle";
    }
    return "";
}

std::string_view EnhancedNote::help(ClaimState state) {
    switch (state) {
        case ClaimState::confirmed: return "Confirmed: a person played the linked passage and confirmed it";
        case ClaimState::unverified: return "Unverified: not yet checked against the audio";
        case ClaimState::quoteNotFound: return "Unverified: the quoted wording is not in the transcript";
        case ClaimState::notSupported: return "Marked not supported by the recording";
    }
    return "";
}

std::string_view EnhancedNote::stateWords(ClaimState state) {
    switch (state) {
        case ClaimState::confirmed: return "confirmed";
        case ClaimState::unverified: return "unverified";
        case ClaimState::quoteNotFound: return "unverified, quote not found in transcript";
        case ClaimState::notSupported: return "not supported";
    }
    return "";
}

std::string EnhancedNote::quoteNotFoundHint(const std::vector<std::string>& quotes) {
    return StatementHints::quoteNotFound(quotes);
}

std::string EnhancedNote::hedgeHint(const std::vector<std::string>& words) { return StatementHints::hedge(words); }

std::vector<std::string> EnhancedNote::cells(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        std::string_view piece =
            text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
        pieces.emplace_back(piece);
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    if (pieces.size() <= 2) return {};
    return {pieces.begin() + 1, pieces.end() - 1};
}

std::string EnhancedNote::shownText(const EvidenceClaim& claim) {
    if (NoteDocument::isFlagged(claim)) return claim.text.substr(NoteDocument::unsupportedFlag.size());
    return claim.text;
}

EnhancedNote::ClaimState EnhancedNote::state(const EvidenceClaim& claim, const Meeting& meeting,
                                             const Playback& playback, std::vector<std::string>& unmatched) {
    // The check copies every transcript text: made only for a statement that quotes.
    unmatched = EvidenceReview::quotes(claim)
                    ? EvidenceReview::unmatchedQuotes(claim, meeting, cache_.quotes(meeting).get())
                    : std::vector<std::string>();
    if (NoteDocument::isFlagged(claim)) return ClaimState::notSupported;
    if (EvidenceReview::isConfirmed(claim, meeting, playback.hasAudio)) return ClaimState::confirmed;
    if (!unmatched.empty()) return ClaimState::quoteNotFound;
    return ClaimState::unverified;
}

std::vector<EnhancedNote::Row> EnhancedNote::rows(const Meeting& meeting, const std::optional<std::string>& selectedKey,
                                                  const Playback& playback) {
    const NoteDocument& document = cache_.document(meeting.enhancedNotes);
    const std::vector<NoteDocument::Block>& blocks = document.blocks();
    std::vector<Row> rows;
    for (const NoteDocument::Block& block : blocks) {
        const std::string blockID = "block-" + std::to_string(block.id);
        Row base{.id = blockID, .block = block.id, .level = block.level, .indent = block.indent};
        switch (block.kind) {
            case NoteDocument::BlockKind::heading: base.kind = Row::Kind::heading; break;
            case NoteDocument::BlockKind::code: base.kind = Row::Kind::code; break;
            case NoteDocument::BlockKind::rule: base.kind = Row::Kind::rule; break;
            case NoteDocument::BlockKind::aside: base.kind = Row::Kind::aside; break;
            default: base.kind = Row::Kind::claim;
        }
        if (base.kind != Row::Kind::claim) {
            // Code stays verbatim; the others read inline Markdown. Both are escaped.
            base.text =
                base.kind == Row::Kind::code ? NoteMarkup::escaped(block.text) : NoteMarkup::styledText(block.text);
            base.accessibleLabel = base.kind == Row::Kind::code ? block.text : NoteMarkup::plainText(block.text);
            rows.push_back(std::move(base));
            continue;
        }
        const bool table = block.kind == NoteDocument::BlockKind::tableRow;
        const bool tableHeader =
            table && (block.id == 0 || blocks[block.id - 1].kind != NoteDocument::BlockKind::tableRow);
        for (std::size_t s = 0; s < block.sentences.size(); ++s) {
            const EvidenceClaim& claim = document.claims()[block.sentences[s].claimIndex];
            std::vector<std::string> unmatched;
            Row row = base;
            if (s > 0) row.id = "claim-" + std::to_string(block.sentences[s].claimIndex);
            if (s == 0 && block.kind == NoteDocument::BlockKind::listItem && startsWithNumber(block.marker)) {
                row.marker = block.marker;
            }
            row.table = table;
            row.tableHeader = tableHeader;
            row.claimKey = claim.key;
            row.state = state(claim, meeting, playback, unmatched);
            row.selected = selectedKey && *selectedKey == claim.key;
            const std::string text = shownText(claim);
            if (table) {
                for (const std::string& cell : cells(text)) row.cells.push_back(NoteMarkup::styledText(cell));
            } else {
                row.text = NoteMarkup::styledText(text);
            }
            row.accessibleLabel = std::string(kindWord(claim.kind)) + ", " + std::string(stateWords(row.state)) + ": " +
                                  OutsideText::isolated(NoteMarkup::plainText(text));
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::optional<EvidenceClaim> EnhancedNote::claim(const Meeting& meeting, const std::optional<std::string>& key) {
    if (!key) return std::nullopt;
    const NoteDocument& document = cache_.document(meeting.enhancedNotes);
    const std::optional<std::size_t> index = document.claimIndex(*key);
    if (!index) return std::nullopt;
    return document.claims()[*index];
}

std::optional<EnhancedNote::Tray> EnhancedNote::tray(const Meeting& meeting,
                                                     const std::optional<std::string>& selectedKey,
                                                     const Playback& playback) {
    const std::optional<EvidenceClaim> selected = claim(meeting, selectedKey);
    if (!selected) return std::nullopt;
    std::vector<std::string> unmatched;
    const ClaimState claimState = state(*selected, meeting, playback, unmatched);
    Tray tray{.claimKey = selected->key};
    if (claimState == ClaimState::quoteNotFound) tray.quoteHint = quoteNotFoundHint(unmatched);
    tray.passage = EvidenceReview::passage(*selected, meeting, playback.hasAudio);
    if (!tray.passage) {
        const bool hasPassages = !meeting.transcriptSegments.empty();
        tray.noPassageText = hasPassages ? "No matching passage with saved audio." : "No transcript passages yet.";
        tray.choosePassageEnabled = hasPassages;
        return tray;
    }
    const ClaimPassage& passage = *tray.passage;
    tray.playing = playback.playing && *playback.playing == passage.segment.id;
    tray.playLabel = tray.playing ? std::string("Pause") : "Play " + AudioTimeText::clock(passage.meetingSeconds);
    tray.playHelp = passage.isConfirmed ? "Play the confirmed passage" : "Play the suggested passage";
    tray.passageHeading = passage.isConfirmed ? "Confirmed passage" : "Suggested passage";
    tray.passageText = "“" + passage.segment.text + "”";
    if (!passage.isConfirmed) {
        const std::vector<std::string> hedges = HedgeCheck::hedges(selected->text, passage.segment.text);
        if (!hedges.empty()) tray.hedgeHint = hedgeHint(hedges);
        const bool played = playback.played.contains(passage.segment.id);
        tray.confirmEnabled = played;
        tray.confirmHelp = played ? "Link this passage as the source of the statement"
                                  : "Play the passage first, then confirm it supports the statement";
        tray.playItFirst = !played;
    }
    return tray;
}

std::optional<std::string> EnhancedNote::move(const Meeting& meeting, const std::optional<std::string>& selectedKey,
                                              int delta) {
    const std::vector<EvidenceClaim>& claims = cache_.document(meeting.enhancedNotes).claims();
    if (claims.empty()) return selectedKey;
    const auto count = static_cast<long>(claims.size());
    long position = delta >= 1 ? 0 : count - 1;
    if (selectedKey) {
        const auto found = std::find_if(claims.begin(), claims.end(),
                                        [&](const EvidenceClaim& claim) { return claim.key == *selectedKey; });
        if (found != claims.end())
            position = std::clamp(static_cast<long>(found - claims.begin()) + delta, 0L, count - 1);
    }
    return claims[static_cast<std::size_t>(position)].key;
}

std::optional<TranscriptSegment> EnhancedNote::spacePassage(const Meeting& meeting,
                                                            const std::optional<std::string>& selectedKey,
                                                            const Playback& playback) {
    const std::optional<EvidenceClaim> selected = claim(meeting, selectedKey);
    if (!selected) return std::nullopt;
    const std::optional<ClaimPassage> passage = EvidenceReview::passage(*selected, meeting, playback.hasAudio);
    if (!passage) return std::nullopt;
    return passage->segment;
}

std::optional<std::pair<EvidenceClaim, TranscriptSegment>> EnhancedNote::returnConfirmation(
    const Meeting& meeting, const std::optional<std::string>& selectedKey, const Playback& playback) {
    const std::optional<EvidenceClaim> selected = claim(meeting, selectedKey);
    if (!selected) return std::nullopt;
    const std::optional<ClaimPassage> passage = EvidenceReview::passage(*selected, meeting, playback.hasAudio);
    if (!passage || passage->isConfirmed || !playback.played.contains(passage->segment.id)) return std::nullopt;
    return std::pair{*selected, passage->segment};
}

std::optional<std::size_t> EnhancedNote::blockOf(const Meeting& meeting, const std::string& key) {
    const NoteDocument& document = cache_.document(meeting.enhancedNotes);
    const std::optional<std::size_t> index = document.claimIndex(key);
    if (!index) return std::nullopt;
    const std::optional<NoteDocument::Location> location = document.location(*index);
    if (!location) return std::nullopt;
    return location->block;
}

}  // namespace nolt
