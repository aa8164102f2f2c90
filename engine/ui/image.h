#pragma once
// UI images: a sprite tinted by the graphic's colour, optionally filled part-way.
// - fillAmount is kept within [0, 1] (values outside are clamped, not a number reads as 0);
//   it is what a Filled image shows and is kept for every type.
// - Shown or hidden through the component's enabled switch (SetEnabled).
// Designer fields: those of Graphic, then sprite (a Sprite asset name), type, fillMethod,
// fillAmount, preserveAspect.
#include "engine/base/handle.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
RW_ENUM_NAMES(ImageType, Simple, Sliced, Tiled, Filled)
enum class ImageFillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
RW_ENUM_NAMES(ImageFillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

class Image final : public Graphic {
    RW_COMPONENT("Engine.UI.Image")

    Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(Sprite* sprite) { sprite_ = Ref<Sprite>(sprite); }
    ImageType type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    ImageFillMethod fillMethod() const { return fill_method_; }
    void SetFillMethod(ImageFillMethod method) { fill_method_ = method; }
    float fillAmount() const { return fill_amount_; }
    void SetFillAmount(float amount);
    bool preserveAspect() const { return preserve_aspect_; }
    void SetPreserveAspect(bool value) { preserve_aspect_ = value; }

    std::string_view DumpTypeName() const override { return "Image"; }
    std::string DumpState() const override;

private:
    void OnAfterRestore() { SetFillAmount(fill_amount_); }

    Ref<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    ImageFillMethod fill_method_ = ImageFillMethod::Radial360;
    float fill_amount_ = 1.0f;
    bool preserve_aspect_ = false;

public:
    RW_UI_FIELDS(Image, Graphic, RW_UI_FIELD(Image, "sprite", sprite_),
                 RW_UI_FIELD(Image, "type", type_), RW_UI_FIELD(Image, "fillMethod", fill_method_),
                 RW_UI_FIELD(Image, "fillAmount", fill_amount_),
                 RW_UI_FIELD(Image, "preserveAspect", preserve_aspect_))
};

}  // namespace engine
