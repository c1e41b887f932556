#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class TextField;
}

namespace game {

struct Scale;

// Text the run shows over the play (the pause and the steering hint): bold, centred in its box, laid out in
// reference pixels and scaled by the screen like the heads-up display, taking no touch.
struct RunText {
    [[nodiscard]] static std::unique_ptr<engine::TextField> centred(const std::string& text, double width,
                                                                    double height, double size,
                                                                    std::uint32_t colour, const Scale& scale);
};

} // namespace game
