/*
 * Chooses the desktop implementations behind the platform's factory functions: libcurl for HTTP
 * and the SDL application. Callers own the result and see only the base interface.
 */
#include "platform/Backends.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/sdl/DesktopApplication.h"

namespace platform {

std::unique_ptr<HttpClient> makeHttpClient(long timeoutMs) {
    return std::make_unique<CurlHttpClient>(timeoutMs);
}

std::unique_ptr<Application> makeApplication(std::string descriptorXml, int width, int height,
                                             bool headless) {
    return std::make_unique<DesktopApplication>(std::move(descriptorXml), width, height, headless);
}

} // namespace platform
