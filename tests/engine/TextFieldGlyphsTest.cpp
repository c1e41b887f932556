// A line put together from cached glyphs must be what SDL_ttf renders: each text is drawn in a field with
// the glyph cache and again with SDL_ttf alone, and the frames and the field's bounds must be the same.
#include "RenderFixture.h"

#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TextField.h"

using namespace engine;

namespace {

constexpr const char* REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Case {
    const char* name;
    // Shown one after another in the same field, each compared.
    std::vector<std::string> texts;
    double size;
    bool bold;
    bool italic;
    HAlign hAlign;
    VAlign vAlign;
    double boxW;
    double boxH;
    // The stage's scale (a sharper text for a scaled stage) and a container's around the field.
    double stageScale = 1.0;
    double containerScale = 1.0;
    // A face with no bold file: bold is then synthetic.
    bool noBoldFile = false;
};

struct Drawn {
    std::vector<std::uint32_t> pixels;
    Rectangle textBounds;
    Rectangle inkBounds;
};

class TextFieldGlyphsTest : public RenderFixture {
protected:
    void SetUp() override {
        width_ = 320;
        height_ = 120;
        RenderFixture::SetUp();
    }
    void TearDown() override {
        TextField::setGlyphCacheUsed(true);
        TextField::closeFonts();
        RenderFixture::TearDown();
    }

    // Each text of the case drawn, the glyph cache used or not.
    std::vector<Drawn> draw(const Case& c, bool glyphs) {
        TextField::setGlyphCacheUsed(glyphs);
        TextField::registerFont("Verdana", REGULAR, c.noBoldFile ? "" : BOLD);
        renderer_->setGlobalTransform(c.stageScale, 0.0, 0.0);
        Stage stage(width_, height_);
        auto* holder = stage.addChild(std::make_unique<Sprite>());
        holder->setPosition(3, 2);
        holder->setScale(c.containerScale);
        auto* field = holder->addChild(
            std::make_unique<TextField>(c.boxW, c.boxH, "", "Verdana", c.size, 0xFFCC33, c.bold));
        field->setItalic(c.italic);
        field->setHAlign(c.hAlign);
        field->setVAlign(c.vAlign);
        std::vector<Drawn> drawn;
        for (const std::string& text : c.texts) {
            field->setText(text);
            renderer_->render(stage);
            readBack();
            Drawn d;
            for (int y = 0; y < height_; ++y) {
                for (int x = 0; x < width_; ++x) {
                    d.pixels.push_back(pixel(x, y));
                }
            }
            d.textBounds = field->textBounds();
            d.inkBounds = field->inkBounds();
            drawn.push_back(std::move(d));
        }
        renderer_->setGlobalTransform(1.0, 0.0, 0.0);
        return drawn;
    }
};

void expectSameRectangle(const Rectangle& a, const Rectangle& b, const std::string& what) {
    EXPECT_DOUBLE_EQ(a.x, b.x) << what;
    EXPECT_DOUBLE_EQ(a.y, b.y) << what;
    EXPECT_DOUBLE_EQ(a.width, b.width) << what;
    EXPECT_DOUBLE_EQ(a.height, b.height) << what;
}

TEST_F(TextFieldGlyphsTest, GlyphLinesAreThePixelsAndBoundsOfSdlTtfs) {
    const std::vector<Case> cases = {
        // The HUD's figures and labels: bold, slanted, right-aligned, counting up and down in one field.
        {"hud",
         {"0", "7", "1234", "98765", "12", "100000"},
         30,
         true,
         true,
         HAlign::RIGHT,
         VAlign::TOP,
         150,
         40},
        {"hud label", {"D I S T A N C E", "C O I N S"}, 11, true, true, HAlign::RIGHT, VAlign::TOP, 150, 16},
        {"regular left",
         {"Coins: 987", "Wave Tyj AV", "x"},
         12,
         false,
         false,
         HAlign::LEFT,
         VAlign::CENTER,
         200,
         30},
        {"bold centre",
         {"BEST 4,321 m", "fi ff j/J"},
         22,
         true,
         false,
         HAlign::CENTER,
         VAlign::BOTTOM,
         300,
         40},
        {"slanted regular",
         {"jump / Jolly", "  spaces  "},
         17,
         false,
         true,
         HAlign::CENTER,
         VAlign::TOP,
         300,
         40},
        {"latin",
         {"Café déjà vu 1×2 ½ ©", "ÅÉÎÕÜ ñ ß"},
         16,
         false,
         false,
         HAlign::LEFT,
         VAlign::TOP,
         300,
         40},
        // Glyphs leaving the line's height, a tab, a line break and a line too long for its box: SDL_ttf's.
        {"tall glyphs", {"a_b|c", "tab\there"}, 14, false, false, HAlign::LEFT, VAlign::TOP, 300, 40},
        {"two lines",
         {"A longer text that wraps onto two lines", "first\nsecond"},
         14,
         false,
         false,
         HAlign::CENTER,
         VAlign::CENTER,
         180,
         60},
        {"wrapped right",
         {"Right aligned words wrapping here"},
         12,
         true,
         false,
         HAlign::RIGHT,
         VAlign::TOP,
         120,
         60},
        {"synthetic bold", {"Bold 123"}, 15, true, false, HAlign::LEFT, VAlign::TOP, 200, 30, 1.0, 1.0, true},
        // Drawn at other sizes than their own.
        {"stage 2x", {"42 m", "1337 m"}, 10, true, true, HAlign::RIGHT, VAlign::TOP, 100, 20, 2.0},
        {"container 1.5x",
         {"Scaled 99", "9"},
         9,
         false,
         false,
         HAlign::CENTER,
         VAlign::CENTER,
         120,
         20,
         1.0,
         1.5},
        {"tiny", {"small 0123456789"}, 6, false, false, HAlign::LEFT, VAlign::TOP, 200, 20},
        {"large", {"Big 8"}, 64, true, false, HAlign::LEFT, VAlign::TOP, 300, 100},
    };
    for (const Case& c : cases) {
        const std::vector<Drawn> cached = draw(c, true);
        const std::vector<Drawn> ttf = draw(c, false);
        ASSERT_EQ(cached.size(), ttf.size());
        for (std::size_t i = 0; i < cached.size(); ++i) {
            const std::string what = std::string(c.name) + ": '" + c.texts[i] + "'";
            int differing = 0;
            int lit = 0;
            for (std::size_t p = 0; p < cached[i].pixels.size(); ++p) {
                differing += cached[i].pixels[p] != ttf[i].pixels[p] ? 1 : 0;
                lit += (ttf[i].pixels[p] >> 8) != 0 ? 1 : 0;
            }
            EXPECT_EQ(differing, 0) << what;
            EXPECT_GT(lit, 5) << what;
            expectSameRectangle(cached[i].textBounds, ttf[i].textBounds, what + " textBounds");
            expectSameRectangle(cached[i].inkBounds, ttf[i].inkBounds, what + " inkBounds");
        }
    }
}

// A line as wide as its box stays one line; a pixel narrower, SDL_ttf wraps it.
TEST_F(TextFieldGlyphsTest, ALineThatJustFitsOrJustDoesNotIsSdlTtfs) {
    Case measure{"measure", {"Fits 12345 exactly"}, 14, false, false, HAlign::CENTER, VAlign::TOP, 300, 60};
    const double width = draw(measure, true).front().textBounds.width;
    for (const double box : {width, width - 1.0}) {
        Case c = measure;
        c.boxW = box;
        const std::vector<Drawn> cached = draw(c, true);
        const std::vector<Drawn> ttf = draw(c, false);
        EXPECT_EQ(cached[0].pixels, ttf[0].pixels) << "box " << box;
        expectSameRectangle(cached[0].textBounds, ttf[0].textBounds, "textBounds");
        expectSameRectangle(cached[0].inkBounds, ttf[0].inkBounds, "inkBounds");
    }
}

} // namespace
