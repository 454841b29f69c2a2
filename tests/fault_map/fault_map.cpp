/*
 * Checks played cells against the rule, stores them as text and reports them as a Markdown page.
 * Problems compares each row with the prediction and, for the mended class, with the library's row
 * of the same configuration, found by TwinOf. CellsText writes rows as lines, which ReadCells and
 * RowsOf turn back into rows. PageText counts the rows into tables. All of this relies on a row
 * holding its cells in CellIndex order, one for each start and input.
 */
#include "tests/fault_map/fault_map.h"

#include <cstdio>
#include <sstream>

#include "tests/fault_map/fault_rule.h"

namespace tests::fault_map {

namespace {

std::string CellName(const Configuration& c, std::size_t s, std::size_t i) {
    return Key(c) + ", focus on " + NameOf(kPlaces[s]) + ", " + NameOf(kInputs[i]);
}

// The braces matter: they make a string of the two characters. With parentheses the first would be
// taken as a count, and 'c' with '.' would give 99 dots.
std::string Show(const Outcome& o) { return std::string{o.focus, o.box}; }

}  // namespace

// Finds the library's row that matches `c` in everything but the class; for a library
// configuration that is its own row. The pointer points into `rows`, so it holds only while that
// vector is unchanged, and it is null when there is no such row.
const Row* TwinOf(const std::vector<Row>& rows, const Configuration& c) {
    Configuration twin = c;
    twin.boxClass = BoxClass::Library;
    for (const Row& r : rows)
        if (r.configuration == twin) return &r;
    return nullptr;
}

// Gives an empty list when the rows agree with the rule, the prediction and each other. The three
// comparisons are independent, so one bad cell can add up to three messages. Each row needs all
// kCellsPerConfiguration cells, since they are read by index without a check.
std::vector<std::string> Problems(const std::vector<Row>& rows) {
    std::vector<std::string> problems;
    auto add = [&problems](std::string p) {
        // One wrong rule can fail thousands of cells, so the list stops at 40 messages. The loops
        // still run to the end; 40 therefore means 40 or more.
        if (problems.size() < 40) problems.push_back(std::move(p));
    };
    for (const Row& row : rows) {
        const Configuration& c = row.configuration;
        // Stays null for library rows, and for a mended row whose twin is absent; such rows are
        // checked against the rule and the prediction alone.
        const Row* faulty = c.boxClass == BoxClass::Mended ? TwinOf(rows, c) : nullptr;
        for (std::size_t s = 0; s < kPlaces.size(); ++s) {
            for (std::size_t i = 0; i < kInputs.size(); ++i) {
                const Outcome& seen = row.cells[CellIndex(s, i)];
                if (seen == kSkipped) continue;
                // A "--" cell had no input played, so the rule about the box says nothing of it.
                // It is still compared with the prediction below, which has to give "--" too.
                if (seen.box != '-' && (seen.box == '!') != RuleShowsBox(c, kPlaces[s], kInputs[i]))
                    add("the rule has an exception: " + CellName(c, s, i) + " gave " + Show(seen));
                const Outcome expected = Predicted(c, kPlaces[s], kInputs[i]);
                if (seen != expected)
                    add("outcome " + Show(seen) + ", not " + Show(expected) + ": " + CellName(c, s, i));
                if (!faulty) continue;
                const Outcome& before = faulty->cells[CellIndex(s, i)];
                // The twin's cell may have been left out even though this one was played, and then
                // there is nothing to compare with.
                if (before == kSkipped) continue;
                // Where the library gave "c!", for example, the mended class must give exactly
                // "c."; where it gave "t." or "--", the mended class must give the same two
                // characters.
                if (before.box == '!') {
                    if (seen != Outcome{PlaceLetter(Place::ck1), '.'})
                        add("the mended class does not keep the focus on the check box where the library's shows "
                            "the box: " +
                            CellName(c, s, i) + " gave " + Show(seen));
                } else if (seen != before) {
                    add("the mended class differs where the library's shows no box: " + CellName(c, s, i) + " gave " +
                        Show(seen) + ", the library's " + Show(before));
                }
            }
        }
    }
    return problems;
}

// Gives two characters per cell, so a full row of 35 cells is 70 characters long with nothing
// between the cells.
std::string CellsOf(const Row& row) {
    std::string cells;
    for (const Outcome& o : row.cells) cells += Show(o);
    return cells;
}

// Meant for rows played in full: a kSkipped cell is written as two spaces, and ReadCells would
// then split the line inside the cells. The legend lines begin with '#', which ReadCells passes
// over.
std::string CellsText(const std::vector<Row>& rows) {
    std::string text =
        "# The fault map's cells (tests/fault_map): one line per configuration, then two characters per cell\n"
        "# for the starting focus edt1, ck1, edt2, txt1, txt2, each with TAB, Shift+TAB, Left, Up, Right, Down\n"
        "# and a click on the check box. First where the focus ended (a edt1, c ck1, t edt2, 1 txt1, 2 txt2,\n"
        "# 0 nowhere, ? the accounts disagree), then the box (. none, ! the refusal's error box, x another);\n"
        "# -- where the start control cannot take the focus.\n";
    for (const Row& row : rows) text += Key(row.configuration) + " " + CellsOf(row) + "\n";
    return text;
}

// Reads lines as CellsText writes them into a map from key to cells. Blank lines, '#' lines and
// lines without a space are passed over, and if a key occurs twice the later line wins. The length
// of the cells is not checked here but in RowsOf.
std::map<std::string, std::string> ReadCells(const std::string& text) {
    std::map<std::string, std::string> cells;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // getline removes only the '\n'. With Windows line ends the '\r' would stay behind as a
        // 71st character, and RowsOf would refuse the row.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // The last space is the one between key and cells; the earlier ones belong to the key, as
        // in "TJvCheckBox none cbChecked Enabled=True Visible=True".
        const std::size_t space = line.find_last_of(' ');
        if (space == std::string::npos) continue;
        cells[line.substr(0, space)] = line.substr(space + 1);
    }
    return cells;
}

// All or nothing: one configuration that is missing or has cells of the wrong length makes the
// result empty, so callers must take an empty vector as unusable input. Keys that match no
// configuration are ignored. The rows come in the order of Configurations, library first, and not
// in the sorted order of the map.
std::vector<Row> RowsOf(const std::map<std::string, std::string>& cells) {
    std::vector<Row> rows;
    for (BoxClass boxClass : {BoxClass::Library, BoxClass::Mended})
        for (const Configuration& c : Configurations(boxClass)) {
            const auto found = cells.find(Key(c));
            if (found == cells.end() || found->second.size() != 2 * kCellsPerConfiguration) return {};
            Row row{c, {}};
            // Cell k takes characters 2k and 2k + 1. The focus on edt2 (start 2) with Up (input 3)
            // is cell 2 x 7 + 3 = 17, so characters 34 and 35. The characters themselves are taken
            // as they are.
            for (std::size_t k = 0; k < kCellsPerConfiguration; ++k)
                row.cells.push_back(Outcome{found->second[2 * k], found->second[2 * k + 1]});
            rows.push_back(std::move(row));
        }
    return rows;
}

namespace {

// `cells` includes those in `notAStart`, so the number played is the difference of the two. The
// other counts overlap: a cell "c!" adds to both `box` and `onCheckBox`.
struct Counts {
    unsigned cells = 0, notAStart = 0, box = 0, otherBox = 0, onTarget = 0, onCheckBox = 0;
};

// kSkipped is not singled out and would count as a played cell, so the totals hold for rows played
// in full.
Counts CountOf(const std::vector<Row>& rows, BoxClass boxClass) {
    Counts n;
    for (const Row& r : rows) {
        if (r.configuration.boxClass != boxClass) continue;
        for (const Outcome& o : r.cells) {
            ++n.cells;
            if (o == kNotAStart) {
                ++n.notAStart;
                continue;
            }
            if (o.box == '!') ++n.box;
            if (o.box == 'x') ++n.otherBox;
            if (o.focus == 't') ++n.onTarget;
            if (o.focus == 'c') ++n.onCheckBox;
        }
    }
    return n;
}

std::string Num(unsigned n) { return std::to_string(n); }

}  // namespace

// Expects the rows of both classes, played in full. The sentences, and the sizes in them such as
// 384 and 35, are fixed text, while the tables and totals are counted from `rows`. The page
// therefore states the rule whatever the rows hold; Problems is what tests them against it.
std::string PageText(const std::vector<Row>& rows, const std::string& picture, double seconds) {
    const Counts lib = CountOf(rows, BoxClass::Library), mended = CountOf(rows, BoxClass::Mended);
    unsigned differing = 0;
    for (const Row& r : rows) {
        if (r.configuration.boxClass != BoxClass::Mended) continue;
        const Row* twin = TwinOf(rows, r.configuration);
        // Adds 1 for each cell whose focus or box differs. A mended row without a twin adds
        // nothing, because the loop condition tests the pointer first.
        for (std::size_t k = 0; twin && k < r.cells.size(); ++k) differing += !(r.cells[k] == twin->cells[k]);
    }

    // What decides the outcome: loForceFocus, whether the target can take the focus, and
    // whether the input is navigation that asks the check box for the focus.
    struct Group {
        unsigned cells = 0, box = 0, mendedOnCheckBox = 0, same = 0;
    };
    Group groups[2][2][3] = {};     // [force][target can][0 navigation to ck1, 1 other key, 2 click]
    unsigned boxBy[16][3][2] = {};  // library, loForceFocus: [other options][state][visible]
    // Walks the mended rows and fetches each library twin, so that every pair is counted once.
    // Pairs with no twin are left out of both tables.
    for (const Row& r : rows) {
        const Configuration& c = r.configuration;
        if (c.boxClass != BoxClass::Mended) continue;
        const Row* twin = TwinOf(rows, c);
        if (!twin) continue;
        for (std::size_t s = 0; s < kPlaces.size(); ++s)
            for (std::size_t i = 0; i < kInputs.size(); ++i) {
                const Outcome& f = twin->cells[CellIndex(s, i)];
                const Outcome& m = r.cells[CellIndex(s, i)];
                // Decided by the library's cell alone, so the groups hold cells the library's
                // class really played.
                if (f == kNotAStart) continue;
                // The click is sorted out first, so NavigationTarget is asked about keys only. A
                // key counts as navigation to the check box by where it would lead, not by which
                // key it is.
                const int input = kInputs[i] == Input::ClickCheckBox                          ? 2
                                  : NavigationTarget(c, kPlaces[s], kInputs[i]) == Place::ck1 ? 0
                                                                                              : 1;
                Group& g = groups[(c.options & kForceFocus) ? 1 : 0][TargetCanTakeFocus(c) ? 1 : 0][input];
                ++g.cells;
                g.box += f.box == '!';
                // Counts cells where the library showed the box and the mended class gave "c.".
                // When Problems finds nothing, this equals `box`, and `box` and `same` add up to
                // `cells`.
                g.mendedOnCheckBox += f.box == '!' && m == Outcome{'c', '.'};
                g.same += f == m;
                // The mask 15 drops kForceFocus: options 19 lands in row 3. The state's enumerator
                // value is the middle index, so the order of CheckState must match the table's
                // columns. The stored Enabled is no index, so its two configurations add up in one
                // number.
                if (f.box == '!') ++boxBy[c.options & 15u][static_cast<int>(c.state)][c.targetVisible ? 1 : 0];
            }
    }

    std::ostringstream md;
    char time[64];
    // Rounds to whole seconds: 83.6 becomes "84 s".
    std::snprintf(time, sizeof time, "%.0f s", seconds);
    md << "# The fault map\n\n"
       << "Made by `scripts/fault-map` (tests/fault_map): every cell played with real input on a real window "
          "under Wine, for the library's check box (`TJvCheckBox`, as in `ForceFocus.exe`) and the mended one "
          "(`TMendedCheckBox`, as in `ForceFocusMended.exe`). The last full run took "
       << time << ".\n\n"
       << "**The rule:** the error box appears exactly when keyboard navigation (TAB, Shift+TAB or an arrow key "
          "from the control before or after it) asks the library's check box for the focus, `loForceFocus` is "
          "set, and the target cannot take the focus (hidden, or disabled by the link); a click never shows it, "
          "and the mended check box never does: in exactly those cells it keeps the focus, and nowhere else does "
          "it differ.\n\n"
       << "The target cannot take the focus when it is hidden, or when the link disables it: an item with "
          "`loLinkChecked` follows the check mark (`cbGrayed` counts as not checked), one with `loLinkEnabled` "
          "the check box's own Enabled, each turned round by its `loInvert...` option, both together must agree, "
          "and an item with neither disables its control. The target's own stored `Enabled` never matters: the "
          "link replaces it when the window loads.\n\n"
       << "## Counts\n\n"
       << "The domain: 32 subsets of the link options x 3 check states x the target's stored Enabled and Visible "
          "= 384 configurations per class; in each, 5 starting places of the focus x 7 inputs (TAB, Shift+TAB, "
          "Left, Up, Right, Down, a click on the check box) = 35 cells; "
       << Num(lib.cells + mended.cells) << " cells for the two classes.\n\n"
       << "| | cells | the start control cannot take the focus | played | error box | another box | focus ends "
          "on the target | focus ends on the check box |\n|---|---|---|---|---|---|---|---|\n"
       << "| `TJvCheckBox` | " << lib.cells << " | " << lib.notAStart << " | " << lib.cells - lib.notAStart << " | "
       << lib.box << " | " << lib.otherBox << " | " << lib.onTarget << " | " << lib.onCheckBox << " |\n"
       << "| `TMendedCheckBox` | " << mended.cells << " | " << mended.notAStart << " | "
       << mended.cells - mended.notAStart << " | " << mended.box << " | " << mended.otherBox << " | " << mended.onTarget
       << " | " << mended.onCheckBox << " |\n\n"
       << "The two classes differ in " << differing << " cells: exactly the " << lib.box
       << " where the library's check box shows the box, and in each of them the mended one leaves the focus on "
          "the check box with no box. Every cell of both classes agrees with the rule above and with the "
          "outcome that navigation over the five controls gives.\n\n"
       << "## What decides the outcome\n\n"
       << "Played cells of each class, grouped by the three things that decide:\n\n"
       << "| `loForceFocus` | the target can take the focus | the input | cells | error box (library) | mended "
          "differs, focus kept on the check box | same in both |\n|---|---|---|---|---|---|---|\n";
    const char* inputNames[3] = {"navigation asks the check box", "another key", "a click on the check box"};
    // Prints "set" before "not set" and "no" before "yes", so the first row is groups[1][0][0],
    // the one group where the rule expects the box. With a twin for each mended row, the cells of
    // the twelve rows add up to the library's played cells.
    for (int force = 1; force >= 0; --force)
        for (int can = 0; can < 2; ++can)
            for (int input = 0; input < 3; ++input) {
                const Group& g = groups[force][can][input];
                md << "| " << (force ? "set" : "not set") << " | " << (can ? "yes" : "no") << " | " << inputNames[input]
                   << " | " << g.cells << " | " << g.box << " | " << g.mendedOnCheckBox << " | " << g.same << " |\n";
            }
    md << "\nError boxes of the library's check box with `loForceFocus`, by the other link options, the check "
          "state and whether the target is visible (stored Enabled True and False together):\n\n"
       << "| other options | cbUnchecked, visible | cbUnchecked, hidden | cbChecked, visible | cbChecked, hidden | "
          "cbGrayed, visible | cbGrayed, hidden |\n|---|---|---|---|---|---|---|\n";
    // Covers the 16 sets of the other four options; set 0 is printed as "none". Index 1, visible,
    // is printed before index 0, hidden, to match the column headings.
    for (unsigned o = 0; o < 16; ++o) {
        md << "| " << OptionsName(o) << " |";
        for (int st = 0; st < 3; ++st) md << " " << boxBy[o][st][1] << " | " << boxBy[o][st][0] << " |";
        md << "\n";
    }
    // `picture` goes unchanged into the image link, so it has to be a path that is right as seen
    // from the page. Nothing is drawn here, and the colours are described in fixed text.
    md << "\n## The picture\n\n!["
       << "The fault map: the library's check box and the mended one side by side](" << picture << ")\n\n"
       << "One small square per cell. Rows: the 32 subsets of the link options (labelled on the left), each "
          "with three rows for `cbUnchecked`, `cbChecked` and `cbGrayed`. Columns: four groups for the target's "
          "stored Enabled and Visible; in each, five blocks for the starting focus (edt1, ck1, edt2, txt1, txt2, "
          "named above them) of seven inputs (TAB, Shift+TAB, Left, Up, Right, Down, click). Below the map, one "
          "block enlarged names its rows and columns: the one framed in the map, the focus starting on edt1 with "
          "loLinkChecked+loLinkEnabled+loForceFocus and the target enabled and visible, as the window loads. Red: "
          "the error box. Blue: the mended check box kept the focus where the library's showed the box. Green: the "
          "focus ended on the target. Light blue: on the check box. Grey: elsewhere. White: the start control "
          "cannot take the focus.\n\n"
       << "The cells themselves, as the check's sample compares them, are in `fault-map.cells`; `scripts/fault-map "
          "--draw` draws the picture again from them.\n";
    return md.str();
}

}  // namespace tests::fault_map
