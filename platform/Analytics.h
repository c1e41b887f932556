#pragma once

#include <string>

namespace platform {

// Named events within an analytics session.
class Analytics {
public:
    virtual ~Analytics() = default;
    // The launch id that ties the events of one launch together, where the backend records one.
    virtual void setSessionId(const std::string& sessionId) { (void)sessionId; }
    virtual void startSession(const std::string& key) = 0;
    virtual void logEvent(const std::string& name) = 0;
    virtual void endSession() = 0;
};

} // namespace platform
