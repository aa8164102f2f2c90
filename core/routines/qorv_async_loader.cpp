#include "core/routines/qorv_async_loader.h"

#include <vector>

namespace Qorv::QorvCore::Scripts::QorvAsync {
namespace {

std::vector<engine::Color> RowsFromBottom(const engine::PixelBuffer& pixels) {
    std::vector<engine::Color> out;
    out.reserve(static_cast<size_t>(pixels.width()) * static_cast<size_t>(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            out.push_back(pixels.Get(x, y));
    return out;
}

}  // namespace

engine::Texture2D* QorvAsyncLoader::CopyTexture(const engine::Texture2D& original) {
    engine::Texture2D* copy = engine::Texture2D::New(original.width(), original.height(),
                                                     original.format(), original.mipmapCount() > 1);
    copy->SetName(original.name() + "(Clone)");
    copy->SetFilterMode(original.filterMode());
    // The uploaded pixels first, then the CPU copy on top: the two may differ (pixels set
    // without Apply), and the copy keeps that difference.
    copy->SetPixels(RowsFromBottom(original.gpuPixels()));
    copy->Apply(false, !original.isReadable());
    if (original.isReadable()) copy->SetPixels(RowsFromBottom(original.cpuPixels()));
    return copy;
}

}  // namespace Qorv::QorvCore::Scripts::QorvAsync
