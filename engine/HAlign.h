#pragma once

namespace engine {

enum class HAlign { LEFT, CENTER, RIGHT };

} // namespace engine
