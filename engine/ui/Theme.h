#pragma once

#include <cstdint>

namespace engine {

// Look defaults for controls made from now on.
class Theme {
public:
    struct ProgressBarLook {
        std::uint32_t trackColor = 0x1D2640;
        std::uint32_t fillColor = 0xFFCC33;
        std::uint32_t borderColor = 0x3A4A78;
        double borderWidth = 2.0;
        double cornerRadius = 4.0;
    };

    // The mobile look: dark navy track, gold fill, a 2 pixel lighter border, rounded corners.
    static void applyMobileTheme();
    // Plain squared controls.
    static void applyPlainTheme();
    [[nodiscard]] static const ProgressBarLook& progressBar();

private:
    static ProgressBarLook progressBar_;
};

} // namespace engine
