#pragma once

#include "engine/Quad.h"

namespace engine {

class Texture;

// A quad showing a texture (not owned), stretched to the quad's local size; the colour tints it (white: as
// is). A null texture draws nothing.
class Image : public Quad {
public:
    explicit Image(Texture* texture);
    ~Image() override;

    [[nodiscard]] Texture* texture() const { return texture_; }
    // Keeps the current size; call readjustSize to take the new texture's.
    void setTexture(Texture* texture);
    void readjustSize();

    void render(Renderer& renderer, double parentAlpha) override;

protected:
    // A movie clip's step to its next frame, which counts as no change of the tree (see treeRevision).
    void showFrameTexture(Texture* texture);

private:
    Texture* texture_;
};

} // namespace engine
