#pragma once

namespace engine {

class Juggler;

// Something the juggler advances in time. Destroying it takes it out of its juggler.
class IAnimatable {
public:
    IAnimatable();
    virtual ~IAnimatable();
    IAnimatable(const IAnimatable&) = delete;
    IAnimatable& operator=(const IAnimatable&) = delete;

    virtual void advanceTime(double seconds) = 0;
    // A finished animatable is taken out of the juggler after its pass (and destroyed if the juggler
    // owns it).
    [[nodiscard]] virtual bool isFinished() const { return false; }
    [[nodiscard]] Juggler* juggler() const { return juggler_; }

private:
    friend class Juggler;
    Juggler* juggler_ = nullptr;
};

} // namespace engine
