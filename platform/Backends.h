#pragma once

#include "platform/Application.h"
#include "platform/HttpClient.h"

#include <memory>
#include <string>

namespace platform {

// The services whose backend differs between the desktop and the browser. Each build links one
// definition of these: platform/sdl/DesktopBackends.cpp or platform/web/WebBackends.cpp.

// Form posts that end at the latest after `timeoutMs`.
[[nodiscard]] std::unique_ptr<HttpClient> makeHttpClient(long timeoutMs);
// The application for a device screen of width x height.
[[nodiscard]] std::unique_ptr<Application> makeApplication(std::string descriptorXml, int width, int height,
                                                           bool headless);

} // namespace platform
