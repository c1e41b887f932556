/*
 * Reads an emitter description into a Config and simulates and draws the particles it describes.
 * advanceTime ages the living particles, removes the expired ones and then spawns new ones, and
 * render turns the living ones into textured quads for a single draw call. The living particles
 * occupy the first numParticles_ slots of a pool sized at construction, and spawning, removal and
 * drawing all rely on that. Randomness comes from one replaceable source, so the same source and
 * the same steps give the same particles.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

#include "engine/XmlReader.h"

#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace engine {

namespace {

constexpr double DEG = std::numbers::pi / 180.0;

bool sameName(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    // The loop stops at the end of the shorter name, so the names match only if both have ended
    // here.
    return *a == *b;
}

// Element names differ in case between tools, so they are matched without it.
pugi::xml_node find(const pugi::xml_node& root, const char* name) {
    for (pugi::xml_node child : root.children()) {
        if (sameName(child.name(), name)) {
            return child;
        }
    }
    return {};
}

// The fallback serves both for a missing element and for an element without a value attribute.
double value(const pugi::xml_node& root, const char* name, double fallback) {
    const pugi::xml_node node = find(root, name);
    return node ? node.attribute("value").as_double(fallback) : fallback;
}

// A whole-number setting; one that is no number keeps the fallback, one out of range is held at its bound.
int wholeValue(const pugi::xml_node& root, const char* name, int fallback, int lowest, int highest) {
    const double v = value(root, name, fallback);
    // Checked before the clamp, because NaN would pass through it and converting NaN to int is
    // undefined. An infinite value also keeps the fallback rather than a bound.
    if (!std::isfinite(v)) {
        return fallback;
    }
    return static_cast<int>(std::clamp(v, static_cast<double>(lowest), static_cast<double>(highest)));
}

// An absent element or attribute leaves its coordinate as the caller set it, so the Config
// defaults survive.
void vector(const pugi::xml_node& root, const char* name, double& x, double& y) {
    if (const pugi::xml_node node = find(root, name)) {
        x = node.attribute("x").as_double(x);
        y = node.attribute("y").as_double(y);
    }
}

void color(const pugi::xml_node& root, const char* name, ParticleSystem::Color& c) {
    if (const pugi::xml_node node = find(root, name)) {
        c.r = node.attribute("red").as_double(c.r);
        c.g = node.attribute("green").as_double(c.g);
        c.b = node.attribute("blue").as_double(c.b);
        c.a = node.attribute("alpha").as_double(c.a);
    }
}

// Reduces a pair of OpenGL blend factors to the modes the engine has: 770 with 1 gives ADD, 1 with
// 0 gives NONE, and a pair with no match, such as 770 with 771, gives NORMAL.
BlendMode blendFromGl(int source, int destination) {
    constexpr int ONE = 1;
    constexpr int SRC_ALPHA = 770;
    constexpr int ONE_MINUS_SRC_ALPHA = 771;
    if (destination == ONE && (source == SRC_ALPHA || source == ONE)) {
        return BlendMode::ADD;
    }
    if (source == ONE && destination == 0) {
        return BlendMode::NONE;
    }
    if (destination == ONE_MINUS_SRC_ALPHA) {
        return BlendMode::NORMAL;
    }
    return BlendMode::NORMAL;
}

} // namespace

ParticleSystem::Config ParticleSystem::parseConfig(std::string_view pexXml) {
    pugi::xml_document doc;
    if (const std::string error = readXml(doc, pexXml); !error.empty()) {
        throw std::runtime_error("bad particle description: " + error);
    }
    const pugi::xml_node root = doc.first_child();
    // Each setting is read with its current value as the fallback, so a description needs to name
    // only what differs from the defaults.
    Config c;
    c.emitterType = wholeValue(root, "emitterType", 0, -1000000, 1000000);
    vector(root, "sourcePositionVariance", c.sourceVarianceX, c.sourceVarianceY);
    vector(root, "gravity", c.gravityX, c.gravityY);
    c.speed = value(root, "speed", c.speed);
    c.speedVariance = value(root, "speedVariance", c.speedVariance);
    c.lifespan = value(root, "particleLifeSpan", c.lifespan);
    c.lifespanVariance = value(root, "particleLifespanVariance", c.lifespanVariance);
    c.angle = value(root, "angle", c.angle);
    c.angleVariance = value(root, "angleVariance", c.angleVariance);
    c.radialAcceleration = value(root, "radialAcceleration", c.radialAcceleration);
    c.radialAccelerationVariance = value(root, "radialAccelVariance", c.radialAccelerationVariance);
    // Two spellings are accepted. The second read falls back to the result of the first, so the
    // long name wins when both are present. The tangential variance below works the same way.
    c.radialAccelerationVariance = value(root, "radialAccelerationVariance", c.radialAccelerationVariance);
    c.tangentialAcceleration = value(root, "tangentialAcceleration", c.tangentialAcceleration);
    c.tangentialAccelerationVariance =
        value(root, "tangentialAccelVariance", c.tangentialAccelerationVariance);
    c.tangentialAccelerationVariance =
        value(root, "tangentialAccelerationVariance", c.tangentialAccelerationVariance);
    color(root, "startColor", c.startColor);
    color(root, "startColorVariance", c.startColorVariance);
    color(root, "finishColor", c.endColor);
    color(root, "finishColorVariance", c.endColorVariance);
    // The count sizes the pool, so it is bounded here: 0 becomes 1 and 50000 becomes 10000.
    c.maxParticles = wholeValue(root, "maxParticles", c.maxParticles, 1, MAX_PARTICLES);
    c.startSize = value(root, "startParticleSize", c.startSize);
    c.startSizeVariance = value(root, "startParticleSizeVariance", c.startSizeVariance);
    c.endSize = value(root, "finishParticleSize", c.endSize);
    c.endSizeVariance = value(root, "finishParticleSizeVariance", c.endSizeVariance);
    c.duration = value(root, "duration", c.duration);
    c.maxRadius = value(root, "maxRadius", c.maxRadius);
    c.maxRadiusVariance = value(root, "maxRadiusVariance", c.maxRadiusVariance);
    c.minRadius = value(root, "minRadius", c.minRadius);
    c.rotatePerSecond = value(root, "rotatePerSecond", c.rotatePerSecond);
    c.rotatePerSecondVariance = value(root, "rotatePerSecondVariance", c.rotatePerSecondVariance);
    c.rotationStart = value(root, "rotationStart", c.rotationStart);
    c.rotationStartVariance = value(root, "rotationStartVariance", c.rotationStartVariance);
    c.rotationEnd = value(root, "rotationEnd", c.rotationEnd);
    c.rotationEndVariance = value(root, "rotationEndVariance", c.rotationEndVariance);
    constexpr int GL_ENUM_MAX = 0xFFFF;
    c.blendMode = blendFromGl(wholeValue(root, "blendFuncSource", 770, 0, GL_ENUM_MAX),
                              wholeValue(root, "blendFuncDestination", 771, 0, GL_ENUM_MAX));
    return c;
}

ParticleSystem::ParticleSystem(const Config& config, Texture* texture) : config_(config), texture_(texture) {
    // A Config may also be filled in by hand, without parseConfig, so the limits are applied again
    // before the buffers are sized from them.
    config_.maxParticles = std::clamp(config_.maxParticles, 1, MAX_PARTICLES);
    // The lifespan sets the spawn interval in advanceTime; at zero the emission loop there would
    // not use up any time and would never end.
    config_.lifespan = std::max(0.01, config_.lifespan);
    particles_.resize(static_cast<std::size_t>(config_.maxParticles));
    vertices_.resize(particles_.size() * 4);
    indices_.resize(particles_.size() * 6);
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        const int v = static_cast<int>(i * 4);
        // Two triangles share the diagonal of each quad: particle 2 owns vertices 8 to 11 and gets
        // indices 8, 9, 10, 8, 10, 11. The pattern does not depend on particle state, so it is
        // written once and render fills in only the vertices.
        const int quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        std::copy(std::begin(quad), std::end(quad), indices_.begin() + static_cast<std::ptrdiff_t>(i * 6));
    }
    // Held through a shared pointer because std::function copies its target; copies of the source
    // then go on drawing from one sequence instead of each repeating it.
    auto engine = std::make_shared<std::mt19937>(5489U);
    random_ = [engine] {
        return std::uniform_real_distribution<double>(0.0, 1.0)(*engine);
    };
    setTouchable(false);
}

ParticleSystem::ParticleSystem(std::string_view pexXml, Texture* texture)
    : ParticleSystem(parseConfig(pexXml), texture) {}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::setRandomSource(RandomSource random) {
    // An empty function is ignored, so random_ can always be called.
    if (random) {
        random_ = std::move(random);
    }
}

void ParticleSystem::start(double durationSeconds) {
    // NaN cannot be found with ==, hence isnan. The default argument is INFINITE, so the
    // configured duration applies only when a caller passes NaN.
    if (std::isnan(durationSeconds)) {
        durationSeconds = config_.duration > 0.0 ? config_.duration : INFINITE;
    }
    emissionTime_ = durationSeconds;
}

void ParticleSystem::stop(bool clearParticles) {
    emissionTime_ = 0.0;
    // Forgets the wait left over from the last spawn, so the next start emits on its first step.
    // Particles already alive keep moving and expire as usual unless they are cleared.
    frameTime_ = 0.0;
    if (clearParticles) {
        clear();
    }
}

void ParticleSystem::clear() {
    // Only the count changes; the slots stay allocated and spawn overwrites them. Emission, if
    // running, goes on.
    numParticles_ = 0;
}

double ParticleSystem::variance(double base, double spread) {
    return base + spread * (random_() * 2.0 - 1.0);
}

// Fills a slot that may still hold an expired particle, so it must set every field. The draws
// happen in a fixed order; adding or moving one changes all later values from the same random
// source.
void ParticleSystem::spawn(Particle& p) {
    const Config& c = config_;
    // The lower limit keeps the divisions by life below finite, whatever the variance subtracts.
    const double life = std::max(0.01, variance(c.lifespan, c.lifespanVariance));
    p.currentTime = 0.0;
    p.totalTime = life;
    // The emitter position is stored per particle, so moving the emitter later does not drag along
    // those already emitted.
    p.startX = emitterX_;
    p.startY = emitterY_;
    p.x = variance(emitterX_, c.sourceVarianceX);
    p.y = variance(emitterY_, c.sourceVarianceY);
    const double angle = variance(c.angle, c.angleVariance) * DEG;
    const double speed = variance(c.speed, c.speedVariance);
    p.velocityX = speed * std::cos(angle);
    p.velocityY = speed * std::sin(angle);
    p.radialAcceleration = variance(c.radialAcceleration, c.radialAccelerationVariance);
    p.tangentialAcceleration = variance(c.tangentialAcceleration, c.tangentialAccelerationVariance);
    p.emitRadius = variance(c.maxRadius, c.maxRadiusVariance);
    // Rates are the total change spread over the life: a radius going from 100 to 20 in 2 s
    // changes by -40 per second.
    p.emitRadiusDelta = (c.minRadius - p.emitRadius) / life;
    // The drawn angle serves both emitter types, as the flight direction for one and the starting
    // angle on the circle for the other.
    p.emitRotation = angle;
    p.emitRotationDelta = variance(c.rotatePerSecond, c.rotatePerSecondVariance) * DEG;
    const double startSize = std::max(0.1, variance(c.startSize, c.startSizeVariance));
    const double endSize = std::max(0.1, variance(c.endSize, c.endSizeVariance));
    p.size = startSize;
    p.sizeDelta = (endSize - startSize) / life;
    const double startRotation = variance(c.rotationStart, c.rotationStartVariance) * DEG;
    const double endRotation = variance(c.rotationEnd, c.rotationEndVariance) * DEG;
    p.rotation = startRotation;
    p.rotationDelta = (endRotation - startRotation) / life;
    auto channel = [&](double start, double startVar, double end, double endVar, double& value,
                       double& delta) {
        // Both ends are limited to [0, 1] before the rate is taken, so the fade runs between
        // displayable values.
        const double from = std::clamp(variance(start, startVar), 0.0, 1.0);
        const double to = std::clamp(variance(end, endVar), 0.0, 1.0);
        value = from;
        delta = (to - from) / life;
    };
    channel(c.startColor.r, c.startColorVariance.r, c.endColor.r, c.endColorVariance.r, p.color.r,
            p.colorDelta.r);
    channel(c.startColor.g, c.startColorVariance.g, c.endColor.g, c.endColorVariance.g, p.color.g,
            p.colorDelta.g);
    channel(c.startColor.b, c.startColorVariance.b, c.endColor.b, c.endColorVariance.b, p.color.b,
            p.colorDelta.b);
    channel(c.startColor.a, c.startColorVariance.a, c.endColor.a, c.endColorVariance.a, p.color.a,
            p.colorDelta.a);
}

void ParticleSystem::advance(Particle& p, double dt) {
    // A radial particle's position is computed afresh from its angle and radius, so velocity,
    // gravity and the source variance have no effect on it. Any other type value takes the gravity
    // branch.
    if (config_.emitterType == 1) {
        p.emitRotation += p.emitRotationDelta * dt;
        p.emitRadius += p.emitRadiusDelta * dt;
        p.x = p.startX - std::cos(p.emitRotation) * p.emitRadius;
        p.y = p.startY - std::sin(p.emitRotation) * p.emitRadius;
    } else {
        const double dx = p.x - p.startX;
        const double dy = p.y - p.startY;
        // The lower limit avoids dividing by zero for a particle exactly at its start, where both
        // offsets are 0 and the two accelerations vanish.
        const double distance = std::max(0.01, std::hypot(dx, dy));
        const double radialX = dx / distance * p.radialAcceleration;
        const double radialY = dy / distance * p.radialAcceleration;
        // The tangential direction is the radial one turned by 90 degrees: an offset of (3, 4)
        // gives radial (0.6, 0.8) and tangential (-0.8, 0.6).
        const double tangentialX = -dy / distance * p.tangentialAcceleration;
        const double tangentialY = dx / distance * p.tangentialAcceleration;
        // Velocity is updated before position, so the new speed already counts in this step.
        p.velocityX += dt * (config_.gravityX + radialX + tangentialX);
        p.velocityY += dt * (config_.gravityY + radialY + tangentialY);
        p.x += p.velocityX * dt;
        p.y += p.velocityY * dt;
    }
    // Rounding or a long step could take a shrinking particle below zero, which would turn its
    // quad inside out.
    p.size = std::max(0.0, p.size + p.sizeDelta * dt);
    p.rotation += p.rotationDelta * dt;
    p.color.r += p.colorDelta.r * dt;
    p.color.g += p.colorDelta.g * dt;
    p.color.b += p.colorDelta.b * dt;
    p.color.a += p.colorDelta.a * dt;
}

void ParticleSystem::advanceTime(double seconds) {
    if (seconds <= 0.0) {
        return;
    }
    for (int i = 0; i < numParticles_;) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.currentTime += seconds;
        if (p.currentTime >= p.totalTime) {
            // The last living particle takes the freed slot, which keeps the living ones
            // contiguous without shifting the rest. The index stays put because the particle
            // swapped in has not been advanced yet. Drawing order is not preserved.
            std::swap(p, particles_[static_cast<std::size_t>(--numParticles_)]);
            continue;
        }
        advance(p, seconds);
        ++i;
    }
    if (emissionTime_ > 0.0) {
        // Spacing spawns by lifespan over capacity roughly fills the pool in a steady state: 100
        // particles living 1 s means one every 0.01 s.
        const double interval = config_.lifespan / config_.maxParticles;
        // Only the part of the step that lies within the emission time counts, so a long last step
        // does not emit too much.
        frameTime_ += std::min(seconds, emissionTime_);
        // frameTime_ is the time still to be covered by spawns. With an interval of 0.01 s, a step
        // of 0.025 s from zero spawns at ages 0.025, 0.015 and 0.005 and leaves about -0.005,
        // which delays the next spawn.
        while (frameTime_ > 0.0) {
            if (numParticles_ < config_.maxParticles) {
                Particle& p = particles_[static_cast<std::size_t>(numParticles_++)];
                spawn(p);
                // Move the newcomer by the share of the step it has already lived.
                const double age = std::min(frameTime_, p.totalTime * 0.999);
                // The cap just below totalTime keeps a newcomer alive until the next step even
                // when the step is longer than its life.
                p.currentTime = age;
                advance(p, age);
            }
            // Time is used up even when the pool is full, so no burst follows once slots become
            // free.
            frameTime_ -= interval;
        }
        if (emissionTime_ != INFINITE) {
            emissionTime_ = std::max(0.0, emissionTime_ - seconds);
        }
    }
}

Rectangle ParticleSystem::getBounds(const DisplayObject* targetSpace) const {
    return DisplayObject::getBounds(targetSpace);
}

DisplayObject* ParticleSystem::hitTest(const Point&) {
    return nullptr;
}

void ParticleSystem::render(Renderer& renderer, double parentAlpha) {
    if (numParticles_ == 0 || texture_ == nullptr || texture_->sdlTexture() == nullptr) {
        return;
    }
    const double alpha = parentAlpha * this->alpha();
    const Matrix& m = renderer.matrix();
    const Rectangle& root = texture_->root().region();
    const Rectangle& region = texture_->region();
    // Texture coordinates are fractions of the root texture: a region at x 64 and 32 wide in a 256
    // wide root spans 0.25 to 0.375.
    const float u0 = static_cast<float>(region.x / root.width);
    const float v0 = static_cast<float>(region.y / root.height);
    const float u1 = static_cast<float>((region.x + region.width) / root.width);
    const float v1 = static_cast<float>((region.y + region.height) / root.height);
    SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    // A rotated region is stored with a quarter turn, so each quad corner reads the neighbouring
    // region corner; the top left one takes the region's bottom left.
    if (texture_->rotated()) {
        uv[0] = {u0, v1};
        uv[1] = {u0, v0};
        uv[2] = {u1, v0};
        uv[3] = {u1, v1};
    }
    // The order is top left, top right, bottom right, bottom left, and it must match both uv and
    // the index pattern from the constructor.
    static constexpr double corners[4][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
    for (int i = 0; i < numParticles_; ++i) {
        const Particle& p = particles_[static_cast<std::size_t>(i)];
        // Folding the size into the sine and cosine scales and rotates the unit square in one go.
        // The quad is square whatever the texture's shape: size 16 without rotation reaches 8 to
        // each side.
        const double cos = std::cos(p.rotation) * p.size;
        const double sin = std::sin(p.rotation) * p.size;
        // Colours are limited here because advance lets them drift slightly past their ends, and
        // converting an out-of-range value to Uint8 is undefined. The inherited alpha affects only
        // the alpha channel.
        const SDL_Color color{static_cast<Uint8>(std::clamp(p.color.r, 0.0, 1.0) * 255.0),
                              static_cast<Uint8>(std::clamp(p.color.g, 0.0, 1.0) * 255.0),
                              static_cast<Uint8>(std::clamp(p.color.b, 0.0, 1.0) * 255.0),
                              static_cast<Uint8>(std::clamp(p.color.a * alpha, 0.0, 1.0) * 255.0)};
        SDL_Vertex* v = &vertices_[static_cast<std::size_t>(i) * 4];
        for (int k = 0; k < 4; ++k) {
            const Point local{p.x + corners[k][0] * cos - corners[k][1] * sin,
                              p.y + corners[k][0] * sin + corners[k][1] * cos};
            const Point screen = m.transformPoint(local);
            v[k] = SDL_Vertex{{static_cast<float>(screen.x), static_cast<float>(screen.y)}, color, uv[k]};
        }
    }
    // Passing counts for the living particles alone keeps stale vertices from being drawn.
    renderer.drawGeometry(texture_, vertices_.data(), numParticles_ * 4, indices_.data(), numParticles_ * 6,
                          config_.blendMode);
}

} // namespace engine
