#pragma once

#include <vector>

#include "engine/IAnimatable.h"
#include "engine/Image.h"

namespace engine {

class Texture;

// An image that steps through frames at a frame rate when advanced by a juggler. A pass that ends without
// looping dispatches COMPLETE and leaves the clip paused on its last frame.
class MovieClip : public Image, public IAnimatable {
public:
    // Throws std::invalid_argument for no frames or a frame rate that is not positive.
    MovieClip(std::vector<Texture*> frames, double fps = 12.0);
    ~MovieClip() override;

    [[nodiscard]] double fps() const { return fps_; }
    // Keeps the current frame and the progress into it.
    void setFps(double fps);
    [[nodiscard]] bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }

    void play();
    void pause();
    // Pauses and returns to the first frame.
    void stop();
    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] bool isComplete() const { return complete_; }

    [[nodiscard]] int currentFrame() const { return currentFrame_; }
    void setCurrentFrame(int frame);
    [[nodiscard]] int numFrames() const { return static_cast<int>(frames_.size()); }
    [[nodiscard]] double totalTime() const;
    void addFrame(Texture* texture);

    void advanceTime(double seconds) override;

private:
    void showFrame(int frame);

    std::vector<Texture*> frames_;
    double fps_;
    bool loop_ = true;
    bool playing_ = true;
    bool complete_ = false;
    int currentFrame_ = 0;
    double frameTime_ = 0.0;
};

} // namespace engine
