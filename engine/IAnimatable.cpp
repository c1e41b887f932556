/*
 * Lets a dying animatable leave its juggler, which holds a raw pointer.
 */
#include "engine/IAnimatable.h"

#include "engine/Juggler.h"

namespace engine {

IAnimatable::IAnimatable() = default;

IAnimatable::~IAnimatable() {
    if (juggler_ != nullptr) {
        juggler_->remove(this);
    }
}

} // namespace engine
