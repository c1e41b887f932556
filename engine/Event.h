#pragma once

#include <any>
#include <string>

namespace engine {

class EventDispatcher;

// An event sent through an EventDispatcher. Game code may derive its own events; they are dispatched by
// reference, so listeners can cast back to the derived type.
class Event {
public:
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* TRIGGERED = "triggered";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* RESIZE = "resize";

    explicit Event(std::string type, bool bubbles = false, std::any data = {});
    virtual ~Event();
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    [[nodiscard]] const std::string& type() const { return type_; }
    [[nodiscard]] bool bubbles() const { return bubbles_; }
    [[nodiscard]] const std::any& data() const { return data_; }
    void setData(std::any data) { data_ = std::move(data); }
    [[nodiscard]] EventDispatcher* target() const { return target_; }
    [[nodiscard]] EventDispatcher* currentTarget() const { return currentTarget_; }

    // Ends the event's travel once the listeners of the current node have run.
    void stopPropagation() { stopsPropagation_ = true; }
    // Ends the event's travel at once, skipping the remaining listeners of the current node too.
    void stopImmediatePropagation() { stopsImmediatePropagation_ = stopsPropagation_ = true; }
    void preventDefault() { defaultPrevented_ = true; }
    [[nodiscard]] bool isDefaultPrevented() const { return defaultPrevented_; }
    [[nodiscard]] bool stopsPropagation() const { return stopsPropagation_; }
    [[nodiscard]] bool stopsImmediatePropagation() const { return stopsImmediatePropagation_; }

private:
    friend class EventDispatcher;
    // Lets one event object be sent again (the stage reuses its frame and touch events).
    void resetForDispatch();

    std::string type_;
    bool bubbles_ = false;
    std::any data_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopsPropagation_ = false;
    bool stopsImmediatePropagation_ = false;
    bool defaultPrevented_ = false;
};

} // namespace engine
