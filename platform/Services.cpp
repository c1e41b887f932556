/*
 * Holds the one Services instance, built on the first call.
 */
#include "platform/Services.h"

namespace platform {

Services& services() {
    static Services instance;
    return instance;
}

} // namespace platform
