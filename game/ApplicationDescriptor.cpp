/*
 * Builds the included XML text once, on first call, and returns it.
 */
#include "game/ApplicationDescriptor.h"

namespace game {

const std::string& applicationDescriptor() {
    static const std::string xml =
#include "game/ApplicationDescriptor.inc"
        ;
    return xml;
}

} // namespace game
