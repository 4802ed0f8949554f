// Rendering a camera into a target on request, reading the picture back, PNG files of it, and the
// immediate drawing of a camera's post-render call; the window back end stood in by a fake.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include <zlib.h>

#include "engine/core/Transform.h"
#include "engine/render/Render.h"
#include "engine/render/internal/RenderBackend.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

class RenderOnRequest : public Testing::WorldTest {
protected:
    // The renderer is registered statically and the fake's lambda captures this fixture, so it has
    // to be removed before the fixture is destroyed, or a later render would call into a dead
    // object.
    void TearDown() override { RenderBackend::SetOffscreenRenderer(nullptr); }
    // A back end that paints pixel (x, y) as (x, y, calls, 255) and notes what it was asked.
    void FakeBackend() {
        RenderBackend::SetOffscreenRenderer([this](Camera& camera, int w, int h, std::vector<Color32>& pixels) {
            asked = &camera;
            askedWidth = w;
            askedHeight = h;
            ++calls;
            // Pixels are stored row after row, pixel (x, y) at y * w + x. The position is kept in
            // one byte per axis, which is enough to tell pixels apart in the small targets used
            // here.
            pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    pixels[static_cast<size_t>(y * w + x)] = Color32(static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                                                     static_cast<uint8_t>(calls), 255);
            return true;
        });
    }
    // What the fake was last asked to draw, and how often; calls also ends up in the blue channel
    // of each picture.
    Camera* asked = nullptr;
    int askedWidth = 0, askedHeight = 0, calls = 0;
};

TEST_F(RenderOnRequest, HeadlessARenderIsOnlyCounted) {
    auto* camera = world.Create("Camera")->AddComponent<Camera>();
    RenderTexture target(8, 4, 24);
    camera->targetTexture = Ref<RenderTexture>(&target);
    EXPECT_FALSE(Camera::CanRenderToTexture());
    camera->Render();
    // Without a back end the request and the write to the target are still counted, but the target
    // gets no pixels, so counters alone do not prove that there is a picture.
    EXPECT_EQ(camera->renderRequests(), 1);
    EXPECT_EQ(target.writeCount(), 1);
    EXPECT_FALSE(target.hasPixels());
    RenderTexture::SetActive(&target);
    Texture2D into(8, 4);
    into.ReadPixels(Rect(0, 0, 8, 4), 0, 0);
    EXPECT_TRUE(world.logs().Contains("the active render texture holds no drawn pixels"));
    // A new texture starts out white, and a refused read must not touch it.
    EXPECT_EQ(into.GetPixel(3, 3), Color::white) << "left as it was";
    // The target lives on the stack while the camera and the active render texture still refer to
    // it. Both must let go before the function ends.
    camera->targetTexture.Reset();
    RenderTexture::SetActive(nullptr);
}

TEST_F(RenderOnRequest, TheTargetTakesWhatTheBackEndDrewAndReadPixelsCopiesIt) {
    FakeBackend();
    auto* camera = world.Create("Camera")->AddComponent<Camera>();
    RenderTexture target(6, 5, 24);
    camera->targetTexture = Ref<RenderTexture>(&target);
    ASSERT_TRUE(Camera::CanRenderToTexture());
    camera->Render();
    EXPECT_EQ(asked, camera);
    EXPECT_EQ(askedWidth, 6);
    EXPECT_EQ(askedHeight, 5);
    ASSERT_TRUE(target.hasPixels());

    RenderTexture::SetActive(&target);
    struct Case {
        const char* label;
        Rect source;
        int destX, destY;
        int x, y;  // a pixel of the copy
        Color32 expected;
    };
    const Color32 untouched(255, 255, 255, 255);
    // Each case copies into a fresh white texture, so an untouched pixel stays white. The expected
    // red and green name the source pixel, and blue is 1 because the fake has been called once.
    // With the destination at (3, 2), copy pixel (4, 3) comes from source (1, 1). A source
    // starting at x = -2 loses its first two columns but keeps their place: source column 0 lands
    // at column 2, and column 1 of the copy stays white.
    const Case cases[] = {
        {"whole", Rect(0, 0, 6, 5), 0, 0, 4, 3, Color32(4, 3, 1, 255)},
        {"offset source", Rect(2, 1, 3, 3), 0, 0, 0, 0, Color32(2, 1, 1, 255)},
        {"offset destination", Rect(0, 0, 2, 2), 3, 2, 4, 3, Color32(1, 1, 1, 255)},
        {"outside the copy's reach", Rect(0, 0, 2, 2), 3, 2, 2, 2, untouched},
        {"source past the edge is cut", Rect(-2, 0, 4, 1), 0, 0, 2, 0, Color32(0, 0, 1, 255)},
        {"nothing left of a cut source", Rect(-2, 0, 4, 1), 0, 0, 1, 0, untouched},
    };
    for (const Case& c : cases) {
        Texture2D copy(6, 5);
        copy.ReadPixels(c.source, c.destX, c.destY);
        const Color32 got = copy.GetPixels32()[static_cast<size_t>(c.y * 6 + c.x)];
        EXPECT_EQ(got.r, c.expected.r) << c.label;
        EXPECT_EQ(got.g, c.expected.g) << c.label;
        EXPECT_EQ(got.b, c.expected.b) << c.label;
    }
    camera->targetTexture.Reset();
    RenderTexture::SetActive(nullptr);
}

TEST_F(RenderOnRequest, PngFilesRoundTripWithAndWithoutAlpha) {
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
        Texture2D picture(3, 2, format, false);
        picture.SetPixel(0, 0, Color(1, 0, 0, 0.5f));
        picture.SetPixel(2, 1, Color(0, 0, 1, 0));
        const std::vector<uint8_t> png = ImageConversion::EncodeToPNG(picture);
        ASSERT_GT(png.size(), 8u);
        EXPECT_EQ(png[1], 'P');
        // Byte 25 follows the 8-byte signature, the chunk's length and type (8), width and height
        // (8) and the bit depth (1). Colour type 2 is RGB and 6 is RGB with alpha.
        EXPECT_EQ(png[25], format == TextureFormat::RGB24 ? 2 : 6) << "PNG colour type";

        Texture2D back(1, 1);
        ASSERT_TRUE(ImageConversion::LoadImage(back, png));
        EXPECT_EQ(back.width, 3);
        EXPECT_EQ(back.height, 2);
        // The picture is 3 wide, so index 5 is row 1, column 2: the pixel set at (2, 1).
        const Color32 bottomLeft = back.GetPixels32()[0], topRight = back.GetPixels32()[5];
        EXPECT_EQ(bottomLeft.r, 255) << "rows stay bottom first";
        EXPECT_EQ(topRight.b, 255);
        // Half alpha is 127.5 of 255 and rounds up to 128. A file written without alpha reads back
        // fully opaque.
        EXPECT_EQ(bottomLeft.a, format == TextureFormat::RGB24 ? 255 : 128);
        EXPECT_EQ(topRight.a, format == TextureFormat::RGB24 ? 255 : 0);
    }
}

TEST_F(RenderOnRequest, BadImagesAreRefusedAndLeaveTheTextureAlone) {
    Texture2D texture(2, 2);
    texture.SetPixel(1, 1, Color::black);
    Texture2D empty;
    EXPECT_TRUE(ImageConversion::EncodeToPNG(empty).empty());
    std::vector<uint8_t> png = ImageConversion::EncodeToPNG(texture);
    // Three kinds of bad input: no bytes, bytes with no PNG signature, and a real file cut off
    // halfway.
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {1, 2, 3, 4},
        std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)),
    };
    for (const auto& bytes : bad) {
        EXPECT_FALSE(ImageConversion::LoadImage(texture, bytes)) << bytes.size();
        EXPECT_EQ(texture.width, 2);
        EXPECT_EQ(texture.GetPixel(1, 1), Color::black);
    }
    // A well-formed header claiming 100000 x 100000 pixels is refused before anything is allocated.
    std::vector<uint8_t> huge = png;
    // Width starts at byte 16 and height at byte 20, each four bytes with the highest first:
    // 0x000186A0 is 100000.
    for (size_t i : {16u, 20u}) {
        huge[i] = 0x00;
        huge[i + 1] = 0x01;
        huge[i + 2] = 0x86;
        huge[i + 3] = 0xA0;
    }
    // The header chunk's checksum covers its 4-byte type and 13 data bytes, 17 in all from byte
    // 12, and is stored at byte 29, highest byte first. It is computed anew so that the size is
    // the reason for the refusal, not a bad checksum.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), huge.data() + 12, 17);
    for (size_t k = 0; k < 4; ++k) huge[29 + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
    // Earlier refusals may have logged too; clearing ties the message below to this call.
    world.logs().Clear();
    EXPECT_FALSE(ImageConversion::LoadImage(texture, huge));
    EXPECT_TRUE(world.logs().Contains("LoadImage: the image is empty or too large"));
    EXPECT_EQ(texture.width, 2);
}

TEST_F(RenderOnRequest, GLKeepsShapesOnlyWhileRecordingWithTheMatrixAndPassOfTheirTime) {
    // Drawn outside a recording, this quad must not turn up in the batches collected below.
    GL::Begin(GL::QUADS);
    GL::Vertex3(1, 2, 3);
    GL::End();
    Material* pass = Material::Create("Hidden/Internal-Colored");
    pass->SetInt("_SrcBlend", 1);
    pass->SetInt("_DstBlend", 0);
    pass->SetInt("_ZWrite", 0);
    const auto batches = GL::Record([&] {
        GL::PushMatrix();
        GL::MultMatrix(Matrix4x4::Translate(Vector3(5, 0, 0)));
        // The pass's blend and depth-write settings are taken up here and show in the batch begun
        // afterwards, as does the matrix in force at that time.
        pass->SetPass(0);
        GL::Begin(GL::LINES);
        // The current colour applies to the vertices that follow it, so one line can carry two
        // colours.
        GL::Color(Color::red);
        GL::Vertex3(0, 0, 0);
        GL::Color(Color::blue);
        GL::Vertex3(1, 0, 0);
        GL::End();
        GL::PopMatrix();
        GL::PopMatrix();  // one too many: ignored
        GL::Begin(99);    // refused
        // The refused Begin opened no shape, so this vertex belongs to none and is dropped.
        GL::Vertex3(9, 9, 9);
        GL::Begin(GL::TRIANGLES);
        GL::Vertex3(0, 0, 0);  // left open: closed by the recording's end
    });
    // Only the lines and the triangle left open remain; the refused mode makes no batch, not even
    // an empty one.
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].mode, GL::LINES);
    EXPECT_EQ(batches[0].matrix.MultiplyPoint3x4(Vector3::zero), Vector3(5, 0, 0));
    EXPECT_EQ(batches[0].srcBlend, 1);
    EXPECT_EQ(batches[0].dstBlend, 0);
    EXPECT_FALSE(batches[0].zWrite);
    ASSERT_EQ(batches[0].vertices.size(), 2u);
    EXPECT_EQ(batches[0].vertices[0].color, Color::red);
    EXPECT_EQ(batches[0].vertices[1].color, Color::blue);
    EXPECT_EQ(batches[1].mode, GL::TRIANGLES);
    EXPECT_EQ(batches[1].matrix.MultiplyPoint3x4(Vector3::zero), Vector3::zero) << "popped back to identity";
    EXPECT_TRUE(world.logs().Contains("Begin takes LINES, TRIANGLES or QUADS"));
    EXPECT_TRUE(GL::Record([] {}).empty()) << "each recording starts afresh";
}

}  // namespace
