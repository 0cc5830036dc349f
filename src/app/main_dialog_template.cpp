/*
 * Holds the main window's control template and its button skin table as static arrays, handed out
 * as spans. Each DialogControl row gives an id, a control kind, a caption, a style and a position
 * with size on the page; DialogControls.build creates the widgets from these rows. The first group
 * is laid out for use, though the preview pane and Pause start hidden and the output folder
 * disabled; every control after the second marker starts hidden. Each ButtonSkin row pairs a
 * button id with its two state icons, an optional tooltip and a grey-caption flag, which
 * SkinControls applies to the matching button.
 */
#include "app/main_dialog_template.h"

namespace app {
namespace {

using K = ControlKind;

// Several rows share a rectangle and take turns: the fade-in and preview pane, Play and Pause,
// Start and Stop Converting, Aspect and Channels with their labels. Split mode sits over Profile
// and Volume over Audio Bitrate, and ApplyOutputFormatLayout keeps the MP4 controls shown and the
// split and TV controls hidden. The source list row at 34, 350 is the one HandleListKey and
// eventFilter treat as the list.
const DialogControl kTemplate102[] = {
    // shown
    {kIdMinimise, K::PushButton, "", kStyleNone, {765, 8, 18, 18}},
    {kIdClose, K::PushButton, "", kStyleNone, {785, 8, 18, 18}},
    {kIdVersion, K::Label, "", kStyleNone, {530, 18, 150, 18}},
    {kIdFadeIn, K::FadeIn, "", kStyleNone, {47, 113, 350, 176}},
    {kIdPreviewPane, K::PictureFrame, "", kStyleHidden, {47, 113, 350, 176}},
    {kIdSeekSlider, K::SeekBar, "Slider1", kStyleNone, {47, 293, 300, 15}},
    {kIdRangeSlider, K::TwoThumbSlider, "MFCRangeSlider", kStyleNone, {47, 315, 305, 17}},
    {kIdPlay, K::PushButton, "", kStyleNone, {355, 313, 21, 21}},
    {kIdPause, K::PushButton, "", kStyleHidden, {355, 313, 21, 21}},
    {kIdStopPlay, K::PushButton, "", kStyleNone, {380, 313, 21, 21}},
    {kIdProfileLabel, K::Label, "Profile Settings:", kStyleNone, {425, 149, 90, 19}},
    {kIdProfile, K::DropList, "", kStyleNone, {510, 147, 268, 19}},
    {kIdSizeLabel, K::Label, "Video Size:", kStyleNone, {425, 181, 80, 19}},
    {kIdSize, K::DropList, "", kStyleNone, {510, 179, 95, 19}},
    {kIdFrameRateLabel, K::Label, "Frame Rate:", kStyleNone, {615, 181, 75, 19}},
    {kIdFrameRate, K::DropList, "", kStyleNone, {685, 179, 95, 19}},
    {kIdVideoBitrateLabel, K::Label, "Video Bitrate:", kStyleNone, {425, 213, 80, 19}},
    {kIdVideoBitrate, K::DropList, "", kStyleNone, {510, 211, 95, 19}},
    {kIdAspectLabel, K::Label, "Aspect Ratio:", kStyleNone, {615, 213, 75, 19}},
    {kIdAspect, K::DropList, "", kStyleNone, {685, 211, 95, 19}},
    {kIdAudioBitrateLabel, K::Label, "Audio Bitrate:", kStyleNone, {425, 245, 80, 19}},
    {kIdAudioBitrate, K::DropList, "", kStyleNone, {510, 243, 95, 19}},
    {kIdOutputFolderLabel, K::Label, "Output Folder:", kStyleNone, {425, 277, 100, 19}},
    {kIdOutputFolder, K::PathField, "", kStyleDisabled, {510, 275, 245, 19}},
    {kIdBrowseOutput, K::PushButton, "", kStyleNone, {755, 270, 30, 30}},
    {kIdShutdown, K::CheckBox, "Shutdown computer when all tasks finished", kStyleNone, {425, 307, 240, 15}},
    {kIdSourceList, K::SourceList, "List1", kStyleNone, {34, 350, 745, 153}},
    {kIdOpen, K::PushButton, "Open", kStyleNone, {45, 535, 50, 60}},
    {kIdAbout, K::PushButton, "About", kStyleNone, {95, 535, 50, 60}},
    {kIdHelp, K::PushButton, "Help", kStyleNone, {145, 535, 50, 60}},
    {kIdStartConverting, K::PushButton, "", kStyleNone, {727, 547, 68, 68}},
    // present for the whole run, never shown
    {kIdRemoveSelected, K::PushButton, "", kStyleHidden, {305, 500, 32, 32}},
    {kIdRemoveAll, K::PushButton, "", kStyleHidden, {345, 500, 32, 32}},
    {kIdStopConverting, K::PushButton, "", kStyleHidden, {727, 547, 68, 68}},
    {kIdSetSpotLabel, K::Label, "Set Spot:", kStyleHidden, {18, 291, 50, 20}},
    {kIdSeekingLabel, K::Label, "Seeking:", kStyleHidden, {18, 240, 50, 20}},
    {kIdPreviewNote, K::Label, "Preview: Just check out source episode,not matter with output quality!", kStyleHidden,
     {10, 42, 380, 20}},
    {kIdOutputFormatLabel, K::Label, "Output Format:", kStyleHidden, {425, 117, 90, 19}},
    {kIdFormatXvid, K::CheckBox, "AVI/XviD", kStyleHidden, {520, 115, 73, 19}},
    {kIdFormatVcd, K::CheckBox, "VCD", kStyleHidden, {605, 115, 45, 19}},
    {kIdFormatSvcd, K::CheckBox, "SVCD", kStyleHidden, {680, 115, 50, 19}},
    {kIdKeepAspect, K::CheckBox, "Keep Original Aspect Ratio", kStyleHidden, {650, 211, 160, 19}},
    {kIdChannelsLabel, K::Label, "Audio Channels:", kStyleHidden, {615, 213, 90, 19}},
    {kIdChannels, K::DropList, "", kStyleHidden, {685, 211, 95, 19}},
    {kIdVolumeLabel, K::Label, "Audio Volume:", kStyleHidden, {425, 245, 80, 19}},
    {kIdVolume, K::DropList, "", kStyleHidden, {510, 245, 95, 19}},
    {kIdSplitModeLabel, K::Label, "Split Mode:", kStyleHidden, {425, 149, 80, 19}},
    {kIdSplitMode, K::DropList, "", kStyleHidden, {510, 147, 150, 19}},
    {kIdCustomSplit, K::NumberEdit, "", kStyleHidden, {668, 147, 50, 19}},
    {kIdCustomSplitUnit, K::Label, "MB", kStyleHidden, {718, 147, 50, 19}},
    {kIdTvModeLabel, K::Label, "TV Mode:", kStyleHidden, {425, 182, 80, 19}},
    {kIdTvMode, K::DropList, "", kStyleHidden, {510, 180, 150, 19}},
};

// The two icons are taken in order as in and out by SetStateIcons. The shutdown box, the three
// format boxes and Keep Aspect share one icon pair. Only Open, About and Help have their caption
// greyed; rows without a tooltip leave the tip text unset. A row whose button is missing from the
// template is skipped.
const ButtonSkin kButtonSkins[] = {
    {kIdMinimise, 151, 152, nullptr, false},
    {kIdClose, 149, 150, nullptr, false},
    {kIdPlay, 188, 189, "Play", false},
    {kIdPause, 159, 160, "Pause", false},
    {kIdStopPlay, 190, 191, "Stop Play", false},
    {kIdBrowseOutput, 133, 134, "Select the output directory", false},
    {kIdShutdown, 157, 158, nullptr, false},
    {kIdOpen, 137, 138, "Open dvd movie directory", true},
    {kIdAbout, 212, 211, "About ...", true},
    {kIdHelp, 141, 142, "Get local help", true},
    {kIdStartConverting, 147, 148, "Start Converting", false},
    {kIdRemoveSelected, 135, 136, "Remove selected video file", false},
    {kIdRemoveAll, 139, 140, "Remove all video files", false},
    {kIdStopConverting, 145, 146, "Stop Converting", false},
    {kIdFormatXvid, 157, 158, nullptr, false},
    {kIdFormatVcd, 157, 158, nullptr, false},
    {kIdFormatSvcd, 157, 158, nullptr, false},
    {kIdKeepAspect, 157, 158, nullptr, false},
};

}  // namespace

// Both spans point at static arrays, so they stay valid for the whole run and are shared by every
// caller.
std::span<const DialogControl> MainDialogTemplate() { return kTemplate102; }
std::span<const ButtonSkin> MainDialogButtonSkins() { return kButtonSkins; }

}  // namespace app
