/*
 * Drains SDL's queue and translates each event into a touch, key, tilt or lifecycle call. Mouse
 * and finger positions are first converted to device pixels, then offered to the house ad's card,
 * and only what the card leaves goes to the stage of an active game. After each dispatch the
 * target is told, so it can apply screen changes before the next input. Calls from scripts join
 * the same path after the conversion, so they already use device pixels.
 */
#include "app/InputRouter.h"

#include "app/Window.h"
#include "engine/DisplayObjectContainer.h"
#include "engine/Image.h"
#include "engine/KeyboardEvent.h"
#include "engine/Renderer.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "platform/ads/HouseAds.h"
#include "platform/sdl/DesktopAccelerometer.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace app {

namespace {

// The mouse, and every scripted touch, uses id 0; fingers are numbered from 1, so the two never
// share a touch.
constexpr int MOUSE_TOUCH_ID = 0;

// Searches depth first and from the last child to the first, because later children are drawn on
// top. An invisible, untouchable or fully transparent object rules out its whole subtree, and the
// texture is matched by exact name.
const engine::DisplayObject* findTopmost(const engine::DisplayObject& object, const std::string& name) {
    if (!object.visible() || !object.touchable() || object.alpha() <= 0.0) {
        return nullptr;
    }
    if (const auto* container = dynamic_cast<const engine::DisplayObjectContainer*>(&object)) {
        for (int i = container->numChildren() - 1; i >= 0; --i) {
            if (const auto* hit = findTopmost(*container->getChildAt(i), name)) {
                return hit;
            }
        }
    }
    if (const auto* image = dynamic_cast<const engine::Image*>(&object)) {
        if (image->texture() != nullptr && image->texture()->name() == name) {
            return image;
        }
    }
    return nullptr;
}

// Frames between two pumps of the event queue in a headless launch.
constexpr int HEADLESS_PUMP_FRAMES = 16;

} // namespace

InputRouter::InputRouter(InputTarget& target, Window& window, platform::DesktopAccelerometer& accelerometer,
                         platform::HouseAds& ads, bool headless)
    : target_(target), window_(window), accelerometer_(accelerometer), ads_(ads), headless_(headless) {}

// The router owns the pad it opened, so it must be destroyed before SDL's controller subsystem is
// shut down.
InputRouter::~InputRouter() {
    if (controller_ != nullptr) {
        SDL_GameControllerClose(controller_);
    }
}

void InputRouter::pumpEvents() {
    SDL_Event event;
    // Pads are read as the queue is pumped.
    if (!headless_ || SDL_WasInit(SDL_INIT_JOYSTICK) != 0) {
        // Polling pumps the queue itself. The renderer sees each event before the router acts on
        // it, here and in the headless loop below.
        while (SDL_PollEvent(&event) != 0) {
            window_.renderer()->handleEvent(event);
            handleEvent(event);
        }
        return;
    }
    // Without a window on screen or a pad watched, only a signal comes from outside (SDL turns it into a quit
    // as the queue is pumped), and pumping costs as much as a frame of the autopilot's steering: it is pumped
    // every few frames, a fraction of a millisecond apart, while what the process itself pushes is read every
    // frame.
    if (framesToPump_-- <= 0) {
        // The counter starts at 0, so the first call pumps and sets it to 15; the next 15 calls
        // skip the pump and the 17th pumps again.
        SDL_PumpEvents();
        framesToPump_ = HEADLESS_PUMP_FRAMES - 1;
    }
    // Peeping with SDL_GETEVENT removes events from the queue without pumping it, so this is cheap
    // enough for every frame.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        window_.renderer()->handleEvent(event);
        handleEvent(event);
    }
}

void InputRouter::handleEvent(const SDL_Event& event) {
    double x = 0;
    double y = 0;
    switch (event.type) {
    case SDL_QUIT:
        target_.requestQuit();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Later mouse and finger positions are mapped through the letterbox, so it has to
            // follow the new size at once.
            window_.updateLetterbox();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Focus changes do not pause or resume a headless launch.
            if (!headless_) {
                target_.deactivate();
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!headless_) {
                target_.activate();
            }
            break;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        target_.deactivate();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        target_.activate();
        break;
    case SDL_MOUSEBUTTONDOWN:
        // SDL also reports fingers as a synthetic mouse; skipping that one keeps a finger from
        // being handled twice. A press that does not map onto the device screen starts no touch.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
            window_.windowToDevice(event.button.x, event.button.y, x, y)) {
            mouseDown_ = true;
            touchDown(x, y);
        }
        break;
    case SDL_MOUSEMOTION:
        // Only a drag that began with an accepted press is followed. The mapping's result is not
        // tested here or on release, so a drag that leaves the picture continues and still ends.
        if (event.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
            window_.windowToDevice(event.motion.x, event.motion.y, x, y);
            touchMove(x, y);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
            mouseDown_ = false;
            window_.windowToDevice(event.button.x, event.button.y, x, y);
            touchUp(x, y);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        window_.fingerToDevice(event.tfinger.x, event.tfinger.y, x, y);
        // Folds SDL's finger ids into 1 to MAX_TOUCHES - 1, keeping 0 for the mouse: finger 0
        // becomes 1, and finger MAX_TOUCHES - 1 wraps round to 1 again.
        const int id = 1 + static_cast<int>(event.tfinger.fingerId % (engine::Stage::MAX_TOUCHES - 1));
        const auto phase = event.type == SDL_FINGERDOWN ? engine::TouchPhase::BEGAN
                           : event.type == SDL_FINGERUP ? engine::TouchPhase::ENDED
                                                        : engine::TouchPhase::MOVED;
        if (!adTakesTouch(id, phase, x, y)) {
            touch(id, phase, x, y);
        }
        break;
    }
    case SDL_KEYDOWN: {
        const SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0)) {
            // Held keys repeat their key-down event, and without this test the window would keep
            // switching for as long as F11 was down.
            if (event.key.repeat == 0) {
                window_.toggleFullscreen();
            }
        } else if ((key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) &&
                   event.key.repeat == 0) {
            keyBack();
        } else if (key == SDLK_p && event.key.repeat == 0) {
            keyPause();
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // One pad is used at a time; others are ignored while it is open. For this event "which"
        // is a device index, as SDL_GameControllerOpen expects.
        if (controller_ == nullptr) {
            controller_ = SDL_GameControllerOpen(event.cdevice.which);
            spdlog::info("input: gamepad connected");
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // In a removal event "which" is an instance id, not an index, so it is compared with the
        // open pad's own id.
        if (controller_ != nullptr &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == event.cdevice.which) {
            SDL_GameControllerClose(controller_);
            controller_ = nullptr;
            // A removed pad sends no more axis events, so a stick held at that moment would leave
            // the game tilted.
            accelerometer_.setStick(0, 0);
            spdlog::info("input: gamepad disconnected");
            // Another pad still plugged in takes over.
            for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i) {
                // The pad being removed is passed over in case it is still listed.
                if (SDL_IsGameController(i) && SDL_JoystickGetDeviceInstanceID(i) != event.cdevice.which) {
                    controller_ = SDL_GameControllerOpen(i);
                }
            }
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
            keyBack();
        }
        break;
    default:
        break;
    }
    // The arrows are read together from SDL's keyboard state on any key press or release, so held
    // combinations such as left and up come through as one tilt.
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        accelerometer_.setArrowKeys(keys[SDL_SCANCODE_LEFT] != 0, keys[SDL_SCANCODE_RIGHT] != 0,
                                    keys[SDL_SCANCODE_UP] != 0, keys[SDL_SCANCODE_DOWN] != 0);
    }
    if (event.type == SDL_CONTROLLERAXISMOTION && controller_ != nullptr) {
        auto axis = [this](SDL_GameControllerAxis a) {
            // Readings below 0.15 in size count as rest, so a raw 3000 (about 0.09) gives 0. The
            // clamp is needed because the range is uneven: -32768 / 32767 falls just below -1.
            const double v = SDL_GameControllerGetAxis(controller_, a) / 32767.0;
            return std::abs(v) < 0.15 ? 0.0 : std::clamp(v, -1.0, 1.0);
        };
        accelerometer_.setStick(axis(SDL_CONTROLLER_AXIS_LEFTX), axis(SDL_CONTROLLER_AXIS_LEFTY));
    }
}

// Decides whether the card swallows a touch, and closes the card when a press both began and ended
// on it. While it shows, every phase is taken, including the release that closes it, so the stage
// never sees that release.
bool InputRouter::adTakesTouch(int id, engine::TouchPhase phase, double x, double y) {
    const std::size_t slot = static_cast<std::size_t>(id) % pressedOnAd_.size();
    if (!ads_.isShowing()) {
        // Forgets a press left over from an earlier card, so it cannot count towards closing the
        // next one.
        pressedOnAd_.reset(slot);
        return false;
    }
    // The release of a finger that was already down when the card came up (steering at the moment the run
    // ended) must not close a card the player has not yet seen.
    const engine::Stage* stage = target_.stage();
    // Without a stage there are no bounds to test, so any position counts as on the card. The
    // right and bottom edges are outside.
    const bool onCard =
        stage == nullptr || (x >= 0 && y >= 0 && x < stage->stageWidth() && y < stage->stageHeight());
    if (phase == engine::TouchPhase::BEGAN) {
        pressedOnAd_.set(slot, onCard);
    } else if (phase == engine::TouchPhase::ENDED) {
        if (pressedOnAd_.test(slot) && onCard) {
            ads_.close();
        }
        pressedOnAd_.reset(slot);
    }
    return true;
}

// Input that arrives while the game is inactive or has no stage is dropped, not queued.
void InputRouter::touch(int id, engine::TouchPhase phase, double x, double y) {
    engine::Stage* stage = target_.stage();
    if (target_.isActive() && stage != nullptr) {
        stage->handleTouch(id, phase, x, y);
        target_.inputDispatched();
    }
}

void InputRouter::touchDown(double x, double y) {
    if (!adTakesTouch(MOUSE_TOUCH_ID, engine::TouchPhase::BEGAN, x, y)) {
        touch(MOUSE_TOUCH_ID, engine::TouchPhase::BEGAN, x, y);
    }
}

void InputRouter::touchMove(double x, double y) {
    if (!adTakesTouch(MOUSE_TOUCH_ID, engine::TouchPhase::MOVED, x, y)) {
        touch(MOUSE_TOUCH_ID, engine::TouchPhase::MOVED, x, y);
    }
}

void InputRouter::touchUp(double x, double y) {
    if (!adTakesTouch(MOUSE_TOUCH_ID, engine::TouchPhase::ENDED, x, y)) {
        touch(MOUSE_TOUCH_ID, engine::TouchPhase::ENDED, x, y);
    }
}

// Press and release come at the same point in one call, and each asks the card separately.
void InputRouter::tap(double x, double y) {
    touchDown(x, y);
    touchUp(x, y);
}

engine::DisplayObject* InputRouter::findByTexture(const std::string& textureName) const {
    engine::Stage* stage = target_.stage();
    if (stage == nullptr) {
        return nullptr;
    }
    const auto* found = findTopmost(*stage, textureName);
    if (found == nullptr) {
        return nullptr;
    }
    // Drawn but covered (a screen kept under an opaque one) is not on screen for the player: a tap at its
    // centre must reach it or the button it is the face of.
    const engine::Rectangle bounds = found->getBounds(nullptr);
    // The hit test may return the image or a container around it, such as a button, so the walk
    // goes up through the parents. It stops before the stage: a hit on the bare stage means
    // something other than this object was reached.
    const engine::DisplayObject* hit =
        stage->hitTestStage(engine::Point{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2});
    for (const engine::DisplayObject* o = found; o != nullptr && o != stage; o = o->parent()) {
        if (o == hit) {
            return const_cast<engine::DisplayObject*>(found);
        }
    }
    return nullptr;
}

// True means that a tap was sent, not that the object received it; a showing card still takes the
// tap.
bool InputRouter::press(const std::string& textureName) {
    engine::DisplayObject* target = findByTexture(textureName);
    if (target == nullptr) {
        return false;
    }
    const engine::Rectangle bounds = target->getBounds(nullptr);
    tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    return true;
}

void InputRouter::keyBack() {
    // The card comes before the active test, so the back key closes it even when the game is
    // inactive, and the stage gets no key.
    if (ads_.isShowing()) {
        ads_.close();
        return;
    }
    engine::Stage* stage = target_.stage();
    if (target_.isActive() && stage != nullptr) {
        engine::KeyboardEvent event(engine::KeyboardEvent::KEY_DOWN, engine::KeyboardEvent::BACK);
        stage->dispatchKey(event);
        target_.inputDispatched();
    }
}

void InputRouter::keyPause() {
    engine::Stage* stage = target_.stage();
    // Unlike the back key, the pause key leaves a showing card open and does nothing else.
    if (!ads_.isShowing() && target_.isActive() && stage != nullptr) {
        engine::KeyboardEvent event(engine::KeyboardEvent::DESKTOP_KEY, engine::KeyboardEvent::PAUSE);
        stage->dispatchKey(event);
        target_.inputDispatched();
    }
}

void InputRouter::tilt(double ax, double ay, double az) {
    accelerometer_.setReading(ax, ay, az);
}

} // namespace app
