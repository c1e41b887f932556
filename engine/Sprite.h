#pragma once

#include "engine/DisplayObjectContainer.h"

namespace engine {

// The plain container that game objects derive from.
class Sprite : public DisplayObjectContainer {
public:
    Sprite();
    ~Sprite() override;
};

} // namespace engine
