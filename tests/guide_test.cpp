// Every figure the teacher's guide (docs/guide/en, docs/guide/cs) states, against the programs' own
// cores and layout tables: each row is a piece of a sentence of the English page and of the Czech
// page, with {} where the figure stands, and the figure as the program gives it. A figure edited in
// either page, or changed in a program, turns its row red. The two languages' pages are also held
// to the same files, sections and pictures, so a change to one shows in the other.

#include "bangcalc/core.h"
#include "gcdlcm/core.h"
#include "inkpour/core.h"
#include "platform/rtl.h"
#include "ridgeline/core.h"
#include "shell/report.h"
#include "sortrace/core.h"
#include "suite/programs.h"
#include "trigasket/core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// GUIDE_DIR is a macro that has to come from the build. Below this directory the code expects one
// subdirectory per language, "en" and "cs", which Page and Files append.
const fs::path kGuide = fs::path(GUIDE_DIR);

// One statement of the guide, checked once per language. The words around {} are what ties the
// figure to its place: the test looks for the filled piece anywhere in the page, so a piece with
// too few words could be found in some other sentence.
struct Figure {
    std::string page;     // the file name, the same in both languages
    std::string english;  // a piece of a sentence, {} where the figure stands
    std::string czech;
    std::string value;            // as the program gives it
    // Empty means that Czech writes the figure just as English does, and the test then takes value
    // for both pages.
    std::string czechValue = "";  // where Czech writes it otherwise (a decimal comma)
};

// A file that cannot be opened raises nothing and gives an empty text, so a wrong page name shows
// as sentences not found.
std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The page's text with its line breaks as blanks, so a sentence may be wrapped anywhere.
std::string Page(const std::string& language, const std::string& page) {
    // Each line break becomes exactly one blank and nothing else is squeezed. A sentence that goes
    // on in an indented line therefore holds several blanks there and does not match a piece
    // written with one.
    std::string text = Read(kGuide / language / page);
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Only the first {} is replaced: "after {} subtractions" with "3" gives "after 3 subtractions". A
// piece without {} comes back as it is, and then its value is not checked at all.
std::string Filled(const std::string& piece, const std::string& value) {
    const size_t at = piece.find("{}");
    return at == std::string::npos ? piece : piece.substr(0, at) + value + piece.substr(at + 2);
}

// Takes 64 bits so that products of 32-bit figures can be passed whole, provided the caller has
// already multiplied in 64 bits.
std::string N(int64_t n) { return std::to_string(n); }

std::string Pt(int32_t x, int32_t y) { return "(" + N(x) + ", " + N(y) + ")"; }
std::string Pt(vcl::TPoint p) { return Pt(p.x, p.y); }

// The parameter last stands only between the second and third corner, which lets one function
// serve a plain list and both languages' sentences: with " and " the corners come out as "(1, 2),
// (3, 4) and (5, 6)", with " a " as the Czech page needs them.
std::string Corners(const trigasket::Triangle& t, const char* last = ", ") {
    return Pt(t.X1, t.Y1) + ", " + Pt(t.X2, t.Y2) + last + Pt(t.X3, t.Y3);
}

template <class T>
std::string Joined(const std::vector<T>& items, const std::string& separator) {
    // The separator is written only once something stands before it, so one item gets none and an
    // empty list gives an empty text.
    std::string text;
    for (const T& item : items) text += (text.empty() ? "" : separator) + item;
    return text;
}

// The window's caption and a control's text, as the program's layout table gives them.
template <class F>
std::string Text(const char* control) {
    for (const shell::Row& row : F::Layout())
        if (row.control == control) return std::string(row.text);
    // An unknown control gives a text that no page contains, so its row fails and names the
    // control in the message.
    return "no control " + std::string(control);
}
template <class F>
std::string Caption() {
    // The first row of a layout table is the window itself, so its text is the caption. The table
    // must not be empty.
    return std::string(F::Layout().front().text);
}
template <class F>
std::string Size(const char* control) {
    // The sign between the numbers is the multiplication sign the pages use, not the letter x; the
    // comparison is by bytes, so the two must be the same character.
    for (const shell::Row& row : F::Layout())
        if (row.control == control) return N(row.width) + " × " + N(row.height);
    return "no control " + std::string(control);
}

// What a fill paints, in order, and how often it repaints.
class Recording : public inkpour::TFillSurface {
public:
    Recording(int32_t width, int32_t height) : width_(width), height_(height) {}
    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }
    // The colour is dropped, as the figures need only which pixels are painted and in which order.
    // Each is kept as the text "(x, y)", ready for Joined to set into a sentence.
    void SetPixel(int32_t x, int32_t y, vcl::TColor) override { painted.push_back(Pt(x, y)); }
    void Repaint() override { ++repaints; }
    std::vector<std::string> painted;
    int repaints = 0;

private:
    int32_t width_, height_;
};

// Fills an unbounded picture from the point (x, y) and hands back the context, whose FilledCount
// and DeepestLevel the figures are read from. The pixels and repaints are left in the surface.
inkpour::TFillContext FillFree(inkpour::TFillMap& map, Recording& surface, int32_t x, int32_t y) {
    map.Fit(surface.Width(), surface.Height());
    // The caller uses one map for several fills. Marking every cell free again is what keeps the
    // cells filled by an earlier run from stopping this one, and it must follow Fit, which sets
    // the size.
    map.FillAll(inkpour::kFree);
    inkpour::TFillContext context{map, surface};
    inkpour::SeedFill(context, x, y, inkpour::kFilled, inkpour::kBorder);
    return context;
}

std::vector<Figure> SortraceFigures() {
    using sortrace::SequenceWorkbench;
    // All the random figures below hang on this one seeding. The first GenerateSeq must come
    // directly after it, and the second workbench's GenerateSeq must come later without a new
    // seeding, because the page gives the numbers of both the first and the next sequence.
    rtl::RandSeed() = 0;
    SequenceWorkbench bench([] { return 0.0; });
    bench.GenerateSeq();
    // A copy taken before either sort runs, so the figures describe the sequence as generated. The
    // numbers stand at index 1 and up; slot 0 is no part of the sequence, hence begin() + 1 in the
    // lines below.
    const auto first = bench.SourceSeq;
    const std::string lowest = N(*std::min_element(first.begin() + 1, first.end()));
    const std::string highest = N(*std::max_element(first.begin() + 1, first.end()));
    // The page states the bounds the numbers must keep, not the lowest and highest that occur. If
    // one number lies outside, the row's value becomes "(outside)" and the sentence is not found.
    const bool inRange =
        std::all_of(first.begin() + 1, first.end(), [](int32_t v) { return v >= 10000 && v <= 99999; });
    // Counts how many halvings bring the length below 1. From 10000 the loop runs 14 times: the
    // thirteenth halving leaves about 1.22, which still counts, and the fourteenth about 0.61,
    // which ends it.
    int halvings = 0;
    for (double part = sortrace::SeqLength; part >= 1; part /= 2) ++halvings;
    const std::string firstThree = N(first[1]) + ", " + N(first[2]) + ", " + N(first[3]);
    bench.BubbleSortSeq();
    const int64_t passes = bench.BubblePasses();
    std::vector<SequenceWorkbench::RangeCall> calls;
    // The workbench writes its calls through this pointer into the local vector. It is set only
    // for the quicksort and taken away right after, so calls holds that sort's ranges alone and no
    // pointer to the vector stays behind.
    bench.rangeTrace = &calls;
    bench.QuickSortSeq();
    bench.rangeTrace = nullptr;
    int32_t deepest = 0;
    for (const auto& call : calls) deepest = std::max(deepest, call.depth);
    // The generator goes on from where the first generation left it.
    SequenceWorkbench second([] { return 0.0; });
    second.GenerateSeq();

    // The worked example: five numbers, sorted both ways.
    std::vector<int32_t> five = {0, 5, 3, 8, 1, 4};
    // The sort counts its elements from 1, so it is given the whole array with the unused 0 in
    // front, and the length 5 rather than 6. It returns the number of passes.
    const int32_t fivePasses = sortrace::BubbleSort(five.data(), 5);
    SequenceWorkbench small([] { return 0.0; });
    // The same five numbers go into slots 1 to 5 of the workbench's own array, the only slots that
    // SortRange(1, 5) is asked to sort. Both worked examples must start from the same numbers as
    // the page's text.
    for (int i = 1; i <= 5; ++i) small.QuickSeq[i] = std::vector<int32_t>{0, 5, 3, 8, 1, 4}[i];
    std::vector<SequenceWorkbench::RangeCall> smallCalls;
    small.rangeTrace = &smallCalls;
    small.SortRange(1, 5);
    std::vector<std::string> callTexts, sorted;
    int32_t smallDeepest = 0;
    // The calls are kept in the order they were made, which is the order the page lists them in.
    for (const auto& call : smallCalls) {
        callTexts.push_back("SortRange(" + N(call.left) + ", " + N(call.right) + ")");
        smallDeepest = std::max(smallDeepest, call.depth);
    }
    for (int i = 1; i <= 5; ++i) sorted.push_back(N(small.QuickSeq[i]));

    // 10000 different numbers in falling order.
    std::vector<int32_t> falling(sortrace::SeqLength + 1);
    // Slot 1 gets 9999 and slot 10000 gets 0, so every neighbouring pair is in the wrong order at
    // the start, the longest case for the bubble method.
    for (int32_t i = 1; i <= sortrace::SeqLength; ++i) falling[i] = sortrace::SeqLength - i;
    const int64_t fallingPasses = sortrace::BubbleSort(falling.data(), sortrace::SeqLength);
    // A row of n numbers has n - 1 neighbouring pairs, 9999 for 10000 numbers; this is the count
    // of comparisons in one pass.
    const int64_t pairs = sortrace::SeqLength - 1;

    const std::string s = "sortrace.html";
    // Only what replaces {} comes from the program. Numbers within the words, such as "about 99
    // million" or "10000 halved", are fixed text: when the program changes, they have to be
    // changed by hand here and in both pages. Tags such as </p> in a piece pin the figure to the
    // end of its paragraph.
    return {
        {s, "The window \"{}\" has three buttons", "Okno \"{}\" má tři tlačítka", Caption<sortrace::TForm1>()},
        {s, "a grid of four columns and {} rows", "mřížkou o čtyřech sloupcích a {} řádcích", N(sortrace::SeqLength)},
        {s, "always gives the same numbers, beginning {}, and", "dá vždy stejná čísla, začínající {}, a", firstThree},
        {s, "the next 10000, beginning {}. Sorted", "dalších 10000, začínajících {}. Seřazená",
         N(second.SourceSeq[1]) + ", " + N(second.SourceSeq[2]) + ", " + N(second.SourceSeq[3])},
        {s, "the first sequence runs from {}.</p>", "první posloupnost sahá od {}.</p>", lowest + " to " + highest,
         lowest + " do " + highest},
        {s, "each between {}, and lists", "každé od {}, a vypíše", inRange ? "10000 and 99999" : "(outside)",
         inRange ? "10000 do 99999" : "(outside)"},
        {s, "10000 halved {} times is below 1", "10000 dělené {}krát za sebou dvěma", N(halvings)},
        {s, "from the start, {} pairs", "od začátku každou dvojici sousedů, {} dvojic", N(pairs)},
        {s, "nothing: {} passes of 4 comparisons", "nic neprohodí: {} průchody po 4", N(fivePasses)},
        {s, "the bubble method makes {} passes, so", "udělá bublinková metoda {} průchodů, tedy", N(passes)},
        {s, "so {} comparisons, about 99 million", "tedy {} porovnání, asi 99 milionů",
         N(passes) + " × " + N(pairs) + " = " + N(passes * pairs)},
        {s, "The calls: {}, at most", "Volání: {}, nejvýš", Joined(callTexts, ", ")},
        {s, "at most {} deep, and the result", "nejvýš {} do hloubky, a výsledek", N(smallDeepest)},
        {s, "and the result {}.</p>", "a výsledek {}.</p>", Joined(sorted, " ")},
        {s, "quicksort makes {} calls", "udělá quicksort {} volání", N(static_cast<int64_t>(calls.size()))},
        {s, "never more than {} nested", "nikdy víc než {} vnořených", N(deepest)},
        {s, "a few times 10000 × {} pairs", "několikrát 10000 × {} dvojic", N(deepest)},
        {s, "makes {} passes (the last without an exchange)", "udělá {} průchodů (poslední bez prohození)",
         N(fallingPasses)},
        {s, "of 9999 comparisons: {}.</details>", "po 9999 porovnáních: {}.</details>", N(fallingPasses * pairs)},
        {s, "Again {}: the generator", "Zase {}: generátor", firstThree},
    };
}

// Runs four fills on recording surfaces: the whole picture from its corner and from a point
// inside, and two tiny pictures whose order of painting the page spells out.
std::vector<Figure> InkpourFigures() {
    const std::string size = Size<inkpour::TForm1>("Image1");
    int32_t width = 0, height = 0;
    // The size is taken from the layout table, so the fills cover as many pixels as the window's
    // image control does.
    for (const shell::Row& row : inkpour::TForm1::Layout())
        if (row.control == "Image1") width = row.width, height = row.height;
    // One map serves all four fills in turn. The counts read later are members of the contexts
    // returned, so the next fill does not disturb them.
    inkpour::TFillMap map;
    Recording whole(width, height);
    const inkpour::TFillContext corner = FillFree(map, whole, 0, 0);
    Recording fromMiddle(width, height);
    const inkpour::TFillContext middle = FillFree(map, fromMiddle, 232, 180);
    Recording small(3, 2);
    const inkpour::TFillContext smallFill = FillFree(map, small, 0, 0);
    // Only the order of painting is wanted from this 3 by 3 picture, so the returned context is
    // not kept.
    Recording square(3, 3);
    FillFree(map, square, 1, 1);

    const std::string p = "inkpour.html";
    return {
        {p, "The window \"{}\" holds", "Okno \"{}\" obsahuje", Caption<inkpour::TForm1>()},
        {p, "a white picture of {} pixels", "bílý obrázek o {} pixelech", size},
        {p, "the button \"{}\".</p>", "tlačítko \"{}\".</p>", Text<inkpour::TForm1>("Button1")},
        {p, "(0, 0): the fill paints {}: right", "(0, 0): vyplňování namaluje {}: vpravo", Joined(small.painted, ", ")},
        {p, "recursion is {} calls deep when", "rekurze je při malování posledního {} volání",
         N(smallFill.DeepestLevel)},
        {p, "fills all of it: {} pixels", "vyplní celý: {} pixelů", N(corner.FilledCount)},
        {p, "pixels, {}.</li>", "pixelů, {}.</li>", size},
        {p, "goes {} calls deep", "jde {} volání do hloubky", N(corner.DeepestLevel)},
        {p, "(232, 180), {} deep", "(232, 180), {} do hloubky", N(middle.DeepestLevel)},
        {p, "redrawn, {} times for the whole", "u celého obrázku {}krát", N(whole.repaints)},
        {p, "<summary>Answer</summary>\"{}\": the whole picture", "<summary>Řešení</summary>\"{}\": celý obrázek",
         N(corner.FilledCount)},
        {p, "<summary>Answer</summary>{}: right, then down", "<summary>Řešení</summary>{}: vpravo, pak dolů",
         Joined(square.painted, ", ")},
    };
}

// One observed drawing gives most of the figures: the observer sees every call and every leaf
// triangle, and the page's counts, corners and depths are derived from what it recorded. Two more
// runs at other depths serve the picture's caption and an exercise.
std::vector<Figure> TrigasketFigures() {
    vcl::TCanvas canvas(769, 633);
    std::vector<trigasket::Triangle> leaves, firstLevel;
    // Ordered by level, so walking through it yields the counts from the first call downwards: 1,
    // 3, 9, 27, 81, 243 for a top depth of 5.
    std::map<int, int> callsAtDepth;
    int calls = 0;
    int deepest = 0;
    trigasket::SubdivideObserver watch;
    // The depth counts down from kTopDepth, so kTopDepth - depth is 0 for the first call. One more
    // than that is the number of calls nested at that moment, which makes 6 the deepest for a top
    // depth of 5.
    watch.call = [&](const trigasket::Triangle& t, trigasket::TDepth depth) {
        ++calls;
        ++callsAtDepth[trigasket::kTopDepth - depth];
        deepest = std::max(deepest, trigasket::kTopDepth - depth + 1);
        if (depth == trigasket::kTopDepth - 1) firstLevel.push_back(t);
    };
    // Kept in drawing order, since the page names the first and the last triangle drawn through
    // front() and back().
    watch.leaf = [&](const trigasket::Triangle& t, vcl::TPoint) { leaves.push_back(t); };
    trigasket::DrawSierpinski(canvas, &watch);
    std::vector<std::string> perLevel;
    for (const auto& [level, count] : callsAtDepth) perLevel.push_back(N(count));

    int thirdLeaves = 0;
    trigasket::SubdivideObserver third;
    third.leaf = [&](const trigasket::Triangle&, vcl::TPoint) { ++thirdLeaves; };
    vcl::TCanvas thirdCanvas(769, 633);
    trigasket::Subdivide(thirdCanvas, trigasket::StartTriangle(), 3, &third);

    int deeperCalls = 0, deeperLeaves = 0;
    trigasket::SubdivideObserver deeper;
    deeper.call = [&](const trigasket::Triangle&, trigasket::TDepth) { ++deeperCalls; };
    deeper.leaf = [&](const trigasket::Triangle&, vcl::TPoint) { ++deeperLeaves; };
    vcl::TCanvas other(769, 633);
    // One level deeper than the program draws, for the exercise. Each level triples the leaves, so
    // 243 become 729, and the calls grow from 364 to 364 + 729 = 1093.
    trigasket::Subdivide(other, trigasket::StartTriangle(), 6, &deeper);

    const trigasket::Triangle start = trigasket::StartTriangle();
    char height[32];
    // The page shows the height cut, not rounded. For side 730 it is 632.19854…: floor after
    // multiplying by 1000 keeps 632.198, where "%.3f" alone would print 632.199.
    std::snprintf(height, sizeof height, "%.3f", std::floor(std::sqrt(3.0) * trigasket::kSide * 0.5 * 1000) / 1000);
    std::string czechHeight = height;
    std::replace(czechHeight.begin(), czechHeight.end(), '.', ',');
    // The corners of the inner triangles double as the midpoints of the large triangle's sides:
    // the second and third corner of the first one, and the third corner of the second. The size
    // is tested first because the vector is indexed.
    const std::string midpoints = firstLevel.size() == 3 ? Pt(firstLevel[0].X2, firstLevel[0].Y2) + ", " +
                                                               Pt(firstLevel[1].X3, firstLevel[1].Y3) + " and " +
                                                               Pt(firstLevel[0].X3, firstLevel[0].Y3)
                                                         : "not three";
    std::string czechMidpoints = midpoints;
    czechMidpoints.replace(czechMidpoints.find(" and "), 5, " a ");
    const std::string thirds = firstLevel.size() == 3 ? Corners(firstLevel[0]) + "; then " + Corners(firstLevel[1]) +
                                                            "; then " + Corners(firstLevel[2])
                                                      : "not three";
    // Built apart from the English text because the joining word stands twice; the corners
    // themselves are the same.
    const std::string czechThirds =
        firstLevel.size() == 3
            ? Corners(firstLevel[0]) + "; pak " + Corners(firstLevel[1]) + "; pak " + Corners(firstLevel[2])
            : "not three";

    const std::string t = "trigasket.html";
    // With a top depth of 5 the counts hang together: 1 + 3 + 9 + 27 + 81 + 243 = 364 calls, of
    // which 243 draw a triangle and the remaining 121 subdivide.
    return {
        {t, "The window \"{}\" (its caption ends in a blank)", "Okno \"{}\" (jeho titulek končí mezerou)",
         Caption<trigasket::TControlPanel>()},
        {t, "the buttons \"{}\" and", "tlačítka \"{}\" a", Text<trigasket::TControlPanel>("Button1")},
        {t, "and \"{}\" over", "a \"{}\".", Text<trigasket::TControlPanel>("Button2")},
        {t, "alt=\"Depth 3: {} black triangles\"", "alt=\"Hloubka 3: {} černých trojúhelníků\"", N(thirdLeaves)},
        {t, "a depth, {} at the start", "hloubku, na začátku {}:", N(trigasket::kTopDepth)},
        {t, "triangle of side {} pixels", "trojúhelník o straně {} pixelů", N(trigasket::kSide)},
        {t, "has the corners {}; 632", "má rohy {}; 632", Corners(start, " and "), Corners(start, " a ")},
        {t, "730 × √3 / 2 = {}…, cut", "730 × √3 / 2 = {}…, oříznutá", height, czechHeight},
        {t, "the midpoints are {}, so", "středy stran jsou {}, takže", midpoints, czechMidpoints},
        {t, "the three calls get {}.</p>", "tři volání dostanou {}.</p>", thirds, czechThirds},
        {t, "triples the triangles: {}.", "trojúhelníky ztrojnásobí: {}.", Joined(perLevel, ", ")},
        {t, "there are {} = 3<sup>5</sup>", "je {} = 3<sup>5</sup>", N(static_cast<int64_t>(leaves.size()))},
        {t, "the first one {} at the top left", "první z nich {} vlevo nahoře", Corners(leaves.front())},
        {t, "+ 243 = {} times", "+ 243 = {}krát", N(calls)},
        {t, "never more than {} calls deep", "nikdy není hlubší než {} volání", N(deepest)},
        {t, "call that subdivides: {}.</li>", "které dělí: {}.</li>", N(calls - static_cast<int>(leaves.size()))},
        {t, "<summary>Answer</summary>{} = 3<sup>6</sup> triangles", "<summary>Řešení</summary>{} = 3<sup>6</sup>",
         N(deeperLeaves)},
        {t, "triangles, and {} calls.", "trojúhelníků a {} volání.", N(deeperCalls)},
        {t, "The one at the tip, {}: the", "Ten u špičky, {}: dolní", Corners(leaves.back())},
    };
}

std::vector<Figure> RidgelineFigures() {
    struct Line {
        std::vector<ridgeline::Midpoint> midpoints;
        std::vector<std::pair<vcl::TPoint, vcl::TPoint>> segments;
    };
    // Draws one line of the given depth and returns all its midpoints and segments in the order
    // they were reported. The seed is set to 0 inside, so every drawing starts from the same
    // random numbers and the order in which the depths are drawn does not matter.
    auto draw = [](int depth) {
        Line line;
        ridgeline::DisplaceObserver watch;
        watch.midpoint = [&](const ridgeline::Midpoint& m) { line.midpoints.push_back(m); };
        watch.segment = [&](vcl::TPoint from, vcl::TPoint to) { line.segments.push_back({from, to}); };
        vcl::TCanvas canvas(417, 265);
        rtl::RandSeed() = 0;
        // The full depth goes through the program's own DrawRidge, so the end point Q on the page
        // is the one the program computes from the width 425. Other depths call Displace directly,
        // with the ends written out here; they serve only for counting.
        if (depth == ridgeline::kTopDepth)
            ridgeline::DrawRidge(canvas, 425, &watch);
        else
            ridgeline::Displace(canvas, {0, 100}, {424, 200}, static_cast<ridgeline::TDepth>(depth), &watch);
        return line;
    };
    const Line line = draw(ridgeline::kTopDepth);
    std::vector<std::string> steps;
    // Each halving doubles the segments, so these give 2, 4 and 8; the full line's count is added
    // in the row itself.
    for (const int depth : {1, 2, 3}) steps.push_back(N(static_cast<int64_t>(draw(depth).segments.size())));
    const Line shallow = draw(8);
    // The starting values make the first segment set both bounds. The y axis points down, so low
    // is the highest place on the picture, and it may be negative where the line leaves the
    // picture at the top.
    int32_t low = INT32_MAX, high = INT32_MIN;
    int upright = 0;
    for (const auto& [from, to] : line.segments) {
        low = std::min({low, from.y, to.y});
        high = std::max({high, from.y, to.y});
        // Over a thousand segments share 425 columns, so many of them start and end in the same
        // column.
        if (from.x == to.x) ++upright;
    }
    // An index beyond the recorded midpoints gives "none", which fails the row instead of reading
    // past the end.
    auto midpoint = [&](size_t i) { return i < line.midpoints.size() ? Pt(line.midpoints[i].point) : "none"; };

    const std::string r = "ridgeline.html";
    // A line of depth n has 2 to the n segments and one midpoint fewer: 1024 and 1023 for depth
    // 10, 256 and 255 for depth 8. As each midpoint takes one random number, the midpoints are
    // what the page's random numbers are counted by.
    return {
        {r, "The window \"{}\" has", "Okno \"{}\" má", Caption<ridgeline::TControlPanel>()},
        {r, "over a picture of {} pixels", "nad obrázkem o {} pixelech", Size<ridgeline::TControlPanel>("Image1")},
        {r, "Every press of \"{}\" draws", "Každý stisk \"{}\" nakreslí", Text<ridgeline::TControlPanel>("Button1")},
        {r, "a depth, {} at the start", "hloubku, na začátku {}:", N(ridgeline::kTopDepth)},
        {r, "wide (Q = {}): the first", "široký (Q = {}): první", Pt(line.segments.back().second)},
        {r, "moved to {}, above the picture", "posune do {}, nad obrázek", midpoint(0)},
        {r, "and it, to {}; the third", "ním, do {}; třetí", midpoint(1)},
        {r, "the third to {}. The line", "třetí do {}. Čára", midpoint(2)},
        {r, "the line has {} = 2<sup>10</sup>", "má čára {} = 2<sup>10</sup>",
         N(static_cast<int64_t>(line.segments.size()))},
        {r, "one random number: {} of them per line", "jedno náhodné číslo: {} na čáru",
         N(static_cast<int64_t>(line.midpoints.size()))},
        {r, "reaches from y = {} to", "sahá čára od y = {} do", N(low)},
        {r, "to y = {}, and", "do y = {} a", N(high)},
        {r, "and {} of its 1024 segments are upright", "a {} z jejích 1024 úseček je svislých", N(upright)},
        {r, "after 1, 2, 3 and 10 halvings: {} segments", "po 1, 2, 3 a 10 půleních: {} úseček",
         Joined(steps, ", ") + " and " + N(static_cast<int64_t>(line.segments.size())),
         Joined(steps, ", ") + " a " + N(static_cast<int64_t>(line.segments.size()))},
        {r, "<summary>Answer</summary>{} = 2<sup>8</sup> segments", "<summary>Řešení</summary>{} = 2<sup>8</sup>",
         N(static_cast<int64_t>(shallow.segments.size()))},
        {r, "segments and {} random numbers", "úseček a {} náhodných čísel",
         N(static_cast<int64_t>(shallow.midpoints.size()))},
    };
}

// The pairs the subtractions run through, step by step, for a pair that meets quickly.
std::string Walk(int32_t a, int32_t b, size_t most = 100) {
    // The starting pair is part of the list and counts towards most. Walk(18, 24) gives (18, 24),
    // (18, 6), (12, 6), (6, 6): four pairs for three subtractions.
    std::vector<std::string> pairs = {Pt(a, b)};
    // The limit ends the walk for pairs that never meet. With 0 and 5 each step takes 0 from 5, so
    // Walk(0, 5, 2) returns (0, 5) twice, which is how the figures show that the pair stays as it
    // was.
    while (a != b && pairs.size() < most) {
        if (b < a)
            a -= b;
        else
            b -= a;
        pairs.push_back(Pt(a, b));
    }
    return Joined(pairs, ", ");
}

// Goes through reading both texts, the divisor and the multiple in that order, and returns the
// message for the first step that raises an rtl::Exception. "1.5" already stops at the reading. If
// nothing is raised, the text "no report" makes the row fail.
std::string Report(const char* a, const char* b) {
    try {
        const int32_t x = rtl::StrToInt(a);
        const int32_t y = rtl::StrToInt(b);
        const int32_t d = gcdlcm::CommonDivisor(x, y);
        gcdlcm::Multiple(x, y, d);
        return "no report";
    } catch (const rtl::Exception& e) {
        return shell::ReportText(e.what());
    }
}

std::vector<Figure> GcdlcmFigures() {
    using gcdlcm::CommonDivisor;
    using gcdlcm::Multiple;
    // The separator joins the divisor and the multiple, as a word in a sentence or as the tags
    // between two table cells.
    auto results = [](int32_t a, int32_t b, const char* separator) {
        const int32_t d = CommonDivisor(a, b);
        return N(d) + separator + N(Multiple(a, b, d));
    };
    // The count is asked from WalkSubtractions and not taken from Walk, whose list ends after 100
    // pairs by default: 1 and 1000 already need 999 steps. The casts fit the positive numbers this
    // is called with.
    auto steps = [](int32_t a, int32_t b) {
        return N(static_cast<int64_t>(
            gcdlcm::WalkSubtractions(static_cast<uint32_t>(a), static_cast<uint32_t>(b), 32).steps));
    };
    // The page's worked example uses the numbers the window opens with. They are read from the
    // layout table, so another starting text there changes every figure derived from a and b,
    // while the 18 and 24 in the pieces stay fixed.
    const int32_t a = rtl::StrToInt(Text<gcdlcm::TForm1>("EditA"));
    const int32_t b = rtl::StrToInt(Text<gcdlcm::TForm1>("EditB"));
    const std::string g = "gcdlcm.html";
    // The squares are multiplied as int64_t because they lie on both sides of the 32-bit limit:
    // 46340 × 46340 is 2147395600, below 2147483648, and 46341 × 46341 is 2147488281, above it.
    std::vector<Figure> figures = {
        {g, "The window \"{}\" has", "Okno \"{}\" má", Caption<gcdlcm::TForm1>()},
        {g, "which hold {} when", "stojí {}, a pod", N(a) + " and " + N(b), N(a) + " a " + N(b)},
        {g, "which show \"{}\". \"Vypocet\"", "která ukazují \"{}\". \"Vypocet\"", Text<gcdlcm::TForm1>("EditD")},
        {g, "\"$12\" is {}.</p>", "\"$12\" je {}.</p>", N(rtl::StrToInt("$12"))},
        {g, "24: {}, so", "24: {}, takže", Walk(a, b)},
        {g, "D(18, 24) = {} after", "D(18, 24) = {} po", N(CommonDivisor(a, b))},
        {g, "after {} subtractions", "po {} odečteních", steps(a, b)},
        {g, "18 × 24 / 6 = {}. The", "18 × 24 / 6 = {}. Odečítání", N(Multiple(a, b, CommonDivisor(a, b)))},
        {g, "for 1 and 1000 it takes {} subtractions", "pro 1 a 1000 je třeba {} odečtení", steps(1, 1000)},
        {g, "it would take {} nested calls", "by bylo třeba {} vnořených volání", steps(1, 2147483647)},
        {g, "46340 × 46340 = {} still fits", "46340 × 46340 = {} se ještě vejde",
         N(int64_t{46340} * 46340 < (int64_t{1} << 31) ? int64_t{46340} * 46340 : -1)},
        {g, "the message <span class=\"quote\">\"{}\"</span> (the",
         "se zprávou <span class=\"quote\">\"{}\"</span> a oba", Report("0", "5")},
        // The pair that a step leaves as it was.
        {g, "and the pair stays {} for ever.", "a dvojice zůstane navždy {}.",
         Walk(0, 5, 2) == Pt(0, 5) + ", " + Pt(0, 5) ? Pt(0, 5) : "(moved on by a step: " + Walk(0, 5, 2) + ")"},
        {g, "-5 and -5 give {}.", "-5 a -5 dají {}.", results(-5, -5, " and "), results(-5, -5, " a ")},
        // No figure, only the claim: the pair is refused as 0 and 5 are, or the sentence is not found.
        {g, "{}-3 and 5 never meet", "ani {}-3 a 5 se nikdy nesetkají",
         Report("-3", "5") == Report("0", "5") ? "" : "(refused otherwise than 0 and 5) "},
        {g, "and 0 give {}). A pair", "a 0 dají {}). Dvojici", results(INT32_MIN, 0, " and "),
         results(INT32_MIN, 0, " a ")},
        {g, "(\"$80000000\", which is {}, and 0", "(\"$80000000\", tedy {}, a 0", N(rtl::StrToInt("$80000000"))},
        {g, "0 and 0 give \"{}\" for D(a,b)", "0 a 0 dají \"{}\" pro D(a,b)", N(CommonDivisor(0, 0))},
        {g, "then the message <span class=\"quote\">\"{}\"</span>, since",
         "pak zprávu <span class=\"quote\">\"{}\"</span> (neplatná", Report("0", "0")},
        {g, "as in <span class=\"quote\">\"{}\"</span></p>", "například <span class=\"quote\">\"{}\"</span> (není",
         Report("1.5", "24")},
        {g, "<summary>Answer</summary>{}: (12, 18)", "<summary>Řešení</summary>{}: (12, 18)", results(12, 18, " and "),
         results(12, 18, " a ")},
        {g, ": {}.</details></li> <li>What does", ": {}.</details></li> <li>Co okno", Walk(12, 18)},
        {g, "<summary>Answer</summary>{}: 46341 × 46341", "<summary>Řešení</summary>{}: 46341 × 46341",
         results(46341, 46341, " and "), results(46341, 46341, " a ")},
        {g, "46341 × 46341 = {} is", "46341 × 46341 = {} je", N(int64_t{46341} * 46341)},
        {g, "<summary>Answer</summary>{}: each one", "<summary>Řešení</summary>{}: každé", steps(1, 1000)},
    };
    // Rows of the page's table for two equal numbers, chosen around the limit: the square of 46340
    // is the last to fit in a signed 32-bit number, and the square of 65536 is exactly 2 to the
    // 32.
    for (const int32_t v : {46340, 46341, 50000, 65536})
        figures.push_back({g, "<td>" + N(v) + " and " + N(v) + "</td><td>{}</td>",
                           "<td>" + N(v) + " a " + N(v) + "</td><td>{}</td>", results(v, v, "</td><td>")});
    return figures;
}

// How often 2 divides n!.
int TwosIn(int n) {
    // Adds up the twos in each factor, so n! itself is never computed. For 33 the sum is 16 + 8 +
    // 4 + 2 + 1 = 31, for 34 it is 32. From 32 twos on, the lowest 32 bits of the factorial are
    // all zero, which is what the page's last table row rests on.
    int twos = 0;
    for (int k = 2; k <= n; ++k)
        for (int m = k; m % 2 == 0; m /= 2) ++twos;
    return twos;
}

std::vector<Figure> BangcalcFigures() {
    using bangcalc::Factorial;
    // Multiplied in 64 bits, where 13! = 6227020800 fits. Less 2 to the 32, 4294967296, it leaves
    // 1932053504, the number the page's row compares with Factorial(13).
    uint64_t exact13 = 1;
    for (int k = 2; k <= 13; ++k) exact13 *= static_cast<uint64_t>(k);
    const std::string two32 = N(int64_t{1} << 32);
    int firstNegative = 0;
    // Stops at the first n whose result is below zero. Reduced to signed 32 bits, 13! to 16! still
    // come out positive and 17! is the first negative one, -288522240. If none were found, n would
    // stay 0 and the row would fail.
    for (int n = 1; n < 100 && !firstNegative; ++n)
        if (Factorial(n) < 0) firstNegative = n;
    // The results in the order the nested calls return them: 2, 6, 24, 120.
    std::vector<std::string> back;
    for (int n = 2; n <= 5; ++n) back.push_back(N(Factorial(n)));
    int32_t hex = 0;
    // Val reports success with 0. Anything else puts "refused" into the sentence, which the page
    // does not contain.
    const std::string hexValue = rtl::Val("$A", hex) == 0 ? N(hex) : "refused";

    const std::string f = "bangcalc.html";
    std::vector<Figure> figures = {
        {f, "The window \"{}\" has", "Okno \"{}\" má", Caption<bangcalc::TForm1>()},
        {f, "both showing {} when", "po otevření obě s {}.", Text<bangcalc::TForm1>("EditN")},
        {f, "\"$A\", hexadecimal, is {}.", "\"$A\", v šestnáctkové soustavě, je {}.", hexValue},
        {f, "going back, {}. For", "zpátky pak {}. Pro", Joined(back, ", ")},
        {f, "13! = {} no longer fits", "13! = {} se do 32 bitů", N(static_cast<int64_t>(exact13))},
        {f, "what is left is {}</td>", "zbude {}</td>", N(static_cast<int64_t>(exact13)) + " − " + two32},
        {f, "larger than 2<sup>32</sup> = {}, so", "víc než 2<sup>32</sup> = {}, takže", two32},
        {f, "− 4294967296 = {}, which", "− 4294967296 = {}, což", N(Factorial(13))},
        {f, "33! holds the factor 2 exactly {} times", "33! obsahuje činitel 2 právě {}krát", N(TwosIn(33))},
        {f, "34! holds the factor 2 exactly {} times</td>", "34! obsahuje činitel 2 právě {}krát</td>", N(TwosIn(34))},
        {f, "17 + 8 + 4 + 2 + 1 = {} times", "17 + 8 + 4 + 2 + 1 = {}krát", N(TwosIn(34))},
        {f, "<td>34 and more</td><td>{}</td>", "<td>34 a víc</td><td>{}</td>", N(Factorial(34))},
        {f, "<summary>Answer</summary>{}, which is not 13!", "<summary>Řešení</summary>{}, což není 13!",
         N(Factorial(13))},
        {f, "<summary>Answer</summary>{}.</details>", "<summary>Řešení</summary>{}.</details>",
         N(firstNegative) + ": " + N(Factorial(firstNegative))},
        {f, "<summary>Answer</summary>{}: 100!", "<summary>Řešení</summary>{}: 100!", N(Factorial(100))},
        {f, "<summary>Answer</summary>{}: n! is 1", "<summary>Řešení</summary>{}: n! je 1",
         Factorial(0) == Factorial(-7) ? N(Factorial(0)) : "not the same"},
    };
    // 12 is the last factorial that fits in 32 bits, 13 the first that does not, 17 the first that
    // turns negative, and 33 the last before the results become 0.
    for (const int n : {12, 13, 17, 20, 33})
        figures.push_back({f, "<td>" + N(n) + "</td><td>{}</td>", "<td>" + N(n) + "</td><td>{}</td>", N(Factorial(n))});
    return figures;
}

std::vector<Figure> IndexFigures() {
    const std::string i = "index.html";
    std::vector<Figure> figures;
    // Each program's row names its window by its caption.
#define CAPTION(name, Class, binary)                                                      \
    figures.push_back({i, "<a href=\"" #name ".html\">" #name "</a></td><td>\"{}\"</td>", \
                       "<a href=\"" #name ".html\">" #name "</a></td><td>\"{}\"</td>", Caption<Class>()});
    // Adds one row for each program of the suite's list, so a program added there needs its row in
    // both index pages before the test passes again.
    SUITE_PROGRAMS(CAPTION)
#undef CAPTION
    int leaves = 1, segments = 1;
    // Computed from the depth constants alone, without drawing: 3 to the 5 is 243 and 2 to the 10
    // is 1024. The counts from real drawings are checked on the programs' own pages.
    for (int level = 0; level < trigasket::kTopDepth; ++level) leaves *= 3;
    for (int level = 0; level < ridgeline::kTopDepth; ++level) segments *= 2;
    figures.push_back({i, "on {} numbers</td>", "na {} číslech</td>", N(sortrace::SeqLength)});
    figures.push_back({i, "subdivision: {} black", "dělením: {} černých", N(leaves)});
    figures.push_back({i, "displacement: {} segments", "bodu: {} úseček", N(segments)});
    return figures;
}

std::vector<Figure> Figures() {
    std::vector<Figure> all;
    // The parts may run in any order: those whose figures depend on random numbers set the seed
    // themselves.
    for (auto part : {IndexFigures, SortraceFigures, InkpourFigures, TrigasketFigures, RidgelineFigures, GcdlcmFigures,
                      BangcalcFigures}) {
        const std::vector<Figure> figures = part();
        all.insert(all.end(), figures.begin(), figures.end());
    }
    return all;
}

// Returns the first group of each match, so a pattern needs one. Order and repeats are kept, which
// makes a comparison of two pages notice a section moved or doubled as well as one left out.
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

// A set, because a directory is listed in no fixed order. Every entry is taken, whatever its kind,
// and the test below treats each as a page that must link its twin, so pictures and style sheets
// have to lie outside the language directories.
std::set<std::string> Files(const std::string& language) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(kGuide / language)) names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

TEST(Guide, StatesEveryFigureAsTheProgramGivesIt) {
    int checked = 0;
    // A sentence not found does not stop the loop, so one run names every figure that is out of
    // step in either language.
    for (const Figure& figure : Figures()) {
        for (const auto& [language, piece, value] :
             {std::tuple{"en", figure.english, figure.value},
              std::tuple{"cs", figure.czech, figure.czechValue.empty() ? figure.value : figure.czechValue}}) {
            const std::string sentence = Filled(piece, value);
            EXPECT_NE(Page(language, figure.page).find(sentence), std::string::npos)
                << "docs/guide/" << language << "/" << figure.page << " should say: " << sentence;
            ++checked;
        }
    }
    // Guards against a table that comes out empty or much shortened, which would otherwise pass.
    // Each row counts twice, so at least 101 rows are needed.
    EXPECT_GT(checked, 200);
}

// The two languages side by side: the same pages, each with the same sections and pictures, and each
// page linking its twin.
TEST(Guide, HasTheSamePagesSectionsAndPicturesInBothLanguages) {
    const std::set<std::string> english = Files("en");
    // The loop below goes by the English names, so a page that exists only in Czech is noticed by
    // this comparison alone.
    EXPECT_EQ(english, Files("cs"));
    EXPECT_TRUE(english.contains("index.html"));
    // A section by its heading's level and id, so that a heading of the other level shows too.
    const std::regex id(R"re((<\w+[^>]* id="[^"]+"))re"), picture(R"re(<img src="([^"]+)")re");
    // Matches only an href without "#", so links to a section are not followed. What it finds is
    // looked up as a file path from the language's directory, so a web address in a page would
    // fail the test.
    const std::regex link(R"re(href="([^"#]+)")re");
    for (const std::string& page : english) {
        const std::string en = Page("en", page), cs = Page("cs", page);
        EXPECT_EQ(Matches(en, id), Matches(cs, id)) << page;
        // Compares the sources only; the alt texts are free to differ by language. The pattern
        // needs src to be the first attribute of the img tag, or the picture is not seen here or
        // below.
        EXPECT_EQ(Matches(en, picture), Matches(cs, picture)) << page;
        EXPECT_NE(en.find("href=\"../cs/" + page + "\""), std::string::npos) << "en/" << page << " links its twin";
        EXPECT_NE(cs.find("href=\"../en/" + page + "\""), std::string::npos) << "cs/" << page << " links its twin";
        for (const char* language : {"en", "cs"})
            for (const std::string& target : Matches(language == std::string("en") ? en : cs, link))
                EXPECT_TRUE(fs::exists(kGuide / language / target)) << language << "/" << page << " links " << target;
        // Looking from "en" is enough for sources that begin with "../", as they lead to the same
        // file from both directories and the Czech list has just been compared with this one.
        for (const std::string& source : Matches(en, picture))
            EXPECT_TRUE(fs::exists(kGuide / "en" / source)) << page << " shows " << source;
    }
    // Every program has its page.
#define PAGE(name, Class, binary) EXPECT_TRUE(english.contains(#name ".html")) << #name;
    // Needed beside the comparison of the two directories, which would still agree if a program of
    // the suite had a page in neither language.
    SUITE_PROGRAMS(PAGE)
#undef PAGE
}
