#pragma once

namespace engine {

enum class VAlign { TOP, CENTER, BOTTOM };

} // namespace engine
