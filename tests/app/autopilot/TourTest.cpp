#include "tests/support/TempDirectory.h"

#include <SDL_image.h>
#include <cmath>
#include <cstdlib>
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
    {"17-run-paused", "16-run-mushroom", WHOLE},               // dimmed, PAUSED
    {"18-run-hit", "16-run-mushroom", {0.24, 0.0, 0.42, 0.1}}, // a heart less
    {"19-run-fall", "18-run-hit", WHOLE},
    {"20-gameover-ad", "21-gameover", {0.3, 0.3, 0.7, 0.5}},              // the advertisement's card
    {"21-gameover", "19-run-fall", {0.3, 0.0, 0.7, 0.3}},                 // the panel's title and figures
    {"22-consumables-locked", "12-consumables", {0.78, 0.14, 0.96, 0.8}}, // padlocked buttons
    {"23-gameover-bonus", "21-gameover", {0.06, 0.45, 0.36, 0.86}},       // mission complete, daily bonus
};

class TourScreens : public ::testing::TestWithParam<std::pair<int, int>> {
public:
    static void SetUpTestSuite() {
        out_ = std::make_unique<support::TempDirectory>();
        const std::string command =
            "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + TOUR + " " + out_->path().string() + " 2>&1";
        exitCode_ = std::system(command.c_str());
    }
    static void TearDownTestSuite() { out_.reset(); }

protected:
    static inline std::unique_ptr<support::TempDirectory> out_;
    static inline int exitCode_ = -1;
};

TEST_P(TourScreens, EveryScreenIsShotAndToldApartByItsPixels) {
    ASSERT_EQ(exitCode_, 0);
    const auto [w, h] = GetParam();
    const auto dir = out_->path() / (std::to_string(w) + "x" + std::to_string(h));
    std::map<std::string, Picture> shots;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        Picture picture = load(entry.path());
        EXPECT_EQ(picture.width, w) << entry.path();
        EXPECT_EQ(picture.height, h) << entry.path();
        shots[entry.path().stem().string()] = std::move(picture);
    }
    ASSERT_EQ(shots.size(), std::size(TELLINGS) + 1);
    for (const Telling& t : TELLINGS) {
        ASSERT_TRUE(shots.contains(t.shot) && shots.contains(t.other)) << t.shot << " / " << t.other;
        EXPECT_GT(difference(shots[t.shot], shots[t.other], t.where), 4.0)
            << t.shot << " against " << t.other;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TourScreens, ::testing::Values(std::pair{960, 540}, std::pair{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.first); });

} // namespace
