// The classes the windows use for each kind of control. Names point at stand-ins until the skinned
// controls library provides the class; switching one means changing its line here only.
#pragma once

#include "app/stand_in_controls.h"

namespace app {

using SkinButton = StandInSkinButton;
using SkinLabel = StandInSkinLabel;
using SkinComboBox = StandInSkinComboBox;
using PathEdit = StandInPathEdit;
using BitmapProgressBar = StandInProgressBar;
using FadeInPicture = StandInFadeInPicture;
using TransparentStatic = StandInTransparentStatic;
using SeekSlider = StandInSeekSlider;
using RangeSlider = StandInRangeSlider;
using SourceListCtrl = StandInSourceList;

}  // namespace app
