#pragma once

namespace vm::elementdialogs {
// The Open dialog filter of the image boxes: only types the installed image readers decode
// (tga, tif and webp come with the image-formats plug-ins).
inline constexpr char kImageFilter[] =
    "Images (*.jpg;*.gif;*.png;...)|*.jpg;*.jpeg;*.gif;*.bmp;*.png;*.tga;*.tif;*.tiff;*.webp|GIF (*.gif)|*.gif|"
    "JPEG (*.jpg)|*.jpg;*.jpeg|All Files (*.*)|*.*";
}
