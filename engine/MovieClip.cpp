/*
 * Plays a list of textures as timed frames on top of Image. advanceTime turns elapsed seconds into
 * frame steps, and showFrame puts the chosen texture on the image. The playing and complete flags,
 * together with the time spent in the current frame, decide whether a clip resumes, restarts or
 * stays at its end.
 */
#include "engine/MovieClip.h"

#include <stdexcept>

#include "engine/Texture.h"

namespace engine {

MovieClip::MovieClip(std::vector<Texture*> frames, double fps)
    : Image(frames.empty() ? nullptr : frames.front()), frames_(std::move(frames)), fps_(fps) {
    setKind(DisplayKind::MOVIE_CLIP);
    if (frames_.empty()) {
        throw std::invalid_argument("a movie clip needs at least one frame");
    }
    // Written as a negated comparison so that NaN is rejected too.
    if (!(fps_ > 0.0)) {
        throw std::invalid_argument("a movie clip needs a positive frame rate");
    }
}

MovieClip::~MovieClip() = default;

void MovieClip::setFps(double fps) {
    if (!(fps > 0.0)) {
        throw std::invalid_argument("a movie clip needs a positive frame rate");
    }
    // Scales the elapsed time to keep the same fraction of a frame: 0.05 s at 10 fps is half a
    // frame and becomes 0.025 s at 20 fps.
    frameTime_ *= fps_ / fps;
    fps_ = fps;
}

void MovieClip::play() {
    // A finished clip starts over; a paused one resumes where it was.
    if (complete_) {
        complete_ = false;
        frameTime_ = 0.0;
        showFrame(0);
    }
    playing_ = true;
}

void MovieClip::pause() {
    playing_ = false;
}

void MovieClip::stop() {
    playing_ = false;
    complete_ = false;
    frameTime_ = 0.0;
    showFrame(0);
}

void MovieClip::setCurrentFrame(int frame) {
    if (frame < 0 || frame >= numFrames()) {
        throw std::out_of_range("no such frame");
    }
    frameTime_ = 0.0;
    complete_ = false;
    showFrame(frame);
}

double MovieClip::totalTime() const {
    return numFrames() / fps_;
}

void MovieClip::addFrame(Texture* texture) {
    frames_.push_back(texture);
}

void MovieClip::showFrame(int frame) {
    if (frame != currentFrame_ || texture() != frames_[frame]) {
        currentFrame_ = frame;
        showFrameTexture(frames_[frame]);
        readjustSize();
    }
}

void MovieClip::advanceTime(double seconds) {
    if (!playing_ || seconds <= 0.0) {
        return;
    }
    const double frameDuration = 1.0 / fps_;
    frameTime_ += seconds;
    int frame = currentFrame_;
    // A long step may cross several frames: at 10 fps, 0.25 s from frame 0 reaches frame 2 with
    // about 0.05 s left over.
    while (frameTime_ >= frameDuration) {
        if (frame + 1 < numFrames()) {
            frameTime_ -= frameDuration;
            ++frame;
        } else if (loop_) {
            frameTime_ -= frameDuration;
            frame = 0;
        } else {
            frameTime_ = frameDuration;
            playing_ = false;
            complete_ = true;
            break;
        }
    }
    showFrame(frame);
    // Dispatched last, when the state is settled, so a handler may call play() to restart. The
    // clip has stopped playing by then, so later steps return early and do not repeat the event.
    if (complete_) {
        dispatchEventWith(Event::COMPLETE);
    }
}

} // namespace engine
