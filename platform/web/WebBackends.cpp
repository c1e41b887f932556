/*
 * Gives the program its browser HTTP client and application, handed out as their base types.
 */
#include "platform/Backends.h"
#include "platform/web/FetchHttpClient.h"
#include "platform/web/WebApplication.h"

namespace platform {

std::unique_ptr<HttpClient> makeHttpClient(long timeoutMs) {
    return std::make_unique<FetchHttpClient>(timeoutMs);
}

// The unnamed last argument has no effect here.
std::unique_ptr<Application> makeApplication(std::string descriptorXml, int width, int height, bool) {
    return std::make_unique<WebApplication>(std::move(descriptorXml), width, height);
}

} // namespace platform
