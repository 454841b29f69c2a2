/*
 * Parses the start trees once, then makes any numbered input on demand from the seed, the number
 * and those trees. Input changes no member, so inputs can be asked for in any order and
 * repeatedly.
 */
#include "tests/mutation/mutation_campaign.h"

#include "core/description/parser.h"
#include "core/description/printer.h"
#include "core/exceptions.h"
#include "tests/mutation/random_source.h"
#include "tests/support/embedded_descriptions.h"
#include "tests/support/reader_form.h"

namespace tests {

namespace {
constexpr std::size_t kMostMutations = 4;
}

MutationCampaign::MutationCampaign(std::uint64_t seed) : seed_(seed) {
    // The order and number of these texts decide which start an input draws, so a change here
    // changes what a known seed replays.
    std::vector<std::pair<std::string, std::string>> texts{{"the program's description", StoredDescription()}};
    for (auto& seedText : FuzzSeeds()) texts.emplace_back("seed " + seedText.first, seedText.second);
    for (auto& faulty : FaultyDescriptions()) texts.emplace_back("faulty description " + faulty.first, faulty.second);
    for (auto& [name, text] : texts) {
        try {
            starts_.push_back({name, description::Parse(text)});
        } catch (const ff::EParserError&) {
        }
    }
}

MutationInput MutationCampaign::Input(std::uint64_t index) const {
    // Each input draws from a source of its own, so it does not depend on the ones before.
    RandomSource mix(index);
    // The index is mixed before it meets the seed: a plain XOR would give seed 4, input 1 and seed
    // 5, input 0 the same value, 5.
    RandomSource random(RandomSource(seed_ ^ mix.Next()).Next());
    MutationInput input;
    const Start& start = starts_[random.Below(starts_.size())];
    input.start = start.name;
    // Points into starts_, so the campaign must outlive the input.
    input.startTree = &start.tree;
    input.mutations = TreeMutator::Pick(random, 1 + static_cast<int>(random.Below(kMostMutations)));
    input.tree = TreeMutator::ApplyAll(start.tree, input.mutations, &input.notes);
    input.text = description::Print(input.tree);
    return input;
}

std::string JoinNotes(const std::vector<std::string>& notes) {
    std::string out;
    for (const std::string& n : notes) out += (out.empty() ? "" : "; ") + n;
    return out.empty() ? "none" : out;
}

}  // namespace tests
