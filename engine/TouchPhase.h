/*
 * Names the phases that a Touch stores and TouchEvent filters by.
 */
#pragma once

namespace engine {

enum class TouchPhase { HOVER, BEGAN, MOVED, STATIONARY, ENDED };

} // namespace engine
