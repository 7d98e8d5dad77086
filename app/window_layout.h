// The window's layout in pixels at 96 dots per inch, as both front ends place their controls;
// the native window scales every figure to the DPI of its monitor.
#pragma once

namespace lintwick::app::layout {

struct Place {
  int left;
  int top;
  int width;
  int height;
};

inline constexpr int kClientWidth = 656;
inline constexpr int kClientHeight = 395;
// The smallest outer size the window can be given.
inline constexpr int kMinimumWidth = 670;
inline constexpr int kMinimumHeight = 430;
// Tahoma 8 points.
inline constexpr int kFontPoints = 8;
// Between a field's caption label and the field.
inline constexpr int kLabelGap = 3;

inline constexpr Place kButton1 = {323, 8, 97, 33};
inline constexpr Place kButton2 = {426, 8, 95, 33};
inline constexpr Place kButton3 = {527, 8, 114, 33};
inline constexpr Place kProgress = {323, 47, 317, 17};
inline constexpr Place kInfo = {18, 8, 299, 33};

// The six fields stretch with the width; the buttons beside them keep their distance to the
// right edge.
inline constexpr int kFieldLeft = 18;
inline constexpr int kFieldWidth = 517;
inline constexpr int kFieldHeight = 21;
inline constexpr int kFieldTops[] = {77, 125, 178, 229, 285, 343};
inline constexpr int kRightButtonLeft = 555;
inline constexpr int kRightButtonWidth = 85;
inline constexpr int kRightButtonHeight = 28;
// bselwfp, bselexe, bselfold, bseltemplate, then bhelp.
inline constexpr int kRightButtonTops[] = {171, 222, 278, 336, 74};

}  // namespace lintwick::app::layout
