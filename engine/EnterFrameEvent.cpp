/*
 * Builds the frame event, which does not bubble and carries no data.
 */
#include "engine/EnterFrameEvent.h"

namespace engine {

EnterFrameEvent::EnterFrameEvent(double passedTime) : Event(ENTER_FRAME), passedTime_(passedTime) {}

} // namespace engine
