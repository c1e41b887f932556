/*
 * Keeps one shared bar look, which each apply call replaces whole, starting from the struct's
 * default values.
 */
#include "engine/ui/Theme.h"

namespace engine {

Theme::ProgressBarLook Theme::progressBar_;

void Theme::applyMobileTheme() {
    progressBar_ = ProgressBarLook{};
}

void Theme::applyPlainTheme() {
    progressBar_ = ProgressBarLook{};
    progressBar_.cornerRadius = 0.0;
}

const Theme::ProgressBarLook& Theme::progressBar() {
    return progressBar_;
}

} // namespace engine
