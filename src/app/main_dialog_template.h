// Template 102: the main window's controls, shown and hidden, at their pixel rectangles.
#pragma once

#include <span>

#include "app/dialog_template.h"

namespace app {

// Control numbers of the main window.
inline constexpr int kIdPreviewPane = 1000;
inline constexpr int kIdRangeSlider = 1001;
inline constexpr int kIdSourceList = 1002;
inline constexpr int kIdOpen = 1003;
inline constexpr int kIdRemoveSelected = 1004;
inline constexpr int kIdRemoveAll = 1005;
inline constexpr int kIdStartConverting = 1006;
inline constexpr int kIdStopConverting = 1007;
inline constexpr int kIdHelp = 1010;
inline constexpr int kIdMinimise = 1011;
inline constexpr int kIdClose = 1012;
inline constexpr int kIdAbout = 1013;
inline constexpr int kIdPlay = 1014;
inline constexpr int kIdPause = 1015;
inline constexpr int kIdProfile = 1017;
inline constexpr int kIdProfileLabel = 1018;
inline constexpr int kIdSizeLabel = 1019;
inline constexpr int kIdSize = 1020;
inline constexpr int kIdFrameRateLabel = 1021;
inline constexpr int kIdFrameRate = 1022;
inline constexpr int kIdVideoBitrateLabel = 1023;
inline constexpr int kIdVideoBitrate = 1024;
inline constexpr int kIdAspectLabel = 1025;
inline constexpr int kIdAspect = 1026;
inline constexpr int kIdAudioBitrateLabel = 1027;
inline constexpr int kIdAudioBitrate = 1028;
inline constexpr int kIdChannelsLabel = 1029;
inline constexpr int kIdChannels = 1030;
inline constexpr int kIdVolumeLabel = 1031;
inline constexpr int kIdVolume = 1034;
inline constexpr int kIdOutputFolderLabel = 1035;
inline constexpr int kIdBrowseOutput = 1037;
inline constexpr int kIdShutdown = 1038;
inline constexpr int kIdOutputFolder = 1039;
inline constexpr int kIdKeepAspect = 1040;
inline constexpr int kIdSeekSlider = 1041;
inline constexpr int kIdSetSpotLabel = 1042;
inline constexpr int kIdSeekingLabel = 1043;
inline constexpr int kIdStopPlay = 1058;
inline constexpr int kIdFadeIn = 1059;
inline constexpr int kIdVersion = 1060;
inline constexpr int kIdOutputFormatLabel = 1063;
inline constexpr int kIdFormatXvid = 1067;
inline constexpr int kIdFormatVcd = 1068;
inline constexpr int kIdFormatSvcd = 1069;
inline constexpr int kIdSplitModeLabel = 1074;
inline constexpr int kIdSplitMode = 1075;
inline constexpr int kIdCustomSplit = 1076;
inline constexpr int kIdCustomSplitUnit = 1077;
inline constexpr int kIdTvModeLabel = 1082;
inline constexpr int kIdTvMode = 1083;
inline constexpr int kIdPreviewNote = 1088;

inline constexpr int kMainWidth = 827;
inline constexpr int kMainHeight = 629;
inline constexpr int kDragBandHeight = 30;  // a press in this band drags the window

std::span<const DialogControl> MainDialogTemplate();

// Pictures and tooltip of each button and check box: mouse-over (or checked) icon, normal (or
// unchecked) icon.
struct ButtonSkin {
  int id;
  int in_icon;
  int out_icon;
  const char* tooltip;  // null: none
  bool grey_caption;    // the caption is grey while the mouse is away
};
std::span<const ButtonSkin> MainDialogButtonSkins();

}  // namespace app
