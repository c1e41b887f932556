#include "platform/web/ScreenFit.h"
#include "platform/web/TiltReading.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The device screen the browser build lays out for: the viewport's real pixels in landscape, within the
// sizes the game is made for, its shape kept.
TEST(WebScreen, FitsTheViewportInRealPixels) {
    struct Case {
        double cssW, cssH, ratio;
        int w, h;
    };
    const Case cases[] = {
        {960, 540, 1, 960, 540},     // a desktop window as it is
        {640, 360, 3, 1920, 1080},   // a phone in landscape at three device pixels per CSS pixel
        {360, 640, 3, 1920, 1080},   // the same phone held upright: laid out as it will be turned
        {1920, 1080, 2, 2560, 1440}, // a large screen is brought down to the largest size
        {1280, 400, 1, 1536, 480},   // a wide short window: the short side sets the floor
        {400, 240, 1, 800, 480},     // a tiny one is brought up, shape kept
        {800, 480, 0, 800, 480},     // no pixel ratio reported counts as one
    };
    for (const Case& c : cases) {
        int w = 0;
        int h = 0;
        platform::web::fitDeviceScreen(c.cssW, c.cssH, c.ratio, w, h);
        EXPECT_EQ(w, c.w) << c.cssW << "x" << c.cssH << " @" << c.ratio;
        EXPECT_EQ(h, c.h) << c.cssW << "x" << c.cssH << " @" << c.ratio;
    }
}

// The reading is "up" in the screen's axes (x right, y up, z out of the screen), as the game's tilt steering
// expects from a phone: lowering the screen's right edge gives a negative x and lowering its top edge a
// negative y, whichever way the phone is turned.
TEST(WebScreen, TiltReadingFollowsTheScreenRotation) {
    struct Case {
        double beta, gamma;
        int angle;
        double ax, ay;
    };
    const double s = std::sin(20 * 3.14159265358979323846 / 180);
    const Case cases[] = {
        {0, 0, 0, 0, 0},    // flat
        {0, 20, 0, -s, 0},  // natural orientation, right edge down
        {20, 0, 0, 0, s},   // natural orientation, top edge raised towards the player
        {20, 0, 90, -s, 0}, // turned anticlockwise: the device's top is the screen's left edge, raised
        {0, 20, 90, 0, -s}, // ... the device's right edge is the screen's top, lowered
        {20, 0, 270, s, 0}, // turned clockwise: the device's top is the screen's right edge, raised
        {0, 20, 180, s, 0}, // upside down
        {0, 20, -90, 0, s}, // a negative angle counts as its turn the other way
    };
    for (const Case& c : cases) {
        double ax = 0;
        double ay = 0;
        double az = 0;
        platform::web::tiltReading(c.beta, c.gamma, c.angle, ax, ay, az);
        EXPECT_NEAR(ax, c.ax, 1e-9) << c.beta << "/" << c.gamma << " at " << c.angle;
        EXPECT_NEAR(ay, c.ay, 1e-9) << c.beta << "/" << c.gamma << " at " << c.angle;
        EXPECT_NEAR(std::sqrt(ax * ax + ay * ay + az * az), 1.0, 1e-9);
    }
}

} // namespace
