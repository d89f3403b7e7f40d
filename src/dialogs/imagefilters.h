#pragma once

namespace vm::elementdialogs {
// The Open dialog filter of the image boxes.
inline constexpr char kImageFilter[] =
    "Images (*.jpg;*.gif;*.png;...)|*.jpg;*.gif;*.bmp;*.png;*.wmf;*.eps;*.ras;*.pcx;*.pcd;*.tga|GIF (*.gif)|*.gif|"
    "JPEG (*.jpg)|*.jpg|All Files (*.*)|*.*";
}
