#pragma once

#include "engine/TouchPhase.h"

#include <SDL.h>
#include <bitset>
#include <string>

namespace engine {
class DisplayObject;
class Stage;
} // namespace engine

namespace platform {
class DesktopAccelerometer;
class HouseAds;
} // namespace platform

namespace app {

class Window;

// What routed input drives: the launch's lifecycle and the game's stage.
class InputTarget {
public:
    virtual ~InputTarget() = default;
    // Null until the display framework exists.
    [[nodiscard]] virtual engine::Stage* stage() const = 0;
    [[nodiscard]] virtual bool isActive() const = 0;
    virtual void activate() = 0;
    virtual void deactivate() = 0;
    virtual void requestQuit() = 0;
    // Called each time a touch or a key has been through the stage, so that the screen changes its handlers
    // asked for are made before the next input arrives.
    virtual void inputDispatched() = 0;
};

// Turns the desktop's input into the phone's: the left mouse button and fingers into touches (mapped through
// the letterbox), Escape, Backspace and a gamepad's B into the back key, the arrow keys and the left stick
// into tilt, P into the pause toggle, focus and the app's background events into deactivation, and F11 or
// Alt+Enter into full screen. While the house ad's card shows it takes every touch and the back key; a press
// that both begins and ends on the card, or the back key, closes it. Touches reach the stage only while the
// game is active. Input scripts and the autopilot come in through the same touch, key and tilt calls.
class InputRouter {
public:
    InputRouter(InputTarget& target, Window& window, platform::DesktopAccelerometer& accelerometer,
                platform::HouseAds& ads, bool headless);
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // Everything SDL has queued.
    void pumpEvents();
    void handleEvent(const SDL_Event& event);

    // In device-screen pixels.
    void touchDown(double x, double y);
    void touchMove(double x, double y);
    void touchUp(double x, double y);
    void tap(double x, double y);
    // Taps the centre of the topmost visible, touchable object drawn with the named texture; false when
    // there is none on screen.
    bool press(const std::string& textureName);
    void keyBack();
    void keyPause();
    void tilt(double ax, double ay, double az);

    // The topmost visible, touchable display object drawn with the named texture, or null.
    [[nodiscard]] engine::DisplayObject* findByTexture(const std::string& textureName) const;

private:
    // True when the card took the touch.
    bool adTakesTouch(int id, engine::TouchPhase phase, double x, double y);
    void touch(int id, engine::TouchPhase phase, double x, double y);

    InputTarget& target_;
    Window& window_;
    platform::DesktopAccelerometer& accelerometer_;
    platform::HouseAds& ads_;
    bool headless_;
    // Headless: frames until the queue is next pumped (see pumpEvents).
    int framesToPump_ = 0;
    bool mouseDown_ = false;
    // By touch id: the press began on the house ad's card.
    std::bitset<16> pressedOnAd_;
    SDL_GameController* controller_ = nullptr;
};

} // namespace app
