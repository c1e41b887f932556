#include "tests/support/TempDirectory.h"

#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace {

const std::string TOUR = std::string(BRACKWELL_BINARY_DIR) + "/tools/tour/brackwell_tour";

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

Picture load(const std::filesystem::path& file) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        return picture;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    picture.width = rgba->w;
    picture.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            picture.rgb.insert(picture.rgb.end(), row + x * 4, row + x * 4 + 3);
        }
    }
    SDL_FreeSurface(rgba);
    return picture;
}

// A part of the screen in shares of its width and height, so that one table serves both sizes.
struct Area {
    double left, top, right, bottom;
};

// The mean difference of the two pictures' channels inside the area, 0 to 255.
double difference(const Picture& a, const Picture& b, const Area& area) {
    const int x0 = static_cast<int>(area.left * a.width);
    const int x1 = static_cast<int>(area.right * a.width);
    const int y0 = static_cast<int>(area.top * a.height);
    const int y1 = static_cast<int>(area.bottom * a.height);
    double sum = 0;
    long count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            for (int c = 0; c < 3; ++c) {
                const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 3 + c;
                sum += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
                ++count;
            }
        }
    }
    return count > 0 ? sum / count : 0;
}

// Each screen against the one it is most easily mistaken for, in the place that tells them apart.
struct Telling {
    const char* shot;
    const char* other;
    Area where;
};

constexpr Area WHOLE{0, 0, 1, 1};
const Telling TELLINGS[] = {
    {"01-splash", "02-preloader", WHOLE},
    {"02-preloader", "03-menu", WHOLE},
    {"04-leaderboard-empty", "03-menu", {0.25, 0.68, 0.42, 0.83}},            // the play button is gone
    {"08-leaderboard-full", "04-leaderboard-empty", {0.03, 0.15, 0.2, 0.42}}, // the table's rows
    {"05-store-selected", "03-menu", {0.4, 0.3, 0.6, 0.6}},                   // the pirate
    {"06-store-locked", "05-store-selected", {0.4, 0.25, 0.6, 0.6}},          // darkened, no SELECTED
    {"07-store-new", "06-store-locked", {0.4, 0.3, 0.6, 0.6}},                // another pirate
    {"09-store-affordable", "06-store-locked", {0.44, 0.68, 0.56, 0.76}},     // the unlock button
    {"10-store-unlocked", "09-store-affordable", {0.44, 0.68, 0.56, 0.76}},   // select instead of unlock
    {"11-exit-dialog", "03-menu", {0.4, 0.25, 0.6, 0.45}},
    {"12-consumables", "03-menu", {0.35, 0.2, 0.65, 0.7}},
    {"13-run-hint", "14-run", {0.3, 0.7, 0.7, 0.84}}, // the steering hint
    {"14-run", "12-consumables", {0.35, 0.2, 0.65, 0.7}},
    {"15-run-coffee", "14-run", WHOLE},
    {"16-run-mushroom", "15-run-coffee", WHOLE},
    {"17-run-paused", "16-run-mushroom", WHOLE}, // dimmed, PAUSED
    {"19-run-fall", "18-run-hit", WHOLE},
    {"20-gameover-ad", "21-gameover", {0.3, 0.3, 0.7, 0.5}},              // the advertisement's card
    {"21-gameover", "19-run-fall", {0.3, 0.0, 0.7, 0.3}},                 // the panel's title and figures
    {"22-consumables-locked", "12-consumables", {0.78, 0.14, 0.96, 0.8}}, // padlocked buttons
    {"23-gameover-bonus", "21-gameover", {0.06, 0.45, 0.36, 0.86}},       // mission complete, daily bonus
    {"24-run-every-power-up", "14-run", {0.05, 0.0, 0.45, 0.15}},         // the whole header lit
};
constexpr std::size_t SHOTS = 24;

// A screen size the tour takes, with the output pixels per device pixel of its window.
struct Size {
    int width;
    int height;
    int ratio;
    [[nodiscard]] std::string folder() const {
        return std::to_string(width) + "x" + std::to_string(height) +
               (ratio > 1 ? "@" + std::to_string(ratio) : "");
    }
};

const Size SIZES[] = {{800, 480, 1},  {854, 480, 1},   {960, 540, 1},   {1024, 768, 1},  {1280, 720, 1},
                      {1280, 800, 1}, {1920, 1080, 1}, {2340, 1080, 1}, {2560, 1440, 1}, {1280, 720, 2}};

// The folder holding one size's shots and layouts. Under CTest the tour is taken once per suite run, by the
// Tour.Take entries that this program's entries need, into BRACKWELL_TOUR_OUT. Run on its own, the program
// takes the tour itself, once per size it looks at.
class TourScreens : public ::testing::TestWithParam<Size> {
protected:
    static std::filesystem::path folder(const Size& size) {
        if (const char* taken = std::getenv("BRACKWELL_TOUR_OUT"); taken != nullptr && *taken != '\0') {
            return std::filesystem::path(taken) / size.folder();
        }
        static support::TempDirectory out;
        static std::map<std::string, int> exitCodes;
        const std::string name = size.folder();
        if (!exitCodes.contains(name)) {
            const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + TOUR + " " +
                                        out.path().string() + " " + name + " 2>&1";
            exitCodes[name] = std::system(command.c_str());
        }
        return exitCodes[name] == 0 ? out.path() / name : std::filesystem::path();
    }
    void SetUp() override {
        dir_ = folder(GetParam());
        ASSERT_FALSE(dir_.empty()) << "the tour failed at " << GetParam().folder();
        ASSERT_TRUE(std::filesystem::is_directory(dir_)) << dir_ << " holds no tour";
    }
    std::filesystem::path dir_;
};

TEST_P(TourScreens, EveryScreenIsShotAndToldApartByItsPixels) {
    const Size size = GetParam();
    const auto& dir = dir_;
    std::map<std::string, Picture> shots;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        Picture picture = load(entry.path());
        EXPECT_EQ(picture.width, size.width * size.ratio) << entry.path();
        EXPECT_EQ(picture.height, size.height * size.ratio) << entry.path();
        shots[entry.path().stem().string()] = std::move(picture);
    }
    ASSERT_EQ(shots.size(), SHOTS);
    for (const Telling& t : TELLINGS) {
        ASSERT_TRUE(shots.contains(t.shot) && shots.contains(t.other)) << t.shot << " / " << t.other;
        EXPECT_GT(difference(shots[t.shot], shots[t.other], t.where), 4.0)
            << t.shot << " against " << t.other;
    }
}

struct Shown {
    std::string kind;
    std::string name;
    double x, y, w, h;
    [[nodiscard]] double right() const { return x + w; }
    [[nodiscard]] double bottom() const { return y + h; }
    [[nodiscard]] bool contains(const Shown& o) const {
        constexpr double E = 0.5;
        return o.x >= x - E && o.y >= y - E && o.right() <= right() + E && o.bottom() <= bottom() + E;
    }
    [[nodiscard]] bool overlaps(const Shown& o) const {
        constexpr double E = 0.5; // touching edges and rounding are not an overlap
        return x < o.right() - E && o.x < right() - E && y < o.bottom() - E && o.y < bottom() - E;
    }
};

std::vector<Shown> readLayout(const std::filesystem::path& file) {
    std::vector<Shown> shown;
    std::ifstream in(file);
    Shown s;
    while (in >> s.kind >> s.name >> s.x >> s.y >> s.w >> s.h) {
        shown.push_back(s);
    }
    return shown;
}

std::string describe(const Shown& s) {
    return s.kind + " " + s.name + " at " + std::to_string(static_cast<int>(s.x)) + "," +
           std::to_string(static_cast<int>(s.y)) + " " + std::to_string(static_cast<int>(s.w)) + "x" +
           std::to_string(static_cast<int>(s.h));
}

// How many times a picture shows on a shot, above the last veil.
int countShown(const std::filesystem::path& file, const std::string& name) {
    int count = 0;
    for (const Shown& s : readLayout(file)) {
        count = s.kind == "cover" ? 0 : count + (s.name == name ? 1 : 0);
    }
    return count;
}

// Screens told apart by a small picture, wherever the size puts it.
TEST_P(TourScreens, AHitCostsAHeartAndTheTenthDiamondShowsTheMissionRibbon) {
    const auto& dir = dir_;
    EXPECT_EQ(countShown(dir / "18-run-hit.layout", "heartAct"),
              countShown(dir / "16-run-mushroom.layout", "heartAct") - 1);
    EXPECT_EQ(countShown(dir / "21-gameover.layout", "dailyMissionCompleted"), 0);
    EXPECT_EQ(countShown(dir / "23-gameover-bonus.layout", "dailyMissionCompleted"), 1);
}

// On every screen at every size: each control, text, picture and plate lies wholly on the screen, none of
// them overlaps another (a plate or a picture may hold others wholly inside it, as a plate holds its texts),
// and on the run's screens the sky covers every pixel row of every column. What a veil or backdrop covers is
// not looked at.
TEST_P(TourScreens, NothingOverlapsNothingIsCutOffAndTheSkyHasNoGap) {
    const Size size = GetParam();
    const double W = size.width;
    const double H = size.height;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        if (entry.path().extension() != ".layout") {
            continue;
        }
        ++files;
        const std::string shot = entry.path().stem().string();
        std::vector<Shown> shown;
        std::vector<Shown> sky;
        for (const Shown& s : readLayout(entry.path())) {
            if (s.kind == "cover") {
                shown.clear();
            } else if (s.kind != "art") { // scenery, often still on its way in
                (s.kind == "sky" ? sky : shown).push_back(s);
            }
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const Shown& a = shown[i];
            EXPECT_TRUE(a.x >= -0.5 && a.y >= -0.5 && a.right() <= W + 0.5 && a.bottom() <= H + 0.5)
                << shot << ": " << describe(a) << " is cut off";
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const Shown& b = shown[j];
                const auto holds = [](const Shown& outer, const Shown& inner) {
                    return (outer.kind == "plate" || outer.kind == "picture") && outer.contains(inner);
                };
                const bool held = holds(a, b) || holds(b, a);
                EXPECT_FALSE(a.overlaps(b) && !held)
                    << shot << ": " << describe(a) << " overlaps " << describe(b);
            }
        }
        if (sky.empty()) {
            continue;
        }
        // Column by column, the rows the sky's pictures cover must run from the top to the bottom.
        for (int column = 0; column < size.width; ++column) {
            const double cx = column + 0.5;
            std::vector<std::pair<double, double>> spans;
            for (const Shown& s : sky) {
                if (s.x <= cx && cx < s.right()) {
                    spans.emplace_back(s.y, s.bottom());
                }
            }
            std::sort(spans.begin(), spans.end());
            double covered = 0;
            for (const auto& [top, bottom] : spans) {
                if (top > covered + 0.5) {
                    break;
                }
                covered = std::max(covered, bottom);
            }
            if (covered < H - 0.5) {
                ADD_FAILURE() << shot << ": the sky leaves column " << column << " undrawn below row "
                              << covered;
                break;
            }
        }
    }
    EXPECT_EQ(files, static_cast<int>(SHOTS));
}

// Whether a touch area's side along one axis is held where it is: at the screen's edge, or against another
// control's area (which it then meets edge to edge).
bool heldSide(const Shown& a, bool alongX, bool low, const std::vector<Shown>& areas, double W, double H) {
    constexpr double E = 0.5;
    const double side = alongX ? (low ? a.x : a.right()) : (low ? a.y : a.bottom());
    if ((low && side <= E) || (!low && side >= (alongX ? W : H) - E)) {
        return true;
    }
    for (const Shown& b : areas) {
        const double facing = alongX ? (low ? b.right() : b.x) : (low ? b.bottom() : b.y);
        const bool across = alongX ? (a.y < b.bottom() - E && b.y < a.bottom() - E)
                                   : (a.x < b.right() - E && b.x < a.right() - E);
        if (&a != &b && across && std::abs(facing - side) <= E) {
            return true;
        }
    }
    return false;
}

// Controls whose screens make room for a whole finger: the consumables' rows stand a finger apart, and the
// house ad's close button is alone on its card.
bool takesAWholeFinger(const Shown& control) {
    return control.name == "activateEnabledButton" || control.name == "adCloseButton";
}

// On every screen at every size each control takes a press over at least 48 dp each way within the screen
// (a phone's short side is 360 dp), by its picture or its touch margins, and no two controls' touch areas
// meet, so that a press never falls to a neighbour. Where two controls stand closer than that, an area
// short of 48 dp must reach the screen's edge or its neighbours' areas on both sides: all the room there is;
// the controls whose screens make the room never fall short. While the house ad is up it takes every press:
// its close button is then the one control.
TEST_P(TourScreens, EveryControlTakesAFingerAndNoTwoTouchAreasMeet) {
    const Size size = GetParam();
    const double W = size.width;
    const double H = size.height;
    const double finger = std::min(W, H) * 48.0 / 360.0;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        if (entry.path().extension() != ".touch") {
            continue;
        }
        ++files;
        const std::string shot = entry.path().stem().string();
        const std::vector<Shown> areas = readLayout(entry.path());
        for (std::size_t i = 0; i < areas.size(); ++i) {
            const Shown& a = areas[i];
            const double wide = std::min(a.right(), W) - std::max(a.x, 0.0);
            const double high = std::min(a.bottom(), H) - std::max(a.y, 0.0);
            const bool exempt = !takesAWholeFinger(a);
            const bool wideEnough = wide >= finger - 0.5 || (exempt && heldSide(a, true, true, areas, W, H) &&
                                                             heldSide(a, true, false, areas, W, H));
            const bool highEnough =
                high >= finger - 0.5 ||
                (exempt && heldSide(a, false, true, areas, W, H) && heldSide(a, false, false, areas, W, H));
            EXPECT_TRUE(wideEnough && highEnough)
                << shot << ": " << describe(a) << " takes a press over " << wide << " x " << high
                << " px on the screen, under " << finger << " px (48 dp), with room left beside it";
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                EXPECT_FALSE(a.overlaps(areas[j]))
                    << shot << ": " << describe(a) << " meets " << describe(areas[j]);
            }
        }
    }
    EXPECT_EQ(files, static_cast<int>(SHOTS));
    const std::vector<Shown> onAd = readLayout(dir_ / "20-gameover-ad.touch");
    ASSERT_EQ(onAd.size(), 1u) << "the house ad's card takes every press, and shows its close button";
    EXPECT_EQ(onAd.front().name, "adCloseButton");
}

INSTANTIATE_TEST_SUITE_P(Sizes, TourScreens, ::testing::ValuesIn(SIZES), [](const auto& info) {
    std::string name = info.param.folder();
    std::replace(name.begin(), name.end(), '@', '_');
    return name;
});

} // namespace
