// The mutation run's own tools, natively: every kind of mutation gives a tree the printer
// writes and the parser reads back, the same seed gives the same tree, each kind changes
// what it says it changes, and shrinking finds the smallest tree that still fails.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/description/parser.h"
#include "core/description/printer.h"
#include "tests/mutation/tree_elements.h"
#include "tests/mutation/tree_mutator.h"
#include "tests/mutation/tree_shrinker.h"

namespace tests {
namespace {

using description::Object;
using description::Parse;
using description::Print;
using description::Property;
using description::Value;

// Exercises the mutator and the shrinker on trees alone, starting from the real description parsed
// from a file, with no form involved. The first three tests apply mutations to copies of that tree
// and check the printed text, the element counts and the shapes reached. The last one puts simple
// predicates in the window's place and compares the shrunk tree with exact text. The random
// sources have fixed seeds, so a run repeats the same draws. Several expectations rest on
// positions and counts in the real description, so an edit of that file can fail them.
Object RealDescription() {
    std::ifstream in(FF_DESCRIPTION_FILE, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

// Written out by hand, so the first test covers a new kind on its own only once it is named here.
constexpr MutationKind kAllKinds[] = {
    MutationKind::kRepeatProperty,    MutationKind::kRepeatCollection, MutationKind::kDropProperty,
    MutationKind::kRepeatItem,        MutationKind::kDropItem,         MutationKind::kMoveProperty,
    MutationKind::kDuplicateObject,   MutationKind::kNestObject,       MutationKind::kSwapReference,
    MutationKind::kChangeKind,        MutationKind::kChangeValue,      MutationKind::kReorderItems,
    MutationKind::kReorderProperties, MutationKind::kReorderObjects,
};

TEST(MutationTools, EveryKindGivesPrintableTreesAndTheSameSeedTheSameTree) {
    const Object real = RealDescription();
    const std::string original = Print(real);
    RandomSource random(7);
    for (MutationKind kind : kAllKinds) {
        int changed = 0;
        for (int i = 0; i < 40; ++i) {
            const Mutation m{kind, random.Next()};
            // Apply changes the tree in place, so each application gets its own copy of the real
            // one.
            Object once = real;
            const std::string note = TreeMutator::Apply(once, m);
            Object twice = real;
            TreeMutator::Apply(twice, m);
            const std::string text = Print(once);
            SCOPED_TRACE(note + "\n" + text);
            EXPECT_EQ(Print(twice), text) << "the same mutation twice gave two trees";
            // The round trip is compared as text: print, parse, print again. A parser exception
            // ends the test here, with the note and the text from the trace above.
            ASSERT_NO_THROW(EXPECT_EQ(Print(Parse(text)), text));
            if (text != original) ++changed;
            // An empty note says that the mutation found nothing to do. The reverse is not
            // demanded: a mutation with a note may still leave the text as it was.
            if (note.empty()) {
                EXPECT_EQ(text, original) << "a mutation with nothing to do changed the tree";
            }
        }
        // The real description has one collection of one item: nothing to reorder there.
        if (kind == MutationKind::kReorderItems) {
            EXPECT_EQ(changed, 0);
        } else {
            // A draw may find nothing to do or arrive at the same text, so up to 10 of the 40 may
            // leave the tree unchanged.
            EXPECT_GE(changed, 30) << "kind " << static_cast<int>(kind) << " changed too few trees";
        }
    }
    // Stacked mutations stay printable too, whatever earlier ones left.
    for (int i = 0; i < 300; ++i) {
        // Stacks one to eight mutations, more than the four a campaign input gets at most, so
        // later ones meet trees that earlier ones have already bent.
        const Object tree =
            TreeMutator::ApplyAll(real, TreeMutator::Pick(random, 1 + static_cast<int>(random.Below(8))));
        const std::string text = Print(tree);
        ASSERT_NO_THROW(EXPECT_EQ(Print(Parse(text)), text)) << text;
    }
}

// What a mutation of each kind changes in the numbers of objects, properties and items.
TEST(MutationTools, EachKindChangesWhatItSays) {
    const Object real = RealDescription();
    auto counts = [](const Object& t) {
        // Signed, because the differences taken from these counts below can be negative.
        return std::vector<long>{static_cast<long>(CountElements(t, TreeElement::kObject)),
                                 static_cast<long>(CountElements(t, TreeElement::kProperty)),
                                 static_cast<long>(CountElements(t, TreeElement::kItem))};
    };
    struct Case {
        MutationKind kind;
        std::vector<std::vector<long>> allowed;  // {objects, properties, items} differences
    };
    // The real collection has one item with two properties. Dropping the collection therefore
    // takes 1 + 2 = 3 properties and one item, {0, -3, -1}, and copying it whole adds the same,
    // {0, 3, 1}. A copy whose item kept only one property gives {0, 2, 1}.
    const Case cases[] = {
        {MutationKind::kRepeatProperty, {{0, 1, 0}, {0, 1, 1}, {0, 2, 1}, {0, 3, 1}}},  // a collection copied whole
        {MutationKind::kDropProperty, {{0, -1, 0}, {0, -3, -1}}},  // a collection dropped with its item
        {MutationKind::kRepeatItem, {{0, 2, 1}}},
        {MutationKind::kDropItem, {{0, -2, -1}}},
        {MutationKind::kMoveProperty, {{0, 0, 0}}},
        {MutationKind::kChangeValue, {{0, 0, 0}, {0, -2, 0}, {0, -2, -1}}},    // the links: one empty item or none
        {MutationKind::kDuplicateObject, {{1, 6, 0}, {1, 8, 0}, {1, 16, 1}}},  // an edit box, a text, ck1
        {MutationKind::kNestObject, {{0, 0, 0}}},
        {MutationKind::kReorderProperties, {{0, 0, 0}}},
        {MutationKind::kReorderObjects, {{0, 0, 0}}},
    };
    RandomSource random(11);
    const std::vector<long> before = counts(real);
    for (const Case& c : cases) {
        for (int i = 0; i < 40; ++i) {
            Object tree = real;
            const std::string note = TreeMutator::Apply(tree, {c.kind, random.Next()});
            std::vector<long> after = counts(tree);
            // From here on `after` holds differences from the untouched tree, no longer totals.
            for (std::size_t k = 0; k < after.size(); ++k) after[k] -= before[k];
            bool allowed = false;
            // The three numbers must match one row together; a mix of two rows does not pass.
            for (const auto& a : c.allowed) allowed = allowed || a == after;
            EXPECT_TRUE(allowed) << note << ": " << after[0] << " objects, " << after[1] << " properties, " << after[2]
                                 << " items";
        }
    }
}

// The reference mutation reaches every kind of name, and the collection copy reaches the
// shape of a known reader fault: a later list whose item has lost its Control.
TEST(MutationTools, ReferencesAndCollectionCopiesReachTheirHardCases) {
    const Object real = RealDescription();
    constexpr std::size_t kLinks = 8;  // ck1's LinkedControls
    // The loop below reaches the list by this position. If the description gains or loses a
    // property before it, the test stops here and does not go on with the wrong element.
    ASSERT_EQ(real.children[0].properties[kLinks].name, L"LinkedControls");
    RandomSource random(3);
    std::set<std::string> targets;
    bool copyWithoutControl = false;
    for (int i = 0; i < 200; ++i) {
        Object tree = real;
        const std::string note = TreeMutator::Apply(tree, {MutationKind::kSwapReference, random.Next()});
        const Value& control = tree.children[0].properties[kLinks].value.items[0].properties[0].value;
        // Whatever name the swap puts in, the value must stay an identifier. The reference looked
        // at is the Control of the one link item.
        ASSERT_EQ(control.kind, Value::Kind::Identifier) << note;
        const std::wstring& name = control.text;
        // Sorts the name into one of four classes; any name that is not listed counts as missing.
        targets.insert(name == L"ck1"                                                             ? "owner"
                       : name == L"Form2"                                                         ? "form"
                       : name == L"edt1" || name == L"edt2" || name == L"txt1" || name == L"txt2" ? "component"
                                                                                                  : "missing");
        // Starts again from the real tree, so the swapped reference above has no part in the
        // collection check.
        Object copied = real;
        const std::string copyNote = TreeMutator::Apply(copied, {MutationKind::kRepeatCollection, random.Next()});
        const std::vector<Property>& ck1 = copied.children[0].properties;
        ASSERT_EQ(ck1[kLinks].name, L"LinkedControls");
        // Begins after the original list, since the copy sought is one stored later. A single
        // property named Options means that the item kept its options and lost its Control.
        for (std::size_t p = kLinks + 1; p < ck1.size(); ++p)
            if (ck1[p].name == L"LinkedControls" && ck1[p].value.items.size() == 1 &&
                ck1[p].value.items[0].properties.size() == 1 && ck1[p].value.items[0].properties[0].name == L"Options")
                copyWithoutControl = true;
    }
    // Each of the four classes must have come up at least once in the 200 draws.
    EXPECT_EQ(targets, (std::set<std::string>{"component", "form", "missing", "owner"}));
    EXPECT_TRUE(copyWithoutControl);
}

// A stand-in for the window: fails when a check box stores its links twice and the last
// list has an item without Control while an earlier one has one.
bool LinksStoredTwiceLastWithoutControl(const Object& o) {
    bool earlierControl = false;
    int lists = 0;
    const Value* last = nullptr;
    for (const Property& p : o.properties) {
        // A LinkedControls of another kind is passed over and does not count as a list.
        if (p.name != L"LinkedControls" || p.value.kind != Value::Kind::Collection) continue;
        // `last` still points at the list before this one, so a list is searched for Control only
        // once another follows it. The final list's own Control thus never counts as an earlier
        // one.
        if (last)
            for (const auto& item : last->items)
                for (const Property& q : item.properties) earlierControl = earlierControl || q.name == L"Control";
        last = &p.value;
        ++lists;
    }
    // A list with Control followed by one whose item lacks it fails. The other way round this
    // object passes, and so it does when the last list has no items.
    if (lists >= 2 && earlierControl)
        for (const auto& item : last->items) {
            bool control = false;
            for (const Property& q : item.properties) control = control || q.name == L"Control";
            if (!control) return true;
        }
    // Check boxes can be nested, so the whole tree below is searched; one failing object is
    // enough.
    for (const Object& child : o.children)
        if (LinksStoredTwiceLastWithoutControl(child)) return true;
    return false;
}

bool HasForceFocus(const Object& o) {
    // Searching the printed text finds the member wherever it stands in the tree, without walking
    // objects and items.
    std::string text = Print(o);
    return text.find("loForceFocus") != std::string::npos;
}

TEST(MutationTools, ShrinkingUndoesMutationsAndDropsEverythingThatIsNotNeeded) {
    const Object real = RealDescription();
    // A collection copy of the known bad shape, found by seed, among unrelated mutations.
    Mutation fault{MutationKind::kRepeatCollection, 0};
    // Which seeds give the bad shape depends on the mutator and on the description, so they are
    // tried in turn from 1. The test gives up when seed 1000 has not given it either.
    for (std::uint64_t seed = 1;; ++seed) {
        Object t = real;
        fault.seed = seed;
        TreeMutator::Apply(t, fault);
        if (LinksStoredTwiceLastWithoutControl(t)) break;
        ASSERT_LT(seed, 1000u);
    }
    const std::vector<Mutation> unrelated{
        {MutationKind::kReorderObjects, 5}, {MutationKind::kRepeatProperty, 6}, {MutationKind::kDuplicateObject, 8}};
    std::vector<Mutation> mutations = unrelated;
    // The fault goes in second, between the reordering and the other two, so undoing has to keep a
    // mutation from the middle of the list and drop those on both sides.
    mutations.insert(mutations.begin() + 1, fault);

    struct Case {
        const char* name;
        bool (*fails)(const Object&);
        const char* smallest;
    };
    // Each expected text holds only what its predicate needs. In the first, removing the Control
    // of the earlier list or the empty item of the later one would make the tree pass; in the
    // second, the set member needs the item, the list and ck1 around it.
    const Case cases[] = {
        {"links stored twice", &LinksStoredTwiceLastWithoutControl,
         "object Form2: TForm2\n"
         "  object ck1: TJvCheckBox\n"
         "    LinkedControls = <\n"
         "      item\n"
         "        Control = edt2\n"
         "      end>\n"
         "    LinkedControls = <\n"
         "      item\n"
         "      end>\n"
         "  end\n"
         "end\n"},
        {"a set member", &HasForceFocus,
         "object Form2: TForm2\n"
         "  object ck1: TJvCheckBox\n"
         "    LinkedControls = <\n"
         "      item\n"
         "        Options = [loForceFocus]\n"
         "      end>\n"
         "  end\n"
         "end\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t asked = 0;
        // Answers with the index of the first failing candidate and reads none after it. Unlike
        // the worker's predicate it has no budget, so shrinking ends only when nothing smaller
        // fails.
        TreeShrinker shrinker([&](const std::vector<Object>& candidates) -> std::optional<std::size_t> {
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                ++asked;
                if (c.fails(candidates[i])) return i;
            }
            return std::nullopt;
        });
        // UndoMutations narrows this list in place, so each case starts from a fresh copy of all
        // four.
        std::vector<Mutation> kept = mutations;
        const Object undone = shrinker.UndoMutations(real, kept);
        // Undoing must not lose the failure, or Shrink would start from a tree that passes.
        ASSERT_TRUE(c.fails(undone));
        const Object smallest = shrinker.Shrink(undone);
        EXPECT_EQ(Print(smallest), c.smallest);
        // The shrinker must count the candidates actually read, which can be fewer than it offered
        // when an early one fails.
        EXPECT_EQ(shrinker.Candidates(), asked);
        if (c.fails == &LinksStoredTwiceLastWithoutControl) {
            ASSERT_EQ(kept.size(), 1u) << "only the collection copy is needed";
            EXPECT_EQ(kept[0].kind, MutationKind::kRepeatCollection);
        } else {
            EXPECT_TRUE(kept.empty()) << "the real description has the member already";
        }
    }
}

}  // namespace
}  // namespace tests
