#include "engine/KeyboardEvent.h"
#include "engine/Quad.h"
#include "engine/Renderer.h"
#include "engine/Stage.h"
#include "engine/Touch.h"
#include "engine/TouchEvent.h"
#include "platform/Accelerometer.h"
#include "platform/Services.h"
#include "tests/support/GameHarness.h"

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

constexpr std::uint32_t MARK = 0xFF00FF;
constexpr std::uint32_t BLACK_OPAQUE = 0x000000FF;

SDL_Window* windowOf(app::Session& session) {
    return SDL_RenderGetWindow(session.renderer()->sdl());
}

struct WindowCase {
    int width;
    int height;
    // Where the 960x540 device lands in the window.
    double scale;
    int left;
    int top;
};

class DesktopWindow : public ::testing::TestWithParam<WindowCase> {};

// The device keeps its size; the window shows it scaled to fit, centred, with black bars, and a click in the
// window reaches the stage at the device point under it.
TEST_P(DesktopWindow, ShowsTheDeviceLetterboxedAndMapsClicksBack) {
    const WindowCase c = GetParam();
    support::GameHarness game;
    game.bootToMenu();
    engine::Stage& stage = *game.session().stage();
    // Drawn just outside the device's right and bottom edges: must never show in a bar.
    stage.addChild(std::make_unique<engine::Quad>(400, 540, MARK))->setPosition(960, 0);
    stage.addChild(std::make_unique<engine::Quad>(960, 400, MARK))->setPosition(0, 540);
    auto* target = stage.addChild(std::make_unique<engine::Quad>(100, 100, MARK));
    target->setPosition(400, 200);
    std::vector<std::pair<double, double>> touched;
    target->addEventListener(engine::TouchEvent::TOUCH, [&](engine::Event& e) {
        auto& touch = static_cast<engine::TouchEvent&>(e);
        if (const engine::Touch* t = touch.getTouch(target, engine::TouchPhase::BEGAN)) {
            touched.emplace_back(t->globalX(), t->globalY());
        }
    });

    SDL_SetWindowSize(windowOf(game.session()), c.width, c.height);
    game.frames(2);
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(game.session().renderer()->sdl(), &outW, &outH);
    ASSERT_EQ(outW, c.width);
    ASSERT_EQ(outH, c.height);

    const auto at = [&](double dx, double dy) {
        return std::pair<int, int>{static_cast<int>(c.left + dx * c.scale),
                                   static_cast<int>(c.top + dy * c.scale)};
    };
    const auto [cx, cy] = at(450, 250);
    EXPECT_EQ(game.pixel(cx, cy), (MARK << 8) | 0xFF);
    if (c.left > 0) {
        EXPECT_EQ(game.pixel(c.left / 2, c.height / 2), BLACK_OPAQUE);
        EXPECT_EQ(game.pixel(c.width - c.left / 2, c.height / 2), BLACK_OPAQUE);
    }
    if (c.top > 0) {
        EXPECT_EQ(game.pixel(c.width / 2, c.top / 2), BLACK_OPAQUE);
        EXPECT_EQ(game.pixel(c.width / 2, c.height - c.top / 2), BLACK_OPAQUE);
    }

    const auto click = [](int x, int y) {
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
            SDL_PushEvent(&event);
        }
    };
    click(cx, cy);
    game.frames(1);
    ASSERT_EQ(touched.size(), 1u);
    EXPECT_NEAR(touched[0].first, 450, 1.5);
    EXPECT_NEAR(touched[0].second, 250, 1.5);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, DesktopWindow,
    ::testing::Values(WindowCase{1280, 720, 4.0 / 3.0, 0, 0}, WindowCase{1000, 800, 1000.0 / 960.0, 0, 118},
                      WindowCase{800, 800, 800.0 / 960.0, 0, 175}, WindowCase{1400, 540, 1.0, 220, 0}),
    [](const auto& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

void pressKey(SDL_Keycode key, Uint16 mod) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

// F11 and Alt+Enter each toggle full screen on the desktop's own mode; the device keeps its size. (A hidden
// dummy window keeps its size in full screen; the resize itself shows only on a real display.)
TEST(DesktopWindowKeys, F11AndAltEnterToggleFullScreen) {
    support::GameHarness game;
    game.bootToMenu();
    SDL_Window* window = windowOf(game.session());
    const auto fullScreen = [&] {
        return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    };

    pressKey(SDLK_F11, KMOD_NONE);
    game.frames(2);
    EXPECT_TRUE(fullScreen());
    EXPECT_EQ(game.session().stage()->stageWidth(), 960);

    pressKey(SDLK_RETURN, KMOD_LALT);
    game.frames(2);
    EXPECT_FALSE(fullScreen());
    pressKey(SDLK_RETURN, KMOD_NONE);
    game.frames(2);
    EXPECT_FALSE(fullScreen()) << "Enter alone is not a full-screen key";
}

// A gamepad plugged in while the game runs tilts with its left stick and goes back with B; pulling it out
// leaves the tilt at rest, and the next one plugged in works the same.
TEST(DesktopGamepad, HotPluggedPadTiltsAndGoesBack) {
    // SDL drops pad input while no window has the keyboard focus, and a hidden dummy window never gets it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    support::GameHarness::Config config;
    config.gamepads = true;
    support::GameHarness game(config);
    game.bootToMenu();
    std::optional<double> lastAx;
    platform::services().accelerometer->setListener([&](double ax, double, double) { lastAx = ax; });
    // The menu's back-key handler stops the key, so count what it does: each back key on the menu reports it.
    const auto backs = [&] {
        const auto sent = game.sentReportEvents();
        return static_cast<int>(std::count(sent.begin(), sent.end(), "onKeyBackWelcome"));
    };

    for (int plug = 0; plug < 2; ++plug) {
        SCOPED_TRACE("plug " + std::to_string(plug));
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                                     SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(device));
        SDL_Joystick* pad = SDL_JoystickOpen(device);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        game.frames(2);

        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MIN);
        game.frames(2);
        ASSERT_TRUE(lastAx.has_value());
        const double tilted = *lastAx;
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 2000); // inside the dead zone
        game.frames(2);
        const double rest = *lastAx;
        EXPECT_GT(std::abs(tilted - rest), 0.05) << tilted << " vs " << rest;

        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MIN);
        game.frames(2);
        const int before = backs();
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
        game.frames(2);
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, SDL_RELEASED);
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
        game.frames(2);
        EXPECT_EQ(backs(), before + 1);

        SDL_JoystickClose(pad);
        ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
        game.frames(2);
        EXPECT_NEAR(*lastAx, rest, 1e-9) << "a pad pulled out mid-tilt must leave the tilt at rest";
    }

    // With two pads in, pulling out the one in use hands over to the other.
    const int first = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    game.frames(1);
    const int second = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    game.frames(1);
    ASSERT_EQ(SDL_JoystickDetachVirtual(first), 0);
    game.frames(1);
    SDL_Joystick* remaining = SDL_JoystickOpen(second - 1);
    ASSERT_NE(remaining, nullptr) << SDL_GetError();
    const int before = backs();
    SDL_JoystickSetVirtualButton(remaining, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    game.frames(2);
    EXPECT_EQ(backs(), before + 1);
    SDL_JoystickClose(remaining);
    SDL_JoystickDetachVirtual(second - 1);
}

} // namespace
