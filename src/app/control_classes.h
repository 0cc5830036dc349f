// The classes the windows use for each kind of control: the skinned controls library's and the
// window's own. Switching one means changing its line here only.
#pragma once

#include "app/preview_pane.h"
#include "app/source_list_ctrl.h"
#include "controls/bitmap_progress_bar.h"
#include "controls/fade_in_picture.h"
#include "controls/path_edit.h"
#include "controls/range_slider.h"
#include "controls/seek_slider.h"
#include "controls/skin_button.h"
#include "controls/skin_combo_box.h"
#include "controls/skin_label.h"
#include "controls/transparent_static.h"

namespace app {

using SkinButton = controls::CSkinButton;
using SkinLabel = controls::CSkinLabel;
using SkinComboBox = controls::CSkinComboBox;
using FadeInPicture = controls::CFadeInPicture;
using TransparentStatic = controls::CTransparentStatic;
using PathEdit = controls::CPathEdit;
using BitmapProgressBar = controls::CBitmapProgressBar;
using SeekSlider = controls::CSeekSlider;
using RangeSlider = controls::CRangeSlider;
using PreviewPane = CPreviewPane;
using SourceListCtrl = CSourceListCtrl;

}  // namespace app
