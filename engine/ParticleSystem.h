#pragma once

#include <functional>
#include <limits>
#include <string_view>
#include <vector>

#include <SDL_render.h>

#include "engine/DisplayObject.h"
#include "engine/IAnimatable.h"

namespace engine {

class Texture;

// Particles emitted from a point and drawn with one texture, configured by a .pex emitter description.
// Particles live in the system's own space: moving the emitter point leaves the emitted ones behind.
// Angles in the description are degrees, 0 pointing right and positive turning clockwise on screen (y
// grows downwards); gravity is in pixels per second squared. Colours are r g b a in [0, 1].
class ParticleSystem : public DisplayObject, public IAnimatable {
public:
    using RandomSource = std::function<double()>;
    static constexpr double INFINITE = std::numeric_limits<double>::infinity();
    // Room for particles is made up front, so a description cannot ask for more than this.
    static constexpr int MAX_PARTICLES = 10000;

    struct Color {
        double r = 1.0, g = 1.0, b = 1.0, a = 1.0;
    };
    struct Config {
        int emitterType = 0; // 0 gravity, 1 radial
        double sourceVarianceX = 0.0, sourceVarianceY = 0.0;
        double lifespan = 1.0, lifespanVariance = 0.0;
        double angle = 0.0, angleVariance = 0.0;
        double startSize = 16.0, startSizeVariance = 0.0;
        double endSize = 16.0, endSizeVariance = 0.0;
        double rotationStart = 0.0, rotationStartVariance = 0.0;
        double rotationEnd = 0.0, rotationEndVariance = 0.0;
        double speed = 0.0, speedVariance = 0.0;
        double gravityX = 0.0, gravityY = 0.0;
        double radialAcceleration = 0.0, radialAccelerationVariance = 0.0;
        double tangentialAcceleration = 0.0, tangentialAccelerationVariance = 0.0;
        double maxRadius = 0.0, maxRadiusVariance = 0.0, minRadius = 0.0;
        double rotatePerSecond = 0.0, rotatePerSecondVariance = 0.0;
        Color startColor, startColorVariance{0, 0, 0, 0}, endColor, endColorVariance{0, 0, 0, 0};
        int maxParticles = 100;
        // Seconds of emission when started without a duration; not positive means forever.
        double duration = -1.0;
        BlendMode blendMode = BlendMode::NORMAL;
    };

    // Throws std::runtime_error when the description cannot be parsed.
    static Config parseConfig(std::string_view pexXml);

    ParticleSystem(const Config& config, Texture* texture);
    ParticleSystem(std::string_view pexXml, Texture* texture);
    ~ParticleSystem() override;

    // A uniform [0, 1) source; by default a fixed-seed generator, so runs replay.
    void setRandomSource(RandomSource random);

    [[nodiscard]] double emitterX() const { return emitterX_; }
    void setEmitterX(double x) { emitterX_ = x; }
    [[nodiscard]] double emitterY() const { return emitterY_; }
    void setEmitterY(double y) { emitterY_ = y; }

    // Emits for the given seconds (the description's duration when NaN, forever when infinite).
    void start(double durationSeconds = INFINITE);
    void stop(bool clearParticles = false);
    void clear();
    [[nodiscard]] bool isEmitting() const { return emissionTime_ > 0.0; }
    [[nodiscard]] int numParticles() const { return numParticles_; }
    [[nodiscard]] int capacity() const { return config_.maxParticles; }
    [[nodiscard]] const Config& config() const { return config_; }
    [[nodiscard]] Texture* texture() const { return texture_; }
    void setTexture(Texture* texture) { texture_ = texture; }

    void advanceTime(double seconds) override;

    // A particle system is decoration: never a touch target and without bounds of its own.
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void render(Renderer& renderer, double parentAlpha) override;

private:
    struct Particle {
        double x = 0.0, y = 0.0;
        double startX = 0.0, startY = 0.0;
        double velocityX = 0.0, velocityY = 0.0;
        double radialAcceleration = 0.0, tangentialAcceleration = 0.0;
        double emitRadius = 0.0, emitRadiusDelta = 0.0;
        double emitRotation = 0.0, emitRotationDelta = 0.0;
        double rotation = 0.0, rotationDelta = 0.0;
        double size = 0.0, sizeDelta = 0.0;
        Color color, colorDelta;
        double currentTime = 0.0, totalTime = 0.0;
    };

    double variance(double base, double spread);
    void spawn(Particle& particle);
    void advance(Particle& particle, double seconds);

    Config config_;
    Texture* texture_;
    RandomSource random_;
    double emitterX_ = 0.0;
    double emitterY_ = 0.0;
    double emissionTime_ = 0.0;
    double frameTime_ = 0.0;
    std::vector<Particle> particles_;
    int numParticles_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace engine
