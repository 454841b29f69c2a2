// The fault map's picture, an ImageMagick drawing (scripts/fault-map draws it as the .png):
// both classes side by side, one small square per cell, with what each row, group and
// block of columns stands for written at its place, and one block enlarged with its
// inputs and check states named, so that a reader can tell any square's cell.
#include <cstdio>
#include <sstream>
#include <utility>

#include "tests/fault_map/fault_map.h"

namespace tests::fault_map {

namespace {

constexpr int kCell = 4, kStartGap = 1, kGroupGap = 8, kSubsetGap = 3, kLabels = 350, kTop = 76, kPanelGap = 30;
constexpr int kBlockWidth = 7 * kCell;  // one starting place: its seven inputs
constexpr int kGroupWidth = 5 * kBlockWidth + 4 * kStartGap;
constexpr int kPanelWidth = 4 * kGroupWidth + 3 * kGroupGap;
constexpr int kSubsetHeight = 3 * kCell + kSubsetGap;  // one subset of the options: its three check states
constexpr int kPanelHeight = 32 * kSubsetHeight;
constexpr int kBottom = kTop + kPanelHeight;
constexpr int kWidth = kLabels + 2 * kPanelWidth + kPanelGap + 20, kHeight = kBottom + 175;

// The configuration the enlarged block shows: with loForceFocus, the window as it loads
// (ck1 linked to edt2, which is enabled and visible), the focus starting on edt1.
constexpr unsigned kEnlargedOptions = kLinkChecked | kLinkEnabled | kForceFocus;
constexpr int kEnlargedCell = 14, kEnlargedLeft = 100, kEnlargedTop = kBottom + 66;

const char* const kErrorBox = "#d62728";
const char* const kKeptOnCheckBox = "#1f4eb4";
const char* const kOnTarget = "#2ca02c";
const char* const kOnCheckBox = "#a6cbe8";
const char* const kElsewhere = "#c8c8c8";
const char* const kNoStart = "#ffffff";

int PanelLeft(int panel) { return kLabels + panel * (kPanelWidth + kPanelGap); }
int GroupLeft(int panel, int group) { return PanelLeft(panel) + group * (kGroupWidth + kGroupGap); }
int BlockLeft(int panel, int group, std::size_t start) {
    return GroupLeft(panel, group) + static_cast<int>(start) * (kBlockWidth + kStartGap);
}
int GroupOf(const Configuration& c) { return (c.targetEnabled ? 0 : 2) + (c.targetVisible ? 0 : 1); }

// Text starting at (x, y), or centred on or ending at it. Texts are in double quotes, so that
// they may hold an apostrophe.
void Text(std::ostringstream& d, int x, int y, const std::string& text, const char* anchor = "start") {
    d << "text-anchor " << anchor << " fill black text " << x << "," << y << " \"" << text << "\"\n";
}

// Text that runs downwards from (x, y).
void TextDown(std::ostringstream& d, int x, int y, const std::string& text) {
    d << "push graphic-context\ntranslate " << x << "," << y << "\nrotate 90\ntext-anchor start fill black text 0,0 \""
      << text << "\"\npop graphic-context\n";
}

void Square(std::ostringstream& d, int x, int y, int size, const char* colour) {
    d << "fill " << colour << " rectangle " << x << "," << y << " " << x + size - 1 << "," << y + size - 1 << "\n";
}

// The colour of a cell of `row`; `twin` is the library's row when `row` is the mended one's.
const char* ColourOf(const Row& row, const Row* twin, std::size_t start, std::size_t input) {
    const Outcome& o = row.cells[CellIndex(start, input)];
    const bool kept = twin && twin->cells[CellIndex(start, input)].box == '!' && o == Outcome{'c', '.'};
    return o == kNotAStart  ? kNoStart
           : o.box != '.'   ? kErrorBox
           : kept           ? kKeptOnCheckBox
           : o.focus == 't' ? kOnTarget
           : o.focus == 'c' ? kOnCheckBox
                            : kElsewhere;
}

// Above each panel its class, above each group the target's stored Enabled and Visible,
// above each block the control the focus starts on; on the left what the rows and the
// columns are.
void DrawHeadings(std::ostringstream& d) {
    Text(d, 4, 16, "Rows: the link options (loForceFocus in the lower half),");
    Text(d, 4, 29, "each three rows high: cbUnchecked, cbChecked, cbGrayed.");
    Text(d, 4, 42, "Columns: the target's stored Enabled and Visible;");
    Text(d, 4, 55, "in each, where the focus starts, seven inputs each.");
    for (int panel = 0; panel < 2; ++panel) {
        Text(d, PanelLeft(panel), 16,
             panel == 0 ? "ForceFocus.exe: TJvCheckBox" : "ForceFocusMended.exe: TMendedCheckBox");
        for (int g = 0; g < 4; ++g) {
            Text(d, GroupLeft(panel, g), 40,
                 std::string(g / 2 == 0 ? "Enabled = True" : "Enabled = False") + ", " +
                     (g % 2 == 0 ? "visible" : "hidden"));
            d << "font-size 8\n";
            for (std::size_t s = 0; s < kPlaces.size(); ++s)
                Text(d, BlockLeft(panel, g, s) + kBlockWidth / 2, kTop - 6, NameOf(kPlaces[s]), "middle");
            d << "font-size 10\n";
        }
    }
}

// The option names without their common prefix, so that the longest fits.
void DrawOptionLabels(std::ostringstream& d) {
    for (unsigned o = 0; o < kOptionSubsets; ++o) {
        std::string label = OptionsName(o);
        for (std::size_t at = 0; at + 1 < label.size(); ++at)
            if ((at == 0 || label[at - 1] == '+') && label.compare(at, 2, "lo") == 0) label.erase(at, 2);
        Text(d, 4, kTop + static_cast<int>(o) * kSubsetHeight + 10, label);
    }
}

void DrawCells(std::ostringstream& d, const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        const Configuration& c = r.configuration;
        const int panel = c.boxClass == BoxClass::Library ? 0 : 1;
        const int y = kTop + static_cast<int>(c.options) * kSubsetHeight + static_cast<int>(c.state) * kCell;
        const Row* twin = panel == 1 ? TwinOf(rows, c) : nullptr;
        for (std::size_t s = 0; s < kPlaces.size(); ++s)
            for (std::size_t i = 0; i < kInputs.size(); ++i)
                Square(d, BlockLeft(panel, GroupOf(c), s) + static_cast<int>(i) * kCell, y, kCell,
                       ColourOf(r, twin, s, i));
    }
}

void DrawLegend(std::ostringstream& d) {
    const int y = kBottom + 20;
    const std::pair<const char*, const char*> legend[] = {
        {kErrorBox, "error box"},           {kKeptOnCheckBox, "kept on the check box, no box"},
        {kOnTarget, "focus on the target"}, {kOnCheckBox, "focus on the check box"},
        {kElsewhere, "focus elsewhere"},    {kNoStart, "cannot start there"}};
    int x = kLabels;
    for (const auto& [colour, text] : legend) {
        d << "fill " << colour << " stroke black rectangle " << x << "," << y << " " << x + 10 << "," << y + 10
          << "\nstroke none\n";
        Text(d, x + 16, y + 10, text);
        x += 200;
    }
}

// One block of the library's panel, enlarged: its three check states and seven inputs
// named, with a frame around the block it shows.
void DrawEnlargedBlock(std::ostringstream& d, const std::vector<Row>& rows) {
    const std::size_t start = 0;  // edt1
    Text(d, 4, kBottom + 20, "One block enlarged (framed in the map):");
    Text(d, 4, kBottom + 33, std::string("the focus starting on ") + NameOf(kPlaces[start]) + ", with");
    Text(d, 4, kBottom + 46, "LinkChecked+LinkEnabled+ForceFocus,");
    Text(d, 4, kBottom + 59, "the target enabled and visible.");
    d << "fill none stroke black rectangle " << BlockLeft(0, 0, start) - 2 << ","
      << kTop + static_cast<int>(kEnlargedOptions) * kSubsetHeight - 2 << " " << BlockLeft(0, 0, start) + kBlockWidth
      << "," << kTop + static_cast<int>(kEnlargedOptions) * kSubsetHeight + 3 * kCell << "\nstroke none\n";
    for (const Row& r : rows) {
        const Configuration& c = r.configuration;
        if (c.boxClass != BoxClass::Library || c.options != kEnlargedOptions || GroupOf(c) != 0) continue;
        const int y = kEnlargedTop + static_cast<int>(c.state) * kEnlargedCell;
        Text(d, kEnlargedLeft - 6, y + 11, NameOf(c.state), "end");
        for (std::size_t i = 0; i < kInputs.size(); ++i)
            Square(d, kEnlargedLeft + static_cast<int>(i) * kEnlargedCell, y, kEnlargedCell - 1,
                   ColourOf(r, nullptr, start, i));
    }
    for (std::size_t i = 0; i < kInputs.size(); ++i)
        TextDown(d, kEnlargedLeft + static_cast<int>(i) * kEnlargedCell + 3, kEnlargedTop + 3 * kEnlargedCell + 3,
                 NameOf(kInputs[i]));
}

}  // namespace

std::string DrawingText(const std::vector<Row>& rows) {
    std::ostringstream d;
    d << "viewbox 0 0 " << kWidth << " " << kHeight << "\n"
      << "fill white rectangle 0,0 " << kWidth << "," << kHeight << "\n"
      << "font-size 10\n";
    DrawHeadings(d);
    DrawOptionLabels(d);
    DrawCells(d, rows);
    DrawLegend(d);
    DrawEnlargedBlock(d, rows);
    return d.str();
}

}  // namespace tests::fault_map
